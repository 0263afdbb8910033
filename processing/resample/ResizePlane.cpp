#include "processing/resample/ResizePlane.h"

#include "processing/resample/CubicRescale.h"

#include <cstdint>

namespace Tavro::DataStorage {

// The plane rescale already makes the thumbnail's choice of method (box,
// area sum, area sum then cubic, cubic); a thumbnail needs no progress.
template <class T>
void resizePlane(const PixelPlane& source, PixelPlane& destination, bool clampUnit) {
  rescaleBSpline<T>(&source, &destination, nullptr, clampUnit);
}

template void resizePlane<std::uint8_t>(const PixelPlane&, PixelPlane&, bool);
template void resizePlane<std::uint16_t>(const PixelPlane&, PixelPlane&, bool);
template void resizePlane<float>(const PixelPlane&, PixelPlane&, bool);

}  // namespace Tavro::DataStorage
