// The seamless heal: pyramid depth, boundary handling, clamping, alpha and
// cancellation.
#include "retouch/brushes/HealPyramid.h"
#include "retouch/brushes/IncludeMaskOp.h"
#include "retouch/brushes/SeamlessHeal.h"
#include "RetouchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataStorage::ProgressData;
using Tavro::Test::readAll;
using Tavro::Test::writeAll;
using Rect = Tavro::Detail::RectT<int>;

// The smaller side decides the depth: a second level comes at 5, and each doubling after that (10,
// 20, 40) adds one more. From 5 up, the coarsest level's smaller side therefore stays between 2
// and 4 pixels, as 79 >> 4 = 4 and 40 >> 4 = 2 show.
TEST(HealPyramid, LevelCountFollowsTheSmallerSide) {
  const std::pair<int, int> cases[] = {{1, 1},  {4, 1},  {5, 2},  {9, 2},  {10, 3},
                                       {19, 3}, {20, 4}, {39, 4}, {40, 5}, {79, 5}};
  for (const auto& [n, L] : cases) EXPECT_EQ(healLevelCount(n), L) << n;
  for (const auto& [w, h, L] :
       {std::tuple{4, 100, 1}, std::tuple{9, 9, 2}, std::tuple{19, 30, 3}, std::tuple{200, 39, 4}}) {
    HealPyramid p(w, h, nullptr);
    EXPECT_EQ(p.levelCount(), L);
    // Both sides are halved equally often, so the longer one can stay large: 200 x 39 has four
    // levels and ends at a width of 200 >> 3 = 25.
    EXPECT_EQ(p.level(L - 1).width, w >> (L - 1));
  }
}

TEST(IncludeMask_DP, ClassifyAndProcess) {
  IncludeMask_DP<kTypeU8, kTypeU16> op;
  EXPECT_EQ(op.argType(0), -1);
  EXPECT_EQ(op.argType(1), -1);
  EXPECT_EQ(op.argType(2), -2);
  EXPECT_EQ(op.argType(3), 0);
  const uint8_t zero8 = 0, one8 = 1;
  const uint16_t zero16 = 0, some16 = 300;
  // A null leaves that argument's value open. The two 0 results are the cases where the open value
  // still decides what process writes: zero coverage passes on an unknown input, and an input of
  // one is kept or cleared by unknown coverage.
  EXPECT_EQ(op.classify(&zero8, nullptr), 1);
  EXPECT_EQ(op.classify(&one8, &zero16), -1);
  EXPECT_EQ(op.classify(nullptr, &some16), -1);
  EXPECT_EQ(op.classify(nullptr, &zero16), 0);
  EXPECT_EQ(op.classify(&one8, nullptr), 0);
  // Rows are 64 elements apart, so index 65 is column 1 of the second row. Its coverage of 1 shows
  // that the smallest nonzero value already clears the output.
  uint8_t in[64 * 2], out[64 * 2] = {};
  uint16_t cov[64 * 2] = {};
  std::fill(std::begin(in), std::end(in), 1);
  cov[1] = 9;
  cov[65] = 1;
  const int32_t extent[2] = {3, 2};
  op.process(out, in, cov, extent, 0);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[64], 1);
  EXPECT_EQ(out[65], 0);
  EXPECT_EQ(out[3], 0);  // outside the extent
}

// Base, clone and coverage of one heal: an 8-bit RGB image.
struct HealFixture {
  PixelPlane base, effect;
  DataChannel coverage;
  // Rectangles exclude their right and bottom edges; the painted one gets full 16-bit coverage.
  HealFixture(int w, int h, uint32_t baseColour, uint32_t cloneColour, const Rect& painted)
      : base(Tavro::Test::rgbPlane(w, h, [=](int, int) { return baseColour; })),
        effect(Tavro::Test::rgbPlane(w, h, [=](int, int) { return cloneColour; })),
        coverage(w, h, Tavro::DataStorage::kTypeU16) {
    const uint16_t full = 65535;
    coverage.fill(painted, &full);
  }
  // The heal writes its result into effect, so this gives the clone's values before the call and
  // the healed ones after it. Ids 2 and 3 are red and green.
  std::vector<uint8_t> channel(int id) const { return readAll<uint8_t>(*effect.channel(id)); }
};

TEST(SeamlessHeal, EmptyStrokeReturnsEmptyAndChangesNothing) {
  HealFixture f(40, 40, 0x808080, 0x202020, Rect(10, 10, 20, 20));
  // Left equals right, so the stroke has no width despite its height of 4.
  EXPECT_TRUE(SeamlessHeal(Rect(5, 5, 5, 9), f.coverage, f.base, f.effect, nullptr).isEmpty());
  EXPECT_EQ(f.channel(2)[0], 0x20);
}

TEST(SeamlessHeal, UniformCloneTakesTheSurroundingsValue) {
  for (const uint32_t clone : {0x808080u, 0x102030u}) {
    HealFixture f(100, 90, 0x808080, clone, Rect(30, 25, 60, 70));
    const Rect out = SeamlessHeal(Rect(30, 25, 60, 70), f.coverage, f.base, f.effect, nullptr);
    // The returned rectangle reaches out to a 64-pixel grid and is cut at the image: columns
    // 30..60 become 0..64, while rows 25..70 would reach 128 but stop at the height of 90.
    EXPECT_EQ(out, Rect(0, 0, 64, 90));
    for (int id : {2, 3, 4}) {
      const auto v = f.channel(id);
      for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_NEAR(v[size_t(y) * 100 + x], 0x80, 1) << id << " " << x << "," << y;
    }
  }
}

TEST(SeamlessHeal, OutsideCoverageEqualsBaseAndTextureIsKept) {
  const int w = 130, h = 70;
  PixelPlane base = Tavro::Test::rgbPlane(w, h, [](int x, int) { return uint32_t(60 + x / 4) * 0x010101u; });
  // The clone is a stripe pattern; painted only over a disc.
  PixelPlane effect =
      Tavro::Test::rgbPlane(w, h, [](int x, int y) { return ((x + y) / 3 % 2 ? 150u : 110u) * 0x010101u; });
  DataChannel coverage(w, h, Tavro::DataStorage::kTypeU16);
  std::vector<uint16_t> c(size_t(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x - 70) * (x - 70) + (y - 35) * (y - 35) <= 15 * 15) c[size_t(y) * w + x] = 65535;
  writeAll(coverage, c);
  // The disc of radius 15 around (70, 35) covers columns 55 to 85 and rows 20 to 50, hence the
  // exclusive ends 86 and 51.
  const Rect out = SeamlessHeal(Rect(55, 20, 86, 51), coverage, base, effect, nullptr);
  EXPECT_EQ(out, Rect(0, 0, 128, 64));
  const auto e = readAll<uint8_t>(*effect.channel(2)), b = readAll<uint8_t>(*base.channel(2));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x)
      if (!c[size_t(y) * w + x]) {
        // Exact equality, with no tolerance: pixels without coverage take the base's value itself,
        // not a solution close to it.
        ASSERT_EQ(e[size_t(y) * w + x], b[size_t(y) * w + x]) << x << "," << y;
      }
  // The stripes' contrast survives inside the disc.
  EXPECT_GE(std::abs(int(e[35 * w + 70]) - int(e[35 * w + 73])), 20);
}

TEST(SeamlessHeal, TransparentPixelsActAsBoundary) {
  const int w = 64, h = 64;
  HealFixture f(w, h, 0x808080, 0x303030, Rect(10, 10, 50, 50));
  f.effect.setChannelType(13, -1);
  std::vector<uint8_t> alpha(size_t(w) * h, 255);
  for (int y = 28; y < 32; ++y)
    for (int x = 28; x < 32; ++x) alpha[size_t(y) * w + x] = 0;
  writeAll(*f.effect.writableChannel(13), alpha);
  SeamlessHeal(Rect(10, 10, 50, 50), f.coverage, f.base, f.effect, nullptr);
  const auto v = f.channel(2);
  // This pixel is covered but lies in the transparent 4 x 4 hole, so it must hold the base's value
  // exactly, while the opaque one below may be off by one from rounding.
  EXPECT_EQ(v[30 * w + 30], 0x80);  // kept from the base
  EXPECT_NEAR(v[20 * w + 20], 0x80, 1);
}

TEST(SeamlessHeal, FloatSolutionIsClamped) {
  const int w = 40, h = 40;
  PixelPlane base(0x04u, kTypeF32, w, h), effect(0x04u, kTypeF32, w, h);
  std::vector<float> b(size_t(w) * h, 1.0f), e(b.size());
  // Blocks of 2 x 2 pixels alternate between 1.0 and -0.5. Lifting their average towards the
  // base's 1.0 pushes the bright blocks above the range.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) e[size_t(y) * w + x] = (x / 2 + y / 2) % 2 ? 1.0f : -0.5f;
  writeAll(*base.writableChannel(2), b);
  writeAll(*effect.writableChannel(2), e);
  DataChannel coverage(w, h, Tavro::DataStorage::kTypeU16);
  const uint16_t full = 65535;
  coverage.fill(Rect(5, 5, 35, 35), &full);
  SeamlessHeal(Rect(5, 5, 35, 35), coverage, base, effect, nullptr);
  const auto v = readAll<float>(*effect.channel(2));
  bool clampedHigh = false;
  // Pixels outside the stroke are checked too: the clone's -0.5 there has to give way to the base.
  for (float x : v) {
    ASSERT_GE(x, 0.0f);
    ASSERT_LE(x, 1.0f);
    clampedHigh |= x == 1.0f;
  }
  EXPECT_TRUE(clampedHigh);
}

// The stroke covers the whole image, so no uncovered pixel is left to supply a boundary value.
TEST(SeamlessHeal, SinglePixelImageKeepsItsCloneValue) {
  HealFixture f(1, 1, 0x808080, 0x404040, Rect(0, 0, 1, 1));
  EXPECT_EQ(SeamlessHeal(Rect(0, 0, 1, 1), f.coverage, f.base, f.effect, nullptr), Rect(0, 0, 1, 1));
  EXPECT_EQ(f.channel(2)[0], 0x40);
}

// Counts steps and cancels once a given count is passed.
class CancelAfter : public ProgressData {
public:
  // A negative limit never cancels, which turns the class into a plain step counter.
  explicit CancelAfter(long limit) : m_limit(limit) {}
  void step(int n) override {
    ProgressData::step(n);
    m_steps += n;
    if (m_limit >= 0 && m_steps > m_limit) cancel();
  }
  long steps() const { return m_steps; }

private:
  long m_limit;
  long m_steps = 0;
};

TEST(SeamlessHeal, CancelInSecondChannelKeepsFirstHealedAndReturnsEmpty) {
  const Rect painted(20, 20, 70, 60);
  HealFixture full(100, 80, 0x808080, 0x205080, painted);
  CancelAfter counter(-1);
  ASSERT_FALSE(SeamlessHeal(painted, full.coverage, full.base, full.effect, &counter).isEmpty());
  // A full run gives the step count of one channel; this relies on the three equally sized
  // channels taking the same number of steps.
  const long perChannel = counter.steps() / 3;

  HealFixture f(100, 80, 0x808080, 0x205080, painted);
  // Cancelling needs a total above the limit, so it happens at perChannel + 2 steps at the
  // earliest, when the first channel is finished and the second has begun.
  CancelAfter cancel(perChannel + 1);
  EXPECT_TRUE(SeamlessHeal(painted, f.coverage, f.base, f.effect, &cancel).isEmpty());
  EXPECT_EQ(f.channel(2), full.channel(2));      // channel 1 of 3 healed
  // Pixel (40, 40) lies inside the stroke, where a healed value would be near 0x80. Finding the
  // clone's 0x50 shows that an interrupted channel's partial solution is not written back.
  EXPECT_EQ(f.channel(3)[40 * 100 + 40], 0x50);  // channel 2 left as cloned
}

}  // namespace
