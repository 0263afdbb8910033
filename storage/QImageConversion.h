#pragma once
// Toolkit images from pixel storage for display: thumbnails, a fast 32-bit
// scaler, in-place profile conversion, and the interface's cursors.

#include "storage/CMMInterface.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QSize>

namespace Tavro::DataStorage {

// A plane for display: ARGB32 with alpha asked and present, else RGB32
// (opaque); null for an empty plane. Colour spaces other than RGB, and RGB
// in a profile of its own, are converted into the default RGB profile.
bool toQImage(QImage& out, const PixelPlane& plane, bool alpha);
// The same plane in the narrowest fitting image: without forceRgb an index
// plane, a grey plane whose alpha is absent or uniform, and a one-channel
// plane become Format_Indexed8 (palette or grey table); everything else is
// RGB32, or ARGB32 with an alpha channel. Null for an empty plane.
QImage toQImage(const PixelPlane& plane, bool forceRgb);

// Bounded by the longest side; smaller sources are not enlarged.
bool planeThumbnail(QImage& out, const PixelPlane& plane, int side);
bool channelThumbnail(QImage& out, const DataChannel& channel, const QColor& full, int side);
// Samples mapped through a 256-entry ramp from colour a (0) to colour b (full).
void channelToImage(QImage& out, const DataChannel& channel, const QColor& a, const QColor& b);
// In place, from the default RGB profile into the target profile.
void convertImageToProfile(QImage& image, const CMM::ProfilePtr& profile);

// Size of a thumbnail of w x h bounded by the longest side s.
QSize thumbnailSize(int w, int h, int s);

QImage scaleImageToMaxSide(const QImage& image, int side);
// Averages two by two samples per output pixel, byte by byte.
QImage scaleImage(const QImage& image, int width, int height);

QCursor loadCursor(const char* name, int hotX, int hotY);

}  // namespace Tavro::DataStorage
