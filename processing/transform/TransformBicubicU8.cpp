/*
 * Instantiates the bicubic kernel for 8-bit samples, matching the extern declaration in
 * TransformKernels.h that callers link against.
 */
#include "processing/transform/InterpolatingRule.h"

namespace Tavro::DataStorage::Detail {
template bool transformBicubic<uint8_t>(const DataChannel&, DataChannel&, const TRect&, const TRect&,
                                        const DAffineTransform&, ProgressData*, uint8_t, bool);
}  // namespace Tavro::DataStorage::Detail
