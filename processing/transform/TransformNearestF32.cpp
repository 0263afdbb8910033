/*
 * Instantiates the nearest kernel for float samples, matching its extern declaration in
 * TransformKernels.h.
 */
#include "processing/transform/NearestRule.h"

namespace Tavro::DataStorage::Detail {
template bool transformNearest<float>(const DataChannel&, DataChannel&, const TRect&, const TRect&,
                                      const DAffineTransform&, ProgressData*, float);
}  // namespace Tavro::DataStorage::Detail
