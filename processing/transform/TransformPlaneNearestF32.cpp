/*
 * Instantiates the plane kernel for float samples, matching the extern declaration in
 * TransformPlaneNearest.h.
 */
#include "processing/transform/TransformPlaneNearestImpl.h"

namespace Tavro::DataStorage::Detail {
template bool transformPlaneNearest<float>(const PixelPlane&, PixelPlane&, const TRect&, const DAffineTransform&,
                                           ProgressData*, const float*);
}  // namespace Tavro::DataStorage::Detail
