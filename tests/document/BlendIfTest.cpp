// Blend If: the ranges record, its settings form, and the nine operations
// through ApplyBlendIf over small fixtures.

#include "CombinerTestPlanes.h"

#include "document/combiner/ApplyBlendIf.h"
#include "document/combiner/BlendIfOps.h"
#include "document/combiner/LayerCombinerFilter.h"

#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"

#include <gtest/gtest.h>

#include <vector>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using namespace CombinerTest;

namespace {

// The order is MinBeg, MinEnd, MaxBeg, MaxEnd: weight rises between the first two and falls
// between the last two. Here both ramps have no width and sit at the limits, so the eight-bit
// values 0 to 255 keep their alpha.
constexpr BlendIfRange kFull{0, 0, 255, 255};

// Values are in the units of the storage type under test, such as 12850 for sixteen bits; runRow
// turns them into fractions before storing them. The colours follow the order of the ids passed to
// runRow.
struct Sample {
  std::vector<double> colour;  // raw stored values, one per tested channel
  double alpha;                // raw
  double expected;             // raw
};

// One pixel per sample along a row; the colour model is given by the ids.
void runRow(int type, const std::vector<int>& ids, const BlendIfRange& thisLayer, const BlendIfRange& under,
            const std::vector<Sample>& samples, const std::vector<std::vector<double>>* underColour = nullptr) {
  const int w = int(samples.size());
  uint32_t mask = 0;
  // Each id sets its own bit: {2, 3, 4} gives 0x1C and {5, 6, 7, 8} gives 0x1E0.
  for (int id : ids) mask |= 1u << id;
  if (mask == 0x200) mask = 0xE00;  // Lab: L tested, a and b present
  PixelPlane layer(mask, type, w, 1), below(mask, type, w, 1);
  DataChannel alpha(w, 1, type);
  const double full = type == kTypeU8 ? 255.0 : type == kTypeU16 ? 65535.0 : 1.0;
  for (int x = 0; x < w; ++x) {
    for (size_t i = 0; i < ids.size(); ++i) {
      setPixel(*layer.writableChannel(ids[i]), x, 0, samples[x].colour[i] / full);
      // Without backdrop colours the lower plane is set to zero, so such callers pass kFull for
      // the underlying range to keep that pass from changing the result.
      setPixel(*below.writableChannel(ids[i]), x, 0, underColour ? (*underColour)[x][i] / full : 0.0);
    }
    setPixel(alpha, x, 0, samples[x].alpha / full);
  }
  LayerCombinerFilter f;
  f.ThisLayer = thisLayer;
  f.UnderlyingLayer = under;
  Tavro::Detail::Region region;
  region.add(Rect(0, 0, w, 1));
  // Alpha is both input and output: the call reduces it in place, and the loop below reads it
  // back.
  Detail::ApplyBlendIf(f, &alpha, region, layer, {0, 0}, below, {0, 0});
  for (int x = 0; x < w; ++x) {
    // Integer results must match exactly, which pins the rounding; float results get a small
    // tolerance.
    if (type == kTypeF32)
      EXPECT_NEAR(raw(alpha, x, 0), samples[x].expected, 1e-6) << "sample " << x;
    else
      EXPECT_EQ(raw(alpha, x, 0), samples[x].expected) << "sample " << x;
  }
}

}  // namespace

TEST(LayerCombinerFilter, NeutralEqualityCopyAndSave) {
  LayerCombinerFilter f;
  EXPECT_TRUE(f.IsNeutral());
  EXPECT_EQ(f.ThisLayer, kFull);
  f.UnderlyingLayer = {10, 40, 200, 200};
  EXPECT_FALSE(f.IsNeutral());
  LayerCombinerFilter copy(f);
  EXPECT_EQ(copy, f);
  EXPECT_EQ(copy.refCount(), 0);
  // One differing end in one range is enough to make two filters unequal.
  copy.ThisLayer.MaxEnd = 254;
  EXPECT_NE(copy, f);
  EXPECT_STREQ(f.metaObject()->className(), "Tavro::Document::LayerCombinerFilter");

  Tavro::SettingsMap map;
  Tavro::SettingsGroupRW root(&map, QString());
  copy.Save(root);
  const QStringList keys = {"CombinerFilter/ThisLayer/MaxBeg",       "CombinerFilter/ThisLayer/MaxEnd",
                            "CombinerFilter/ThisLayer/MinBeg",       "CombinerFilter/ThisLayer/MinEnd",
                            "CombinerFilter/UnderlyingLayer/MaxBeg", "CombinerFilter/UnderlyingLayer/MaxEnd",
                            "CombinerFilter/UnderlyingLayer/MinBeg", "CombinerFilter/UnderlyingLayer/MinEnd"};
  EXPECT_EQ(map.allKeys(), keys);
  EXPECT_EQ(map.value("CombinerFilter/ThisLayer/MaxEnd"), QVariant(254));
  EXPECT_EQ(map.value("CombinerFilter/UnderlyingLayer/MinEnd"), QVariant(40));
  // The type is checked as well, since a QVariant holding text could still convert to the same
  // number.
  EXPECT_EQ(map.value("CombinerFilter/UnderlyingLayer/MinEnd").type(), QVariant::Int);
}

TEST(ApplyBlendIf, GreyEightBitRamps) {
  // Half-way up the ramp, 50 / 100 * 255 = 127.5 is cut to 127. An alpha of 200 at that weight
  // gives 200 * 127 / 255 = 99.6, rounded to 100.
  runRow(-1, {1}, {0, 100, 255, 255}, kFull,
         {{{0}, 255, 0}, {{50}, 255, 127}, {{100}, 255, 255}, {{50}, 200, 100}, {{255}, 255, 255}});
  // The falling side is the full value less the cut ramp: 200 lies half-way from 150 to 250 and
  // keeps 255 - 127 = 128. From 250 upwards nothing is left.
  runRow(-1, {1}, {0, 0, 150, 250}, kFull,
         {{{149}, 255, 255}, {{200}, 255, 128}, {{250}, 255, 0}, {{251}, 255, 0}, {{0}, 255, 255}});
  // Equal ends make a hard step instead of a ramp, and both limits belong to the range: 10 and 200
  // pass whole, while 9 and 201 give 0.
  runRow(-1, {1}, {10, 10, 200, 200}, kFull,
         {{{9}, 255, 0}, {{10}, 255, 255}, {{200}, 255, 255}, {{201}, 255, 0}, {{100}, 77, 77}});
}

TEST(ApplyBlendIf, SixteenBitAndFloat) {
  // (0, 100, 255, 255) becomes (0, 25700, 65535, 65535).
  runRow(-2, {1}, {0, 100, 255, 255}, kFull,
         {{{12850}, 65535, 32767}, {{25700}, 65535, 65535}, {{0}, 65535, 0}, {{12850}, 1000, 500}});
  runRow(-2, {1}, {0, 0, 128, 255}, kFull, {{{65535}, 65535, 0}, {{128 * 257}, 65535, 65535}});
  // Float: straight ratios of the ends, 1/255 steps.
  const double step = double(Tavro::DataStorage::kC8);
  // Float values outside 0 to 1 are not pulled into the range first: -0.1 lies below its start and
  // 1.5 above its end, so both give 0 even though the upper end is 255.
  runRow(-3, {1}, {0, 100, 255, 255}, kFull,
         {{{50 * step}, 0.8, 0.8 * 0.5}, {{100 * step}, 1.0, 1.0}, {{-0.1}, 1.0, 0.0}, {{1.5}, 1.0, 0.0}});
  runRow(-3, {1}, {0, 0, 150, 250}, kFull, {{{200 * step}, 1.0, 0.5}});
}

TEST(ApplyBlendIf, RgbAndCmykTestedValues) {
  // Rising ramp over 0..40: a tested 20 gives 127, 19 gives 121.
  runRow(-1, {2, 3, 4}, {0, 40, 255, 255}, kFull,
         {{{10, 20, 31}, 255, 127}, {{10, 20, 29}, 255, 121}, {{255, 255, 255}, 255, 255}});
  // The average is (2570 + 5140 + 7710) / 3 = 5140, half of the ramp's end at 40 * 257 = 10280, so
  // 32767.5 is cut to 32767.
  runRow(-2, {2, 3, 4}, {0, 40, 255, 255}, kFull, {{{2570, 5140, 7710}, 65535, 32767}});
  // The average 0.6 on a ramp falling from 0 to 1 leaves 1 - 0.6 = 0.4.
  runRow(-3, {2, 3, 4}, {0, 0, 0, 255}, kFull, {{{0.3, 0.6, 0.9}, 1.0, 0.4}});
  // K less the average ink: 0 for (200, 200, 200, 10), 140 for (30, 60, 91, 200).
  runRow(-1, {5, 6, 7, 8}, {100, 200, 255, 255}, kFull, {{{200, 200, 200, 10}, 255, 0}, {{30, 60, 91, 200}, 255, 102}});
  // K less the ink average would be -65535 here; it is held at 0, where the falling ramp still
  // gives full weight.
  runRow(-2, {5, 6, 7, 8}, {0, 0, 0, 255}, kFull, {{{65535, 65535, 65535, 0}, 65535, 65535}});
  // First 0.5 - 0.2 = 0.3 leaves 0.7. The second difference, 0.1 - 0.9, is held at 0 and keeps
  // 1.0; left negative, it would fall below the range.
  runRow(-3, {5, 6, 7, 8}, {0, 0, 0, 255}, kFull, {{{0.1, 0.2, 0.3, 0.5}, 1.0, 0.7}, {{0.9, 0.9, 0.9, 0.1}, 1.0, 1.0}});
}

TEST(ApplyBlendIf, LabTestsLightnessOnly) {
  // Only L is given a value; 50 on the ramp 0 to 100 gives 127, as grey does.
  runRow(-1, {9}, {0, 100, 255, 255}, kFull, {{{50}, 255, 127}});
}

TEST(ApplyBlendIf, BothPassesInTurn) {
  // This layer weighs by its own grey, then the underlying weight by the
  // backdrop's grey.
  const std::vector<std::vector<double>> below = {{50}, {0}, {150}};
  // The third sample meets both ramps: its own grey 50 leaves 127, the backdrop's 150 weighs 128,
  // and 127 * 128 / 255 = 63.75 rounds to 64. In the other two the backdrop is at or below 100 and
  // changes nothing.
  runRow(-1, {1}, {0, 100, 255, 255}, {0, 0, 100, 200}, {{{50}, 255, 127}, {{100}, 200, 200}, {{50}, 255, 64}}, &below);
  runRow(-1, {1}, kFull, kFull, {{{3}, 77, 77}});
}

TEST(ApplyBlendIf, UniformTilesAndOtherModels) {
  // A width of 130 over 64-pixel tiles gives three tiles in one row, the last only two pixels
  // wide, so each can take a different path.
  constexpr int w = 130, h = 64;
  PixelPlane layer(0x1C, kTypeU8, w, h), below(0x1C, kTypeU8, w, h);
  DataChannel alpha(w, h, kTypeU8);
  fillChannel(alpha, 1.0);
  const uint8_t zero = 0;
  alpha.fill(Rect(0, 0, 64, 64), &zero);
  for (int id = 2; id <= 4; ++id) {
    fillChannel(*layer.writableChannel(id), 20 / 255.0);
    // This one pixel makes the middle tile's colour uneven, so that tile has to be worked out
    // pixel by pixel.
    setPixel(*layer.writableChannel(id), 100, 10, 30 / 255.0);
  }
  // Taken before the call: an unchanged identity afterwards shows that the tile with zero alpha
  // was not replaced, which comparing pixel values alone could not tell.
  const auto* zeroTile = alpha.tileIdentity(0);
  LayerCombinerFilter f;
  f.ThisLayer = {0, 40, 255, 255};
  Tavro::Detail::Region region;
  region.add(Rect(0, 0, w, h));
  Detail::ApplyBlendIf(f, &alpha, region, layer, {0, 0}, below, {0, 0});
  EXPECT_EQ(alpha.tileIdentity(0), zeroTile);  // left alone
  EXPECT_TRUE(alpha.isTileUniform(2));         // alpha and colour uniform: one value
  EXPECT_EQ(raw(alpha, 128, 5), 127.0);
  EXPECT_EQ(raw(alpha, 100, 10), 191.0);  // tested 30: w = 191
  EXPECT_EQ(raw(alpha, 99, 10), 127.0);

  // Indexed and mixed models are never reduced.
  for (const uint32_t mask : {0x1000u, 0x1Eu}) {
    // The same plane serves as layer and backdrop, and the whole alpha is compared byte for byte
    // with its state before the call.
    PixelPlane odd(mask, kTypeU8, w, h);
    DataChannel a(w, h, kTypeU8);
    fillChannel(a, 1.0);
    const auto before = bytes(a);
    Detail::ApplyBlendIf(f, &a, region, odd, {0, 0}, odd, {0, 0});
    EXPECT_EQ(bytes(a), before) << mask;
  }
}

TEST(DP_BlendIf, ClassifyAndArgTypes) {
  Detail::DP_BlendIf_CMYK<kTypeU16> op({0, 10, 20, 30});
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(op.argType(i), -2);
  EXPECT_EQ(op.argType(6), 0);
  const uint16_t z = 0, one = 7;
  // A zero first value settles the answer even when the other arguments are null.
  EXPECT_EQ(op.classify(&z, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(op.classify(&one, &one, &one, &one, &one), -1);
  // One null among the colour values is enough to turn -1 into 0: the single-value answer needs
  // all five. The grey form below gives 0 likewise when its first value is null.
  EXPECT_EQ(op.classify(&one, &one, nullptr, &one, &one), 0);
  Detail::DP_BlendIf<kTypeF32> grey({0, 10, 20, 30});
  EXPECT_EQ(grey.classify(nullptr, &one), 0);
}
