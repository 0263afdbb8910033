// Hard-light blend of one 4096-element run (a whole 64 x 64 tile as the
// tile driver passes it): SSE2 kernel against the element loops, beside a
// memcpy of the destination's bytes. items_per_second is pixels per second.

#include "processing/ChannelTraits.h"
#include "processing/blend/HardLight.h"
#include "processing/kernels/HardLightKernels.h"
#include "storage/TileGrid.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace Tavro::DataStorage;

// One template times both forms of the blend, and a flag picks the form at compile time. The
// inputs come from randomTile() with fixed seeds, so kernel and loops blend identical data for a
// given set of types. The run is passed as a single row of kRun elements.
constexpr int kRun = int(Detail::kTileElements);

// Float samples are scaled to 0 to 1 with both ends possible (65535 gives 1.0), since a bare draw
// would reach about 4e9. The other types keep the low bits of the draw.
template <int T>
std::vector<Sample<T>> randomTile(unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Sample<T>> v(kRun);
  for (auto& s : v) {
    if constexpr (T == -3)
      s = static_cast<float>(rng() % 65536) / 65535.0f;
    else
      s = static_cast<Sample<T>>(rng());
  }
  return v;
}

template <int T0, int T1, int T3, int T4, bool kKernel>
void BM_HardLight(benchmark::State& state) {
  auto x1 = randomTile<T1>(1), a1 = randomTile<T1>(2);
  auto x2 = randomTile<T3>(3);
  auto a2 = randomTile<T4>(4);
  std::vector<Sample<T0>> dst(kRun);
  const int extent[2] = {kRun, 1};
  const float opacity = 0.8f;
  for (auto _ : state) {
    // No branch is left in the timed loop. The two calls order their arguments differently:
    // opacity comes last for the kernel, but second for the loops.
    if constexpr (kKernel)
      Simd::hardLight<T0, T1, T1, T3, T4>(extent, false, dst.data(), x1.data(), a1.data(), x2.data(), a2.data(),
                                          opacity);
    else
      hardLightLoops<T0, T1, T1, T3, T4>(extent, opacity, dst.data(), x1.data(), a1.data(), x2.data(), a2.data());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRun);
}

// The bytes copied follow the sample type: 4096 for 8-bit samples, 16384 for float.
template <int T0>
void BM_Memcpy(benchmark::State& state) {
  std::vector<Sample<T0>> src(kRun, Sample<T0>{}), dst(kRun);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kRun * sizeof(Sample<T0>));
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRun);
}

BENCHMARK(BM_Memcpy<-1>)->Name("memcpy/8-bit");
BENCHMARK(BM_HardLight<-1, -1, -1, -1, true>)->Name("kernel/8-8-8-8");
BENCHMARK(BM_HardLight<-1, -1, -1, -1, false>)->Name("loops/8-8-8-8");
// The names list destination, first source, second source and its alpha: here an 8-bit image is
// blended with a float source and float alpha.
BENCHMARK(BM_HardLight<-1, -1, -3, -3, true>)->Name("kernel/8-8-F-F (glow)");
BENCHMARK(BM_HardLight<-1, -1, -3, -3, false>)->Name("loops/8-8-F-F (glow)");
BENCHMARK(BM_Memcpy<-2>)->Name("memcpy/16-bit");
BENCHMARK(BM_HardLight<-2, -2, -2, -2, true>)->Name("kernel/16-16-16-16");
BENCHMARK(BM_HardLight<-2, -2, -2, -2, false>)->Name("loops/16-16-16-16");
BENCHMARK(BM_Memcpy<-3>)->Name("memcpy/float");
BENCHMARK(BM_HardLight<-3, -3, -3, -3, true>)->Name("kernel/F-F-F-F");
BENCHMARK(BM_HardLight<-3, -3, -3, -3, false>)->Name("loops/F-F-F-F");

}  // namespace
