#pragma once
// One-dimensional erosion of a bit mask, by which the blur drivers find the
// bands they can skip: a band is settled when every band within the reach
// of the passes is uniform.

#include <cstdint>

namespace Tavro::DataStorage::Detail {

// Masks of n bits in 64-bit words, bit i being bit i % 64 of word i / 64.
// out[i] is set exactly when in[j] is set for every j in [i - k, i + k]
// that lies inside [0, n): the ends do not erode. k below 1 copies in.
// out must hold (n + 63) / 64 words and must not be in; its bits past n are
// cleared.
void erodeBitRuns(std::uint64_t* out, const std::uint64_t* in, int n, int k);

}  // namespace Tavro::DataStorage::Detail
