// The interactive runs against the batch run of the same parameters: the
// whole image over cells, previews of a rectangle, the whole-image masks,
// and which cells a run recomputes.
#include "retouch/pipeline/InteractiveRuns.h"

#include "core/InfoText.h"

#include "retouch/kernels/Correction.h"
#include "retouch/pipeline/CellGrid.h"
#include "retouch/pipeline/StageFrame.h"
#include "retouch/pipeline/StartupCache.h"
#include "tests/retouch/RetouchFixtures.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Tavro::DataStorage::kTypeU8;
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

BriselParams sharpenedParams() {
  BriselParams p = correctedParams();
  p.correctSharpness = 35;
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

TEST_P(RunCoreAgainstBatch, WholeImageGivesTheBatchBytes) {
  const CoreCase& c = GetParam();
  const PixelPlane image = c.portrait ? portraitPlane() : skinPlane(c.w, c.h);
  ASSERT_GT(image.width(), 0);
  const PixelPlane batch = batchRun(image, c.params);
  ASSERT_EQ(batch.width(), image.width());
  Bound b(image, c.params);
  ProgressData progress;
  ASSERT_TRUE(RunCore(b.F, b.whole(), &progress));
  EXPECT_EQ(maxDifference(samples(b.F.resultImage, b.whole()), samples(batch, b.whole())), 0);
  // Every cell is current, so the reference image took the result.
  EXPECT_EQ(maxDifference(samples(b.F.referenceImage, b.whole()), samples(b.F.resultImage, b.whole())), 0);
  EXPECT_EQ(b.F.changedRect, b.whole());
}

INSTANTIATE_TEST_SUITE_P(RunCore, RunCoreAgainstBatch,
                         ::testing::Values(CoreCase{"PortraitDefaults", true, 0, 0, BriselParams()},
                                           CoreCase{"PortraitPreset", true, 0, 0, presetParams("TAVRO Default")},
                                           CoreCase{"TwoCellsDefaults", false, 1100, 700, BriselParams()},
                                           CoreCase{"TwoCellsPreset", false, 1100, 700, presetParams("TAVRO Default")},
                                           CoreCase{"TwoCellsSmoothAndCorrect", false, 1100, 700, correctedParams()},
                                           CoreCase{"SixCellsSharpened", false, 1600, 1100, sharpenedParams()},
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
  EXPECT_EQ(maxDifference(samples(b.F.resultImage, b.whole()), samples(batch, b.whole())), 0);
}

// Runs the cells of the whole image one view-area run each: the cell by
// cell computation a whole-image run must give the same values as.
void runEachCell(BriselRunState& F) {
  for (const Rect& cell : F.cache.cellRects) ASSERT_TRUE(RunCore(F, cell, nullptr));
}

// After a smoothing change and an include edit every stale cell holds the
// same states, so a whole-image run takes them together; its result, its
// masks and the cells' states are those of cell-by-cell runs, bit for bit.
TEST(RunCore, StaleCellsRunTogetherGiveTheCellByCellValues) {
  const PixelPlane image = skinPlane(1600, 1100);  // 3 x 2 cells
  BriselParams p = presetParams("TAVRO Default");
  Bound whole(image, p), cells(image, p);
  ASSERT_TRUE(RunCore(whole.F, whole.whole(), nullptr));
  runEachCell(cells.F);
  for (Bound* b : {&whole, &cells}) {
    const uint16_t include = 65534, exclude = 0;
    b->F.includeMask.fill(Rect(480, 300, 560, 700), &include);
    b->F.includeMask.fill(Rect(1000, 600, 1400, 660), &exclude);
    ++b->F.includeVersion;
    b->F.params.baseBlur = 31;
    b->F.params.detailBlur = 12;
  }
  const int64_t before = whole.F.cellsComputed;
  ASSERT_TRUE(RunCore(whole.F, whole.whole(), nullptr));
  EXPECT_EQ(whole.F.cellsComputed - before, 6);
  runEachCell(cells.F);
  EXPECT_EQ(maxDifference(samples(whole.F.cache.result, whole.whole()), samples(cells.F.cache.result, cells.whole())),
            0);
  EXPECT_TRUE(readAll<uint8_t>(whole.F.cache.mergedMask) == readAll<uint8_t>(cells.F.cache.mergedMask));
  EXPECT_EQ(maxDifference(samples(whole.F.resultImage, whole.whole()), samples(cells.F.resultImage, cells.whole())), 0);
  for (size_t i = 0; i < whole.F.cache.cellStates.size(); ++i) {
    EXPECT_TRUE(whole.F.cache.cellStates[i] == cells.F.cache.cellStates[i]) << i;
    EXPECT_EQ(whole.F.cache.cellMaskStates[i].includeVersion, whole.F.includeVersion) << i;
  }
  EXPECT_TRUE(whole.F.cache.coreState == cells.F.cache.coreState);
}

// A glow-only change reuses the blurred copy of the unchanged result; the
// image is the one a fresh filter makes for the new parameters, and a
// later smoothing change blurs the new result again.
TEST(RunCore, AGlowOnlyChangeGivesTheFreshResult) {
  const PixelPlane image = skinPlane(1100, 700);
  BriselParams p = presetParams("TAVRO Default");
  p.glowIntensity = 30;
  Bound kept(image, p);
  ASSERT_TRUE(RunCore(kept.F, kept.whole(), nullptr));
  const auto fresh = [&](const BriselParams& q) {
    Bound b(image, q);
    EXPECT_TRUE(RunCore(b.F, b.whole(), nullptr));
    return samples(b.F.resultImage, b.whole());
  };
  p.glowIntensity = 55;
  kept.F.params = p;
  ASSERT_TRUE(RunCore(kept.F, kept.whole(), nullptr));
  EXPECT_EQ(kept.F.cellsComputed, 2);
  EXPECT_EQ(maxDifference(samples(kept.F.resultImage, kept.whole()), fresh(p)), 0);
  p.baseBlur = 35;
  kept.F.params = p;
  ASSERT_TRUE(RunCore(kept.F, kept.whole(), nullptr));
  EXPECT_EQ(maxDifference(samples(kept.F.resultImage, kept.whole()), fresh(p)), 0);
  // A smaller area is blurred for itself, not taken from the whole image's.
  const Rect part(200, 150, 700, 500);
  p.glowIntensity = 20;
  kept.F.params = p;
  ASSERT_TRUE(RunCore(kept.F, part, nullptr));
  Bound b(image, p);
  ASSERT_TRUE(RunCore(b.F, part, nullptr));
  EXPECT_EQ(maxDifference(samples(kept.F.resultImage, part), samples(b.F.resultImage, part)), 0);
}

// An image whose tiles hold many times its pixels keeps no blurs and no
// grain in its cache: each run makes them over the whole image, band by
// band as the batch does, or whole for the run when sharpening reads past
// the cells. After every change its result is, bit for bit, that of the
// same image with the layers kept, a view-area run included.
TEST(RunCore, AThinImageWithoutKeptLayersGivesTheKeptLayersResult) {
  PixelPlane grey(kGreyOnly, kTypeU8, 3, 1500);
  writeAll(*grey.writableChannel(1), randomValues<uint8_t>(3 * 1500, 5, 120, 230));
  const struct {
    const char* name;
    PixelPlane image;
  } cases[] = {{"RGB 1500x2", skinPlane(1500, 2)},
               {"RGB 1x1300", skinPlane(1, 1300)},
               {"RGB 3x20000", skinPlane(3, 20000)},
               {"grey 3x1500", grey}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BriselParams p = presetParams("TAVRO Default");
    Bound lean(c.image, p), kept(c.image, p);
    ASSERT_FALSE(lean.F.cache.keepLayers);
    kept.F.cache.keepLayers = true;
    const Rect whole = lean.whole();
    const Rect part = whole.width() > whole.height() ? Rect(300, 0, 900, whole.height())
                                                     : Rect(0, 300, whole.width(), 900);
    const auto same = [&](const Rect& r, const char* step) {
      EXPECT_EQ(maxDifference(samples(lean.F.resultImage, r), samples(kept.F.resultImage, r)), 0) << step;
    };
    for (Bound* b : {&lean, &kept}) ASSERT_TRUE(RunCore(b->F, whole, nullptr));
    same(whole, "first");
    EXPECT_GT(maxDifference(samples(lean.F.resultImage, whole), samples(c.image, whole)), 0);
    EXPECT_EQ(lean.F.cache.blurFine.width(), 0);
    EXPECT_EQ(lean.F.cache.grain.width(), 0);
    EXPECT_GT(kept.F.cache.blurFine.width(), 0);
    // A smoothing change over a part, then over the whole image.
    for (Bound* b : {&lean, &kept}) {
      b->F.params.baseBlur = 37;
      b->F.params.noiseAmount = 25;
      ASSERT_TRUE(RunCore(b->F, part, nullptr));
    }
    same(part, "smoothing, part");
    for (Bound* b : {&lean, &kept}) ASSERT_TRUE(RunCore(b->F, whole, nullptr));
    same(whole, "smoothing");
    // A tone change and an include edit over a part of the image.
    for (Bound* b : {&lean, &kept}) {
      const uint16_t include = 65534;
      b->F.includeMask.fill(part, &include);
      ++b->F.includeVersion;
      b->F.params.maskingFuzziness = 0.4f;
      ASSERT_TRUE(RunCore(b->F, whole, nullptr));
    }
    same(whole, "tone and include");
    // Sharpening over a part, then a tone change over the whole image.
    for (Bound* b : {&lean, &kept}) {
      b->F.params.correctSharpness = 40;
      ASSERT_TRUE(RunCore(b->F, part, nullptr));
    }
    same(part, "sharpening, part");
    EXPECT_EQ(lean.F.cache.blurFine.width(), 0);  // made for the run only
    for (Bound* b : {&lean, &kept}) {
      b->F.params.correctSharpness = 0;
      b->F.params.maskingFuzziness = 0.7f;
      ASSERT_TRUE(RunCore(b->F, whole, nullptr));
    }
    same(whole, "tone after sharpening");
  }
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
  EXPECT_EQ(maxDifference(samples(b.F.resultImage, Rect(10, 10, 200, 200)), samples(batch, Rect(10, 10, 200, 200))), 0);
}

// A view reads the cells around it only as far as its blurs reach: a view
// deep in the last cell, sharpened, glowing or both, computes that cell
// alone (not every cell from the image's top left corner) and gives the
// batch's bytes.
TEST(RunCore, AViewFarFromTheCornerComputesOnlyTheCellsItReads) {
  const PixelPlane image = skinPlane(1600, 1100);  // 3 x 2 cells
  const Rect view(1300, 700, 1500, 1000);
  const struct {
    const char* name;
    int sharpness, glow;
  } cases[] = {{"sharpened", 40, 0}, {"glowing", 0, 35}, {"both", -30, 35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BriselParams p = presetParams("TAVRO Default");
    p.correctSharpness = c.sharpness;
    p.glowIntensity = c.glow;
    Bound b(image, p);
    ASSERT_TRUE(RunCore(b.F, view, nullptr));
    EXPECT_EQ(b.F.cellsComputed, 1);
    const PixelPlane batch = batchRun(image, p);
    EXPECT_EQ(firstDifference(samples(b.F.resultImage, view), samples(batch, view)), -1);
  }
}

// The parameter text the window stores after its smoothing slider moved:
// the automatic tone mask, feathered, under the smoothing.
BriselParams storedWindowParams() {
  BriselParams p;
  readParams(p, Tavro::readInfoText("z { v 25\n n kSSm\n t long\n f 0 }\n"
                                    "z { v 29\n n kSDe\n t long\n f 0 }\n"
                                    "z { v 55\n n kSBi\n t long\n f 0 }\n"
                                    "z { v 10\n n kSNs\n t long\n f 0 }\n"
                                    "z { v 100\n n kSMO\n t long\n f 0 }\n"
                                    "z { v 85\n n kMFu\n t long\n f 0 }\n"
                                    "z { v 70\n n kMLa\n t long\n f 0 }\n"
                                    "z { v 70\n n kMFe\n t long\n f 0 }\n"
                                    "z { v 1\n n kMAu\n t long\n f 0 }\n"));
  return p;
}

// The feathered tone mask, the sharpening's blur of the luminance and the
// glow's blur give a pixel the whole image's bits whatever area asks for
// it: views of parts, in any order, then the whole image, give the batch's
// bytes, sharpened, glowing or not.
struct RoadParams {
  const char* name;
  int sharpness;
  int glow;
  bool grey = false;
};

// The green of an RGB plane as a grey plane.
PixelPlane greenAsGrey(const PixelPlane& rgb) {
  PixelPlane grey(kGreyOnly, kTypeU8, rgb.width(), rgb.height());
  writeAll(*grey.writableChannel(kChannelGrey), readAll<uint8_t>(*rgb.channel(3)));
  return grey;
}

class RunCoreRoads : public ::testing::TestWithParam<RoadParams> {};

TEST_P(RunCoreRoads, ViewAreaAndWholeImageRunsGiveTheBatchBytes) {
  const PixelPlane colour = mirroredPortrait(1100, 700);
  const PixelPlane image = GetParam().grey ? greenAsGrey(colour) : colour;
  BriselParams p = storedWindowParams();
  p.correctSharpness = GetParam().sharpness;
  p.glowIntensity = GetParam().glow;
  p.glowRadius = 6;
  ASSERT_GT(p.maskingFeathering, 0.5f);
  const PixelPlane batch = batchRun(image, p);
  ASSERT_EQ(batch.width(), image.width());
  const Rect all(0, 0, image.width(), image.height());
  ASSERT_NE(firstDifference(samples(batch, all), samples(image, all)), -1) << "the batch changed nothing";
  const Rect views[] = {Rect(700, 400, 1000, 650), Rect(0, 0, 300, 200), Rect(500, 100, 800, 600),
                        Rect(901, 523, 1100, 700)};
  for (const bool viewsFirst : {false, true}) {
    SCOPED_TRACE(viewsFirst ? "views first" : "whole image only");
    Bound b(image, p);
    if (viewsFirst)
      for (const Rect& v : views) {
        ASSERT_TRUE(RunCore(b.F, v, nullptr));
        EXPECT_EQ(firstDifference(samples(b.F.resultImage, v), samples(batch, v)), -1) << v.left << "," << v.top;
      }
    ASSERT_TRUE(RunCore(b.F, b.whole(), nullptr));
    EXPECT_EQ(firstDifference(samples(b.F.resultImage, all), samples(batch, all)), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(RunCore, RunCoreRoads,
                         ::testing::Values(RoadParams{"Unsharpened", 0, 0}, RoadParams{"Sharpened", 40, 0},
                                           RoadParams{"Softened", -60, 0}, RoadParams{"Glowing", 0, 40},
                                           RoadParams{"SharpenedAndGlowing", 30, 40},
                                           RoadParams{"GreySharpened", 40, 0, true},
                                           RoadParams{"GreySharpenedAndGlowing", -50, 30, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sharpened, a cell's smoothing reads the tone mask as far into the cells
// around it as the sharpening's blur reads: a view of one cell after a tone
// change gives the masks there the current tone, as a run of the cell did
// when it made its own mask.
TEST(RunCore, ASharpenedViewAreaReadsCurrentMasksPastItsCells) {
  const PixelPlane image = mirroredPortrait(1100, 700);
  BriselParams p = storedWindowParams();
  p.correctSharpness = 40;
  Bound b(image, p);
  ASSERT_TRUE(RunCore(b.F, b.whole(), nullptr));
  b.F.params.maskingFuzziness = 0.6f;
  const Rect first = b.F.cache.cellRects.front();
  ASSERT_LT(first.right, 1100);
  ASSERT_TRUE(RunCore(b.F, first, nullptr));
  Bound fresh(image, b.F.params);
  ASSERT_TRUE(RunCore(fresh.F, first, nullptr));
  EXPECT_EQ(firstDifference(samples(b.F.resultImage, first), samples(fresh.F.resultImage, first)), -1);
  const std::vector<uint8_t> now = readAll<uint8_t>(b.F.cache.toneMask),
                             made = readAll<uint8_t>(fresh.F.cache.toneMask);
  const int reach = sharpenReach().after;
  ASSERT_GT(reach, 0);
  for (int y = first.top; y < std::min(700, first.bottom + reach); ++y)
    for (int x = first.left; x < first.right + reach; ++x)
      ASSERT_EQ(now[size_t(y) * 1100 + size_t(x)], made[size_t(y) * 1100 + size_t(x)]) << x << "," << y;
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
    if (cached) {
      ASSERT_TRUE(startCache(b.F.cache, true, nullptr));
    }
    const Rect r(130, 70, 430, 330);
    PixelPlane out;
    ASSERT_TRUE(RunPreview(b.F, r, out, nullptr));
    ASSERT_EQ(out.width(), r.width());
    EXPECT_EQ(maxDifference(samples(out, Rect(0, 0, r.width(), r.height())), samples(batch, r)), 0);
  }
}

// The samples of a preview of r made by a filter bound afresh, with or
// without its start-up cache.
auto freshPreview(const PixelPlane& image, const BriselParams& p, const Rect& r, bool cached) {
  Bound b(image, p);
  if (cached) {
    EXPECT_TRUE(startCache(b.F.cache, true, nullptr));
  }
  PixelPlane out;
  EXPECT_TRUE(RunPreview(b.F, r, out, nullptr));
  return samples(out, Rect(0, 0, r.width(), r.height()));
}

// A preview of the same rectangle reuses its window's blur layers and tone
// mask; after each change its output is the one a fresh filter previews,
// for a smoothing change, a tone change, a moved rectangle and a cache that
// became valid.
TEST(RunPreview, RepeatedPreviewsGiveTheFreshPreview) {
  const PixelPlane image = skinPlane(700, 500);
  BriselParams p = presetParams("TAVRO Default");
  Bound kept(image, p);
  struct Step {
    const char* what;
    Rect r;
    int baseBlur;
    float fuzziness;
    bool cached;
  };
  const Step steps[] = {
      {"first", Rect(130, 70, 430, 330), 20, 0.85f, false},
      {"smoothing", Rect(130, 70, 430, 330), 33, 0.85f, false},
      {"tone", Rect(130, 70, 430, 330), 33, 0.4f, false},
      {"moved", Rect(200, 90, 500, 350), 33, 0.4f, false},
      {"cached", Rect(200, 90, 500, 350), 33, 0.4f, true},
      {"cached smoothing", Rect(200, 90, 500, 350), 12, 0.4f, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.cached) {
      ASSERT_TRUE(startCache(kept.F.cache, true, nullptr));
    }
    p.baseBlur = s.baseBlur;
    p.maskingFuzziness = s.fuzziness;
    kept.F.params = p;
    PixelPlane out;
    ASSERT_TRUE(RunPreview(kept.F, s.r, out, nullptr));
    EXPECT_EQ(maxDifference(samples(out, Rect(0, 0, s.r.width(), s.r.height())), freshPreview(image, p, s.r, s.cached)),
              0);
  }
}

// The layers a preview made for its window before the start-up cache was
// there are never read once it is: a core run lets them go, and a cached
// preview of that window is still the fresh one.
TEST(RunPreview, TheLayersMadeWithoutTheCacheGoWithTheFirstCoreRun) {
  const PixelPlane image = skinPlane(700, 500);
  const BriselParams p = presetParams("TAVRO Default");
  const Rect r(130, 70, 430, 330);
  Bound kept(image, p);
  PixelPlane out;
  ASSERT_TRUE(RunPreview(kept.F, r, out, nullptr));
  ASSERT_NE(kept.F.previewReuse.layers, nullptr);
  ASSERT_TRUE(RunCore(kept.F, kept.whole(), nullptr));
  EXPECT_EQ(kept.F.previewReuse.layers, nullptr);
  ASSERT_TRUE(RunPreview(kept.F, r, out, nullptr));
  Bound fresh(image, p);
  ASSERT_TRUE(startCache(fresh.F.cache, true, nullptr));
  PixelPlane expected;
  ASSERT_TRUE(RunPreview(fresh.F, r, expected, nullptr));
  EXPECT_EQ(maxDifference(samples(out, Rect(0, 0, r.width(), r.height())),
                          samples(expected, Rect(0, 0, r.width(), r.height()))),
            0);
}

// The cache keeps no luminance: a preview with it converts its window's to
// guide the window's blurs, and gives what a preview without the cache
// gives, which makes every plane from the window's own pixels.
TEST(RunPreview, WithTheCacheEqualsWithoutIt) {
  const PixelPlane image = skinPlane(700, 500);
  const BriselParams p = presetParams("TAVRO Default");
  for (const Rect& r : {Rect(130, 70, 430, 330), Rect(0, 0, 700, 500), Rect(517, 381, 700, 500)}) {
    SCOPED_TRACE(r.left);
    const auto without = freshPreview(image, p, r, false);
    EXPECT_EQ(maxDifference(freshPreview(image, p, r, true), without), 0);
    EXPECT_GT(maxDifference(without, samples(image, r)), 0);  // the smoothing did change it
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
