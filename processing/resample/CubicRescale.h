#pragma once
// Rescaling a whole plane to any size: uniform channels are filled, whole
// factor reductions go to the box reduction, other reductions by two or more
// to the area-summing rescale, and the rest to a separable cubic convolution
// (Keys, a = -0.75) in bands of 64 destination rows on the job pool.

#include "storage/PixelPlane.h"

#include <cstdint>
#include <vector>

namespace Tavro::DataStorage {

class ProgressData;

namespace Detail {

struct CubicWeight {
  float weight[5];  // taps index - 2 .. index + 2
  std::int32_t index;
  bool edge;  // some tap lies outside the source: taps are clamped
};

// Sample centres onto sample centres; positions before the first sample
// become 0. Resizes weights to destinationLength records.
void makeCubicWeights(std::vector<CubicWeight>& weights, int sourceLength, int destinationLength);

// The kernel at distance t >= 0 (0 beyond 2 and for NaN).
float cubicKernel(float t);

}  // namespace Detail

// T is uint8_t, uint16_t or float. Every ChannelId the source holds must
// exist in the destination with the same type. The index channel (ChannelId
// 12) is taken nearest-neighbour. Planes of width or height 0 are left as
// they are.
template <class T, class SourcePlane = PixelPlane, class DestinationPlane = PixelPlane>
void rescaleBSpline(const SourcePlane* source, DestinationPlane* destination, ProgressData* progress, bool clampUnit);

}  // namespace Tavro::DataStorage
