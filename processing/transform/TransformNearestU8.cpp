/*
 * Instantiates the nearest kernel for 8-bit samples, matching its extern declaration in
 * TransformKernels.h.
 */
#include "processing/transform/NearestRule.h"

namespace Tavro::DataStorage::Detail {
template bool transformNearest<uint8_t>(const DataChannel&, DataChannel&, const TRect&, const TRect&,
                                        const DAffineTransform&, ProgressData*, uint8_t);
}  // namespace Tavro::DataStorage::Detail
