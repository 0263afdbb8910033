/*
 * Checks a masked copy: a sample is converted and written where its mask is neither 0 nor -0, and
 * the destination stays as it was elsewhere. The factory and the classify codes come first, then
 * the mask rule over a small plane, then the conversions, which go through a one-sample helper so
 * that the table rows run the real process call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OpsMessages.h"
#include "processing/ops/CopyNotZero.h"
#include "processing/ops/CopyNotZeroOp.h"

using namespace Tavro::DataStorage;

namespace {

// One element copied through process (mask non-zero).
template <int T0, int T1>
double copied(Sample<T1> v) {
  DataProcessing_copy_not_zero<T0, T1, kTypeU8> op;
  Sample<T1> s[1] = {v};
  std::uint8_t m[1] = {1};
  // The 3 would show through if the masked write were skipped, since no row of the conversion
  // table expects 3.
  Sample<T0> d[1] = {Sample<T0>(3)};
  const int e[2] = {1, 1};
  op.process(d, s, m, e, 0);
  return double(d[0]);
}

}  // namespace

TEST(CopyNotZero, FactoryAndClassify) {
  auto op = createCopyNotZero(kTypeU8, kTypeU16, kTypeF32);
  ASSERT_TRUE(op);
  EXPECT_EQ(op->opacity, 0.0f);
  EXPECT_EQ(op->argType(0), -1);
  EXPECT_EQ(op->argType(1), -2);
  EXPECT_EQ(op->argType(2), -3);
  EXPECT_EQ(op->argType(3), 0);
  EXPECT_EQ(op->argType(-2), 0);
  EXPECT_FALSE(op->isTrivial());
  const float zero = 0.0f, negZero = -0.0f, nan = NAN, half = 0.5f;
  const std::uint16_t src = 9;
  // A null mask gives 0. Otherwise the mask value decides: 0 and -0 give -2, while NaN counts as
  // set and gives 1, as 0.5 does. A null source changes none of this.
  EXPECT_EQ(op->classify(&src, nullptr), 0);
  EXPECT_EQ(op->classify(&src, &zero), -2);
  EXPECT_EQ(op->classify(nullptr, &negZero), -2);
  EXPECT_EQ(op->classify(nullptr, &nan), 1);
  EXPECT_EQ(op->classify(&src, &half), 1);
  op->setOpacity(0.0f);  // the opacity plays no part
  EXPECT_EQ(op->classify(nullptr, &half), 1);

  // The log has to exist before the failing call, or its message would not be captured.
  OpsTest::DsMessages log;
  EXPECT_FALSE(createCopyNotZero(kTypeU8, kTypeU16, 0));
  ASSERT_EQ(log.messages().size(), 1);
  EXPECT_EQ(log.messages()[0], "( -1, -2, 0 ) unsupported parameters type\n");
}

TEST(CopyNotZero, ProcessWritesOnlyUnderTheMask) {
  DataProcessing_copy_not_zero<kTypeU8, kTypeU8, kTypeF32> op;
  std::uint8_t d[64 * 3], s[64 * 3];
  float m[64 * 3];
  for (int i = 0; i < 64 * 3; ++i) {
    d[i] = 1;
    s[i] = 200;
    m[i] = i % 4 == 0 ? 0.0f : i % 4 == 1 ? -0.0f : i % 4 == 2 ? 0.25f : NAN;
  }
  // Rows start 64 samples apart in all three planes, so this extent covers samples 0..9 and
  // 64..73; the rest must keep their 1.
  const int e[2] = {10, 2};
  op.process(d, s, m, e, 0);
  for (int i = 0; i < 64 * 3; ++i) {
    const bool inside = i < 128 && i % 64 < 10;
    ASSERT_EQ(d[i], inside && i % 4 >= 2 ? 200 : 1) << i;
  }
  // A zero width writes nothing. m + 2 puts 0.25 first, so a stray write would turn d[0] into 200.
  const int none[2] = {0, 5};
  d[0] = 5;
  op.process(d, s, m + 2, none, 0);
  EXPECT_EQ(d[0], 5);
}

// The conversion of the copied value; floats outside 0..1 saturate.
TEST(CopyNotZero, ConversionTable) {
  // The step up lies just past the half: 129 / 257 is 0.502 and still gives 0, 130 gives 1. The
  // same holds at 386 and 387.
  const struct {
    unsigned v, want;
  } narrow[] = {{128, 0}, {129, 0}, {130, 1}, {386, 1}, {387, 2}, {65407, 254}, {65408, 255}, {65535, 255}};
  for (const auto& c : narrow) EXPECT_EQ((copied<kTypeU8, kTypeU16>(std::uint16_t(c.v))), c.want) << c.v;
  const struct {
    float v;
    double to8, to16;
  } fl[] = {{1.0f, 255, 65535}, {0.5f, 128, 32768}, {1.5f, 255, 65535},
            {-0.5f, 0, 0},      {NAN, 0, 0},        {0.0019607842f, 1, 128}};
  for (const auto& c : fl) {
    EXPECT_EQ((copied<kTypeU8, kTypeF32>(c.v)), c.to8) << c.v;
    EXPECT_EQ((copied<kTypeU16, kTypeF32>(c.v)), c.to16) << c.v;
  }
  EXPECT_EQ((copied<kTypeF32, kTypeU8>(255)), 1.0);
  EXPECT_EQ((copied<kTypeF32, kTypeU16>(65535)), 1.0);
  EXPECT_EQ((copied<kTypeU16, kTypeU8>(255)), 65535);
  // Widening to float and back must lose nothing, for every 8-bit value.
  for (unsigned v = 0; v < 256; ++v) {
    const double back = copied<kTypeU8, kTypeF32>(float(copied<kTypeF32, kTypeU8>(std::uint8_t(v))));
    EXPECT_EQ(back, v);
  }
  for (unsigned v = 0; v < 65536; v += 7) {
    const double back = copied<kTypeU16, kTypeF32>(float(copied<kTypeF32, kTypeU16>(std::uint16_t(v))));
    ASSERT_EQ(back, v);
  }
}
