#pragma once
// Bringing a whole plane to the size of another of the same pixel format:
// equal sizes share the source's channels, other sizes go through the
// bicubic or the bilinear matrix resampler with a pure scale matrix.

#include "storage/PixelPlane.h"

namespace Tavro::DataStorage {

class ProgressData;

// False when the pixel formats differ, a plane is empty, the source's
// channels are of different types, or the cancel flag is set after
// resampling; true otherwise (equal sizes ignore the cancel flag).
bool rescalePlane(const PixelPlane& source, PixelPlane& destination, ProgressData* progress, bool bicubic);

}  // namespace Tavro::DataStorage
