#pragma once
// Random tiles through a compositing member, with transparent runs among
// them, held to the test-side model by the area sweep; one worked value
// through every path of a member.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "tests/processing/CompositeModel.h"
#include "tests/processing/KernelMembers.h"
#include "tests/processing/TileSweep.h"

namespace Tavro::CompositeModel {

using Tavro::KernelTest::bitsOf;
using Tavro::KernelTest::memberName;
using Tavro::KernelTest::Params;

// Family: a KernelTest family tag; Weight::k<M>(params, a2) gives k for the model.
template <class Family, class Weight>
struct ModelSweep {
  Params params;
  std::mt19937 rng{41101};

  template <int D, int B, int S, int M>
  void run() {
    using Ops = typename Family::template Ops<D, B, S, M>;
    Ops t;
    t.randomise(rng);
    // Transparent samples scattered, and whole runs of them, so mixed and
    // wholly transparent groups both occur.
    for (int i = 0; i < 4096 + 64; ++i) {
      const bool run = (i / 16) % 5 == 3;
      if (run || rng() % 4 == 0) t.in2->v[i] = Sample<B>{};
      if (run || rng() % 4 == 0) t.in4->v[i] = Sample<M>{};
    }
    Tavro::KernelTest::sweepAreas(
        memberName(Family::kName, D, B, S, M), *t.dst, 5, rng,
        [&](bool ref, const int* extent, const KernelTest::Offsets& f) {
          Family::template call<D, B, S, M>(t, ref, extent, f, params);
        },
        [&](const KernelTest::Offsets& f, int at) {
          const auto x1 = t.in1->v[f.o[1] + at];
          const auto a1 = t.in2->v[f.o[2] + at];
          const auto x2 = t.in3->v[f.o[3] + at];
          const auto a2 = t.in4->v[f.o[4] + at];
          return composite<D, B, S>(x1, a1, x2, Weight::template k<M>(params, a2));
        },
        [](Sample<D> got, Sample<D> want) { return bitsOf(got) == bitsOf(want); });
  }
};

}  // namespace Tavro::CompositeModel

namespace Tavro::CompositeModel {

// One worked value through a family: every operand tile holds one value; the
// model, the entry (aligned, then with the destination one sample off) and
// the reference must all give want over a 32 x 2 area.
template <class Family, class Weight, int D, int B, int S, int M>
void expectModeValue(const Params& p, Sample<B> x1, Sample<B> a1, Sample<S> x2, Sample<M> a2, Sample<D> want) {
  const std::string what = memberName(Family::kName, D, B, S, M) + " x1 " + std::to_string(+x1) + " a1 " +
                           std::to_string(+a1) + " x2 " + std::to_string(+x2) + " a2 " + std::to_string(+a2);
  EXPECT_EQ(+bitsOf(composite<D, B, S>(x1, a1, x2, Weight::template k<M>(p, a2))), +bitsOf(want)) << "model, " << what;
  typename Family::template Ops<D, B, S, M> t;
  t.in1->fill(x1);
  t.in2->fill(a1);
  t.in3->fill(x2);
  t.in4->fill(a2);
  const int extent[2] = {32, 2};
  for (int run = 0; run < 3; ++run) {
    KernelTest::Offsets f;
    f.o[0] = run == 1 ? 1 : 0;
    std::memset(t.dst->v, 0xA5, sizeof t.dst->v);  // no worked value has these bits
    Family::template call<D, B, S, M>(t, run == 2, extent, f, p);
    const Sample<D>* out = t.dst->at(f.o[0]);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 32; x += 31)
        EXPECT_EQ(+bitsOf(out[y * 64 + x]), +bitsOf(want)) << (run == 2   ? "reference, "
                                                               : run == 1 ? "unaligned entry, "
                                                                          : "entry, ")
                                                           << what;
  }
}

}  // namespace Tavro::CompositeModel
