#pragma once
// What the filter's interactive runs read and write: the document image,
// the user's include mask, the parameters, the processing cache and the
// images the runs produce. The filter object owns one; the runs are its
// operations and run on its work thread, one at a time.
#include "presets/BriselParams.h"
#include "retouch/RetouchTypes.h"
#include "storage/DataChannel.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"

#include <QColor>
#include <QString>

#include <cstdint>

namespace Tavro::Document::Filters {

// The vignette fields the vignette pyramid was last built with.
struct VintageState {
  QColor colour;
  int32_t kVAm = 0, kVMi = 0, kVRn = 0, kVFe = 0, kVSH = 0, kVSV = 0;
};

struct BriselRunState {
  BriselRunState() = default;
  BriselRunState(const BriselRunState&) = delete;
  BriselRunState& operator=(const BriselRunState&) = delete;

  DataStorage::DataPyramid sourcePyramid;  // level 0 is the document image
  DataStorage::DataChannel includeMask;    // 16-bit; 32767 neutral
  int32_t includeVersion = 0;              // changed by every mask edit
  BriselParams params;
  s_briselCache cache;
  DataStorage::PixelPlane resultImage;
  DataStorage::PixelPlane referenceImage;
  Rect changedRect{0, 0, 0, 0};
  QString errorText;
  DataStorage::DataPyramid displayPyramid;
  DataStorage::DataPyramid vignettePyramid;
  VintageState vintage;
  // How many cells the whole-image runs recomputed, for diagnostics.
  int64_t cellsComputed = 0;
};

// Binds an image: clears the cache, lays out the cells, makes the mask
// channels and a neutral include mask, and sets the result and reference
// images to the image. The start-up cache is not started.
void bindImage(BriselRunState& F, const DataStorage::PixelPlane& image);

}  // namespace Tavro::Document::Filters
