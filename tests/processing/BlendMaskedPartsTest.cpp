// The masked compositing kernels (full opacity, k = a2) held to their worked
// values and to a test-side model that shares none of their code.

#include <gtest/gtest.h>

#include "tests/processing/CompositeModelSweep.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;
using Tavro::CompositeModel::fromBits;
namespace Model = Tavro::CompositeModel;

struct MaskWeight {
  template <int M>
  static float k(const Params&, Sample<M> a2) {
    return Model::weightMasked<M>(a2);
  }
};

template <int D, int B, int S, int M>
void expectMasked(Sample<B> x1, Sample<B> a1, Sample<S> x2, Sample<M> a2, Sample<D> want) {
  Model::expectModeValue<BlendMaskedFamily, MaskWeight, D, B, S, M>(Params{}, x1, a1, x2, a2, want);
}

TEST(BlendMasked, TransparentLanesTakeTheBackdrop) {
  for (int v = 0; v < 256; v += 51) {
    expectMasked<-1, -1, -1, -1>(v, 0, 200, 0, v);
    expectMasked<-2, -1, -1, -1>(v, 0, 200, 0, v * 257);
  }
  // Signed zeros count as zero.
  expectMasked<-3, -3, -3, -3>(0.3f, -0.0f, 0.7f, -0.0f, 0.3f);
  expectMasked<-3, -3, -3, -3>(-0.0f, 0.0f, 0.7f, -0.0f, -0.0f);
  expectMasked<-3, -3, -3, -3>(1.5f, -0.0f, 0.7f, 0.0f, 1.5f);
}

TEST(BlendMasked, TransparentSourceReproducesTheBackdrop) {
  for (int x1 = 0; x1 < 256; x1 += 15)
    for (int a1 : {1, 128, 255}) {
      expectMasked<-1, -1, -1, -1>(x1, a1, 99, 0, x1);
      expectMasked<-2, -1, -1, -2>(x1, a1, 99, 0, x1 * 257);
      expectMasked<-2, -2, -1, -1>(x1 * 250, a1 * 257, 99, 0, x1 * 250);
    }
  // Into 8 bits a computed 16-bit backdrop rounds to nearest, one above the
  // transparent lane's value for 257 n + 129.
  for (int n : {0, 5, 254}) {
    const int x1 = 257 * n + 129;
    expectMasked<-1, -2, -1, -1>(x1, 65535, 7, 0, n + 1);
    expectMasked<-1, -2, -1, -1>(x1, 0, 7, 0, n);
  }
}

TEST(BlendMasked, OpaqueSourceGivesTheSourceExactly) {
  for (int a1 = 0; a1 < 256; a1 += 3)
    for (int x2 : {0, 1, 77, 128, 254, 255}) {
      expectMasked<-1, -1, -1, -1>(200, a1, x2, 255, x2);
      expectMasked<-2, -1, -1, -1>(200, a1, x2, 255, x2 * 257);
      expectMasked<-2, -1, -2, -2>(200, a1, x2 * 256 + 3, 65535, x2 * 256 + 3);
    }
  // Over a transparent backdrop any source weight brings the source through.
  for (int a2 = 1; a2 < 256; a2 += 7) {
    expectMasked<-1, -1, -1, -1>(33, 0, 211, a2, 211);
    expectMasked<-2, -2, -1, -1>(33, 0, 211, a2, 211 * 257);
  }
}

TEST(BlendMasked, OpaqueBackdropMixesAndEqualColoursStay) {
  for (int a2 = 0; a2 < 256; a2 += 5)
    for (int x : {0, 9, 128, 255}) {
      expectMasked<-1, -1, -1, -1>(x, 255, x, a2, x);
      expectMasked<-2, -2, -2, -1>(x * 257, 65535, x * 257, a2, x * 257);
    }
}

// (A + 1) - A falls one unit below 1.0 for 39 of the 8-bit alphas and 13621
// of the 16-bit ones; the model must see the same, or its conversion
// constants are wrong.
TEST(BlendMasked, ResultAlphaJustBelowOneCounts) {
  int below8 = 0, below16 = 0;
  for (int v = 0; v < 256; ++v) {
    const float a = Model::conv<-1>(static_cast<std::uint8_t>(v));
    if ((a + 1.0f) - a * 1.0f != 1.0f) ++below8;
  }
  for (int v = 0; v < 65536; ++v) {
    const float a = Model::conv<-2>(static_cast<std::uint16_t>(v));
    if ((a + 1.0f) - a * 1.0f != 1.0f) ++below16;
  }
  EXPECT_EQ(below8, 39);
  EXPECT_EQ(below16, 13621);
}

// Full colours with every pair of 8-bit alphas: exactly full in integer
// destinations; in a float destination 1.0 or at most four units below it.
TEST(BlendMasked, FullColoursStayFull) {
  auto x = makeTile<-1>(255), a1 = makeTile<-1>(), a2 = makeTile<-1>();
  auto d8 = makeTile<-1>();
  auto dF = makeTile<-3>();
  const int whole[2] = {4096, 1};
  for (int block = 0; block < 16; ++block) {
    for (int i = 0; i < 4096; ++i) {
      a1->v[i] = static_cast<std::uint8_t>(i);
      a2->v[i] = static_cast<std::uint8_t>(block * 16 + i / 256);
    }
    Simd::blendMasked<-1, -1, -1, -1>(whole, d8->v, x->v, a1->v, x->v, a2->v);
    Simd::blendMasked<-3, -1, -1, -1>(whole, dF->v, x->v, a1->v, x->v, a2->v);
    for (int i = 0; i < 4096; ++i) {
      const bool clear = a1->v[i] == 0 && a2->v[i] == 0;
      ASSERT_EQ(d8->v[i], 255) << +a1->v[i] << ' ' << +a2->v[i];
      const std::uint32_t b = bitsOf(dF->v[i]);
      if (!clear) {
        ASSERT_LE(b, 0x3F800000u);
        ASSERT_GE(b, 0x3F7FFFFCu) << +a1->v[i] << ' ' << +a2->v[i];
      }
      ASSERT_EQ(b, bitsOf(Model::composite<-3, -1, -1>(255, a1->v[i], 255, Model::conv<-1>(a2->v[i]))));
    }
  }
}

TEST(BlendMasked, ModelAgreesWithEveryMemberOnRandomTiles) {
  Model::ModelSweep<BlendMaskedFamily, MaskWeight> sweep;
  forEachMember(sweep);
}

}  // namespace
