/*
 * Hands out one reused image per thread and format, whose sides do not shrink: 300 x 100 and then
 * 200 x 500 end at 300 x 500.
 */
#include "document/layers/ScratchImage.h"

#include <algorithm>

namespace Tavro::Document {

namespace {
int clampSide(int v) {
  return std::min(std::max(v, kScratchMinSide), kScratchMaxSide);
}
}  // namespace

QImage& ScratchImage(const QSize& size, bool premultiplied) {
  thread_local QImage premultipliedImage;
  thread_local QImage straightImage;
  QImage& image = premultiplied ? premultipliedImage : straightImage;
  int w = size.width(), h = size.height();
  if (!image.isNull()) {
    w = std::max(w, image.width());
    h = std::max(h, image.height());
  }
  // A request above the maximum gets a smaller image than asked for, so callers must compare sizes
  // and work in parts.
  const QSize want(clampSide(w), clampSide(h));
  if (image.isNull() || image.size() != want)
    image = QImage(want, premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
  return image;
}

}  // namespace Tavro::Document
