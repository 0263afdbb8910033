/*
 * Prepares the planes that the retouch stages start from and manages the background run that fills
 * a cache. makeStartup() converts the source, scans its tones and makes the guided blurs, setting
 * isReady at the very end. startCache() starts the thread if a result is needed and can wait for
 * it, isCacheValid() tells whether the result may be used, and clearCache() stops the thread
 * before it empties the fields. The thread's busy state and cancel flag tie these together.
 */
#include "retouch/StartupCache.h"

#include "core/StageWeights.h"
#include "retouch/CacheThread.h"
#include "retouch/ColorConversions.h"
#include "retouch/GuidedBlur.h"
#include "retouch/TileJob.h"
#include "retouch/ToneScan.h"

#include <QThread>

#include <cmath>
#include <exception>

namespace Tavro::Document::Filters {

using Detail::isCancelled;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using DataStorage::kTypeF32;
using DataStorage::kTypeU8;

namespace {

// For a colour image the conversions and the blurs share the progress range, 0.6 + 0.4 = 1; a grey
// image has no conversions, so its blurs take all of it.
constexpr double kConversionShare = 0.6;
constexpr double kColourBlurShare = 0.4;
constexpr double kGreyBlurShare = 1.0;
constexpr int32_t kWaitSteps = 10000;
constexpr unsigned long kWaitPollMs = 20;

bool isGreyPlane(const PixelPlane& p) { return (p.channelMask() & kColourChannels) == kGreyOnly; }

}  // namespace

// autoTone is not among the fields reset. With isInit false, startCache() starts no run until the
// source has been set up again.
void resetPrecalc(s_briselPrecalc& r) {
  r.isInit = false;
  r.isReady = false;
  r.source = PixelPlane();
  r.workProfile.reset();
  r.rgb = PixelPlane();
  r.hsi = PixelPlane();
  r.yuv = PixelPlane();
  r.blurFine = PixelPlane();
  r.blurMedium = PixelPlane();
  r.blurCoarse = PixelPlane();
  r.grain = DataChannel();
}

void makeStartup(s_briselPrecalc& P, ProgressData* progress) {
  if (progress) progress->pushRange();
  const int w = P.source.width();
  const int h = P.source.height();
  const Rect whole(0, 0, w, h);
  bool cancelled = false;
  // A conversion that throws (a working profile that cannot be loaded) ends
  // the start-up without isReady, as a cancel would, but without the flag.
  bool failed = false;
  const bool grey = isGreyPlane(P.source);
  double blurShare = kGreyBlurShare;
  if (grey) {
    P.rgb = P.source;
    P.hsi = P.source;
    P.yuv = P.source;
  } else {
    blurShare = kColourBlurShare;
    if (progress) progress->setProgress(kConversionShare);
    if (progress) progress->pushRange();
    DataStorage::StageWeights weights;
    weights.add(QStringLiteral("rgb"), 0.1);
    weights.add(QStringLiteral("hsi"), 0.4);
    weights.add(QStringLiteral("yuv"), 0.1);
    weights.add(QStringLiteral("scan"), 0.4);
    auto share = [&](const char* name) {
      if (progress) progress->setProgress(weights.fraction(QLatin1String(name)));
    };
    // The steps sit in a lambda so that an early return still reaches the popRange() below, which
    // must match the inner pushRange().
    [&] {
      qWarning("makeStartup( %d x %d ): makeInnerRgb() started...\n", w, h);
      share("rgb");
      try {
        makeInnerRgb(P.source, P.rgb, P.workProfile);
      } catch (const std::exception& e) {
        qWarning("makeStartup( %d x %d ): %s\n", w, h, e.what());
        failed = true;
        return;
      }
      if (isCancelled(progress)) return;
      qWarning("makeStartup( %d x %d ): convertRGBtoHSI() started...\n", w, h);
      P.hsi = PixelPlane(kHsiChannels, kTypeF32, P.rgb.width(), P.rgb.height());
      share("hsi");
      convertRGBtoHSI(P.rgb, P.hsi, whole, progress);
      if (isCancelled(progress)) return;
      qWarning("makeStartup( %d x %d ): convertRGBtoYUV() started...\n", w, h);
      P.yuv = PixelPlane(kHsiChannels, kTypeF32, P.rgb.width(), P.rgb.height());
      share("yuv");
      convertRGBtoYUV(P.rgb, P.yuv, whole, progress);
      if (isCancelled(progress)) return;
      qWarning("makeStartup( %d x %d ): ScanAuto_PP<> started...\n", w, h);
      share("scan");
      ToneScanSums sums;
      // A scan that does not complete leaves autoTone at its former value instead of one drawn
      // from partial sums.
      if (scanToneSums(P.hsi, Rect(0, 0, P.hsi.width(), P.hsi.height()), progress, sums))
        P.autoTone = finishToneScan(sums);
    }();
    cancelled = isCancelled(progress);
    if (progress) progress->popRange();
  }
  if (!cancelled && !failed) {
    if (progress) progress->setProgress(blurShare);
    // The blur planes get just those colour channels that the rgb plane has, so a grey source gets
    // no colour planes.
    const uint32_t ids = P.rgb.channelMask(kColourChannels);
    P.blurFine = PixelPlane(ids, kTypeF32, w, h);
    P.blurMedium = PixelPlane(ids, kTypeF32, w, h);
    P.blurCoarse = PixelPlane(ids, kTypeF32, w, h);
    P.grain = DataChannel(w, h, kTypeF32);
    qWarning("makeStartup( %d x %d ): MakeBlurViaGuided() started...\n", w, h);
    const DataChannel* luminance = P.yuv.channel(grey ? kChannelGrey : kChannelY);
    if (luminance) {
      MakeBlurViaGuided(Rect(0, 0, P.rgb.width(), P.rgb.height()), w, h, true, P.rgb, *luminance, P.blurFine,
                        P.blurMedium, P.blurCoarse, P.grain, progress);
      // isReady is set last, after all planes are filled. A cancel, a failed conversion or a
      // missing luminance channel leaves it as it was.
      if (!isCancelled(progress)) P.isReady = true;
    }
  }
  if (progress) progress->popRange();
}

bool isCacheValid(const s_briselCache& C) {
  // The thread's state first: its acquire makes the run's writes visible.
  if (C.thread.busy() || C.thread.progress.isCancelled()) return false;
  return C.source.width() > 0 && C.source.height() > 0 && C.isInit && C.isReady && C.result.width() > 0 &&
         C.result.height() > 0;
}

bool startCache(s_briselCache& C, bool wait, ProgressData* progress) {
  cacheThread& t = C.thread;
  // An idle cache runs again if it has no result or its last run was cancelled; a finished result
  // is kept, so repeated calls are cheap.
  if (!t.busy() && C.isInit && C.source.width() > 0 && C.source.height() > 0 &&
      (C.result.width() <= 0 || C.result.height() <= 0 || t.progress.isCancelled())) {
    // Reset here, not in the thread: a clear that cancels right after the
    // start must find its flag kept.
    t.progress.reset();
    t.startBusy(QThread::LowPriority);
  }
  if (wait && t.busy()) {
    if (progress) {
      progress->pushRange();
      // The lock covers beginSteps() alone and ends with this block, so it is not held during the
      // wait.
      std::lock_guard<std::recursive_mutex> lock(progress->mutex);
      progress->beginSteps(kWaitSteps);
    }
    int32_t last = 0;
    while (t.busy()) {
      // A cancel by the caller ends the waiting, not the run: the thread's own flag is left alone.
      if (progress && progress->isCancelled()) break;
      // Steps are passed on as differences: at position 0.25 p is 2500, and if last is 2000 the
      // caller's progress moves by 500. A position that falls back moves nothing.
      const int32_t p = int32_t(std::lround(double(kWaitSteps) * t.progress.position()));
      if (progress && p > last) {
        progress->step(p - last);
        last = p;
      }
      QThread::msleep(kWaitPollMs);
    }
    if (progress) progress->popRange();
  }
  return isCacheValid(C);
}

void clearCache(s_briselCache& C) {
  // The cancel comes first to shorten the wait, and the wait comes before the resets because the
  // run may still be using these fields. The flag stays set afterwards, so isCacheValid() answers
  // false until startCache() resets it.
  C.thread.progress.cancel();
  C.thread.waitIdle();
  const ToneColour keep = C.autoTone;
  resetPrecalc(C);
  C.autoTone = keep;
  C.toneMask = DataChannel();
  C.mergedMask = DataChannel();
  C.result = PixelPlane();
  C.maskState = ToneMaskState{};
  C.coreState = CellState{};
  // Of glowState just this field is reset; the others keep their values.
  C.glowState.kGOp = 0;
  C.cellRects.clear();
  C.cellMaskStates.clear();
  C.cellStates.clear();
  C.cellGlowStates.clear();
  for (int32_t& b : C.cellBounds) b = 0;
}

}  // namespace Tavro::Document::Filters
