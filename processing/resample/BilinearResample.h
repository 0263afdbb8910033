#pragma once
// Drawing a plane into a rectangle of another through a transform from
// destination to source positions with the bilinear kernel, over the
// colour channels (ChannelIds 1 to 12) and alpha.

#include "core/DAffineTransform.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

namespace Tavro::DataStorage {

class ProgressData;

// As resamplePlane, with the bilinear kernel; ChannelIds 14 to 16 are
// neither read nor written.
template <class T>
bool resampleBilinear(const PixelPlane& source, PixelPlane& destination, const Tavro::Detail::RectT<int>& rect,
                      const DAffineTransform& m, ProgressData* progress, const T* background);

}  // namespace Tavro::DataStorage
