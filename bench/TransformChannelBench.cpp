// transformChannel over a large mask against memcpy of the same bytes: the
// nearest identity and uniform paths should approach a copy.
#include "processing/transform/TransformChannel.h"
#include "storage/ChannelCopy.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

// One channel holds 8192 * 8192 = 67,108,864 elements: 64 MiB as uint8_t, 256 MiB as float.
constexpr int kSide = 8192;

// The matrix takes destination points to source points, so enlarging uses 0.5 and shrinking 4.0.
// The case numbers must agree with kMapNames and with the indices in maps; 0 takes the default
// case and keeps the matrix as constructed.
DAffineTransform mapFor(int which) {
  DAffineTransform m;
  switch (which) {
  case 1: {  // 30 degrees about the centre
    const double a = 30.0 * M_PI / 180.0, c = std::cos(a), s = std::sin(a), h = kSide / 2.0;
    m.m[0] = c;
    m.m[1] = s;
    m.m[3] = -s;
    m.m[4] = c;
    // These offsets keep the centre in place. With h = 4096, c = 0.866 and s = 0.5 they are about
    // 2596.8 and -1499.2, and x = 3547.2 - 2048 + 2596.8 gives 4096 again.
    m.m[6] = h - c * h + s * h;
    m.m[7] = h - s * h - c * h;
    break;
  }
  case 2:  // enlarge twice
    m = DAffineTransform::scale(0.5, 0.5);
    break;
  case 3:  // shrink to a quarter
    m = DAffineTransform::scale(4.0, 4.0);
    break;
  case 4:  // mild perspective
    // The divisor grows from 1 at the origin to about 1 + 0.164 + 0.082 = 1.246 at the far corner.
    m.m[2] = 2e-5;
    m.m[5] = 1e-5;
    break;
  default: break;
  }
  return m;
}

const char* kMapNames[] = {"identity", "rotate30", "x2", "quarter", "perspective"};

template <class T>
DataChannel& sourceChannel(bool uniform) {
  // Both channels are built on the first call for each T, before the timed loop, and later cases
  // share them, so a case must not write to its source.
  static DataChannel noisy = [] {
    DataChannel c(kSide, kSide, std::is_same_v<T, float> ? kTypeF32 : kTypeU8);
    std::vector<T> row(kSide);
    std::mt19937 rng(1);
    for (int y = 0; y < kSide; ++y) {
      for (T& v : row) v = std::is_same_v<T, float> ? T((rng() & 0xFFFF) / 65535.0f) : T(rng() & 0xFF);
      setData(c, Rect(0, y, kSide, y + 1), row.data(), int32_t(kSide * sizeof(T)));
    }
    return c;
  }();
  static DataChannel flat = [] {
    DataChannel c(kSide, kSide, std::is_same_v<T, float> ? kTypeF32 : kTypeU8);
    const T v = T(1);
    c.fill(c.bounds(), &v);
    return c;
  }();
  return uniform ? flat : noisy;
}

template <class T>
void BM_transformChannel(benchmark::State& state) {
  const int which = int(state.range(0)), mode = int(state.range(1));
  const bool uniform = state.range(2) != 0;
  DataChannel& src = sourceChannel<T>(uniform);
  const DAffineTransform m = mapFor(which);
  for (auto _ : state) {
    // Making and dropping the destination is part of the measured time; BM_memcpy instead reuses
    // buffers made before its loop.
    DataChannel dst(kSide, kSide, src.type());
    transformChannel(src, dst, src.bounds(), dst.bounds(), m, mode, nullptr);
    benchmark::DoNotOptimize(dst);
  }
  state.SetLabel(std::string(kMapNames[which]) + (uniform ? " uniform" : ""));
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * int64_t(sizeof(T)));
}

void BM_memcpy(benchmark::State& state) {
  const size_t bytes = size_t(kSide) * kSide * size_t(state.range(0));
  std::vector<char> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Arguments are map, mode and uniform: 15 noisy cases and 2 uniform ones per element type.
void maps(benchmark::internal::Benchmark* b) {
  for (int mode : {0, 1, 2})
    for (int which = 0; which < 5; ++which) b->Args({which, mode, 0});
  b->Args({0, 0, 1});
  b->Args({1, 1, 1});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK_TEMPLATE(BM_transformChannel, uint8_t)->Apply(maps);
BENCHMARK_TEMPLATE(BM_transformChannel, float)->Apply(maps);
// The arguments are the element sizes of uint8_t and float, so each row copies as many bytes as
// one channel holds.
BENCHMARK(BM_memcpy)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
