#pragma once
// Drawing a plane into a rectangle of another through a transform from
// destination to source positions, with Keys' bicubic kernel (a = -0.75,
// 4 x 4 taps) over every channel but alpha.

#include "core/DAffineTransform.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

namespace Tavro::DataStorage {

class ProgressData;

// T is unsigned char, unsigned short or float, the type of every channel of
// both planes; the destination holds every colour channel of the source.
// background holds one value per colour channel in ascending ChannelId
// order (null: full scale). False only when the cancel flag stopped the
// call; tiles not yet drawn keep the pre-fill.
template <class T>
bool resamplePlane(const PixelPlane& source, PixelPlane& destination, const Tavro::Detail::RectT<int>& rect,
                   const DAffineTransform& m, ProgressData* progress, const T* background);

}  // namespace Tavro::DataStorage
