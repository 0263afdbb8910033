#include "processing/transform/TransformPlaneNearestImpl.h"

namespace Tavro::DataStorage::Detail {
template bool transformPlaneNearest<uint8_t>(const PixelPlane&, PixelPlane&, const TRect&, const DAffineTransform&,
                                             ProgressData*, const uint8_t*);
}  // namespace Tavro::DataStorage::Detail
