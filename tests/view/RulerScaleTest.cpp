// The unit table's conversion and where a ruler puts its ticks.
#include "view/MeasureUnit.h"
#include "view/RulerScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace Tavro::DataView {
namespace {

const MeasureUnit* U(int i) {
  return &measureUnits[i];
}

// 100 pixels at 72 dpi are 1.38889 inches, or 35.2778 mm, which rounds to 35.3; centimetres, at
// 3.53, keep two decimals and the others three. Points are expected at 100.002, not 100, so an
// exact factor of 72 per inch would fail here. The extent of 500 plays no part, as neither unit is
// a percentage.
TEST(Ruler, HundredPixelsAtSeventyTwoDpiInEveryLengthUnit) {
  struct Case {
    int to;
    double expected;
  } cases[] = {{kUnitMillimetres, 35.3},
               {kUnitCentimetres, 3.53},
               {kUnitInches, 1.389},
               {kUnitPoints, 100.002},
               {kUnitPicas, 8.333}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ConvertUnits(U(kUnitPixels), U(c.to), 500, 100.0, 72.0), c.expected) << c.to;
}

// Percentages are taken of the extent: 50% of 2000 is 1000 pixels, and 25.4 mm at 300 dpi is 300
// pixels, all of an extent of 300. A zero extent has to give 0 instead of a division by zero.
TEST(Ruler, ConversionsIntoPixelsAndPercentKeepEveryDigit) {
  struct Case {
    int from, to, extent;
    double value, dpi, expected;
  } cases[] = {
      {kUnitPercent, kUnitPixels, 2000, 50.0, 72.0, 1000.0},
      {kUnitPixels, kUnitPercent, 3000, 1000.0, 72.0, 100.0 / 3.0},
      {kUnitInches, kUnitPixels, 10, 1.5, 300.0, 450.0},
      {kUnitMillimetres, kUnitPercent, 300, 25.4, 300.0, 100.0},
      {kUnitPercent, kUnitInches, 600, 50.0, 300.0, 1.0},
      {kUnitInches, kUnitInches, 10, 1.23456789, 72.0, 1.23456789},  // itself: not rounded
      {kUnitPercent, kUnitPixels, 2000, 1e-7, 72.0, 0.0},            // within 1e-6 of zero
      {kUnitPercent, kUnitMillimetres, 2000, -1e-6, 72.0, 0.0},
      {kUnitPixels, kUnitPercent, 0, 100.0, 72.0, 0.0},  // no extent
      {kUnitPixels, kUnitMillimetres, 10, -100.0, 72.0, -35.3},
  };
  // The tolerance is tight enough to expose rounding: 33.333 in place of 100/3 would be off by
  // about 3e-4.
  for (const Case& c : cases)
    EXPECT_NEAR(ConvertUnits(U(c.from), U(c.to), c.extent, c.value, c.dpi), c.expected, 1e-9)
        << c.from << "->" << c.to << " " << c.value;
}

// The result is about 3.5e14 mm, far beyond a 32-bit int, so rounding to one decimal must not pass
// through one. The check is on the ratio, as an absolute tolerance means little at this size.
TEST(Ruler, HugeValuesStayFinite) {
  const double mm = ConvertUnits(U(kUnitPixels), U(kUnitMillimetres), 10, 1e15, 72.0);
  EXPECT_NEAR(mm / (1e15 * 25.4 / 72.0), 1.0, 1e-9);
}

TEST(Ruler, UnitNames) {
  EXPECT_EQ(UnitName(0), "pixels");
  EXPECT_EQ(UnitName(6), "percent");
  // One past the last unit gives an empty name.
  EXPECT_TRUE(UnitName(7).isEmpty());
  EXPECT_EQ(UnitShortName("pr"), "%");
  EXPECT_EQ(UnitShortName("mm"), "mm");
}

// The ladder step for about 70 interface pixels between labels.
TEST(Ruler, StepChoice) {
  // P is screen pixels per unit and n the whole units in 70 pixels: at zoom 4, 70 / 4 gives 17 and
  // step 10 is taken. The step never exceeds n, except that n = 0 takes 1. At zoom 0.1 the step of
  // 50 times 10 is 500 units, again 50 pixels. Small ticks lie step * mult * P / (d1 * d2) apart:
  // 4 pixels at zoom 4, which is shown, but 3 for points, which is not. They are also off where d2
  // is 1.
  struct Case {
    int unit;
    double P;
    int step;
    double mult;
    int d1, d2;
    bool small;
  } cases[] = {
      {kUnitPixels, 1.0, 50, 1, 5, 2, true},               // zoom 1
      {kUnitPixels, 4.0, 10, 1, 2, 5, true},               // zoom 4: n = 17
      {kUnitPixels, 0.1, 50, 10, 5, 2, true},              // zoom 0.1: 700 cut to 70
      {kUnitInches, 72.0, 1, 1, 4, 4, true},               // n = 0
      {kUnitMillimetres, 72.0 / 25.4, 20, 1, 2, 5, true},  // n = 24
      {kUnitPoints, 1.0, 36, 1, 3, 4, false},              // small spacing 3 px
      {kUnitPercent, 10.0, 5, 1, 5, 1, false},             // 1000 px wide
      {kUnitPicas, 12.0, 3, 1, 3, 4, false},               // n = 5, small spacing 3 px
      {kUnitCentimetres, 72.0 / 2.54, 2, 1, 2, 1, false},  // n = 2
  };
  for (const Case& c : cases) {
    RulerScale s(c.unit, c.P, 1.0);
    ASSERT_TRUE(s.IsValid()) << c.unit;
    EXPECT_EQ(s.Step(), c.step) << c.unit << " " << c.P;
    EXPECT_EQ(s.Multiplier(), c.mult) << c.unit << " " << c.P;
    EXPECT_EQ(s.Parts(), c.d1) << c.unit << " " << c.P;
    EXPECT_EQ(s.SubParts(), c.d2) << c.unit << " " << c.P;
    EXPECT_EQ(s.SmallTicks(), c.small) << c.unit << " " << c.P;
  }
  // Zero or NaN pixels per unit gives no usable spacing, so the scale reports itself invalid.
  EXPECT_FALSE(RulerScale(kUnitPixels, 0.0, 1.0).IsValid());
  EXPECT_FALSE(RulerScale(kUnitPixels, std::nan(""), 1.0).IsValid());
  EXPECT_TRUE(RulerScale(kUnitPixels, 1e-30, 1.0).IsValid());  // no int overflow on the way
}

// Labels one pixel after each multiple from the origin, positive on both
// sides of it; mid and small ticks between them. Only the ticks on the band
// (position 0 and on) are compared.
TEST(Ruler, TickPositions) {
  // g is where the origin lies on the band. With g = 100 the labels fall at 1, 51, 101 and 151 and
  // read 100, 50, 0 and 50. Mid ticks leave out the label positions and small ticks leave out
  // both. For inches the small spacing is 4.5 pixels, so 5.5 and 14.5 land on 6 and 15.
  struct Case {
    int unit;
    double P, g;
    std::vector<std::pair<int, int>> labels;
    std::vector<int> mid, small;  // the first ones on the band
  } cases[] = {
      {kUnitPixels, 1.0, 0.0, {{1, 0}, {51, 50}, {101, 100}, {151, 150}}, {11, 21, 31, 41, 61}, {6, 16, 26}},
      {kUnitPixels, 1.0, 100.0, {{1, 100}, {51, 50}, {101, 0}, {151, 50}}, {11, 21}, {}},
      {kUnitPixels,
       4.0,
       0.0,
       {{1, 0}, {41, 10}, {81, 20}, {121, 30}, {161, 40}},
       {21, 61, 101, 141, 181},
       {5, 9, 13, 17, 25, 29, 33, 37, 45}},
      {kUnitInches, 72.0, 0.0, {{1, 0}, {73, 1}, {145, 2}}, {19, 37, 55, 91, 109, 127, 163}, {6, 10, 15, 24, 28}},
      {kUnitPoints, 1.0, 0.0, {{1, 0}, {37, 36}, {73, 72}, {109, 108}, {145, 144}, {181, 180}}, {13, 25, 49}, {}},
  };
  for (const Case& c : cases) {
    RulerScale s(c.unit, c.P, 1.0);
    std::vector<RulerScale::Label> labels;
    std::vector<int> mid, small;
    s.Layout(c.g, 200, 0, &labels, &mid, &small);
    std::vector<std::pair<int, int>> shown;
    for (const RulerScale::Label& l : labels)
      if (l.at >= 0) shown.push_back({l.at, int(l.value)});
    EXPECT_EQ(shown, c.labels) << c.unit << " " << c.P << " " << c.g;
    // Drops positions before the band and stops after n, so a case lists only as many leading
    // ticks as it wants compared.
    auto onBand = [](const std::vector<int>& v, size_t n) {
      std::vector<int> out;
      for (int x : v)
        if (x >= 0 && out.size() < n) out.push_back(x);
      return out;
    };
    EXPECT_EQ(onBand(mid, c.mid.size()), c.mid) << c.unit << " " << c.P;
    if (!s.SmallTicks())
      EXPECT_TRUE(small.empty());
    else
      EXPECT_EQ(onBand(small, c.small.size()), c.small) << c.unit << " " << c.P;
  }
}

}  // namespace
}  // namespace Tavro::DataView
