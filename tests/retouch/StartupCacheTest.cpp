// The start-up cache: what it fills, when it counts as valid, and how it
// starts, stops and restarts.
#include "retouch/StartupCache.h"

#include "retouch/BriselRunState.h"
#include "retouch/ColorConversions.h"
#include "retouch/InteractiveRuns.h"
#include "retouch/ToneScan.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(P.hsi.channelMask(), kHsiChannels);
  EXPECT_EQ(P.yuv.channelMask(), kHsiChannels);
  EXPECT_EQ(P.blurFine.channelMask(), kRgbOnly);
  EXPECT_EQ(P.grain.width(), 200);
  // The tone is the scan of the whole HSI plane.
  const ToneColour t = ScanAuto_PP(P.hsi, Rect(0, 0, 200, 150), nullptr);
  EXPECT_EQ(P.autoTone.hue, t.hue);
  EXPECT_EQ(P.autoTone.saturation, t.saturation);
  EXPECT_EQ(P.autoTone.intensity, t.intensity);
}

TEST(makeStartup, GreyImageSharesTheSourceAndKeepsTheTone) {
  s_briselPrecalc P;
  PixelPlane grey(kGreyOnly, -1, 130, 90);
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
  PixelPlane cmyk(kCmykOnly, -1, 100, 80);
  BriselRunState F;
  bindImage(F, cmyk);
  EXPECT_FALSE(startCache(F.cache, true, nullptr));
  EXPECT_FALSE(F.cache.isReady);
  EXPECT_FALSE(F.cache.thread.progress.isCancelled());
  EXPECT_FALSE(RunCore(F, Rect(0, 0, 100, 80), nullptr));
  EXPECT_FALSE(RunMask(F, nullptr));
}

}  // namespace
