/*
 * Instantiates the nearest kernel for 16-bit samples, matching its extern declaration in
 * TransformKernels.h.
 */
#include "processing/transform/NearestRule.h"

namespace Tavro::DataStorage::Detail {
template bool transformNearest<uint16_t>(const DataChannel&, DataChannel&, const TRect&, const TRect&,
                                         const DAffineTransform&, ProgressData*, uint16_t);
}  // namespace Tavro::DataStorage::Detail
