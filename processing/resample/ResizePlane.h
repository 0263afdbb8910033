#pragma once
// Shrinking an image for preset thumbnails: every channel of the source into
// a destination that already has its final size, the source's channels and
// its colour profile. Uniform channels are filled; the rest go through the
// whole-factor box reduction, the area-summing rescale or the cubic
// convolution, whichever the ratio of the sizes calls for.

#include "storage/PixelPlane.h"

namespace Tavro::DataStorage {

// T is unsigned char, unsigned short or float, the type of every channel of
// both planes. clampUnit keeps float results within 0..1.
template <class T>
void resizePlane(const PixelPlane& source, PixelPlane& destination, bool clampUnit);

}  // namespace Tavro::DataStorage
