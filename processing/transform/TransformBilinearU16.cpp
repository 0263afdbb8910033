/*
 * Instantiates the bilinear kernel for 16-bit samples, matching the extern declaration in
 * TransformKernels.h that callers link against.
 */
#include "processing/transform/InterpolatingRule.h"

namespace Tavro::DataStorage::Detail {
template bool transformBilinear<uint16_t>(const DataChannel&, DataChannel&, const TRect&, const TRect&,
                                          const DAffineTransform&, ProgressData*, uint16_t);
}  // namespace Tavro::DataStorage::Detail
