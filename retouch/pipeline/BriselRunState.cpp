/*
 * Points the run state at a new image: the cache is cleared first, then what depends on the image
 * is filled in again, while the parameters and the include version stay.
 */
#include "retouch/pipeline/BriselRunState.h"

#include "retouch/pipeline/CellGrid.h"
#include "retouch/pipeline/StartupCache.h"

namespace Tavro::Document::Filters {

void bindImage(BriselRunState& F, const DataStorage::PixelPlane& image) {
  s_briselCache& C = F.cache;
  clearCache(C);
  F.sourcePyramid = DataStorage::DataPyramid(image);
  F.displayPyramid = DataStorage::DataPyramid(image);
  C.isInit = true;
  C.isReady = false;
  C.source = image;
  const int w = image.width();
  const int h = image.height();
  C.keepLayers = layersWorthKeeping(w, h);
  if (w > 0 && h > 0) setupCells(C, Rect(0, 0, w, h));
  C.toneMask = DataStorage::DataChannel(w, h, DataStorage::kTypeU8);
  C.mergedMask = DataStorage::DataChannel(w, h, DataStorage::kTypeU8);
  // A mask that already has the image's size is kept with its edits; only another size brings a
  // fresh neutral one.
  if (F.includeMask.width() != w || F.includeMask.height() != h) {
    F.includeMask = DataStorage::DataChannel(w, h, DataStorage::kTypeU16);
    F.includeMask.fill(F.includeMask.bounds(), &kIncludeNeutral);
  }
  C.maskState.includeVersion = F.includeVersion;
  C.coreState.includeVersion = F.includeVersion;
  F.resultImage = image;
  F.referenceImage = image;
  F.changedRect = Rect(0, 0, 0, 0);
  F.glowBlur.clear();
  F.previewReuse.clear();
}

}  // namespace Tavro::Document::Filters
