/*
 * Instantiates the bilinear kernel for float samples, which TransformKernels.h declares extern so
 * that other units link to it.
 */
#include "processing/transform/InterpolatingRule.h"

namespace Tavro::DataStorage::Detail {
template bool transformBilinear<float>(const DataChannel&, DataChannel&, const TRect&, const TRect&,
                                       const DAffineTransform&, ProgressData*, float);
}  // namespace Tavro::DataStorage::Detail
