#pragma once
// Tiles and one-value runners for the hard-light tests. A runner fills the
// four input tiles with one value each, runs the loops (extent {1, 1}, as
// the tile driver does for uniform blocks) or the kernel (two rows of 32,
// checking every written element is the same) and returns the element as a
// double.

#include "processing/ChannelTraits.h"
#include "processing/blend/HardLight.h"
#include "processing/kernels/HardLightKernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tavro::HardLightTest {

using namespace Tavro::DataStorage;

// A 64 x 64 tile of one channel type.
template <int T>
struct Tile {
  std::vector<Sample<T>> v = std::vector<Sample<T>>(64 * 64);
  explicit Tile(Sample<T> x = Sample<T>{}) { fill(x); }
  void fill(Sample<T> x) {
    for (auto& s : v) s = x;
  }
  Sample<T>* p() { return v.data(); }
};

template <class V>
std::uint64_t bitsOf(V v) {
  if constexpr (std::is_same_v<V, float>)
    return Channel::floatBits(v);
  else
    return v;
}

template <int T>
Sample<T> sample(double v) {
  return static_cast<Sample<T>>(v);
}

using OneFn = double (*)(double x1, double a1, double x2, double a2, float opacity);

// The four inputs at one value each, and a destination holding 7 so that
// elements left alone show.
template <int T0, int T1, int T3, int T4>
struct OneValueTiles {
  Tile<T1> x1, a1;
  Tile<T3> x2;
  Tile<T4> a2;
  Tile<T0> d{sample<T0>(7)};
  OneValueTiles(double x1v, double a1v, double x2v, double a2v)
      : x1(sample<T1>(x1v)), a1(sample<T1>(a1v)), x2(sample<T3>(x2v)), a2(sample<T4>(a2v)) {}
};

template <int T0, int T1, int T3, int T4>
double oneScalar(double x1, double a1, double x2, double a2, float opacity) {
  OneValueTiles<T0, T1, T3, T4> t(x1, a1, x2, a2);
  const int extent[2] = {1, 1};
  hardLightLoops<T0, T1, T1, T3, T4>(extent, opacity, t.d.p(), t.x1.p(), t.a1.p(), t.x2.p(), t.a2.p());
  EXPECT_EQ(bitsOf(t.d.v[1]), bitsOf(sample<T0>(7))) << "one element only";
  return static_cast<double>(t.d.v[0]);
}

template <int T0, int T1, int T3, int T4>
double oneKernel(double x1, double a1, double x2, double a2, float opacity) {
  OneValueTiles<T0, T1, T3, T4> t(x1, a1, x2, a2);
  const int extent[2] = {32, 2};
  Simd::hardLight<T0, T1, T1, T3, T4>(extent, false, t.d.p(), t.x1.p(), t.a1.p(), t.x2.p(), t.a2.p(), opacity);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_EQ(bitsOf(t.d.v[y * 64 + x]), bitsOf(t.d.v[0])) << "lane " << x << " row " << y;
  EXPECT_EQ(bitsOf(t.d.v[32]), bitsOf(sample<T0>(7))) << "past the width";
  return static_cast<double>(t.d.v[0]);
}

struct Runners {
  OneFn scalar;
  OneFn kernel;
};

template <int T0, int T1, int T3, int T4>
constexpr Runners runners() {
  return {&oneScalar<T0, T1, T3, T4>, &oneKernel<T0, T1, T3, T4>};
}

}  // namespace Tavro::HardLightTest
