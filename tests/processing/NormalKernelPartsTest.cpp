// The general compositing kernels (mask times opacity) held to their worked
// values and to a test-side model that shares none of their code. Every
// worked value runs through the model, the entry on the aligned and the
// unaligned path, and the scalar reference.
//
// Where the rule would wrap an out-of-range float into an integer
// destination, the kernels saturate instead; those rows expect the
// saturated value.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "tests/processing/CompositeModelSweep.h"

namespace {

using namespace Tavro::DataStorage;
using namespace Tavro::KernelTest;
using Tavro::CompositeModel::fromBits;
namespace Model = Tavro::CompositeModel;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// One worked value: every operand tile holds one value; the model, the entry
// (aligned, then with the destination one sample off) and the reference must
// all give want over a 32 x 2 area.
template <int D, int B, int S, int M>
void expectComposite(float opacity, Sample<B> sx1, Sample<B> sa1, Sample<S> sx2, Sample<M> sa2, Sample<D> w) {
  const std::string what = memberName("compositeMaskedOpacity", D, B, S, M) + " x1 " + std::to_string(+sx1) + " a1 " +
                           std::to_string(+sa1) + " x2 " + std::to_string(+sx2) + " a2 " + std::to_string(+sa2) +
                           " opacity " + std::to_string(opacity);
  EXPECT_EQ(+bitsOf(Model::composite<D, B, S>(sx1, sa1, sx2, Model::weightMaskedOpacity<M>(sa2, opacity))), +bitsOf(w))
      << "model, " << what;
  auto tx1 = makeTile<B>(sx1), ta1 = makeTile<B>(sa1);
  auto tx2 = makeTile<S>(sx2);
  auto ta2 = makeTile<M>(sa2);
  for (int run = 0; run < 3; ++run) {
    auto d = makeTile<D>();
    std::memset(d->v, 0xA5, sizeof d->v);  // no worked value has these bits
    Sample<D>* out = d->at(run == 1 ? 1 : 0);
    if (run == 2)
      Simd::Reference::blendMaskedOpacity<D, B, S, M>(kRunExtent, out, tx1->v, ta1->v, tx2->v, ta2->v, opacity);
    else
      Simd::compositeMaskedOpacity<D, B, S, M>(kRunExtent, out, tx1->v, ta1->v, tx2->v, ta2->v, opacity);
    for (int y = 0; y < kRunExtent[1]; ++y)
      for (int x = 0; x < kRunExtent[0]; x += 31)
        EXPECT_EQ(+bitsOf(out[y * 64 + x]), +bitsOf(w)) << (run == 2   ? "reference, "
                                                            : run == 1 ? "unaligned entry, "
                                                                       : "entry, ")
                                                        << what;
  }
}

struct Worked {
  double x1, a1, x2, a2, want;
};

TEST(CompositeMaskedOpacity, EightBitOverEightBitAtHalfOpacity) {
  const Worked rows[] = {
      {0, 255, 255, 255, 128},                             // 127.5: ties to even
      {0, 255, 1, 255, 0},                                 // 0.5
      {192, 1, 14, 5, 64},                                 // 64.5
      {200, 255, 100, 255, 150}, {100, 0, 200, 255, 200},  // transparent backdrop: the source comes through
      {100, 0, 255, 255, 255},                             // num reaches ar
      {37, 200, 0, 0, 37},                                 // computed
      {37, 0, 99, 0, 37},                                  // transparent: copied
  };
  for (const Worked& r : rows) expectComposite<-1, -1, -1, -1>(0.5f, r.x1, r.a1, r.x2, r.a2, r.want);
  for (int v = 0; v < 256; v += 17)
    for (float o : {0.01f, 0.5f, 0.99f}) {
      expectComposite<-1, -1, -1, -1>(o, 90, 0, v, 200, v);  // a1 0, a2 not 0: x2 exactly
      expectComposite<-1, -1, -1, -1>(o, v, 90, 250, 0, v);  // a2 0, a1 not 0: x1 exactly
      expectComposite<-1, -1, -1, -1>(o, 255, v, 255, 255 - v, 255);
    }
}

TEST(CompositeMaskedOpacity, EightBitFromSixteenBitBackdropWhereTransparent) {
  const std::pair<int, int> rows[] = {{128, 0},     {129, 0},     {130, 1},    {32896, 128},
                                      {65407, 254}, {65408, 255}, {65535, 255}};
  for (auto [x1, want] : rows) expectComposite<-1, -2, -1, -1>(0.5f, x1, 0, 200, 0, want);
}

TEST(CompositeMaskedOpacity, EightBitFromFloatSourceOutOfRange) {
  // Wrapped by the rule to 214 and 254; saturated here.
  expectComposite<-1, -1, -3, -3>(0.5f, 100, 128, -1.0, 0.5, 0);
  expectComposite<-1, -1, -3, -3>(0.5f, 100, 0, 2.0, -0.5, 255);
  expectComposite<-1, -1, -3, -3>(0.5f, 100, 128, kNaN, 0.5, 255);
  expectComposite<-1, -1, -3, -3>(0.5f, 100, 0, kNaN, 0.0, 100);
}

TEST(CompositeMaskedOpacity, SixteenBitOverIntegerBackdrops) {
  const Worked rows[] = {
      {0, 255, 255, 255, 32768},                               // 32767.5: ties to even
      {0, 255, 1, 255, 128},                                   // 128.5
      {192, 1, 14, 5, 16576},                                  // 16576.5
      {200, 255, 100, 255, 38550}, {100, 0, 200, 255, 51400},  // x2 widened by 257
      {100, 0, 255, 255, 65535},   {37, 200, 0, 0, 9509},      // computed
      {37, 0, 0, 0, 9509},                                     // transparent: widened
  };
  for (const Worked& r : rows) expectComposite<-2, -1, -1, -1>(0.5f, r.x1, r.a1, r.x2, r.a2, r.want);
  expectComposite<-2, -2, -1, -1>(0.5f, 0x1234, 0, 77, 0, 0x1234);
  expectComposite<-2, -2, -1, -1>(0.5f, 0xABCD, 0, 77, 0, 0xABCD);
  expectComposite<-2, -2, -1, -1>(0.5f, 0x1234, 5, 77, 0, 0x1234);
  expectComposite<-2, -2, -1, -1>(0.5f, 0, 65535, 255, 255, 32768);
  for (float o : {0.2f, 0.9f}) {
    expectComposite<-2, -1, -2, -1>(o, 9, 0, 54321, 3, 54321);  // a 16-bit x2 exactly
    expectComposite<-2, -1, -1, -2>(o, 255, 77, 255, 40000, 65535);
  }
}

TEST(CompositeMaskedOpacity, IntegerOverFloatBackdrop) {
  const float tie8a = fromBits(0x3C20A0A1u);  // x 255 = 2.5
  const float tie8b = fromBits(0x3C60E0E1u);  // x 255 = 3.5
  const float tie16 = fromBits(0x3CF950F9u);  // x 65535 = 1994.5
  struct Row {
    float x1;
    int want8, want16;  // -1: no worked value for that destination
  };
  const Row rows[] = {
      {0.5f, 128, 32768},
      {1.0f, 255, 65535},
      {0.0f, 0, 0},
      {0.25f, 64, 16384},
      {tie8a, 2, -1},
      {tie8b, 4, -1},
      {tie16, -1, 1994},
      // Wrapped by the rule; saturated here.
      {1.002f, 255, 65535},
      {-0.002f, 0, 0},
      {200.0f, 255, 65535},
      {1.00001f, 255, 65535},
      {kNaN, 0, 0},
  };
  for (const Row& r : rows) {
    // Transparent (a1 0, a2 0): the backdrop scaled and rounded, x2 unread.
    // Opaque backdrop under a transparent source: the same value, computed,
    // for c below 1; full for c of 1 or more and for NaN.
    const bool below = r.x1 < 1.0f;
    if (r.want8 >= 0) {
      expectComposite<-1, -3, -1, -1>(0.5f, r.x1, 0.0f, 99, 0, r.want8);
      expectComposite<-1, -3, -3, -2>(0.7f, r.x1, 1.0f, 0.3f, 0, below ? r.want8 : 255);
    }
    if (r.want16 >= 0) {
      expectComposite<-2, -3, -1, -1>(0.5f, r.x1, 0.0f, 99, 0, r.want16);
      expectComposite<-2, -3, -2, -3>(0.7f, r.x1, 1.0f, 123, 0.0f, below ? r.want16 : 65535);
    }
  }
}

TEST(CompositeMaskedOpacity, FloatDestination) {
  expectComposite<-3, -1, -1, -1>(0.5f, 128, 0, 99, 0, fromBits(0x3F008081u));
  expectComposite<-3, -1, -1, -1>(0.5f, 255, 0, 99, 0, 1.0);
  expectComposite<-3, -2, -1, -1>(0.5f, 32768, 0, 99, 0, fromBits(0x3F000080u));
  expectComposite<-3, -2, -1, -1>(0.5f, 65535, 0, 99, 0, 1.0);
  expectComposite<-3, -3, -1, -1>(0.5f, -0.0, 0.0, 99, 0, -0.0);
  expectComposite<-3, -3, -1, -1>(0.5f, fromBits(0x7FA12345u), 0.0, 99, 0, fromBits(0x7FA12345u));
  expectComposite<-3, -1, -1, -1>(0.5f, 200, 128, 50, 255, fromBits(0x3EC90BE5u));
  expectComposite<-3, -1, -3, -1>(1.0f, 7, 0, 2.0, 255, 1.0);
  expectComposite<-3, -1, -3, -1>(1.0f, 7, 0, -0.5, 255, -0.5);
  expectComposite<-3, -1, -3, -1>(0.5f, 10, 100, kNaN, 200, 1.0);
  expectComposite<-3, -3, -1, -1>(0.5f, 0.3, kNaN, 10, 100, 1.0);
  for (int a2 = 0; a2 < 256; a2 += 5)
    for (float o : {0.37f, 1.0f}) {
      expectComposite<-3, -1, -1, -1>(o, 255, 255, 255, a2, 1.0);  // never above 1
      expectComposite<-3, -2, -2, -1>(o, 65535, 65535, 65535, a2, 1.0);
      expectComposite<-3, -3, -3, -1>(o, 1.0, 1.0, 1.0, a2, 1.0);
    }
}

struct MaskTimesOpacity {
  template <int M>
  static float k(const Params& p, Sample<M> a2) {
    return Model::weightMaskedOpacity<M>(a2, p.opacityF);
  }
};

TEST(CompositeMaskedOpacity, ModelAgreesWithEveryMemberOnRandomTiles) {
  for (float opacity : {0.5f, 0.0123f, 0.99f}) {
    Model::ModelSweep<BlendMaskedOpacityFamily, MaskTimesOpacity> sweep;
    sweep.params.opacityF = opacity;
    forEachMember(sweep);
  }
}

}  // namespace
