// The precomputed-result family (DataProcessingHSL): five inputs, B read
// from the float plane x3. Its worked values, its classify and factory,
// the sweeps against the independent model and the double reference, and
// runs through the five-input plane driver.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <random>

#include "OpsTestChannels.h"
#include "storage/PlaneDrivers.h"
#include "tests/processing/ArithmeticTestSupport.h"

using namespace ArithmeticTest;
using namespace Tavro::DataStorage;

namespace {

// Each row's result can be worked by hand. B 0.5 on 8 bits is 127.5, stored as 128, and inverted
// gives 255 - 128 = 127. B 0.25 on 16 bits is 16384, inverted 65535 - 16384 = 49151; complementing
// B as well would lead back to 16384. A source of 100 over a transparent backdrop widens to 100 *
// 257 = 25700, and B has no share in it. At opacity 0.5 over an opaque backdrop, 0.2 * 0.5 + 0.8 *
// 0.5 = 0.5.
TEST(HSL, WorkedValues) {
  const Row rows[] = {
      {"B 0.5", -1, -1, -1, -1, 10, 255, 20, 255, 1.0f, false, 128, kSame, 0.5f},
      {"B 0.5, inverted: B itself is not complemented", -1, -1, -1, -1, 10, 255, 20, 255, 1.0f, true, 127, kSame, 0.5f},
      {"16-bit, B 0.25", -2, -2, -2, -2, 10, 65535, 20, 65535, 1.0f, false, 16384, kSame, 0.25f},
      {"16-bit, B 0.25, inverted", -2, -2, -2, -2, 10, 65535, 20, 65535, 1.0f, true, 49151, kSame, 0.25f},
      {"source over a transparent backdrop", -2, -1, -1, -1, 9, 0, 100, 255, 1.0f, false, 25700, kSame, 0.9f},
      {"16-bit backdrop 129 carried over", -1, -2, -1, -1, 129, 0, 9, 0, 1.0f, false, 0, kSame, 0.9f},
      {"float backdrop 0.5 carried over", -1, -3, -1, -1, 0.5, 0, 9, 0, 1.0f, false, 128, kSame, 0.9f},
      {"opacity 0.5", -3, -3, -3, -3, 0.2, 1, 0.6, 1, 0.5f, false, 0.5, kSame, 0.8f},
      {"float, B outside [0, 1]", -3, -3, -3, -3, 0.2, 1, 0.6, 1, 1.0f, false, -0.5, kSame, -0.5f},
      {"NaN B not read where both alphas are 0", -3, -3, -3, -3, 0.3, 0, 0.6, 0, 1.0f, false, 0.3, kSame, NAN},
  };
  checkRows(Mode::HSL, rows, std::size(rows));
}

TEST(HSL, MembersAnswerSixTypes) {
  // x1 and a1 share the loop variable b, because createHSL treats differing types for them as a
  // fatal error.
  for (int d : kTypes)
    for (int b : kTypes)
      for (int s : kTypes)
        for (int a2 : kTypes) {
          auto op = createHSL(d, b, b, s, a2, kTypeF32);
          ASSERT_TRUE(op);
          // These are the starting values every new object is expected to have; a test that needs
          // another opacity sets it on its own object.
          EXPECT_EQ(op->refCount(), 1);
          EXPECT_EQ(op->opacity, 1.0f);
          EXPECT_FALSE(op->inverted);
          // Slots run dst, x1, a1, x2, a2, x3. Index 6 is one past the last and answers 0, as do
          // the negative indices below.
          const int want[] = {d, b, b, s, a2, -3, 0};
          for (int i = 0; i < 7; ++i) ASSERT_EQ(op->argType(i), want[i]) << typesText(d, b, s, a2) << ' ' << i;
          ASSERT_EQ(op->argType(-1), 0);
          ASSERT_EQ(op->argType(INT_MIN), 0);
        }
}

// The wanted answers are 1 where x1 is taken as it is, -1 where one computed value fills the
// block, and 0 where the elements have to be worked out singly. The 1 cases win over the -1 case:
// all inputs uniform with opacity -0.5 still gives 1. A zero alpha counts only when the other is
// zero too, and NaN does not count as zero while -0 does.
TEST(HSL, ClassifyTable) {
  const std::uint8_t u8zero = 0, u8v = 77;
  const float fzero = 0.0f, fnegzero = -0.0f, fnan = std::numeric_limits<float>::quiet_NaN(), b = 0.5f;
  struct Row {
    const char* what;
    float opacity;
    bool x1, x2, x3;
    // A null pointer stands for an input that is not uniform. a2 is float here, matching the types
    // given to createHSL below, so that -0 and NaN can be tried.
    const std::uint8_t* a1;
    const float* a2;
    int want;
  };
  const Row rows[] = {
      {"nothing uniform", 1.0f, false, false, false, nullptr, nullptr, 0},
      {"nothing uniform, opacity 0", 0.0f, false, false, false, nullptr, nullptr, 1},
      {"all uniform, opacity below 0", -0.5f, true, true, true, &u8v, &b, 1},
      {"both alphas zero, x1 not uniform", 1.0f, false, false, false, &u8zero, &fzero, 1},
      {"both alphas zero, a2 -0", 1.0f, false, false, false, &u8zero, &fnegzero, 1},
      {"a1 zero, a2 not uniform", 1.0f, true, true, true, &u8zero, nullptr, 0},
      {"a2 zero, a1 not uniform", 1.0f, true, true, true, nullptr, &fzero, 0},
      {"a2 zero, a1 not zero", 1.0f, true, true, true, &u8v, &fzero, -1},
      {"a2 NaN", 1.0f, false, false, false, &u8zero, &fnan, 0},
      {"all five uniform", 1.0f, true, true, true, &u8v, &b, -1},
      {"x3 not uniform", 1.0f, true, true, false, &u8v, &b, 0},
  };
  // One colour value serves for x1 and x2, since the wanted answers depend on whether they are
  // uniform and not on what they hold.
  const std::uint8_t any = 200;
  for (const Row& r : rows) {
    auto op = createHSL(kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeF32, kTypeF32);
    op->setOpacity(r.opacity);
    EXPECT_EQ(op->classify(r.x1 ? &any : nullptr, r.a1, r.x2 ? &any : nullptr, r.a2, r.x3 ? &b : nullptr), r.want)
        << r.what;
  }
  // The four-input slots are the base's: the default answer, and no work.
  auto op = createHSL(kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeF32);
  // Opacity 0 would make the five-input classify answer 1, so the -1 below shows that the other
  // overload ignores it.
  op->setOpacity(0.0f);
  EXPECT_EQ(op->classify(&any, &any, &any, &any), -1);
  std::uint8_t dst = 5;
  const std::int32_t extent[2] = {1, 1};
  op->process(&dst, &any, &any, &any, &any, extent, 0);
  EXPECT_EQ(dst, 5);
}

TEST(HSL, UnsupportedTypesLogDstX1X2AndGiveNothing) {
  struct Case {
    int d, b, s, a2;
    const char* text;
  };
  // The text names dst, x1 and x2 alone: in the second case the unsupported type -4 is a2's, and
  // it does not appear in the message.
  const Case cases[] = {{0, -1, -1, -1, "( 0, -1, -1 ) unsupported parameters type\n"},
                        {-1, -2, -3, -4, "( -1, -2, -3 ) unsupported parameters type\n"}};
  for (const Case& c : cases) {
    // A fresh log for each case, in place before the call, so the count of 1 covers that call
    // only.
    OpsTest::DsMessages log;
    EXPECT_FALSE(createHSL(c.d, c.b, c.b, c.s, c.a2, kTypeF32));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_EQ(log.messages()[0], c.text);
  }
}

TEST(HSLDeathTest, ContractBreaksAreFatal) {
  EXPECT_DEATH(createHSL(kTypeU8, kTypeU8, kTypeU16, kTypeU8, kTypeU8, kTypeF32),
               "Assert a1 channelType same as x1 channelType");
  // The a1 test comes first, whatever else is wrong.
  EXPECT_DEATH(createHSL(0, kTypeU8, kTypeU16, kTypeU8, kTypeF64, kTypeU16),
               "Assert a1 channelType same as x1 channelType");
  EXPECT_DEATH(createHSL(kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU8, kTypeU16),
               "Assert x3 channelType same as x1 channelType");
  // x3 must be float whatever x1 is.
  EXPECT_DEATH(createHSL(kTypeF32, kTypeF32, kTypeF32, kTypeF32, kTypeF32, kTypeU8),
               "Assert x3 channelType same as x1 channelType");
}

TEST(HSL, GoldenModel) {
  goldenSweeps(Mode::HSL);
}

TEST(HSL, Reference) {
  referenceSweep(Mode::HSL);
}

// Tile 0 with a non-uniform x3, tile 1 with a uniform one; then tile 1 with
// all five inputs uniform; then, with both alphas uniformly zero, tile 1
// takes x1 as it is.
TEST(HSL, ThroughTheFivePlaneDriver) {
  // 128 by 64 makes two tiles side by side, so tile 1 holds the columns 64 to 127. x2 is 16-bit to
  // mix sample widths in one run.
  DataChannel x1(128, 64, kTypeU8), a1(128, 64, kTypeU8), x2(128, 64, kTypeU16), a2(128, 64, kTypeU8),
      x3(128, 64, kTypeF32), dst(128, 64, kTypeU8);
  OpsTest::fillRandom<kTypeU8>(x1, 1);
  OpsTest::fillRandom<kTypeU8>(a1, 2);
  OpsTest::fillRandom<kTypeU16>(x2, 3);
  OpsTest::fillRandom<kTypeU8>(a2, 4);
  std::mt19937 rng(5);
  OpsTest::fillWith<kTypeF32>(x3, [&](int, int) { return float(rng() % 1001) / 1000.0f; });
  const float uniformB = 0.375f;
  x3.fillTile(1, &uniformB);
  auto op = createHSL(kTypeU8, kTypeU8, kTypeU8, kTypeU16, kTypeU8, kTypeF32);
  op->setOpacity(0.9f);
  // The model reads the channels when it is called, not when it is defined, so it follows later
  // refills. Its opacity of 0.9 must stay equal to the one set on op.
  auto model = [&](int x, int y) {
    const G::Pixel p{-1,
                     -1,
                     -2,
                     -1,
                     OpsTest::get<kTypeU8>(x1, x, y),
                     OpsTest::get<kTypeU8>(a1, x, y),
                     OpsTest::get<kTypeU16>(x2, x, y),
                     OpsTest::get<kTypeU8>(a2, x, y)};
    return G::scalar(Mode::HSL, p, false, 0.9f, OpsTest::get<kTypeF32>(x3, x, y));
  };
  Tavro::Detail::Region all;
  all.add(Tavro::Detail::RectT<int>{0, 0, 128, 64});
  ProcessTarget t{dst, all};
  applyToPlanes5(*op, t, {x1, {0, 0}}, {a1, {0, 0}}, {x2, {0, 0}}, {a2, {0, 0}}, {x3, {0, 0}});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) ASSERT_EQ(OpsTest::get<kTypeU8>(dst, x, y), model(x, y)) << x << ',' << y;

  // All five uniform in tile 1: one computed value fills it.
  const std::uint8_t cb = 90, ab = 200, as = 150;
  const std::uint16_t cs = 30000;
  x1.fillTile(1, &cb);
  a1.fillTile(1, &ab);
  x2.fillTile(1, &cs);
  a2.fillTile(1, &as);
  applyToPlanes5(*op, t, {x1, {0, 0}}, {a1, {0, 0}}, {x2, {0, 0}}, {a2, {0, 0}}, {x3, {0, 0}});
  // Must come after the four fills above. With every input uniform, pixel (64, 0) speaks for the
  // whole tile.
  const std::uint32_t one = model(64, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 64; x < 128; ++x) ASSERT_EQ(OpsTest::get<kTypeU8>(dst, x, y), one) << x << ',' << y;

  const std::uint8_t zero = 0;
  // x1 becomes random again so that a copy can be told from the single value left in dst by the
  // previous run. Both are 8-bit, so the copy has to match exactly, and x3's 0.375 must leave no
  // trace.
  OpsTest::fillRandom<kTypeU8>(x1, 6);
  a1.fillTile(1, &zero);
  a2.fillTile(1, &zero);
  applyToPlanes5(*op, t, {x1, {0, 0}}, {a1, {0, 0}}, {x2, {0, 0}}, {a2, {0, 0}}, {x3, {0, 0}});
  for (int y = 0; y < 64; ++y)
    for (int x = 64; x < 128; ++x) ASSERT_EQ(OpsTest::get<kTypeU8>(dst, x, y), OpsTest::get<kTypeU8>(x1, x, y));
}

}  // namespace
