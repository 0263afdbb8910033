#pragma once
// Toolkit images from pixel storage for display: thumbnails, a fast 32-bit
// scaler, in-place profile conversion, and the interface's cursors.

#include <QCursor>
#include <QImage>
#include <QSize>

namespace Tavro::DataStorage {

// Size of a thumbnail of w x h bounded by the longest side s.
QSize thumbnailSize(int w, int h, int s);

QImage scaleImageToMaxSide(const QImage& image, int side);
// Averages two by two samples per output pixel, byte by byte.
QImage scaleImage(const QImage& image, int width, int height);

QCursor loadCursor(const char* name, int hotX, int hotY);

}  // namespace Tavro::DataStorage
