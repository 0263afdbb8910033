// The SSE2 tile kernels on one 4096-sample run (a whole tile passed as one
// row), beside their scalar reference and beside memcpy of the same
// destination bytes. Counters: Mpix/s, samples written per second.
//
// Argument 0: every pointer 16-byte aligned, the kernels' aligned path,
// which writes 16-bit and float destinations with streaming stores that
// bypass the cache (slower on a hot 4096-sample buffer, by design: a tile
// being produced should not evict the caller's working set). Argument 1:
// every pointer one sample off, the unaligned path with ordinary stores.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

#include "processing/ChannelTraits.h"
#include "processing/kernels/Kernels.h"
#include "storage/TileGrid.h"

namespace {

using namespace Tavro::DataStorage;

constexpr int kRun[2] = {int(Detail::kTileElements), 1};

// One operand's tile. Each is placed at its own offset modulo 4 KiB, as
// separately allocated tiles are, so that loads and stores of different
// operands do not alias in the store buffer's 4 KiB address check, which
// would measure an accident of this benchmark's layout.
template <int T>
struct Tile {
  explicit Tile(unsigned skew) : mem(new unsigned char[kBytes + 8192]) {
    auto base = reinterpret_cast<std::uintptr_t>(mem.get());
    base = (base + 4095) & ~std::uintptr_t{4095};
    base += (skew % 12) * 320;
    v = reinterpret_cast<Sample<T>*>(base);
  }
  static constexpr std::size_t kBytes = (Detail::kTileElements + 16) * sizeof(Sample<T>);
  std::unique_ptr<unsigned char[]> mem;
  Sample<T>* v;
};

template <int T>
std::unique_ptr<Tile<T>> randomTile(unsigned seed, bool alpha = false) {
  auto t = std::make_unique<Tile<T>>(seed);
  std::mt19937 rng(seed);
  for (std::size_t i = 0; i < Detail::kTileElements + 16; ++i) {
    auto& s = t->v[i];
    const unsigned r = rng();
    // Alphas: a quarter zero, so some groups have transparent samples.
    const bool zero = alpha && (r % 4 == 0);
    if constexpr (T == -3)
      s = zero ? 0.0f : static_cast<float>(r % 100000) / 100000.0f;
    else
      s = zero ? 0 : static_cast<Sample<T>>(r);
  }
  return t;
}

void setRate(benchmark::State& state) {
  state.counters["Mpix/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * Detail::kTileElements / 1e6,
                                                benchmark::Counter::kIsRate);
}

template <int Bytes>
void BM_memcpy(benchmark::State& state) {
  Tile<-3> src(1), dst(7);  // room for a tile's samples of up to 4 bytes
  std::memset(src.v, 1, Detail::kTileElements * Bytes);
  for (auto _ : state) {
    std::memcpy(dst.v, src.v, Detail::kTileElements * Bytes);
    benchmark::DoNotOptimize(dst.v);
    benchmark::ClobberMemory();
  }
  setRate(state);
}
BENCHMARK_TEMPLATE(BM_memcpy, 1);
BENCHMARK_TEMPLATE(BM_memcpy, 2);
BENCHMARK_TEMPLATE(BM_memcpy, 4);

template <bool kReference, int D, int A, int B, int M>
void BM_lerpMasked(benchmark::State& state) {
  auto d = std::make_unique<Tile<D>>(7);
  const int off = static_cast<int>(state.range(0));
  auto a = randomTile<A>(1), b = randomTile<B>(2);
  auto m = randomTile<M>(3);
  for (auto _ : state) {
    if constexpr (kReference)
      Simd::Reference::lerpMasked<D, A, B, M>(kRun, d->v + off, a->v + off, b->v + off, m->v + off);
    else
      Simd::lerpMasked<D, A, B, M>(kRun, d->v + off, a->v + off, b->v + off, m->v + off);
    benchmark::ClobberMemory();
  }
  setRate(state);
}

template <bool kReference, int D, int A, int B, int M>
void BM_lerpMaskedOpacity(benchmark::State& state) {
  auto d = std::make_unique<Tile<D>>(7);
  const int off = static_cast<int>(state.range(0));
  auto a = randomTile<A>(1), b = randomTile<B>(2);
  auto m = randomTile<M>(3);
  Simd::OpacityArg<A, B, M> o;
  if constexpr (Simd::workingPrecision(A, B, M) == -3)
    o = 0.6f;
  else
    o = Simd::workingPrecision(A, B, M) == -1 ? 153 : 39321;
  for (auto _ : state) {
    if constexpr (kReference)
      Simd::Reference::lerpMaskedOpacity<D, A, B, M>(kRun, o, d->v + off, a->v + off, b->v + off, m->v + off);
    else
      Simd::lerpMaskedOpacity<D, A, B, M>(kRun, o, d->v + off, a->v + off, b->v + off, m->v + off);
    benchmark::ClobberMemory();
  }
  setRate(state);
}

template <bool kReference, int D, int A, int B>
void BM_lerpUniform(benchmark::State& state) {
  auto d = std::make_unique<Tile<D>>(7);
  const int off = static_cast<int>(state.range(0));
  auto a = randomTile<A>(1), b = randomTile<B>(2);
  const std::uint16_t w = 40000;  // the form every precision takes
  for (auto _ : state) {
    if constexpr (kReference)
      Simd::Reference::lerpUniform<D, A, B>(kRun, w, d->v + off, a->v + off, b->v + off);
    else
      Simd::lerpUniform<D, A, B>(kRun, w, d->v + off, a->v + off, b->v + off);
    benchmark::ClobberMemory();
  }
  setRate(state);
}

enum Mode { kMasked, kUniform, kMaskedOpacity };

template <bool kReference, Mode kMode, int D, int B, int S, int M>
void BM_blend(benchmark::State& state) {
  auto d = std::make_unique<Tile<D>>(7);
  const int off = static_cast<int>(state.range(0));
  auto x1 = randomTile<B>(1), a1 = randomTile<B>(2, true), x2 = randomTile<S>(3);
  auto a2 = randomTile<M>(4, true);
  for (auto _ : state) {
    if constexpr (kMode == kMasked) {
      if constexpr (kReference)
        Simd::Reference::blendMasked<D, B, S, M>(kRun, d->v + off, x1->v + off, a1->v + off, x2->v + off, a2->v + off);
      else
        Simd::blendMasked<D, B, S, M>(kRun, d->v + off, x1->v + off, a1->v + off, x2->v + off, a2->v + off);
    } else if constexpr (kMode == kUniform) {
      if constexpr (kReference)
        Simd::Reference::blendUniform<D, B, S, M>(kRun, d->v + off, x1->v + off, a1->v + off, x2->v + off, a2->v + off,
                                                  0.4f);
      else
        Simd::blendUniform<D, B, S, M>(kRun, d->v + off, x1->v + off, a1->v + off, x2->v + off, a2->v + off, 0.4f);
    } else {
      if constexpr (kReference)
        Simd::Reference::blendMaskedOpacity<D, B, S, M>(kRun, d->v + off, x1->v + off, a1->v + off, x2->v + off,
                                                        a2->v + off, 0.6f);
      else
        Simd::blendMaskedOpacity<D, B, S, M>(kRun, d->v + off, x1->v + off, a1->v + off, x2->v + off, a2->v + off,
                                             0.6f);
    }
    benchmark::ClobberMemory();
  }
  setRate(state);
}

// Kernel (false) and scalar reference (true) side by side for each member.
#define LERP4(F, D, A, B, M)                                \
  BENCHMARK_TEMPLATE(F, false, D, A, B, M)->Arg(0)->Arg(1); \
  BENCHMARK_TEMPLATE(F, true, D, A, B, M)->Arg(0);
#define LERP3(D, A, B)                                                \
  BENCHMARK_TEMPLATE(BM_lerpUniform, false, D, A, B)->Arg(0)->Arg(1); \
  BENCHMARK_TEMPLATE(BM_lerpUniform, true, D, A, B)->Arg(0);
#define BLEND(MODE, D, B, S, M)                                          \
  BENCHMARK_TEMPLATE(BM_blend, false, MODE, D, B, S, M)->Arg(0)->Arg(1); \
  BENCHMARK_TEMPLATE(BM_blend, true, MODE, D, B, S, M)->Arg(0);

LERP4(BM_lerpMasked, -1, -1, -1, -1)
LERP4(BM_lerpMasked, -2, -2, -2, -2)
LERP4(BM_lerpMasked, -3, -3, -3, -3)
LERP4(BM_lerpMasked, -1, -3, -2, -1)
LERP3(-1, -1, -1)
LERP3(-2, -2, -2)
LERP3(-3, -3, -3)
LERP4(BM_lerpMaskedOpacity, -1, -1, -1, -1)
LERP4(BM_lerpMaskedOpacity, -2, -2, -2, -2)
LERP4(BM_lerpMaskedOpacity, -3, -3, -3, -3)
BLEND(kMasked, -1, -1, -1, -1)
BLEND(kMasked, -2, -2, -2, -2)
BLEND(kMasked, -3, -3, -3, -3)
BLEND(kUniform, -1, -1, -1, -1)
BLEND(kUniform, -3, -3, -3, -3)
BLEND(kMaskedOpacity, -1, -1, -1, -1)
BLEND(kMaskedOpacity, -2, -3, -1, -2)
BLEND(kMaskedOpacity, -3, -3, -3, -3)

}  // namespace
