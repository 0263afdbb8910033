#pragma once
// Renders a whole plane (colour channels and alpha) through a matrix that
// maps destination coordinates to source coordinates, by nearest sampling.
// A destination with alpha receives the source's alpha; one without gets
// colours blended toward the outside colours (white when none are given).

#include "core/DAffineTransform.h"
#include "core/ProgressData.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

#include <cstdint>

namespace Tavro::DataStorage {

// Picks the instance by the source's common type; false when cancelled.
bool transformPlaneNearest(const PixelPlane& source, PixelPlane& destination, const Tavro::Detail::RectT<int>& dstRect,
                           const DAffineTransform& m, ProgressData* progress);

namespace Detail {

template <class T>
bool transformPlaneNearest(const PixelPlane& source, PixelPlane& destination, const Tavro::Detail::RectT<int>& dstRect,
                           const DAffineTransform& m, ProgressData* progress, const T* outside);

extern template bool transformPlaneNearest<uint8_t>(const PixelPlane&, PixelPlane&, const Tavro::Detail::RectT<int>&,
                                                    const DAffineTransform&, ProgressData*, const uint8_t*);
extern template bool transformPlaneNearest<uint16_t>(const PixelPlane&, PixelPlane&, const Tavro::Detail::RectT<int>&,
                                                     const DAffineTransform&, ProgressData*, const uint16_t*);
extern template bool transformPlaneNearest<float>(const PixelPlane&, PixelPlane&, const Tavro::Detail::RectT<int>&,
                                                  const DAffineTransform&, ProgressData*, const float*);

}  // namespace Detail
}  // namespace Tavro::DataStorage
