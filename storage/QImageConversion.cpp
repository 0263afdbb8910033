#include "storage/QImageConversion.h"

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
