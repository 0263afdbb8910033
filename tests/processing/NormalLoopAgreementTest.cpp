// The compositing kernels against the blend's own element loop on random
// tiles (out-of-range floats, NaN and signed zeros included), for every
// member of the three compositing modes (general, uniform weight, full
// opacity). They must agree bit for bit except where the
// two are meant to differ: a scaled value exactly halfway between integers
// (kernel to even, loop half up), a colour sum at or above the result alpha
// (kernel exactly full, loop the quotient), NaN, and a negative zero.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "processing/blend/NormalBlendMath.h"
#include "tests/processing/CompositeModel.h"
#include "tests/processing/KernelMembers.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;
namespace Model = Tavro::CompositeModel;

bool isHalf(float scaled) {
  return scaled - std::floor(scaled) == 0.5f;
}

// Mode 0: k = a2 * opacity; mode 1: one k for the tile; mode 2: k = a2.
template <int kMode>
struct AgreeWithLoop {
  Params params;
  std::mt19937 rng{41};

  template <int D, int B, int S, int M>
  void run() {
    Operands<D, B, B, S, M> t;
    t.randomise(rng);
    for (int i = 0; i < 4096; i += 3) {
      t.in2->v[i] = Sample<B>{};
      t.in4->v[i] = Sample<M>{};
    }
    const int whole[2] = {4096, 1};
    if constexpr (kMode == 0)
      BlendMaskedOpacityFamily::call<D, B, S, M>(t, false, whole, Offsets{}, params);
    else if constexpr (kMode == 1)
      BlendUniformFamily::call<D, B, S, M>(t, false, whole, Offsets{}, params);
    else
      BlendMaskedFamily::call<D, B, S, M>(t, false, whole, Offsets{}, params);
    int bad = 0;
    for (int i = 0; i < 4096 && bad < 3; ++i) {
      const float k = kMode == 0   ? Model::weightMaskedOpacity<M>(t.in4->v[i], params.opacityF)
                      : kMode == 1 ? params.k
                                   : Model::weightMasked<M>(t.in4->v[i]);
      const Sample<D> loop = NormalBlendMath::composite<D, B, S>(t.in1->v[i], t.in2->v[i], t.in3->v + i, k);
      const Sample<D> kernel = t.dst->v[i];
      if (bitsOf(loop) == bitsOf(kernel)) continue;
      const float a = Model::conv<B>(t.in2->v[i]);
      const float ar = (a + k) - (a * k);
      constexpr float full = D == kTypeU8 ? 255.0f : 65535.0f;
      bool predicted = false;
      if (ar == 0.0f) {
        if constexpr (B == kTypeF32 && D != kTypeF32) predicted = isHalf(t.in1->v[i] * full);
      } else {
        const float c = Model::conv<B>(t.in1->v[i]);
        const float co = ((1.0f - k) * (a * c)) + (Model::conv<S>(t.in3->v[i]) * k);
        if (std::isnan(co) || std::isnan(ar)) {
          predicted = true;
        } else if (!(co < ar)) {
          predicted = D == kTypeF32 || ar < 0.0f;
        } else if constexpr (D == kTypeF32) {
          predicted = kernel == 0.0f && std::signbit(kernel) && loop == 0.0f;
        } else {
          predicted = isHalf((co / ar) * full);
        }
      }
      if (!predicted) {
        ++bad;
        ADD_FAILURE() << memberName("compositing", D, B, S, M) << " mode " << kMode << " sample " << i << ": kernel "
                      << +bitsOf(kernel) << " loop " << +bitsOf(loop);
      }
    }
  }
};

TEST(NormalLoopAgreement, GeneralModeDiffersOnlyWherePredicted) {
  for (float opacity : {0.5f, 0.3f, 0.99f}) {
    AgreeWithLoop<0> check;
    check.params.opacityF = opacity;
    forEachMember(check);
  }
}

TEST(NormalLoopAgreement, UniformWeightModeDiffersOnlyWherePredicted) {
  // Weights of the uniform mode: ends, a middle, a value whose products
  // often land on halves, and one just below full.
  for (float k : {0.4f, 1.0f, 0.0f, 0.5f, 0.99999994f}) {
    AgreeWithLoop<1> check;
    check.params.k = k;
    forEachMember(check);
  }
}

TEST(NormalLoopAgreement, FullOpacityModeDiffersOnlyWherePredicted) {
  AgreeWithLoop<2> check;
  forEachMember(check);
}

}  // namespace
