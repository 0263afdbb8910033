/*
 * Runs the retouch stages on small synthetic images, both one by one and through runRetouchStages,
 * and compares channel bytes before and after. Inputs are held as const planes and read back, so a
 * stage that wrote through a shared channel would show up as a changed input. Other cases switch
 * stages off through the parameters and check the weights, the mask or an unchanged picture. The
 * rest cover grey input, cancelling, progress and very small sizes.
 */
#include "retouch/pipeline/StageFrame.h"

#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/kernels/SkinSmoothing.h"
#include "retouch/kernels/ToneMask.h"
#include "tests/retouch/RetouchFixtures.h"
#include "tests/retouch/StartPlanes.h"

#include <gtest/gtest.h>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace {

// A skin coloured disc of radius 30 at (60, 50) on a blue ground. The texture adds 0 to 7 to all
// three bytes alike (0xE0 to 0xE7 at most), so nothing carries into the next byte. At 90 x 70 the
// disc is cut off at the bottom.
PixelPlane portraitLike(int w, int h) {
  return rgbPlane(w, h, [](int x, int y) {
    const bool face = (x - 60) * (x - 60) + (y - 50) * (y - 50) < 900;
    return face ? 0xE0B8A0u + uint32_t((x * 7 ^ y * 3) & 7) * 0x010101u : 0x2040A0u + uint32_t(x & 15);
  });
}

// Reads channels 2, 3 and 4 as 8-bit samples, so it suits colour planes only; the grey test reads
// channel 1 directly.
std::vector<std::vector<uint8_t>> snapshot(const PixelPlane& p) {
  std::vector<std::vector<uint8_t>> v;
  for (int id : {2, 3, 4}) v.push_back(readAll<uint8_t>(*p.channel(id)));
  return v;
}

// Every stage writes only channels it has taken for writing: a plane that
// shares its channels with the input leaves the input as it was.
TEST(StageFrame, StagesNeverWriteTheirSources) {
  const int w = 130, h = 100;
  const PixelPlane input = portraitLike(w, h);
  const auto original = snapshot(input);
  const Rect whole(0, 0, w, h);

  StartPlanes start = startPlanes(input);
  ASSERT_TRUE(start.converted);
  PixelPlane &working = start.rgb, &yuv = start.yuv, &hsi = start.hsi;
  const auto hue = readAll<float>(*hsi.channel(kChannelHue));

  DataChannel mask(w, h, kTypeU8);
  // Copied before the masking runs, so it must still be all zero after mask has been filled.
  const DataChannel maskBefore(mask);
  QString error;
  BriselParams params;
  ASSERT_TRUE(
      BriselMasking(nullptr, {0, 0}, {w, h}, nullptr, hsi, working, toneMaskParamsOf(params), mask, nullptr, error));
  EXPECT_EQ(readAll<float>(*hsi.channel(kChannelHue)), hue);
  for (uint8_t v : readAll<uint8_t>(maskBefore)) ASSERT_EQ(v, 0);

  const DataChannel lum(*yuv.channel(kChannelY));
  const auto lumBefore = readAll<float>(lum);
  // The working plane is source and target at once, while the luminance is a separate argument
  // that has to survive the call.
  ASSERT_TRUE(BriselHighpass(whole, w, h, nullptr, working, lum, mask, params, working, nullptr, error));
  EXPECT_EQ(readAll<float>(lum), lumBefore);
  EXPECT_EQ(snapshot(input), original);
  // Without a visible change in the working plane, the check that the input stayed the same would
  // prove nothing.
  EXPECT_NE(snapshot(working), original);

  // Starts out as a copy of the input, so the conversion has to take its own channels before it
  // writes.
  PixelPlane back(input);
  ASSERT_TRUE(convertYUVtoRGB(yuv, back, whole, nullptr));
  EXPECT_EQ(snapshot(input), original);
}

TEST(StageFrame, WeightsFollowTheSwitches) {
  BriselParams p;
  auto weights = batchStageWeights(p, false);
  // Two conversions at 1 each, masking at 5 and smoothing at 9. For a grey image, below, both
  // conversions drop out. The later checks keep changing the same p, so their order matters.
  EXPECT_DOUBLE_EQ(weights.total(), 1 + 1 + 5 + 9);
  EXPECT_DOUBLE_EQ(batchStageWeights(p, true).total(), 5 + 9);
  p.maskingMethod = 2;
  p.maskingToneColor1 = 0;
  EXPECT_FALSE(toneMaskOn(p));
  // Without the tone mask its 5 goes, and so does the conversion to hue, saturation and intensity
  // that feeds it.
  EXPECT_DOUBLE_EQ(batchStageWeights(p, false).total(), 1 + 9);
  p.baseBlur = 0;
  EXPECT_FALSE(smoothingOn(p));
  p.glowIntensity = 10;
  p.correctHue = 3;
  // Correction counts 5 and glow 1; the remaining 1 is a conversion that is still needed with
  // masking and smoothing off.
  EXPECT_DOUBLE_EQ(batchStageWeights(p, false).total(), 1 + 5 + 1);
}

TEST(StageFrame, NeutralParametersGiveTheImageBack) {
  const PixelPlane input = portraitLike(90, 70);
  BriselParams p;
  p.baseBlur = p.detailBlur = p.bigSpotBlur = p.noiseAmount = 0;
  PixelPlane out(0x1Cu, kTypeU8, 90, 70);
  Tavro::CMM::ProfilePtr profile;
  StageOutputs stages;
  QString error;
  ASSERT_TRUE(runRetouchStages(input, p, out, profile, &stages, nullptr, error));
  EXPECT_EQ(snapshot(out), snapshot(input));
  // The picture contains skin tones, yet the mask stays zero when no smoothing would use it.
  // ASSERT stops at the first wrong sample instead of reporting thousands.
  for (uint8_t v : readAll<uint8_t>(stages.mask)) ASSERT_EQ(v, 0);
}

// Manual mode with no colours switches the tone mask off; the smoothing
// then gets an all-zero mask of the image size and changes nothing.
TEST(StageFrame, SmoothingWithTheToneMaskOffGetsAZeroMask) {
  const PixelPlane input = portraitLike(90, 70);
  BriselParams p;
  p.maskingMethod = 2;
  // The blur settings keep their defaults, so the smoothing itself stays on, unlike in the neutral
  // case.
  p.maskingToneColor1 = p.maskingToneColor2 = p.maskingToneColor3 = 0;
  PixelPlane out(0x1Cu, kTypeU8, 90, 70);
  Tavro::CMM::ProfilePtr profile;
  StageOutputs stages;
  QString error;
  ASSERT_TRUE(runRetouchStages(input, p, out, profile, &stages, nullptr, error));
  EXPECT_EQ(stages.mask.width(), 90);
  EXPECT_EQ(stages.mask.height(), 70);
  EXPECT_EQ(snapshot(out), snapshot(input));
}

TEST(StageFrame, GreyImagesRunWithoutConversions) {
  PixelPlane grey(0x2u, kTypeU8, 120, 90);
  std::vector<uint8_t> g(120 * 90);
  // Values run from 180 to 219, well inside 8 bits. A row of 120 holds three full periods of 40,
  // so all rows are alike and the texture varies only along x.
  for (size_t k = 0; k < g.size(); ++k) g[k] = uint8_t(180 + (k * 7) % 40);
  writeAll(*grey.writableChannel(1), g);
  BriselParams p;
  PixelPlane out(0x2u, kTypeU8, 120, 90);
  Tavro::CMM::ProfilePtr profile;
  StageOutputs stages;
  QString error;
  ASSERT_TRUE(runRetouchStages(grey, p, out, profile, &stages, nullptr, error));
  EXPECT_EQ(readAll<uint8_t>(*grey.channel(1)), g);
  EXPECT_NE(readAll<uint8_t>(*out.channel(1)), g);
  // A grey run leaves the profile handle null.
  EXPECT_FALSE(bool(profile));
}

TEST(StageFrame, CancelledRunLeavesTheOutput) {
  const PixelPlane input = portraitLike(90, 70);
  PixelPlane out(0x1Cu, kTypeU8, 90, 70);
  Tavro::CMM::ProfilePtr profile;
  Tavro::DataStorage::ProgressData progress;
  // Cancelled before the run starts; the output must then keep the zeros it was created with.
  progress.cancel();
  QString error;
  EXPECT_FALSE(runRetouchStages(input, BriselParams(), out, profile, nullptr, &progress, error));
  for (uint8_t v : readAll<uint8_t>(*out.channel(2))) ASSERT_EQ(v, 0);
}

}  // namespace

namespace {

// The named shares add up: a run with the default parameters ends its
// progress at the end of the range and never goes back.
TEST(StageFrame, ProgressMovesForwardToTheEnd) {
  const PixelPlane input = portraitLike(300, 200);
  PixelPlane out(0x1Cu, kTypeU8, 300, 200);
  Tavro::CMM::ProfilePtr profile;
  Tavro::DataStorage::ProgressData progress;
  QString error;
  ASSERT_TRUE(runRetouchStages(input, BriselParams(), out, profile, nullptr, &progress, error));
  // Depth 0 means that each nested progress range opened during the run was closed again. The
  // position is a sum of floating point shares, hence the small tolerance.
  EXPECT_EQ(progress.depth(), 0u);
  EXPECT_NEAR(progress.position(), 1.0, 1e-9);
}

}  // namespace

namespace {

// Images thinner than the windows and the grain's warp: the stages cut
// their radii and skip the warp instead of reading outside the image.
TEST(StageFrame, TinyImagesRunToTheEnd) {
  const int sizes[][2] = {{1, 1}, {2, 1}, {1, 5}, {3, 3}, {2, 70}, {65, 2}};
  for (const auto& s : sizes) {
    const PixelPlane input = rgbPlane(s[0], s[1], [](int x, int y) { return 0xE0B8A0u + uint32_t(x + y); });
    PixelPlane out(0x1Cu, kTypeU8, s[0], s[1]);
    Tavro::CMM::ProfilePtr profile;
    BriselParams p;
    // Grain and big spot blur are switched on so that the steps with the widest reach meet these
    // sizes.
    p.noiseAmount = 30;
    p.bigSpotBlur = 40;
    QString error;
    // EXPECT rather than ASSERT, so one failing size is named and the others still run.
    EXPECT_TRUE(runRetouchStages(input, p, out, profile, nullptr, nullptr, error)) << s[0] << "x" << s[1];
  }
}

}  // namespace
