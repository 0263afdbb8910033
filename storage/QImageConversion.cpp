#include "storage/QImageConversion.h"

#include "storage/Reduction.h"
#include "storage/TileGrid.h"

#include <QPixmap>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Tavro::DataStorage {

namespace {

// Per-byte mean of two pixels, rounded down; the shift's carries across
// bytes are masked off.
inline uint32_t meanPixel(uint32_t p, uint32_t q) {
  return (p & q) + (((p ^ q) >> 1) & 0x7F7F7F7Fu);
}

int roundHalfAway(double v) {
  return int(std::lround(v));
}

}  // namespace

QSize thumbnailSize(int w, int h, int s) {
  const double ratio = double(w) / double(h);
  int tw, th;
  if (ratio >= 1.0) {
    tw = s;
    th = roundHalfAway(s / ratio);
  } else {
    th = s;
    tw = roundHalfAway(ratio * s);
  }
  if (tw < 2) tw = 1;
  if (th < 2) th = 1;
  return QSize(tw, th);
}

QImage scaleImageToMaxSide(const QImage& image, int side) {
  const int longest = std::max(image.width(), image.height());
  if (longest == side) return image.copy();
  const double f = double(side) / double(longest);
  return scaleImage(image, roundHalfAway(image.width() * f), roundHalfAway(image.height() * f));
}

QImage scaleImage(const QImage& image, int width, int height) {
  QImage src = image;
  if (src.format() != QImage::Format_RGB32 && src.format() != QImage::Format_ARGB32)
    src = src.convertToFormat(src.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (width < 2) width = 1;
  if (height < 2) height = 1;
  QImage out(width, height, src.format());
  if (src.isNull() || out.isNull()) return out;

  const int64_t sx = int64_t(src.width()) * 256 / width;
  const int64_t sy = int64_t(src.height()) * 256 / height;
  const int64_t sx4 = sx / 4, sx34 = 3 * sx / 4;
  std::vector<int> col0(width), col1(width);
  for (int x = 0; x < width; ++x) {
    col0[x] = int((sx4 + x * sx) >> 8);
    col1[x] = int((sx34 + x * sx) >> 8);
  }
  for (int y = 0; y < height; ++y) {
    const int64_t r0 = (sy / 4 + y * sy) >> 8;
    const int64_t r1 = (sy / 4 + sy / 2 + y * sy) >> 8;
    const auto* a = reinterpret_cast<const uint32_t*>(src.constScanLine(int(r0)));
    const auto* b = reinterpret_cast<const uint32_t*>(src.constScanLine(int(r1)));
    auto* d = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = 0; x < width; ++x)
      d[x] = meanPixel(meanPixel(a[col0[x]], a[col1[x]]), meanPixel(b[col0[x]], b[col1[x]]));
  }
  return out;
}

void channelToImage(QImage& out, const DataChannel& channel, const QColor& a, const QColor& b) {
  const int w = channel.width(), h = channel.height();
  if (w < 1 || h < 1) {
    out = QImage();
    return;
  }
  uint32_t table[256];
  const int ar = a.red(), ag = a.green(), ab = a.blue();
  const int br = b.red(), bg = b.green(), bb = b.blue();
  for (int i = 0; i < 256; ++i) {
    const int r = (ar * 255 + 127 + i * (br - ar)) / 255;
    const int g = (ag * 255 + 127 + i * (bg - ag)) / 255;
    const int bl = (ab * 255 + 127 + i * (bb - ab)) / 255;
    table[i] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(bl);
  }
  out = QImage(w, h, QImage::Format_RGB32);
  const int type = channel.type();
  DataChannel::TileReadOnly cursor(channel);
  for (uint32_t ty = 0; ty < channel.tilesDown(); ++ty)
    for (uint32_t tx = 0; tx < channel.tilesAcross(); ++tx) {
      cursor.switchTo(ty * channel.tilesAcross() + tx);
      const int x0 = TileGrid::tileStart(int(tx)), y0 = TileGrid::tileStart(int(ty));
      const int cw = std::min(Detail::kTileSize, w - x0), ch = std::min(Detail::kTileSize, h - y0);
      for (int y = 0; y < ch; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y0 + y)) + x0;
        for (int x = 0; x < cw; ++x) {
          const int e = x + Detail::kTileSize * y;
          int index;
          if (type == kTypeU8) {
            index = cursor.as<uint8_t>()[e];
          } else if (type == kTypeU16) {
            index = cursor.as<uint16_t>()[e] / 257;
          } else {
            const float v = type == kTypeF32 ? cursor.as<float>()[e] : float(cursor.as<double>()[e]);
            const float s = v * 255.0f;
            // Half away from zero, then into the table; NaN reads as 0.
            index = s >= 0.0f ? int(std::min(s + 0.5f, 255.0f)) : 0;
          }
          row[x] = table[index];
        }
      }
    }
}

bool channelThumbnail(QImage& out, const DataChannel& channel, const QColor& full, int side) {
  const int w = channel.width(), h = channel.height();
  if (std::max(w, h) <= side) {
    channelToImage(out, channel, Qt::black, full);
    return true;
  }
  const QSize t = thumbnailSize(w, h, side);
  QImage image;
  if (std::max(w, h) <= 2 * side) {
    channelToImage(image, channel, Qt::black, full);
  } else {
    DataChannel half(2 * t.width(), 2 * t.height(), channel.type());
    copyScaled(half, channel, half.bounds(), channel.bounds());
    channelToImage(image, half, Qt::black, full);
  }
  out = scaleImageToMaxSide(image, side);
  return true;
}

bool planeThumbnail(QImage& out, const PixelPlane& plane, int side) {
  const ChannelSet ids = plane.channelMask(kPlaneIdBits);
  if (ids && (ids & (ids - 1)) == 0) {
    const DataChannel* only = plane.channel(__builtin_ctz(ids));
    return channelThumbnail(out, *only, Qt::white, side);
  }
  const int w = plane.width(), h = plane.height();
  if (std::max(w, h) <= side) return toQImage(out, plane, true);
  const QSize t = thumbnailSize(w, h, side);
  QImage image;
  if (std::max(w, h) <= 2 * side) {
    if (!toQImage(image, plane, true)) return false;
  } else {
    // Each channel keeps its own type, so a plane of mixed types (common
    // type 0) still gets a valid intermediate.
    PixelPlane half(plane.pixelFormat(ids), 2 * t.width(), 2 * t.height(), plane.profile());
    for (int id = kGreyId; id <= kLastExtraId; ++id) {
      DataChannel* d = half.hasChannel(id) ? half.writableChannel(id) : nullptr;
      const DataChannel* s = plane.channel(id);
      if (d && s) copyScaled(*d, *s, d->bounds(), s->bounds());
    }
    if (!toQImage(image, half, true)) return false;
  }
  out = scaleImageToMaxSide(image, side);
  return true;
}

void convertImageToProfile(QImage& image, const CMM::ProfilePtr& profile) {
  if (image.isNull()) return;
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const PixelFormat f = PixelFormat::qimageFormat();
  CMM::ProfilePtr from;
  CMM::ProfilePtr to = profile;
  CMM::cProcessing::ptr_t x;
  convertPixels(x, f, from, f, to, -1, -1, 64);
  if (!x) return;
  for (int y = 0; y < image.height(); ++y) {
    uchar* line = image.scanLine(y);
    x->Process(line, line, image.width());
  }
}

QCursor loadCursor(const char* name, int hotX, int hotY) {
  QPixmap pm(QStringLiteral(":/cursors/") + QString::fromUtf8(name));
  if (pm.isNull()) pm = QPixmap(QStringLiteral(":/cursors/Resources/") + QString::fromUtf8(name));
  if (pm.isNull()) {
    qCritical("Resource '%s' not found (searched: :/cursors and :/cursors/Resources)\n", name);
    return QCursor(Qt::ArrowCursor);
  }
  return QCursor(pm, hotX, hotY);
}

}  // namespace Tavro::DataStorage
