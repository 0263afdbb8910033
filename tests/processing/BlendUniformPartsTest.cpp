// The uniform-weight compositing kernels (one k per call, a2 never read)
// held to their worked values and to a test-side model that shares none of
// their code.

#include <gtest/gtest.h>

#include <limits>

#include "tests/processing/CompositeModelSweep.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;
using Tavro::CompositeModel::fromBits;
namespace Model = Tavro::CompositeModel;

// Weight policy for the model side: it ignores the a2 sample and returns the weight held in
// Params, the same field expectUniform and the sweep set for the kernels.
struct UniformWeight {
  template <int M>
  static float k(const Params& p, Sample<M>) {
    return p.k;
  }
};

template <int D, int B, int S, int M>
void expectUniform(float k, Sample<B> x1, Sample<B> a1, Sample<S> x2, Sample<M> a2, Sample<D> want) {
  Params p;
  p.k = k;
  Model::expectModeValue<BlendUniformFamily, UniformWeight, D, B, S, M>(p, x1, a1, x2, a2, want);
}

TEST(BlendUniform, ZeroWeightKeepsTheBackdrop) {
  for (int x1 = 0; x1 < 256; x1 += 15)
    for (int a1 : {0, 1, 200, 255}) {
      expectUniform<-1, -1, -1, -1>(0.0f, x1, a1, 77, 0, x1);
      // Widening 8 to 16 bits multiplies by 257, so 255 becomes 65535 and the backdrop is kept
      // without rounding.
      expectUniform<-2, -1, -3, -2>(0.0f, x1, a1, 0.25f, 0, x1 * 257);
      expectUniform<-2, -2, -1, -3>(0.0f, x1 * 251, a1 * 257, 77, 0.0f, x1 * 251);
    }
}

TEST(BlendUniform, TransparentBackdropGivesTheSource) {
  // n starts at 1 because a zero weight over a transparent backdrop would keep the backdrop value
  // 40 instead.
  for (int n : {1, 100, 254, 255})
    for (int x2 = 0; x2 < 256; x2 += 15) {
      const float k = Model::conv<-1>(static_cast<std::uint8_t>(n));
      expectUniform<-1, -1, -1, -1>(k, 40, 0, x2, 9, x2);
      expectUniform<-2, -2, -1, -1>(k, 40, 0, x2, 9, x2 * 257);
      // The sources 1, 3841 up to 65281 are not multiples of 257, so a pass through 8 bits would
      // change them.
      expectUniform<-2, -1, -2, -2>(k, 40, 0, x2 * 256 + 1, 9, x2 * 256 + 1);
    }
}

TEST(BlendUniform, ColourSumAtOrAboveTheResultAlphaStoresFull) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float k : {0.1f, 0.5f, 1.0f}) {
    expectUniform<-1, -1, -1, -1>(k, 255, 90, 255, 0, 255);
    expectUniform<-2, -2, -2, -2>(k, 65535, 90, 65535, 0, 65535);
    expectUniform<-3, -3, -3, -3>(k, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f);
  }
  // A weight that is not a number leaves no lane transparent.
  expectUniform<-1, -1, -1, -1>(nan, 10, 0, 20, 0, 255);
  // In a float destination the NaN weight must not reach the stored sample; full 1.0 is expected.
  expectUniform<-3, -3, -3, -1>(nan, 0.2f, 0.0f, 0.3f, 0, 1.0f);
}

TEST(BlendUniform, ModelAgreesWithEveryMemberOnRandomTiles) {
  for (float k : {0.4f, 0.0f, 1.0f, fromBits(0x3F7FFFFFu)}) {
    Model::ModelSweep<BlendUniformFamily, UniformWeight> sweep;
    // The weight has to be set before forEachMember runs the sweep. 0x3F7FFFFF is the largest
    // float below 1.0.
    sweep.params.k = k;
    forEachMember(sweep);
  }
}

}  // namespace
