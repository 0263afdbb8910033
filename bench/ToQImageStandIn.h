// The filter panel's plane-to-image conversion is not built yet; the layer
// thumbnails link against it. Stand-in until it lands. Holds a definition:
// include it from the one source of a benchmark program that needs it.
#pragma once

#include "storage/InterleavedExchange.h"
#include "storage/QImageConversion.h"

namespace Tavro::DataStorage {
bool toQImage(QImage& out, const PixelPlane& plane, bool alpha) {
  if (plane.width() < 1 || plane.height() < 1 || plane.channelCount() == 0) {
    out = QImage();
    return true;
  }
  out = QImage(plane.width(), plane.height(),
               alpha && plane.hasChannel(13) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  tGetData(plane, Tavro::Detail::RectT<int>(0, 0, plane.width(), plane.height()), out.bits(),
           uint32_t(out.bytesPerLine()), PixelFormat::qimageFormat());
  return true;
}
}  // namespace Tavro::DataStorage
