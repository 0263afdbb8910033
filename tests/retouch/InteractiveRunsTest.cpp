// The interactive runs against the batch run of the same parameters: the
// whole image over cells, previews of a rectangle, the whole-image masks,
// and which cells a run recomputes.
#include "retouch/InteractiveRuns.h"

#include "retouch/CellGrid.h"
#include "retouch/StageFrame.h"
#include "retouch/StartupCache.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Tavro::Document::Filters;
using namespace Tavro::Test;
using Tavro::DataStorage::ProgressData;

namespace {

struct Bound {
  BriselRunState F;
  explicit Bound(const PixelPlane& image, const BriselParams& p = BriselParams()) {
    bindImage(F, image);
    F.params = p;
  }
  Rect whole() const { return Rect(0, 0, F.cache.source.width(), F.cache.source.height()); }
};

bool logged(const LogCapture& log, const char* text) {
  for (const auto& l : log.lines())
    if (l.text == text) return true;
  return false;
}

BriselParams correctedParams() {
  BriselParams p;
  p.baseBlur = 40;
  p.detailBlur = 20;
  p.correctBrightness = 12;
  p.correctSaturation = -20;
  return p;
}

BriselParams glowParams() {
  BriselParams p;
  p.glowIntensity = 40;
  p.glowRadius = 5;
  return p;
}

struct CoreCase {
  const char* name;
  bool portrait;
  int w, h;
  BriselParams params;
};

class RunCoreAgainstBatch : public ::testing::TestWithParam<CoreCase> {};

TEST_P(RunCoreAgainstBatch, WholeImageMatchesWithinOneStep) {
  const CoreCase& c = GetParam();
  const PixelPlane image = c.portrait ? portraitPlane() : skinPlane(c.w, c.h);
  ASSERT_GT(image.width(), 0);
  const PixelPlane batch = batchRun(image, c.params);
  ASSERT_EQ(batch.width(), image.width());
  Bound b(image, c.params);
  ProgressData progress;
  ASSERT_TRUE(RunCore(b.F, b.whole(), &progress));
  EXPECT_LE(maxDifference(samples(b.F.resultImage, b.whole()), samples(batch, b.whole())), 1);
  // Every cell is current, so the reference image took the result.
  EXPECT_EQ(maxDifference(samples(b.F.referenceImage, b.whole()), samples(b.F.resultImage, b.whole())), 0);
  EXPECT_EQ(b.F.changedRect, b.whole());
}

INSTANTIATE_TEST_SUITE_P(
    RunCore, RunCoreAgainstBatch,
    ::testing::Values(CoreCase{"PortraitDefaults", true, 0, 0, BriselParams()},
                      CoreCase{"PortraitPreset", true, 0, 0, presetParams("TAVRO Default")},
                      CoreCase{"TwoCellsDefaults", false, 1100, 700, BriselParams()},
                      CoreCase{"TwoCellsPreset", false, 1100, 700, presetParams("TAVRO Default")},
                      CoreCase{"TwoCellsSmoothAndCorrect", false, 1100, 700, correctedParams()},
                      CoreCase{"TwoCellsGlow", false, 1100, 700, glowParams()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunCore, RepeatedAndGlowOnlyRunsRecomputeNoCell) {
  Bound b(skinPlane(1100, 700));
  ASSERT_TRUE(RunCore(b.F, b.whole(), nullptr));
  EXPECT_EQ(b.F.cellsComputed, 2);
  ASSERT_TRUE(RunCore(b.F, b.whole(), nullptr));
  EXPECT_EQ(b.F.cellsComputed, 2);

  b.F.params.glowIntensity = 30;
  ASSERT_TRUE(RunCore(b.F, b.whole(), nullptr));
  EXPECT_EQ(b.F.cellsComputed, 2);
  EXPECT_EQ(b.F.cache.glowState.kGOp, 30);
  for (const GlowState& g : b.F.cache.cellGlowStates) EXPECT_EQ(g.kGOp, 30);
  BriselParams both;
  both.glowIntensity = 30;
  const PixelPlane batch = batchRun(skinPlane(1100, 700), both);
  EXPECT_LE(maxDifference(samples(b.F.resultImage, b.whole()), samples(batch, b.whole())), 1);
}

TEST(RunCore, AnIncludeMaskEditStalesEveryMaskedCell) {
  Bound b(skinPlane(1100, 700));
  ASSERT_TRUE(RunCore(b.F, b.whole(), nullptr));
  ASSERT_EQ(b.F.cellsComputed, 2);
  // Paint an include stroke inside the first cell only.
  const uint16_t include = 65534;
  b.F.includeMask.fill(Rect(100, 100, 140, 140), &include);
  ++b.F.includeVersion;
  ASSERT_TRUE(RunCore(b.F, b.whole(), nullptr));
  EXPECT_EQ(b.F.cellsComputed, 4);
  for (const ToneMaskState& m : b.F.cache.cellMaskStates) EXPECT_EQ(m.includeVersion, b.F.includeVersion);
  // The painted area now holds the full mask.
  const auto merged = readAll<uint8_t>(b.F.cache.mergedMask);
  EXPECT_EQ(merged[size_t(120) * 1100 + 120], 255);
}

TEST(RunCore, ACancelledWaitForTheStartupReturnsFalse) {
  Bound b(skinPlane(600, 400));
  ProgressData progress;
  progress.cancel();
  LogCapture log;
  EXPECT_FALSE(RunCore(b.F, b.whole(), &progress));
  EXPECT_TRUE(logged(log, "RunCore() canceled"));
  EXPECT_EQ(b.F.cellsComputed, 0);
}

TEST(RunCore, AViewAreaRunComputesOnlyItsCells) {
  Bound b(skinPlane(1100, 700));
  ASSERT_TRUE(RunCore(b.F, Rect(10, 10, 200, 200), nullptr));
  EXPECT_EQ(b.F.cellsComputed, 1);
  // Not every cell is current: the summary is not the current state, and
  // the reference image keeps the original.
  EXPECT_FALSE(b.F.cache.coreState == cellStateOf(b.F.params, b.F.includeVersion));
  EXPECT_EQ(b.F.cache.cellStates[1].includeVersion, -1);
  EXPECT_EQ(maxDifference(samples(b.F.referenceImage, Rect(0, 0, 1100, 700)),
                          samples(skinPlane(1100, 700), Rect(0, 0, 1100, 700))),
            0);
  EXPECT_EQ(b.F.changedRect, Rect(10, 10, 200, 200));
  const PixelPlane batch = batchRun(skinPlane(1100, 700), b.F.params);
  EXPECT_LE(maxDifference(samples(b.F.resultImage, Rect(10, 10, 200, 200)), samples(batch, Rect(10, 10, 200, 200))),
            1);
}

// Parameters whose every stage works pixel by pixel: a preview of a
// rectangle then equals the batch run over that rectangle exactly.
BriselParams pointwiseParams() {
  BriselParams p;
  p.baseBlur = 0;
  p.correctBrightness = 20;
  p.correctContrast = 10;
  p.correctHue = 5;
  p.correctSaturation = 15;
  p.vignetteAmount = -40;
  p.vignetteShiftX = 10;
  return p;
}

TEST(RunPreview, PointwiseStagesEqualTheBatchRunOverTheRectangle) {
  const PixelPlane image = skinPlane(700, 500);
  const PixelPlane batch = batchRun(image, pointwiseParams());
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "cache valid" : "cache not valid");
    Bound b(image, pointwiseParams());
    if (cached) ASSERT_TRUE(startCache(b.F.cache, true, nullptr));
    const Rect r(130, 70, 430, 330);
    PixelPlane out;
    ASSERT_TRUE(RunPreview(b.F, r, out, nullptr));
    ASSERT_EQ(out.width(), r.width());
    EXPECT_EQ(maxDifference(samples(out, Rect(0, 0, r.width(), r.height())), samples(batch, r)), 0);
  }
}

TEST(RunPreview, NeutralParametersCopyTheOriginal) {
  const PixelPlane image = skinPlane(300, 200);
  BriselParams p;
  p.baseBlur = 0;
  Bound b(image, p);
  const Rect r(20, 30, 120, 90);
  PixelPlane out;
  LogCapture log;
  ASSERT_TRUE(RunPreview(b.F, r, out, nullptr));
  EXPECT_TRUE(logged(log, "RunPreview() copy original"));
  EXPECT_EQ(maxDifference(samples(out, Rect(0, 0, 100, 60)), samples(image, r)), 0);
}

TEST(RunPreview, OnlyTheAmountChangedKeepsTheVignetteMask) {
  Bound b(skinPlane(300, 200), pointwiseParams());
  PixelPlane out;
  ASSERT_TRUE(RunPreview(b.F, Rect(0, 0, 100, 100), out, nullptr));
  const auto* tile = b.F.vignettePyramid.level(0).channel(Rect(0, 0, 64, 64), 14)->tileIdentity(0);
  b.F.params.vignetteAmount = 70;
  ASSERT_TRUE(RunPreview(b.F, Rect(0, 0, 100, 100), out, nullptr));
  EXPECT_EQ(b.F.vignettePyramid.level(0).channel(Rect(0, 0, 64, 64), 14)->tileIdentity(0), tile);
  b.F.params.vignetteShape = 40;
  ASSERT_TRUE(RunPreview(b.F, Rect(0, 0, 100, 100), out, nullptr));
  EXPECT_EQ(b.F.vintage.kVRn, 40);
}

TEST(RunMask, TheWholeImageMaskEqualsTheBatchMask) {
  const PixelPlane image = skinPlane(700, 500);
  PixelPlane output(image.pixelFormat(), image.width(), image.height());
  Tavro::CMM::ProfilePtr profile;
  StageOutputs stages;
  QString error;
  ASSERT_TRUE(runRetouchStages(image, BriselParams(), output, profile, &stages, nullptr, error));
  Bound b(image);
  ASSERT_TRUE(RunMask(b.F, nullptr));
  EXPECT_EQ(readAll<uint8_t>(b.F.cache.toneMask), readAll<uint8_t>(stages.mask));
  EXPECT_EQ(readAll<uint8_t>(b.F.cache.mergedMask), readAll<uint8_t>(stages.mask));
}

TEST(RunMask, UnchangedExitsAndAnIncludeEditOnlyMerges) {
  Bound b(skinPlane(300, 200));
  ASSERT_TRUE(RunMask(b.F, nullptr));
  {
    LogCapture log;
    ASSERT_TRUE(RunMask(b.F, nullptr));
    EXPECT_TRUE(logged(log, "RunMask() exit (cache is actual)"));
  }
  const auto tone = readAll<uint8_t>(b.F.cache.toneMask);
  const uint16_t exclude = 0;
  b.F.includeMask.fill(Rect(0, 0, 50, 50), &exclude);
  ++b.F.includeVersion;
  LogCapture log;
  ASSERT_TRUE(RunMask(b.F, nullptr));
  EXPECT_FALSE(logged(log, "BriselMasking() started, no GPU"));
  EXPECT_EQ(readAll<uint8_t>(b.F.cache.toneMask), tone);
  const auto merged = readAll<uint8_t>(b.F.cache.mergedMask);
  EXPECT_EQ(merged[size_t(10) * 300 + 10], 0);
  EXPECT_EQ(merged[size_t(150) * 300 + 200], tone[size_t(150) * 300 + 200]);
  for (const ToneMaskState& m : b.F.cache.cellMaskStates) EXPECT_EQ(m.includeVersion, b.F.includeVersion);
}

TEST(RunMask, ManualModeWithoutColoursGivesAnEmptyToneMask) {
  BriselParams p;
  p.maskingMethod = 2;
  p.maskingToneColor1 = p.maskingToneColor2 = p.maskingToneColor3 = 0;
  Bound b(skinPlane(300, 200), p);
  const uint16_t include = 65534;
  b.F.includeMask.fill(Rect(0, 0, 20, 20), &include);
  ++b.F.includeVersion;
  LogCapture log;
  ASSERT_TRUE(RunMask(b.F, nullptr));
  EXPECT_FALSE(logged(log, "BriselMasking() started, no GPU"));
  uint8_t v = 1;
  EXPECT_TRUE(b.F.cache.toneMask.isUniform(&v));
  EXPECT_EQ(v, 0);
  const auto merged = readAll<uint8_t>(b.F.cache.mergedMask);
  EXPECT_EQ(merged[size_t(5) * 300 + 5], 255);
  EXPECT_EQ(merged[size_t(100) * 300 + 100], 0);
}

}  // namespace
