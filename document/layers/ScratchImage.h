#pragma once
// The calling thread's scratch image for the rasterisers, one of each
// format (premultiplied for painting, straight alpha for copying out), made
// to cover a requested size within 256 to 2048 pixels a side. Contents are
// undefined after it grows.

#include <QImage>
#include <QSize>

namespace Tavro::Document {

constexpr int kScratchMinSide = 256;
constexpr int kScratchMaxSide = 2048;

QImage& ScratchImage(const QSize& size, bool premultiplied);

}  // namespace Tavro::Document
