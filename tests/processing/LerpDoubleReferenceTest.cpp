// The three interpolation families against a + (b - a) w in double
// precision on random in-range tiles, for every member: within the
// roundings the working precision brings (half a unit each for the result,
// the weight and every operand rounded into it), plus half a unit of the
// destination (129/257 of one from 16 to 8 bits), plus 2e-6.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/processing/KernelMembers.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;

template <int T>
double unit(Sample<T> v) {
  if constexpr (T == -1)
    return v / 255.0;
  else if constexpr (T == -2)
    return v / 65535.0;
  else
    return v;
}

// Whether a sample of type t must be rounded to enter working precision p.
constexpr bool finer(int t, int p) {
  return p != -3 && (t == -3 || (t == -2 && p == -1));
}

constexpr double lsb(int t) {
  return t == -1 ? 1 / 255.0 : t == -2 ? 1 / 65535.0 : 0.0;
}

template <int T>
Sample<T> inRange(std::mt19937& rng) {
  if constexpr (T == -1)
    return static_cast<std::uint8_t>(rng());
  else if constexpr (T == -2)
    return static_cast<std::uint16_t>(rng());
  else
    return static_cast<float>(rng() % 16777217u) / 16777216.0f;
}

enum class Kind { Masked, Uniform, MaskedOpacity };

template <class Family, Kind kKind>
struct LerpReference {
  Params params;
  std::mt19937 rng{43};

  template <int D, int A, int B, int M>
  void run() {
    typename Family::template Ops<D, A, B, M> t;
    for (int i = 0; i < 4096; ++i) {
      t.in1->v[i] = inRange<A>(rng);
      t.in2->v[i] = inRange<B>(rng);
    }
    if constexpr (kKind != Kind::Uniform)
      for (int i = 0; i < 4096; ++i) t.in3->v[i] = inRange<M>(rng);
    constexpr int P = kKind == Kind::MaskedOpacity ? Simd::workingPrecision(A, B, M) : Simd::colourPrecision(A, B);
    // Half a unit of P for the result, for the weight's rounding, and for
    // every operand rounded into P first; for the store into D half a unit,
    // or 129/257 of one from 16 to 8 bits (floor((x + 127) / 257)).
    constexpr int W = kKind != Kind::Uniform ? M : (M == -1 && P != -2) ? -1 : (M == -3 && P == -3) ? -3 : -2;
    double units = 0.5;
    if (finer(W, P) || kKind == Kind::MaskedOpacity) units += 0.5;
    if (kKind == Kind::MaskedOpacity && finer(W, P)) units += 0.5;
    if (finer(A, P) || finer(B, P)) units += 0.5;
    const double store = D == -1 && P == -2 ? 129.0 / 257.0 : 0.5;
    const double tolerance = units * lsb(P) + store * lsb(D) + 2e-6;
    const int whole[2] = {4096, 1};
    Family::template call<D, A, B, M>(t, false, whole, Offsets{}, params);
    int bad = 0;
    for (int i = 0; i < 4096 && bad < 3; ++i) {
      double w = 0;
      if constexpr (kKind == Kind::Masked) {
        w = unit<M>(t.in3->v[i]);
      } else if constexpr (kKind == Kind::MaskedOpacity) {
        w = unit<M>(t.in3->v[i]) * (P == -3 ? params.opacityF : params.opacityI / 255.0);
      } else {
        if constexpr (M == -1 && P != -2)
          w = params.w8 / 255.0;
        else if constexpr (M == -3 && P == -3)
          w = params.wF;
        else
          w = params.w16 / 65535.0;
      }
      const double a = unit<A>(t.in1->v[i]), b = unit<B>(t.in2->v[i]);
      const double want = a + (b - a) * w;
      const double got = unit<D>(t.dst->v[i]);
      if (!(std::fabs(got - want) <= tolerance)) {
        ++bad;
        ADD_FAILURE() << memberName(Family::kName, D, A, B, M) << " sample " << i << ": got " << got << " want " << want
                      << " (a " << a << " b " << b << " w " << w << ")";
      }
    }
  }
};

TEST(LerpDoubleReference, MaskedWithinOneUnit) {
  LerpReference<LerpMaskedFamily, Kind::Masked> check;
  forEachMember(check);
}

TEST(LerpDoubleReference, UniformWithinOneUnit) {
  LerpReference<LerpUniformFamily, Kind::Uniform> check;
  forEachMember(check);
}

TEST(LerpDoubleReference, MaskedOpacityWithinOneUnit) {
  for (int o : {128, 3, 254}) {
    LerpReference<LerpMaskedOpacityFamily, Kind::MaskedOpacity> check;
    check.params.opacityI = o;
    check.params.opacityF = o / 255.0f;
    forEachMember(check);
  }
}

}  // namespace
