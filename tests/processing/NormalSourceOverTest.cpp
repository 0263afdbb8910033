// The three compositing modes against source-over in double precision, on
// random tiles with every operand in its nominal range: within one unit of
// the last place for integer destinations and 2e-6 for float ones, for every
// member of each mode.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/processing/KernelMembers.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;

template <int T>
double unit(Sample<T> v) {
  if constexpr (T == kTypeU8)
    return v / 255.0;
  else if constexpr (T == kTypeU16)
    return v / 65535.0;
  else
    return v;
}

// Integers take the low bits of the draw, so all codes can occur. Floats give 0 and 1 a sixteenth
// of the draws each; the rest are multiples of 1/16777216 from 0 to 1 inclusive. That count is
// 2^24, so the numerator and the quotient are both exact in a float.
template <int T>
Sample<T> inRange(std::mt19937& rng) {
  if constexpr (T == kTypeU8) {
    return static_cast<std::uint8_t>(rng());
  } else if constexpr (T == kTypeU16) {
    return static_cast<std::uint16_t>(rng());
  } else {
    const unsigned pick = rng() % 16;
    if (pick == 0) return 0.0f;
    if (pick == 1) return 1.0f;
    return static_cast<float>(rng() % 16777217u) / 16777216.0f;
  }
}

enum class Mode { MaskTimesOpacity, Uniform, Mask };

template <class Family, Mode kMode>
struct SourceOver {
  Params params;
  std::mt19937 rng{3};

  template <int D, int B, int S, int M>
  void run() {
    typename Family::template Ops<D, B, S, M> t;
    for (int i = 0; i < 4096; ++i) {
      t.in1->v[i] = inRange<B>(rng);
      // One alpha in eight is forced to zero on top of what inRange draws. Where the weight is
      // zero too, the result alpha is zero and the branch without a quotient gets exercised.
      t.in2->v[i] = rng() % 8 == 0 ? Sample<B>{} : inRange<B>(rng);
      t.in3->v[i] = inRange<S>(rng);
      t.in4->v[i] = rng() % 8 == 0 ? Sample<M>{} : inRange<M>(rng);
    }
    const int whole[2] = {4096, 1};
    const double full = D == kTypeU8 ? 255.0 : D == kTypeU16 ? 65535.0 : 1.0;
    // Compared after scaling by full, so 1.0 means one integer code of the destination.
    const double tolerance = D == kTypeF32 ? 2e-6 : 1.0;
    for (bool ref : {false, true}) {
      Family::template call<D, B, S, M>(t, ref, whole, Offsets{}, params);
      int bad = 0;
      for (int i = 0; i < 4096 && bad < 3; ++i) {
        const double a = unit<B>(t.in2->v[i]);
        double k = 0;
        if constexpr (kMode == Mode::Uniform)
          k = params.k;
        else if constexpr (kMode == Mode::Mask)
          k = unit<M>(t.in4->v[i]);
        else
          k = unit<M>(t.in4->v[i]) * params.opacityF;
        // Result alpha of source-over. With a = 0.5, c = 0.2, k = 0.5 and a source of 0.6, ar is
        // 0.75 and the colour (0.05 + 0.3) / 0.75 = 0.4667, or 119 in 8 bits.
        const double ar = a + k - a * k;
        const double c = unit<B>(t.in1->v[i]);
        // A zero ar would divide zero by zero, so the backdrop colour is expected unchanged there.
        const double want = ar == 0 ? c * full
                                    : std::min(1.0, ((1 - k) * a * c + k * unit<S>(t.in3->v[i])) / ar) * full;
        const double got = static_cast<double>(t.dst->v[i]);
        // Written as a negated comparison so that a NaN result counts as a failure; a plain
        // greater-than test would let it through.
        if (!(std::fabs(got - want) <= tolerance)) {
          ++bad;
          ADD_FAILURE() << memberName(Family::kName, D, B, S, M) << (ref ? " reference" : " entry") << " sample " << i
                        << ": got " << got << " want " << want;
        }
      }
    }
  }
};

TEST(NormalSourceOver, MaskTimesOpacityWithinOneUnit) {
  for (float opacity : {0.5f, 0.0123f, 0.99f}) {
    SourceOver<BlendMaskedOpacityFamily, Mode::MaskTimesOpacity> check;
    check.params.opacityF = opacity;
    forEachMember(check);
  }
}

TEST(NormalSourceOver, UniformWithinOneUnit) {
  for (float k : {0.4f, 0.0f, 1.0f}) {
    SourceOver<BlendUniformFamily, Mode::Uniform> check;
    check.params.k = k;
    forEachMember(check);
  }
}

TEST(NormalSourceOver, MaskWithinOneUnit) {
  SourceOver<BlendMaskedFamily, Mode::Mask> check;
  forEachMember(check);
}

}  // namespace
