// Planes as toolkit images for display: 8-bit samples in the image's memory
// order (blue, green, red, alpha). RGB planes without a profile of their own
// and grey planes without one are taken as they are; every other colour
// space, and RGB in another profile, goes through the colour engine into the
// default RGB profile.
#include "storage/ColorManagedCopy.h"
#include "storage/InterleavedExchange.h"
#include "storage/QImageConversion.h"

namespace Tavro::DataStorage {

namespace {

constexpr int kTableSize = 256;

QVector<QRgb> greyTable() {
  QVector<QRgb> table(kTableSize);
  for (int i = 0; i < kTableSize; ++i) table[i] = qRgb(i, i, i);
  return table;
}

// The one channel id as 8-bit samples, one byte per pixel.
QImage indexedOf(const PixelPlane& plane, int id) {
  QImage out(plane.width(), plane.height(), QImage::Format_Indexed8);
  tGetData(plane, Tavro::Detail::RectT<int>(0, 0, plane.width(), plane.height()), out.bits(),
           uint32_t(out.bytesPerLine()), PixelFormat(ChannelSet(1u << id), kTypeU8));
  return out;
}

void opaque(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) line[4 * x + 3] = 255;
  }
}

}  // namespace

bool toQImage(QImage& out, const PixelPlane& plane, bool alpha) {
  if (plane.width() < 1 || plane.height() < 1 || plane.channelCount() == 0) {
    out = QImage();
    return true;
  }
  const bool withAlpha = alpha && plane.hasChannel(kAlphaId);
  out = QImage(plane.width(), plane.height(), withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const Tavro::Detail::RectT<int> all(0, 0, plane.width(), plane.height());
  const uint32_t stride = uint32_t(out.bytesPerLine());
  const ChannelSet colours = plane.channelMask(kColourBits);
  const CMM::ProfilePtr srgb = cManagerCMM_Profile::instance().profile(QStringLiteral("*sRGB"));
  // One channel alone (a mask, say) shows as grey, opaque.
  const bool single = plane.channelCount() == 1;
  if (single || (colours == kGreyBits && !plane.profile())) {
    const ChannelSet shown = single ? plane.channelMask(kPlaneIdBits) : kGreyBits;
    tGetData(plane, all, out.bits(), stride, PixelFormat(shown, kTypeU8));
    // Spread each grey sample over blue, green and red, from the right end
    // of the row so no sample is overwritten before it is read.
    for (int y = 0; y < out.height(); ++y) {
      uchar* line = out.scanLine(y);
      for (int x = out.width() - 1; x >= 0; --x) {
        const uchar g = line[x];
        line[4 * x] = line[4 * x + 1] = line[4 * x + 2] = g;
      }
    }
    if (withAlpha && !single) {
      QImage a(plane.width(), plane.height(), QImage::Format_Grayscale8);
      tGetData(plane, all, a.bits(), uint32_t(a.bytesPerLine()), PixelFormat(kAlphaBit, kTypeU8));
      for (int y = 0; y < out.height(); ++y) {
        uchar* line = out.scanLine(y);
        const uchar* al = a.constScanLine(y);
        for (int x = 0; x < out.width(); ++x) line[4 * x + 3] = al[x];
      }
    } else {
      opaque(out);
    }
    return true;
  }
  const bool asIs = colours == kRgbBits && (!plane.profile() || plane.profile() == srgb);
  if (asIs) {
    tGetData(plane, all, out.bits(), stride, PixelFormat::qimageFormat());
  } else {
    PixelPlane display(kRgbBits | (withAlpha ? kAlphaBit : 0), -1, plane.width(), plane.height(), srgb);
    copy(display, plane, all, Tavro::Detail::PointT<int>(0, 0));
    tGetData(display, all, out.bits(), stride, PixelFormat::qimageFormat());
  }
  if (!withAlpha) opaque(out);
  return true;
}

QImage toQImage(const PixelPlane& plane, bool forceRgb) {
  if (plane.width() < 1 || plane.height() < 1) return QImage();
  const ChannelSet ids = plane.channelMask(kIdBits);
  if (!forceRgb) {
    if (ids & kIndexBits) {
      QImage out = indexedOf(plane, kIndexId);
      QVector<QRgb> table;
      if (plane.palette())
        for (int i = 0; i < plane.palette()->count(); ++i) table.push_back(plane.palette()->entries()[i]);
      out.setColorTable(table);
      return out;
    }
    if ((ids & kColourBits) == kGreyBits) {
      const DataChannel* alpha = plane.channel(kAlphaId);
      if (!alpha || alpha->isUniform(nullptr)) {
        QImage out = indexedOf(plane, kGreyId);
        out.setColorTable(greyTable());
        return out;
      }
    } else if (plane.channelCount() == 1 && ids != 0) {
      QImage out = indexedOf(plane, __builtin_ctz(ids));
      out.setColorTable(greyTable());
      return out;
    }
  }
  QImage out;
  toQImage(out, plane, true);
  return out;
}

}  // namespace Tavro::DataStorage
