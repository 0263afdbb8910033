// The start-up cache: what it fills, when it counts as valid, and how it
// starts, stops and restarts.
#include "retouch/pipeline/StartupCache.h"

#include "retouch/pipeline/BriselRunState.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/pipeline/InteractiveRuns.h"
#include "retouch/pipeline/PresetPreview.h"
#include "retouch/kernels/ToneScan.h"
#include "tests/retouch/FilterTestSupport.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/retouch/StartPlanes.h"
#include "storage/ChannelCopy.h"
#include "storage/TileMemory.h"
#include "tests/storage/HeldTileBytes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using namespace Tavro::Test;
using Tavro::DataStorage::ProgressData;

namespace {

bool logged(const LogCapture& log, const char* text) {
  for (const auto& l : log.lines())
    if (l.text == text) return true;
  return false;
}

TEST(makeStartup, ColourImageFillsThePlanesAndTheToneOfTheWholeImage) {
  s_briselPrecalc P;
  P.source = skinPlane(200, 150);
  P.isInit = true;
  makeStartup(P, nullptr);
  ASSERT_TRUE(P.isReady);
  EXPECT_EQ(P.rgb.width(), 200);
  // No HSI plane is held: hue, saturation and intensity are formed from the
  // working plane as they are read.
  EXPECT_EQ(P.hsi.channelMask(), kRgbOnly);
  EXPECT_EQ(P.hsi.channel(kChannelRed)->tileIdentity(0), P.rgb.channel(kChannelRed)->tileIdentity(0));
  EXPECT_EQ(P.yuv.channelMask(), kHsiChannels);
  EXPECT_EQ(P.blurFine.channelMask(), kRgbOnly);
  EXPECT_EQ(P.grain.width(), 200);
  // The tone is the scan of the whole image's HSI.
  PixelPlane hsi(kHsiChannels, kTypeF32, 200, 150);
  ASSERT_TRUE(convertRGBtoHSI(P.rgb, hsi, Rect(0, 0, 200, 150), nullptr));
  const ToneColour t = ScanAuto_PP(hsi, Rect(0, 0, 200, 150), nullptr);
  EXPECT_EQ(P.autoTone.hue, t.hue);
  EXPECT_EQ(P.autoTone.saturation, t.saturation);
  EXPECT_EQ(P.autoTone.intensity, t.intensity);
}

// The float samples of a channel as bits, so -0 and NaN compare exactly.
std::vector<uint32_t> bits(const DataChannel& c) {
  const std::vector<float> v = readAll<float>(c);
  std::vector<uint32_t> b(v.size());
  if (!v.empty()) std::memcpy(b.data(), v.data(), v.size() * sizeof(float));
  return b;
}

void expectSamePlane(const PixelPlane& got, const PixelPlane& want, uint32_t ids, const char* what) {
  for (int id = 1; id < 32; ++id) {
    if (!(ids & (1u << id))) continue;
    ASSERT_TRUE(got.hasChannel(id) && want.hasChannel(id)) << what << " channel " << id;
    EXPECT_TRUE(bits(*got.channel(id)) == bits(*want.channel(id))) << what << " channel " << id;
  }
}

// The start-up makes its planes side by side and leaves out what no run
// reads; every plane it fills is the one the stages make run one after the
// other over the whole image, bit for bit.
TEST(makeStartup, FilledPlanesAreTheStagesRunOneAfterTheOther) {
  for (const PixelPlane& image : {skinPlane(700, 560), portraitPlane()}) {
    const int w = image.width(), h = image.height();
    const Rect whole(0, 0, w, h);
    StartPlanes start = startPlanes(image);
    ASSERT_TRUE(start.converted);
    PixelPlane &rgb = start.rgb, &yuv = start.yuv, &hsi = start.hsi;
    const ToneColour tone = ScanAuto_PP(hsi, whole, nullptr);
    PixelPlane fine(kRgbOnly, kTypeF32, w, h), medium(kRgbOnly, kTypeF32, w, h), coarse(kRgbOnly, kTypeF32, w, h);
    DataChannel grain(w, h, kTypeF32);
    ASSERT_TRUE(
        MakeBlurViaGuided(whole, w, h, true, rgb, *yuv.channel(kChannelY), fine, medium, coarse, grain, nullptr));

    for (const bool withProgress : {false, true}) {
      SCOPED_TRACE(withProgress ? "with progress" : "without progress");
      s_briselPrecalc P;
      P.source = image;
      P.isInit = true;
      ProgressData progress;
      makeStartup(P, withProgress ? &progress : nullptr);
      ASSERT_TRUE(P.isReady);
      expectSamePlane(P.rgb, rgb, kRgbOnly, "rgb");
      // The luminance guided the blurs and is not kept: no tile of it.
      EXPECT_EQ(P.yuv.channelMask(), kHsiChannels);
      for (const int id : {kChannelY, kChannelU, kChannelV}) {
        float v = -1.0f;
        EXPECT_TRUE(P.yuv.channel(id)->isUniform(whole, &v) && v == 0.0f) << "channel " << id;
      }
      EXPECT_EQ(P.autoTone.hue, tone.hue);
      EXPECT_EQ(P.autoTone.saturation, tone.saturation);
      EXPECT_EQ(P.autoTone.intensity, tone.intensity);
      expectSamePlane(P.blurFine, fine, kRgbOnly, "fine");
      expectSamePlane(P.blurMedium, medium, kRgbOnly, "medium");
      expectSamePlane(P.blurCoarse, coarse, kRgbOnly, "coarse");
      EXPECT_TRUE(bits(P.grain) == bits(grain));
      if (withProgress) {
        EXPECT_EQ(progress.depth(), 0u);
      }
    }
  }
}

// The cache holds no HSI plane and leaves U and V unfilled: the masks form
// the HSI as they read, and every run that reads U and V converts its own
// pixels first, so a record with both planes converted whole gives the same
// whole image, preview and thumbnail, bit for bit.
TEST(makeStartup, RunsGiveTheBitsOfWholeHsiAndChromaPlanes) {
  const PixelPlane image = skinPlane(1100, 700);
  BriselParams p = presetParams("TAVRO Default");
  p.correctSharpness = 40;
  p.correctBrightness = 12;
  p.correctContrast = -8;
  p.correctHue = 15;
  p.correctSaturation = -20;
  BriselRunState kept, converted;
  for (BriselRunState* F : {&kept, &converted}) {
    bindImage(*F, image);
    F->params = p;
    ASSERT_TRUE(startCache(F->cache, true, nullptr));
  }
  const Rect whole(0, 0, image.width(), image.height());
  PixelPlane yuv(kHsiChannels, kTypeF32, image.width(), image.height());
  ASSERT_TRUE(convertRGBtoYUV(converted.cache.rgb, yuv, whole, nullptr));
  converted.cache.yuv = yuv;
  PixelPlane hsi(kHsiChannels, kTypeF32, image.width(), image.height());
  ASSERT_TRUE(convertRGBtoHSI(converted.cache.rgb, hsi, whole, nullptr));
  converted.cache.hsi = hsi;

  ASSERT_TRUE(RunCore(kept, whole, nullptr));
  ASSERT_TRUE(RunCore(converted, whole, nullptr));
  EXPECT_EQ(maxDifference(samples(kept.resultImage, whole), samples(converted.resultImage, whole)), 0);
  // A view-area run over cells that straddle the rectangle's edges.
  p.correctSaturation = 25;
  kept.params = converted.params = p;
  const Rect area(300, 200, 800, 600);
  ASSERT_TRUE(RunCore(kept, area, nullptr));
  ASSERT_TRUE(RunCore(converted, area, nullptr));
  EXPECT_EQ(maxDifference(samples(kept.resultImage, whole), samples(converted.resultImage, whole)), 0);

  const Rect window(450, 250, 750, 520);
  PixelPlane a, b;
  ASSERT_TRUE(RunPreview(kept, window, a, nullptr));
  ASSERT_TRUE(RunPreview(converted, window, b, nullptr));
  const Rect local(0, 0, window.width(), window.height());
  EXPECT_EQ(maxDifference(samples(a, local), samples(b, local)), 0);

  QString error;
  ASSERT_TRUE(makePresetPreview(kept.cache, p, image, a, nullptr, error));
  ASSERT_TRUE(makePresetPreview(converted.cache, p, image, b, nullptr, error));
  EXPECT_EQ(maxDifference(samples(a, whole), samples(b, whole)), 0);
}

// Cancels itself once it has counted a given number of steps, and then lets
// go of the line the log holds.
class CancelAfterSteps : public ProgressData {
public:
  CancelAfterSteps(int steps, FilterLog& log) : m_left(steps), m_log(log) {}
  void step() override { step(1); }
  void step(int n) override {
    ProgressData::step(n);
    if (m_left.fetch_sub(n) <= n) {
      cancel();
      m_log.release();
    }
  }

private:
  std::atomic<int> m_left;
  FilterLog& m_log;
};

// A cancel in the conversions stops the blurs that run beside them too:
// the start-up returns unready with its ranges closed, and a new one
// completes. The blurs are held at their start until the cancel has come,
// so that they are surely running, not done, when it comes.
TEST(makeStartup, ACancelDuringTheConversionsStopsTheBlursBesideThem) {
  const PixelPlane image = skinPlane(1300, 900);
  // The luminance and the tone scan step once for each of the 21 x 15
  // tiles: the first cancel comes while the luminance is made, before the
  // blurs start, the others in the middle of the scan and at its last step.
  constexpr int kTiles = 21 * 15;
  for (const int steps : {1, kTiles + 40, 2 * kTiles}) {
    SCOPED_TRACE(steps);
    s_briselPrecalc P;
    P.source = image;
    P.isInit = true;
    FilterLog log;
    log.holdAt("makeStartup( 1300 x 900 ): MakeBlurViaGuided() started...\n");
    CancelAfterSteps progress(steps, log);
    makeStartup(P, &progress);
    EXPECT_TRUE(progress.isCancelled());
    EXPECT_FALSE(P.isReady);
    EXPECT_EQ(progress.depth(), 0u);
    EXPECT_EQ(log.contains("MakeBlurViaGuided((0,0,1300,900), no GPU) canceled"), steps > kTiles);
    EXPECT_FALSE(log.contains("MakeBlurViaGuided((0,0,1300,900), no GPU) finished"));
  }
  s_briselPrecalc P;
  P.source = image;
  P.isInit = true;
  makeStartup(P, nullptr);
  EXPECT_TRUE(P.isReady);
}

TEST(makeStartup, GreyImageSharesTheSourceAndKeepsTheTone) {
  s_briselPrecalc P;
  PixelPlane grey(kGreyOnly, kTypeU8, 130, 90);
  writeAll(*grey.writableChannel(1), randomValues<uint8_t>(130 * 90, 7, 0, 255));
  P.source = grey;
  P.isInit = true;
  P.autoTone = ToneColour{1.0f, 0.5f, 0.25f};
  ProgressData progress;
  makeStartup(P, &progress);
  ASSERT_TRUE(P.isReady);
  for (const PixelPlane* p : {&P.rgb, &P.hsi, &P.yuv})
    EXPECT_EQ(p->channel(1)->tileIdentity(0), grey.channel(1)->tileIdentity(0));
  EXPECT_EQ(P.autoTone.hue, 1.0f);
  EXPECT_EQ(P.autoTone.intensity, 0.25f);
  EXPECT_EQ(P.blurCoarse.channelMask(), kGreyOnly);
  EXPECT_DOUBLE_EQ(progress.position(), 1.0);
}

TEST(startCache, AnEmptyImageNeverStartsAndIsNotValid) {
  BriselRunState F;
  bindImage(F, PixelPlane());
  EXPECT_FALSE(startCache(F.cache, true, nullptr));
  EXPECT_FALSE(F.cache.thread.isRunning());
  EXPECT_FALSE(RunCore(F, Rect(0, 0, 0, 0), nullptr));
}

TEST(startCache, WaitingGivesAValidRecordAndTheWorkingPlane) {
  BriselRunState F;
  bindImage(F, skinPlane(300, 200));
  EXPECT_FALSE(isCacheValid(F.cache));
  LogCapture log;
  ProgressData progress;
  ASSERT_TRUE(startCache(F.cache, true, &progress));
  EXPECT_TRUE(logged(log, "cacheThread: run() complete\n"));
  EXPECT_EQ(F.cache.result.channel(2)->tileIdentity(0), F.cache.rgb.channel(2)->tileIdentity(0));
  EXPECT_EQ(progress.depth(), 0u);
}

TEST(startCache, AClearRightAfterTheStartIsNotLostAndARestartCompletes) {
  BriselRunState F;
  const PixelPlane image = skinPlane(900, 700);
  bindImage(F, image);
  startCache(F.cache, false, nullptr);
  clearCache(F.cache);
  EXPECT_FALSE(F.cache.isReady);
  EXPECT_EQ(F.cache.result.width(), 0);
  EXPECT_FALSE(isCacheValid(F.cache));
  bindImage(F, image);
  EXPECT_TRUE(startCache(F.cache, true, nullptr));
}

TEST(startCache, ACancelledWaiterReturnsAndTheStartupGoesOn) {
  BriselRunState F;
  bindImage(F, skinPlane(1200, 900));
  ProgressData progress;
  progress.cancel();
  EXPECT_FALSE(startCache(F.cache, true, &progress));
  // The start-up was not stopped by the waiter: waiting again finishes it.
  EXPECT_TRUE(startCache(F.cache, true, nullptr));
  EXPECT_TRUE(F.cache.isReady);
}

TEST(cacheThread, AnUnboundRecordCancelsItself) {
  s_briselCache C;
  LogCapture log;
  C.thread.start();
  C.thread.wait();
  EXPECT_TRUE(logged(log, "cacheThread: run() - cache is NOT init!\n"));
  EXPECT_TRUE(C.thread.progress.isCancelled());
  EXPECT_FALSE(isCacheValid(C));
}

TEST(startCache, AFailedConversionLeavesTheRecordNotReadyWithoutCancel) {
  struct Missing {
    Missing() { Detail::setWorkingProfilePaths(":/missing.icc", ":/missing.icc"); }
    ~Missing() { Detail::setWorkingProfilePaths(nullptr, nullptr); }
  } missing;
  PixelPlane cmyk(kCmykOnly, kTypeU8, 100, 80);
  BriselRunState F;
  bindImage(F, cmyk);
  EXPECT_FALSE(startCache(F.cache, true, nullptr));
  EXPECT_FALSE(F.cache.isReady);
  EXPECT_FALSE(F.cache.thread.progress.isCancelled());
  EXPECT_FALSE(RunCore(F, Rect(0, 0, 100, 80), nullptr));
  EXPECT_FALSE(RunMask(F, nullptr));
}

}  // namespace

// What the start-up holds at its blurs' end is float planes of whole tiles,
// the estimate's count of them, and it keeps them less the luminance; its
// peak beside the image is never below the estimate, so memory readied for
// it ahead is never more than it takes.
TEST(startupTileBytes, IsWhatTheStartupKeepsAndNoMoreThanItsPeak) {
  const struct {
    const char* name;
    uint32_t channels;
    int type;
    int floatsPerPixel;  // planes at the blurs' end: luminance, blurs, grain, working plane
    int keptPerPixel;    // the same less the luminance, which goes with the blurs
  } cases[] = {
      {"grey 8-bit", kGreyOnly, -1, 3 + 1, 3 + 1},
      {"RGB 8-bit", kRgbOnly, -1, 1 + 9 + 1, 9 + 1},
      {"RGB 16-bit", kRgbOnly, -2, 1 + 9 + 1, 9 + 1},
      {"RGB float", kRgbOnly, -3, 1 + 9 + 1, 9 + 1},
      {"CMYK 8-bit", kCmykOnly, -1, 1 + 9 + 1 + 3, 9 + 1 + 3},
  };
  constexpr int kW = 200, kH = 150;  // tiles of 64: 4 x 3
  constexpr std::size_t kWholeTilePixels = 256 * 192;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t estimate = startupTileBytes(kW, kH, c.channels);
    EXPECT_EQ(estimate, kWholeTilePixels * std::size_t(c.floatsPerPixel) * sizeof(float));

    PixelPlane image(c.channels, c.type, kW, kH);
    uint32_t seed = 11;
    for (int id = 1; id < 32; ++id) {
      if (!(c.channels & (1u << id))) continue;
      DataChannel bytes(kW, kH, kTypeU8);
      writeAll(bytes, randomValues<uint8_t>(kW * kH, seed++, 40, 230));
      Tavro::DataStorage::copy(*image.writableChannel(id), bytes, bytes.bounds(), {0, 0});
    }
    s_briselPrecalc P;
    P.source = image;
    P.isInit = true;
    const std::size_t before = heldTileBytes();
    Tavro::DataStorage::resetTileBytesPeak();
    makeStartup(P, nullptr);
    ASSERT_TRUE(P.isReady);
    EXPECT_EQ(heldTileBytes() - before, kWholeTilePixels * std::size_t(c.keptPerPixel) * sizeof(float));
    EXPECT_LE(estimate, Tavro::DataStorage::tileBytesPeak() - before);
  }
  EXPECT_EQ(startupTileBytes(0, kH, kRgbOnly), 0u);
  EXPECT_EQ(startupTileBytes(kW, -1, kRgbOnly), 0u);
  EXPECT_EQ(startupTileBytes(INT32_MAX, INT32_MAX, kCmykOnly), SIZE_MAX);  // saturates, never wraps
}

// The blurs and the grain are kept while their whole tiles hold at most
// four times the image's pixels; a long thin image keeps none (only the
// float working plane of a CMYK image), and its start-up holds what the
// estimate says.
TEST(startupTileBytes, AThinImageKeepsNoLayers) {
  const struct {
    int w, h;
    bool kept;
  } shapes[] = {{316, 316, true},   {200, 150, true},  {17, 1000, true}, {1000, 17, true},
                {16, 1000, false},  {1500, 2, false},  {1, 1300, false}, {100000, 1, false},
                {1, 100000, false}, {3, 20000, false}, {1, 1, false}};
  for (const auto& s : shapes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    EXPECT_EQ(layersWorthKeeping(s.w, s.h), s.kept);
  }
  EXPECT_EQ(startupTileBytes(1500, 2, kRgbOnly), 0u);
  EXPECT_EQ(startupTileBytes(1500, 2, kGreyOnly), 0u);
  constexpr std::size_t kWholeTilePixels = 1536 * 64;
  EXPECT_EQ(startupTileBytes(1500, 2, kCmykOnly), kWholeTilePixels * 3 * sizeof(float));
  for (const uint32_t channels : {kRgbOnly, kGreyOnly}) {
    s_briselPrecalc P;
    P.source = channels == kRgbOnly ? skinPlane(1500, 2) : PixelPlane(kGreyOnly, kTypeU8, 1500, 2);
    P.isInit = true;
    P.keepLayers = false;
    const std::size_t before = heldTileBytes();
    makeStartup(P, nullptr);
    ASSERT_TRUE(P.isReady);
    if (channels == kRgbOnly) {
      EXPECT_GE(P.autoTone.intensity, 0.0f);  // the tone is scanned all the same
    }
    EXPECT_EQ(P.blurFine.width(), 0);
    EXPECT_EQ(heldTileBytes() - before, startupTileBytes(1500, 2, channels));
  }
}
