#pragma once
// The planes the retouch stages start from: the working RGB of an image and
// its luminance and hue planes over the whole of it.

#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/RetouchTypes.h"
#include "storage/PixelPlane.h"

namespace Tavro::Test {

struct StartPlanes {
  DataStorage::PixelPlane rgb, yuv, hsi;
  CMM::ProfilePtr profile;
  bool converted = false;  // both conversions succeeded
};

inline StartPlanes startPlanes(const DataStorage::PixelPlane& image) {
  namespace F = Document::Filters;
  const int w = image.width(), h = image.height();
  const Detail::RectT<int> whole(0, 0, w, h);
  StartPlanes s;
  F::makeInnerRgb(image, s.rgb, s.profile);
  s.yuv = DataStorage::PixelPlane(F::kHsiChannels, DataStorage::kTypeF32, w, h);
  s.hsi = DataStorage::PixelPlane(F::kHsiChannels, DataStorage::kTypeF32, w, h);
  const bool yuv = F::convertRGBtoYUV(s.rgb, s.yuv, whole, nullptr);
  const bool hsi = F::convertRGBtoHSI(s.rgb, s.hsi, whole, nullptr);
  s.converted = yuv && hsi;
  return s;
}

}  // namespace Tavro::Test
