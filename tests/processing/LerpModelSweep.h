#pragma once
// Random tiles through an interpolation member held to the test-side model
// by the area sweep, with the weight form and opacity each family takes.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "tests/processing/KernelMembers.h"
#include "tests/processing/LerpModel.h"
#include "tests/processing/TileSweep.h"

namespace Tavro::LerpModel {

using Tavro::KernelTest::bitsOf;
using Tavro::KernelTest::memberName;
using Tavro::KernelTest::Params;

// Equal bits, or NaN on both sides: which NaN a float lerp gives is left open.
template <class V>
bool sameSample(V got, V want) {
  if constexpr (std::is_same_v<V, float>)
    if (std::isnan(got) && std::isnan(want)) return true;
  return bitsOf(got) == bitsOf(want);
}

// The integer opacity as the family tags pass it, in the member's precision.
inline int integerOpacity(const Params& p, int precision) {
  return precision == -1 ? (p.opacityI & 0xFF) : p.opacityI * 257;
}

// What the model says for one sample of each family, with the same weight
// form and opacity the family tags of KernelMembers.h pass.
struct MaskedRule {
  template <int D, int A, int B, int M>
  static S<D> want(const Params&, S<A> a, S<B> b, S<M> m) {
    return masked<D, A, B, M>(a, b, m);
  }
};

struct UniformRule {
  template <int D, int A, int B, int M>
  static S<D> want(const Params& p, S<A> a, S<B> b, S<M>) {
    constexpr int P = colourPrecision(A, B);
    if constexpr (M == -1 && P != -2)
      return uniform<D, A, B, -1>(p.w8, a, b);
    else if constexpr (M == -3 && P == -3)
      return uniform<D, A, B, -3>(p.wF, a, b);
    else
      return uniform<D, A, B, -2>(p.w16, a, b);
  }
};

struct MaskedOpacityRule {
  template <int D, int A, int B, int M>
  static S<D> want(const Params& p, S<A> a, S<B> b, S<M> m) {
    constexpr int P = opacityPrecision(A, B, M);
    if constexpr (P == -3)
      return maskedOpacity<D, A, B, M>(p.opacityF, a, b, m);
    else
      return maskedOpacity<D, A, B, M>(integerOpacity(p, P), a, b, m);
  }
};

template <class Family, class Rule>
struct ModelSweep {
  Params params;
  std::mt19937 rng{43101};

  template <int D, int A, int B, int M>
  void run() {
    typename Family::template Ops<D, A, B, M> t;
    t.randomise(rng);
    Tavro::KernelTest::sweepAreas(
        memberName(Family::kName, D, A, B, M), *t.dst, 4, rng,
        [&](bool ref, const int* extent, const KernelTest::Offsets& f) {
          Family::template call<D, A, B, M>(t, ref, extent, f, params);
        },
        [&](const KernelTest::Offsets& f, int rel) {
          return Rule::template want<D, A, B, M>(params, t.in1->v[f.o[1] + rel], t.in2->v[f.o[2] + rel],
                                                 t.in3->v[f.o[3] + rel]);
        },
        [](S<D> got, S<D> want) { return sameSample(got, want); });
  }
};

}  // namespace Tavro::LerpModel
