// Stand-in for the filter panel's plane-to-image conversion: RGB planes by
// their channels, grey planes as grey, alpha when asked and present.
#include "storage/InterleavedExchange.h"
#include "storage/QImageConversion.h"

namespace Tavro::DataStorage {

bool toQImage(QImage& out, const PixelPlane& plane, bool alpha) {
  if (plane.width() < 1 || plane.height() < 1 || plane.channelCount() == 0) {
    out = QImage();
    return true;
  }
  const bool withAlpha = alpha && plane.hasChannel(13);
  out = QImage(plane.width(), plane.height(), withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  PixelFormat f = PixelFormat::qimageFormat();
  if (!plane.hasChannel(2) && plane.hasChannel(1)) {
    // Three copies of grey at offsets 0, 1 and 2.
    tGetData(plane, Tavro::Detail::RectT<int>(0, 0, plane.width(), plane.height()), out.bits(),
             uint32_t(out.bytesPerLine()), PixelFormat(ChannelSet(0x2), -1));
    for (int y = 0; y < out.height(); ++y) {
      uchar* l = out.scanLine(y);
      for (int x = out.width() - 1; x >= 0; --x) {
        const uchar g = l[x];
        l[4 * x] = l[4 * x + 1] = l[4 * x + 2] = g;
        l[4 * x + 3] = 255;
      }
    }
    return true;
  }
  tGetData(plane, Tavro::Detail::RectT<int>(0, 0, plane.width(), plane.height()), out.bits(),
           uint32_t(out.bytesPerLine()), f);
  return true;
}

}  // namespace Tavro::DataStorage
