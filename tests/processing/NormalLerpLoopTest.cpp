// The interpolating modes of the Normal blend and of the three-operand
// interpolation (one shared implementation) through their kernel and through
// their element loop, on random tiles with out-of-range floats, NaN, signed
// zeros and halfway products. The kernel must give the model's rounding
// (halves to even) and the loop the same rule with halves rounded up and a
// negative zero made positive: so the two paths differ exactly at halfway
// products, 0.49999997 into 8 bits and negative zeros.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "processing/blend/NormalLerp.h"
#include "core/LaneWidth.h"
#include "storage/Simd.h"
#include "tests/processing/KernelMembers.h"
#include "tests/processing/LerpModel.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;
namespace Model = Tavro::LerpModel;

template <class V>
bool same(V got, V want) {
  if constexpr (std::is_same_v<V, float>)
    if (std::isnan(got) && std::isnan(want)) return true;
  return bitsOf(got) == bitsOf(want);
}

// The loops never store a negative zero.
template <int D>
Sample<D> positiveZero(Sample<D> v) {
  if constexpr (D == -3)
    if (v == 0.0f) return 0.0f;
  return v;
}

enum class Mode { Masked, Uniform, MaskedOpacity };

// One mode of NormalLerp on the same inputs twice: once with an extent the
// vector gate passes (the kernel) and once with extents it refuses (the
// element loop: 4095 samples, then the last one alone).
template <Mode kMode>
struct KernelAndLoop {
  std::mt19937 rng{43104};
  int opacity8 = 77;  // the working opacity; 257 times it in 16 bits
  float opacityF = 0.3f;

  template <int D, int A, int B, int M>
  void run() {
    using Lerp = NormalLerp<D, A, B, M>;
    constexpr int W = Lerp::W;
    Operands<D, A, B, M, -1> t;
    t.randomise(rng);
    auto loop = makeTile<D>();
    Sample<W> o;
    if constexpr (W == -3)
      o = opacityF;
    else
      o = static_cast<Sample<W>>(W == -1 ? opacity8 : opacity8 * 257);

    const std::int32_t whole[2] = {4096, 1};
    const std::int32_t most[2] = {4095, 1};
    const std::int32_t last[2] = {1, 1};
    auto call = [&](const std::int32_t* e, Sample<D>* d, int at) {
      const auto* a = t.in1->v + at;
      const auto* b = t.in2->v + at;
      const auto* m = t.in3->v + at;
      if constexpr (kMode == Mode::Masked)
        Lerp::masked(e, d + at, a, b, m);
      else if constexpr (kMode == Mode::Uniform)
        Lerp::uniform(e, d + at, a, b, m, o);
      else
        Lerp::maskedOpacity(e, d + at, a, b, m, o);
    };
    call(whole, t.dst->v, 0);
    call(most, loop->v, 0);
    // The uniform mode takes its one weight from the piece's first sample.
    if constexpr (kMode != Mode::Uniform) call(last, loop->v, 4095);

    const Sample<W> k = Lerp::uniformWeight(t.in3->v[0], o);
    const int end = kMode == Mode::Uniform ? 4095 : 4096;
    int bad = 0;
    for (int i = 0; i < end && bad < 3; ++i) {
      const auto a = t.in1->v[i];
      const auto b = t.in2->v[i];
      const auto m = t.in3->v[i];
      Sample<D> even, halfUp;
      if constexpr (kMode == Mode::Masked) {
        even = Model::masked<D, A, B, M>(a, b, m);
        halfUp = Model::masked<D, A, B, M, Model::Rounding::HalfUp>(a, b, m);
      } else if constexpr (kMode == Mode::Uniform) {
        even = Model::uniform<D, A, B, W>(k, a, b);
        halfUp = Model::uniform<D, A, B, W, Model::Rounding::HalfUp>(k, a, b);
      } else {
        even = Model::maskedOpacity<D, A, B, M>(o, a, b, m);
        halfUp = Model::maskedOpacity<D, A, B, M, Model::Rounding::HalfUp>(o, a, b, m);
      }
      halfUp = positiveZero<D>(halfUp);
      if (!same(t.dst->v[i], even) || !same(loop->v[i], halfUp)) {
        ++bad;
        ADD_FAILURE() << memberName("NormalLerp", D, A, B, M) << " mode " << static_cast<int>(kMode) << " sample " << i
                      << ": kernel " << +bitsOf(t.dst->v[i]) << " (model " << +bitsOf(even) << "), loop "
                      << +bitsOf(loop->v[i]) << " (model " << +bitsOf(halfUp) << ")";
      }
    }
  }
};

template <Mode kMode>
void everyMember() {
  ASSERT_GE(Simd::laneBits(), 128) << "the kernels need SSE2";
  const std::pair<int, float> opacities[] = {{77, 0.3f}, {200, 0.77f}, {1, 0.01f}};
  for (const auto& [o8, of] : opacities) {
    KernelAndLoop<kMode> check;
    check.opacity8 = o8;
    check.opacityF = of;
    SCOPED_TRACE("opacity " + std::to_string(o8) + " / " + std::to_string(of));
    forEachMember(check);
  }
}

TEST(NormalLoopAgreement, MaskedInterpolationDiffersOnlyAtRoundingAndZeroSign) {
  everyMember<Mode::Masked>();
}

TEST(NormalLoopAgreement, UniformInterpolationDiffersOnlyAtRoundingAndZeroSign) {
  everyMember<Mode::Uniform>();
}

TEST(NormalLoopAgreement, MaskedOpacityInterpolationDiffersOnlyAtRoundingAndZeroSign) {
  everyMember<Mode::MaskedOpacity>();
}

}  // namespace
