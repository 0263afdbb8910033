#pragma once
// The skin smoothing suites' cache: the three guided blurs and the grain of
// a whole image, as a run keeps them between previews.
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/kernels/RetouchTypes.h"

using Tavro::DataStorage::kTypeF32;

namespace Tavro::Test {

// Fills cache for a w x h image from src and its luminance guide; false
// when the blur fails.
inline bool makeGuidedCache(Document::Filters::s_briselPrecalc& cache, const DataStorage::PixelPlane& src,
                            const DataStorage::DataChannel& guide, int w, int h) {
  cache.blurFine = DataStorage::PixelPlane(0x1Cu, kTypeF32, w, h);
  cache.blurMedium = DataStorage::PixelPlane(0x1Cu, kTypeF32, w, h);
  cache.blurCoarse = DataStorage::PixelPlane(0x1Cu, kTypeF32, w, h);
  cache.grain = DataStorage::DataChannel(w, h, kTypeF32);
  return Document::Filters::MakeBlurViaGuided(Detail::RectT<int>(0, 0, w, h), w, h, true, src, guide, cache.blurFine,
                                              cache.blurMedium, cache.blurCoarse, cache.grain, nullptr);
}

}  // namespace Tavro::Test
