#pragma once
// The two sizes the PNG benchmarks grow the sample portrait to: 24
// megapixels (6000 x 4000) at 8 bits and 48 (8000 x 6000) at 16, as the
// arguments "mp" and "bits" of a benchmark timed by hand in milliseconds.
#include "bench/SamplePortrait.h"
#include "master/HostImage.h"

#include <benchmark/benchmark.h>

namespace Tavro::Bench {

// The portrait at the size, with a little noise in 16-bit samples' low byte.
inline Master::HostImage portraitOfMegapixels(int megapixels, int bits) {
  const bool large = megapixels == 48;
  return grownPortrait(large ? 8000 : 6000, large ? 6000 : 4000, bits, true);
}

inline void portraitSizeArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"mp", "bits"})->Args({24, 8})->Args({48, 16})->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace Tavro::Bench
