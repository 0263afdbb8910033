#include "processing/transform/TransformPlaneNearestImpl.h"

namespace Tavro::DataStorage::Detail {
template bool transformPlaneNearest<uint16_t>(const PixelPlane&, PixelPlane&, const TRect&, const DAffineTransform&,
                                              ProgressData*, const uint16_t*);
}  // namespace Tavro::DataStorage::Detail
