#pragma once
// A toolkit image as a pixel plane: 32-bit images as blue, green, red and
// alpha bytes, indexed grey as one grey channel, anything else converted
// first.

#include <QImage>

namespace Tavro::DataStorage {
class PixelPlane;
}

namespace Tavro::GPU {

void ImageToPlane(DataStorage::PixelPlane& plane, const QImage& image, bool convertIntoPlane, bool addOpaqueAlpha);

}  // namespace Tavro::GPU
