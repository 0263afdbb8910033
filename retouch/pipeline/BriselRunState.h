#pragma once
// What the filter's interactive runs read and write: the document image,
// the user's include mask, the parameters, the processing cache and the
// images the runs produce. The filter object owns one; the runs are its
// operations and run on its work thread, one at a time.
#include "presets/BriselParams.h"
#include "retouch/kernels/Glow.h"
#include "retouch/brushes/IncludeMask.h"
#include "retouch/kernels/RetouchTypes.h"
#include "retouch/pipeline/StartupCache.h"
#include "storage/DataChannel.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>

namespace Tavro::Document::Filters {

// The vignette fields the vignette pyramid was last built with.
struct VintageState {
  QColor colour;
  int32_t kVAm = 0, kVMi = 0, kVRn = 0, kVFe = 0, kVSH = 0, kVSV = 0;
};

// What a preview keeps for the next preview of the same rectangle made from
// the same working pixels: the blur layers and grain of its window, which
// depend on those pixels alone, and its tone mask with the tone group it
// was made for.
struct PreviewReuse {
  Rect rect{0, 0, 0, 0};
  bool fromCache = false;
  uint32_t startups = 0;
  std::unique_ptr<s_briselPrecalc> layers;
  bool hasMask = false;
  ToneMaskParams tone{};
  DataStorage::DataChannel mask;

  bool sameWindow(const Rect& r, bool cache, uint32_t runs) const {
    return rect == r && fromCache == cache && startups == runs;
  }
  void clear() { *this = PreviewReuse(); }
};

struct BriselRunState {
  BriselRunState() = default;
  BriselRunState(const BriselRunState&) = delete;
  BriselRunState& operator=(const BriselRunState&) = delete;

  DataStorage::DataPyramid sourcePyramid;  // level 0 is the document image
  DataStorage::DataChannel includeMask;    // 16-bit; kIncludeNeutral untouched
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
  // The glow's blurred copy of the cache's result, kept while no cell and
  // no start-up changes that result (a glow-only change reuses it), with
  // the start-up count it was made under.
  GlowBlur glowBlur;
  uint32_t glowBlurStartups = 0;
  PreviewReuse previewReuse;
};

// Binds an image: clears the cache, lays out the cells, makes the mask
// channels and a neutral include mask, tells the cache whether the image's
// layers are worth keeping, and sets the result and reference images to the
// image. The start-up cache is not started.
void bindImage(BriselRunState& F, const DataStorage::PixelPlane& image);

}  // namespace Tavro::Document::Filters
