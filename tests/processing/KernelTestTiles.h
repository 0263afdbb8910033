#pragma once
// Tiles and one-value runners for the kernel tests. A runner fills every
// operand tile with one value, runs the kernel entry over two rows of 32
// samples, checks that every written sample is the same and that the scalar
// reference gives the same bits, and returns that sample.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>

#include "processing/ChannelTraits.h"
#include "processing/kernels/Kernels.h"

namespace Tavro::KernelTest {

using namespace Tavro::DataStorage;

// 64 x 64 samples plus slack for areas that start a few samples in.
template <int T>
struct Tile {
  static constexpr int kSlack = 64;
  alignas(64) Sample<T> v[4096 + kSlack];

  void fill(Sample<T> x) {
    for (auto& s : v) s = x;
  }
  Sample<T>* at(int offset = 0) { return v + offset; }
};

template <int T>
std::unique_ptr<Tile<T>> makeTile(Sample<T> x = Sample<T>{}) {
  auto t = std::make_unique<Tile<T>>();
  t->fill(x);
  return t;
}

template <class V>
std::uint64_t bitsOf(V v) {
  if constexpr (std::is_same_v<V, float>)
    return Channel::floatBits(v);
  else
    return v;
}

inline float fbits(std::uint32_t u) {
  return Channel::bitsFloat(u);
}

// Random samples across the whole range; floats mostly in 0..1 with a share
// of out-of-range values, halfway products, signed zeros and NaN.
template <int T>
Sample<T> randomSample(std::mt19937& rng) {
  if constexpr (T == -1) {
    return static_cast<std::uint8_t>(rng());
  } else if constexpr (T == -2) {
    return static_cast<std::uint16_t>(rng());
  } else {
    const unsigned pick = rng() % 64;
    if (pick == 0) return std::nanf("");
    if (pick == 1) return -0.0f;
    if (pick == 2) return 0.0f;
    if (pick == 3) return 1.0f;
    if (pick < 8) return (static_cast<float>(rng() % 4000) - 1500.0f) / 1000.0f;
    if (pick < 12) return static_cast<float>(rng() % 256) * 0.5f / 255.0f;
    if (pick < 16) return static_cast<float>(rng() % 65536) * 0.5f / 65535.0f;
    return static_cast<float>(rng() % 16777216u) / 16777216.0f;
  }
}

constexpr int kRunExtent[2] = {32, 2};

template <int D>
Sample<D> uniformResult(const Tile<D>& dst, const Tile<D>& ref) {
  const Sample<D> first = dst.v[0];
  for (int y = 0; y < kRunExtent[1]; ++y)
    for (int x = 0; x < kRunExtent[0]; ++x) {
      EXPECT_EQ(bitsOf(dst.v[y * 64 + x]), bitsOf(first)) << "sample " << x << " row " << y;
      EXPECT_EQ(bitsOf(ref.v[y * 64 + x]), bitsOf(first)) << "reference, sample " << x;
    }
  return first;
}

// Runs run(reference?, dst, inputs...) once for the entry and once for its
// reference, each into its own destination tile, over the given input
// tiles; returns the one value both wrote everywhere.
template <int D, class Run, class... Inputs>
Sample<D> entryAndReference(Run run, const Inputs&... inputs) {
  auto td = makeTile<D>();
  auto tr = makeTile<D>();
  run(false, td->v, inputs->v...);
  run(true, tr->v, inputs->v...);
  return uniformResult<D>(*td, *tr);
}

template <int D, int A, int B, int M>
Sample<D> lerpMaskedOne(Sample<A> a, Sample<B> b, Sample<M> m) {
  auto run = [](bool ref, auto* d, auto* ta, auto* tb, auto* tm) {
    if (ref)
      Simd::Reference::lerpMasked<D, A, B, M>(kRunExtent, d, ta, tb, tm);
    else
      Simd::lerpMasked<D, A, B, M>(kRunExtent, d, ta, tb, tm);
  };
  return entryAndReference<D>(run, makeTile<A>(a), makeTile<B>(b), makeTile<M>(m));
}

template <int D, int A, int B, class W>
Sample<D> lerpUniformOne(W w, Sample<A> a, Sample<B> b) {
  auto run = [w](bool ref, auto* d, auto* ta, auto* tb) {
    if (ref)
      Simd::Reference::lerpUniform<D, A, B>(kRunExtent, w, d, ta, tb);
    else
      Simd::lerpUniform<D, A, B>(kRunExtent, w, d, ta, tb);
  };
  return entryAndReference<D>(run, makeTile<A>(a), makeTile<B>(b));
}

template <int D, int A, int B, int M>
Sample<D> lerpMaskedOpacityOne(Simd::OpacityArg<A, B, M> o, Sample<A> a, Sample<B> b, Sample<M> m) {
  auto run = [o](bool ref, auto* d, auto* ta, auto* tb, auto* tm) {
    if (ref)
      Simd::Reference::lerpMaskedOpacity<D, A, B, M>(kRunExtent, o, d, ta, tb, tm);
    else
      Simd::lerpMaskedOpacity<D, A, B, M>(kRunExtent, o, d, ta, tb, tm);
  };
  return entryAndReference<D>(run, makeTile<A>(a), makeTile<B>(b), makeTile<M>(m));
}

template <int D, int B, int S, int M>
Sample<D> blendMaskedOne(Sample<B> x1, Sample<B> a1, Sample<S> x2, Sample<M> a2) {
  auto run = [](bool ref, auto* d, auto* tx1, auto* ta1, auto* tx2, auto* ta2) {
    if (ref)
      Simd::Reference::blendMasked<D, B, S, M>(kRunExtent, d, tx1, ta1, tx2, ta2);
    else
      Simd::blendMasked<D, B, S, M>(kRunExtent, d, tx1, ta1, tx2, ta2);
  };
  return entryAndReference<D>(run, makeTile<B>(x1), makeTile<B>(a1), makeTile<S>(x2), makeTile<M>(a2));
}

template <int D, int B, int S, int M>
Sample<D> blendMaskedOpacityOne(float opacity, Sample<B> x1, Sample<B> a1, Sample<S> x2, Sample<M> a2) {
  auto run = [opacity](bool ref, auto* d, auto* tx1, auto* ta1, auto* tx2, auto* ta2) {
    if (ref)
      Simd::Reference::blendMaskedOpacity<D, B, S, M>(kRunExtent, d, tx1, ta1, tx2, ta2, opacity);
    else
      Simd::blendMaskedOpacity<D, B, S, M>(kRunExtent, d, tx1, ta1, tx2, ta2, opacity);
  };
  return entryAndReference<D>(run, makeTile<B>(x1), makeTile<B>(a1), makeTile<S>(x2), makeTile<M>(a2));
}

// a2 is never read in this mode: its tile keeps makeTile's contents.
template <int D, int B, int S, int M>
Sample<D> blendUniformOne(float k, Sample<B> x1, Sample<B> a1, Sample<S> x2) {
  auto run = [k](bool ref, auto* d, auto* tx1, auto* ta1, auto* tx2, auto* ta2) {
    if (ref)
      Simd::Reference::blendUniform<D, B, S, M>(kRunExtent, d, tx1, ta1, tx2, ta2, k);
    else
      Simd::blendUniform<D, B, S, M>(kRunExtent, d, tx1, ta1, tx2, ta2, k);
  };
  return entryAndReference<D>(run, makeTile<B>(x1), makeTile<B>(a1), makeTile<S>(x2), makeTile<M>());
}

}  // namespace Tavro::KernelTest
