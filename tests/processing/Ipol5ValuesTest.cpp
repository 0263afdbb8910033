// Five-operand interpolation: the worked values of the three destination
// types, the shortcuts and their order, classification of uniform blocks,
// the zero mixed weight, opacities outside [0, 1], and the factory.

#include "processing/ipol/Ipol5.h"
#include "processing/ipol/Ipol5Op.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace Tavro::DataStorage;

template <int D, int P1, int P2, int M>
Sample<D> mix(float opacity, double a1, double w1, double a2, double w2, double m) {
  DataProcessing_ipol5<D, P1, P2, M> op;
  op.setOpacity(opacity);
  const Sample<P1> pa1 = Sample<P1>(a1), pw1 = Sample<P1>(w1);
  const Sample<P2> pa2 = Sample<P2>(a2), pw2 = Sample<P2>(w2);
  const Sample<M> pm = Sample<M>(m);
  Sample<D> out{};
  const int32_t extent[2] = {1, 1};
  op.process(&out, &pa1, &pw1, &pa2, &pw2, &pm, extent, 0);
  const Sample<D> one = op.pixel(pa1, pw1, pa2, pw2, pm);
  EXPECT_EQ(std::memcmp(&out, &one, sizeof out), 0);
  return out;
}

TEST(Ipol5, EightBitWorkedValues) {
  EXPECT_EQ((mix<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.0f, 100, 3, 50, 200, 255)), 85);
  EXPECT_EQ((mix<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.0f, 100, 1, 50, 200, 255)), 0);
  EXPECT_EQ((mix<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.0f, 100, 255, 50, 200, 255)), 100);
  EXPECT_EQ((mix<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.0f, 200, 1, 50, 200, 255)), 255);  // the quotient saturates
  EXPECT_EQ((mix<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.99999f, 0, 255, 255, 255, 255)), 255);
}

TEST(Ipol5, SixteenBitAndFloatWorkedValues) {
  EXPECT_EQ((mix<kTypeU16, kTypeU16, kTypeU16, kTypeU16>(1.0f, 60000, 30000, 10000, 50000, 32768)), 28750);
  EXPECT_EQ((mix<kTypeU16, kTypeU8, kTypeU8, kTypeU8>(1.0f, 200, 3, 100, 3, 128)), 32725);
  EXPECT_FLOAT_EQ((mix<kTypeF32, kTypeF32, kTypeF32, kTypeF32>(1.0f, 0.3, 1.0, 0.3, 1.0, 0.5)), 0.30000764f);
  EXPECT_FLOAT_EQ((mix<kTypeF32, kTypeU16, kTypeU16, kTypeU8>(0.5f, 65535, 65535, 0, 65535, 255)), 0.49999237f);
}

TEST(Ipol5, ShortcutsInOrder) {
  // A zero mask gives a1 whatever the rest.
  EXPECT_EQ((mix<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(0.7f, 33, 0, 99, 0, 0)), 33);
  // Full mask at opacity 1 gives a2 even where w2 is zero.
  EXPECT_EQ((mix<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.0f, 33, 200, 99, 0, 255)), 99);
  // Below the full mix with both weights zero: a1 (w2 is tested first).
  EXPECT_EQ((mix<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.0f, 33, 0, 99, 0, 100)), 33);
  // A float mask of 1e-7 is not zero: computed with t16 = 0.
  EXPECT_EQ((mix<kTypeU16, kTypeU16, kTypeU16, kTypeF32>(1.0f, 1000, 65535, 50000, 65535, 1e-7)), 1000);
  // Shortcut copies convert into the destination type.
  EXPECT_FLOAT_EQ((mix<kTypeF32, kTypeU8, kTypeU8, kTypeU8>(1.0f, 128, 1, 7, 1, 0)), 0.50196081f);
  EXPECT_FLOAT_EQ((mix<kTypeF32, kTypeU16, kTypeU16, kTypeU8>(1.0f, 32768, 1, 7, 1, 0)), 0.50000763f);
  EXPECT_EQ((mix<kTypeU16, kTypeU8, kTypeF32, kTypeU8>(1.0f, 1, 1, 1.0, 1, 255)), 65535);
  // A copied float colour keeps its bits, NaN and -0.0 included.
  const float negZero = mix<kTypeF32, kTypeF32, kTypeF32, kTypeU8>(0.3f, -0.0, 1, 0.5, 1, 0);
  EXPECT_TRUE(std::signbit(negZero));
  EXPECT_TRUE(std::isnan((mix<kTypeF32, kTypeF32, kTypeU8, kTypeU8>(0.3f, NAN, 1, 5, 1, 0))));
}

TEST(Ipol5, ZeroMixedWeightGivesTheFirstColour) {
  // w2 = 1e-6 rounds to 0 in 16 bits, and t16 = 65534 leaves w1 = 1 no share.
  EXPECT_EQ((mix<kTypeU16, kTypeU16, kTypeF32, kTypeU16>(1.0f, 40000, 1, 0.9, 1e-6, 65534)), 40000);
  // t16 of 129 or less makes t8 = 0, and w1 = 0.001 rounds to 0 in 8 bits.
  EXPECT_EQ((mix<kTypeU8, kTypeF32, kTypeU8, kTypeU16>(1.0f, 0.5, 0.001, 200, 255, 100)), 128);
}

TEST(Ipol5, OpacityOutsideTheUnitRange) {
  DataProcessing_ipol5<kTypeU8, kTypeU8, kTypeU8, kTypeU8> op;
  op.setOpacity(1.00001f);
  EXPECT_EQ(op.opacity, 1.00001f);
  EXPECT_EQ(op.opacity16(), 65535u);
  // Not exactly 1.0, so classify computes; the full mix then gives a2.
  const uint8_t full = 255;
  EXPECT_EQ(op.classify(nullptr, nullptr, nullptr, nullptr, &full), 0);
  EXPECT_EQ((mix<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(1.00001f, 10, 255, 200, 255, 255)), 200);
  EXPECT_EQ((mix<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(-3.0f, 10, 255, 200, 255, 255)), 10);
  EXPECT_EQ((mix<kTypeU8, kTypeU8, kTypeU8, kTypeU8>(NAN, 10, 255, 200, 255, 255)), 10);
}

TEST(Ipol5, ClassifyUniformBlocks) {
  DataProcessing_ipol5<kTypeU8, kTypeU8, kTypeU8, kTypeU8> op;
  const uint8_t zero = 0, full = 255, half = 128, a = 40, b = 41;
  EXPECT_EQ(op.classify(nullptr, nullptr, nullptr, nullptr, &zero), 1);
  EXPECT_EQ(op.classify(nullptr, nullptr, nullptr, nullptr, &full), 3);
  EXPECT_EQ(op.classify(nullptr, nullptr, nullptr, &zero, &half), 1);
  EXPECT_EQ(op.classify(nullptr, &zero, nullptr, nullptr, &half), 3);
  EXPECT_EQ(op.classify(&a, nullptr, &a, nullptr, nullptr), 1);
  EXPECT_EQ(op.classify(&a, &half, &b, &half, &half), -1);
  EXPECT_EQ(op.classify(&a, nullptr, &b, nullptr, &half), 0);
  op.setOpacity(0.99999f);
  EXPECT_EQ(op.classify(nullptr, nullptr, nullptr, nullptr, &full), 0);

  DataProcessing_ipol5<kTypeF32, kTypeU8, kTypeF32, kTypeU8> mixed;
  const float one = 1.0f;
  EXPECT_EQ(mixed.classify(&full, nullptr, &one, nullptr, nullptr), 1);  // 255 * kC8 is exactly 1.0
  DataProcessing_ipol5<kTypeF32, kTypeF32, kTypeF32, kTypeF32> floats;
  const float p3 = 0.3f, nan = NAN, nz = -0.0f, z = 0.0f;
  EXPECT_EQ(floats.classify(&p3, nullptr, &p3, nullptr, nullptr), 1);
  EXPECT_EQ(floats.classify(&nan, nullptr, &nan, nullptr, nullptr), 0);
  EXPECT_EQ(floats.classify(&nz, nullptr, &z, nullptr, nullptr), 1);
}

TEST(Ipol5, BlocksAndRows) {
  DataProcessing_ipol5<kTypeU16, kTypeU16, kTypeU16, kTypeU16> op;
  uint16_t a1[128], w1[128], a2[128], w2[128], m[128], d[128];
  for (int i = 0; i < 128; ++i) {
    a1[i] = uint16_t(i * 500), w1[i] = 40000, a2[i] = uint16_t(60000 - i * 300), w2[i] = 20000;
    m[i] = uint16_t(i * 511);
    d[i] = 7;
  }
  const int32_t none[2] = {5, 0};
  op.process(d, a1, w1, a2, w2, m, none, 0);
  for (uint16_t v : d) ASSERT_EQ(v, 7);
  const int32_t block[2] = {10, 2};
  op.process(d, a1, w1, a2, w2, m, block, 0);
  for (int i = 0; i < 128; ++i) {
    const bool inside = (i % 64) < 10;
    ASSERT_EQ(d[i], inside ? op.pixel(a1[i], w1[i], a2[i], w2[i], m[i]) : 7) << i;
  }
}

TEST(Ipol5, FactoryCoversEveryCombination) {
  const int types[3] = {-1, -2, -3};
  for (int d : types)
    for (int p1 : types)
      for (int p2 : types)
        for (int m : types) {
          auto op = createIpol5(d, p1, p2, m);
          ASSERT_TRUE(op);
          const int expected[6] = {d, p1, p1, p2, p2, m};
          for (int i = 0; i < 6; ++i) EXPECT_EQ(op->argType(i), expected[i]);
          EXPECT_EQ(op->argType(6), 0);
          EXPECT_EQ(op->argType(-1), 0);
          EXPECT_FALSE(op->isTrivial());
        }
  EXPECT_FALSE(createIpol5(0, kTypeU8, kTypeU8, kTypeU8));
  EXPECT_FALSE(createIpol5(kTypeU8, kTypeU8, kTypeF64, kTypeU8));
  EXPECT_FALSE(createIpol5(kTypeU8, kTypeU8, kTypeU8, 0));
}

}  // namespace
