#include "retouch/pipeline/StartupCache.h"

#include "core/StageWeights.h"
#include "retouch/pipeline/CacheThread.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/kernels/StageClock.h"
#include "retouch/pipeline/StageTable.h"
#include "retouch/kernels/TileJob.h"
#include "retouch/kernels/ToneScan.h"
#include "storage/TileGrid.h"

#include <QThread>
#include <QtGlobal>

#include <chrono>
#include <cmath>
#include <exception>
#include <future>
#include <optional>
#include <utility>

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::kTypeF32;
using DataStorage::kTypeU8;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using Detail::isCancelled;

namespace {

constexpr double kConversionShare = 0.6;
constexpr double kColourBlurShare = 0.4;
constexpr double kGreyBlurShare = 1.0;
constexpr int32_t kWaitSteps = 10000;
// Whole-tile pixels per image pixel above which the layers are not kept.
constexpr std::size_t kLayerPaddingLimit = 4;

// Samples along one side of a plane n long, edge tiles whole.
std::size_t wholeTiles(int n) {
  return std::size_t(DataStorage::TileGrid::tilesFor(n)) * std::size_t(DataStorage::TileGrid::kTileSize);
}

constexpr unsigned long kWaitPollMs = 20;

bool isGreyPlane(const PixelPlane& p) {
  return (p.channelMask() & kColourChannels) == kGreyOnly;
}

}  // namespace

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

namespace {

// The three guided blurs and the grain of the working plane. As with the
// conversions, only the cancel flag tells whether they are complete.
// The guide goes once the blurs no longer read it (before the coarse blur,
// which the medium blur's luminance guides): that plane's memory is then
// the coarse blur's.
bool makeBlurLayers(s_briselPrecalc& P, DataChannel guide, ProgressData* progress) {
  const int w = P.source.width();
  const int h = P.source.height();
  const uint32_t ids = P.rgb.channelMask(kColourChannels);
  P.blurFine = PixelPlane(ids, kTypeF32, w, h);
  P.blurMedium = PixelPlane(ids, kTypeF32, w, h);
  P.blurCoarse = PixelPlane(ids, kTypeF32, w, h);
  P.grain = DataChannel(w, h, kTypeF32);
  qWarning("makeStartup( %d x %d ): MakeBlurViaGuided() started...\n", w, h);
  StageClock::Scope time("startup blurs");
  return MakeBlurViaGuided(Rect(0, 0, P.rgb.width(), P.rgb.height()), w, h, true, P.rgb, guide, P.blurFine,
                           P.blurMedium, P.blurCoarse, P.grain, progress, {});
}

// The blurs' own progress object. It takes up a cancel of the start-up at
// its next step, so the blurs stop as soon as the scan beside them does, not
// only once the scan has ended and the join passes the flag on.
class LaneProgress : public ProgressData {
public:
  explicit LaneProgress(const ProgressData* parent) : m_parent(parent) {}
  void step() override { step(1); }
  void step(int n) override {
    if (Detail::isCancelled(m_parent)) cancel();
    ProgressData::step(n);
  }

private:
  const ProgressData* m_parent;
};

// The blurs on a thread of their own, beside the HSI plane and the tone
// scan (neither reads what the other writes), reporting into their own
// progress object: ranges of one object cannot nest from two threads.
class BlurLane {
public:
  // The lane takes the guide over; the blurs let it go.
  BlurLane(s_briselPrecalc& P, DataChannel luminance, const ProgressData* parent)
      : m_progress(parent), m_done(std::async(std::launch::async, [this, &P, guide = std::move(luminance)]() mutable {
          makeBlurLayers(P, std::move(guide), &m_progress);
        })) {}
  ~BlurLane() {
    if (m_done.valid()) {
      m_progress.cancel();
      m_done.wait();
    }
  }
  BlurLane(const BlurLane&) = delete;
  BlurLane& operator=(const BlurLane&) = delete;

  // Waits for the blurs, passing their position on to progress as steps of
  // its current segment and its cancel flag on to them. True when they
  // finished uncancelled; rethrows what they threw.
  bool join(ProgressData* progress) {
    if (progress) {
      std::lock_guard<std::recursive_mutex> lock(progress->mutex);
      progress->beginSteps(kJoinSteps);
    }
    int32_t last = 0;
    while (m_done.wait_for(std::chrono::milliseconds(kJoinPollMs)) != std::future_status::ready) {
      if (isCancelled(progress)) m_progress.cancel();
      const int32_t p = int32_t(std::lround(double(kJoinSteps) * m_progress.position()));
      if (progress && p > last) {
        progress->step(p - last);
        last = p;
      }
    }
    m_done.get();
    if (progress && kJoinSteps > last) progress->step(kJoinSteps - last);
    return !m_progress.isCancelled();
  }

private:
  static constexpr int32_t kJoinSteps = 10000;
  static constexpr int kJoinPollMs = 20;
  LaneProgress m_progress;
  std::future<void> m_done;
};

}  // namespace

void makeStartup(s_briselPrecalc& P, ProgressData* progress) {
  if (progress) progress->pushRange();
  const int w = P.source.width();
  const int h = P.source.height();
  const Rect whole(0, 0, w, h);
  const bool grey = isGreyPlane(P.source);
  if (grey) {
    P.rgb = P.source;
    P.hsi = P.source;
    P.yuv = P.source;
    if (progress) progress->setProgress(kGreyBlurShare);
    if (P.keepLayers) makeBlurLayers(P, *P.yuv.channel(kChannelGrey), progress);
    if (!isCancelled(progress)) P.isReady = true;
    if (progress) progress->popRange();
    return;
  }
  if (progress) progress->setProgress(kConversionShare);
  if (progress) progress->pushRange();
  DataStorage::StageWeights weights;
  weights.add(QStringLiteral("rgb"), 0.1);
  weights.add(QStringLiteral("yuv"), 0.1);
  // The scan forms the HSI as it reads.
  weights.add(QStringLiteral("scan"), 0.8);
  auto share = [&](const char* name) {
    if (progress) progress->setProgress(weights.fraction(QLatin1String(name)));
  };
  // A conversion that throws (a working profile that cannot be loaded) ends
  // the start-up without isReady, as a cancel would, but without the flag.
  std::optional<BlurLane> blurs;
  // The working plane and its luminance are the stage table's; the scan
  // and the blurs are the start-up's own.
  static const BriselParams kNoParams;
  const StageCalls calls = StageCalls::pipeline();
  StageFrame frame(Driver::Startup, kNoParams, calls);
  frame.rect = frame.kept = whole;
  frame.progress = progress;
  frame.profile = &P.workProfile;
  frame.keep = ~0u;
  frame.source = P.source;
  [&] {
    qWarning("makeStartup( %d x %d ): makeInnerRgb() started...\n", w, h);
    share("rgb");
    try {
      runStage(frame, StageId::Rgb);
    } catch (const std::exception& e) {
      qWarning("makeStartup( %d x %d ): %s\n", w, h, e.what());
      return;
    }
    P.rgb = frame.working;
    if (isCancelled(progress)) return;
    // The luminance first: it is the guide of the blurs, which then run
    // beside the rest. Every run converts its own pixels before it reads U
    // and V, so the cache's YUV plane is left unfilled.
    qWarning("makeStartup( %d x %d ): convertRGBtoYUV() started...\n", w, h);
    share("yuv");
    P.yuv = PixelPlane(kHsiChannels, kTypeF32, P.rgb.width(), P.rgb.height());
    if (P.keepLayers) {
      runStage(frame, StageId::Luminance);
      // The luminance only guides the blurs: their lane takes the one copy.
      const DataChannel* y = frame.yuv.channel(kChannelY);
      DataChannel luminance = y ? *y : DataChannel(w, h, kTypeF32);
      frame.yuv = PixelPlane();
      if (isCancelled(progress)) return;
      blurs.emplace(P, std::move(luminance), progress);
    }
    // No HSI plane (three floats a pixel): the scan and every mask form hue,
    // saturation and intensity from the working plane as they read it.
    P.hsi = P.rgb;
    qWarning("makeStartup( %d x %d ): ScanAuto_PP<> started...\n", w, h);
    share("scan");
    StageClock::Scope time("startup scan");
    ToneScanSums sums;
    if (scanToneSums(P.hsi, Rect(0, 0, P.hsi.width(), P.hsi.height()), progress, sums))
      P.autoTone = finishToneScan(sums);
  }();
  if (progress) progress->popRange();
  if (blurs) {
    if (progress) progress->setProgress(kColourBlurShare);
    if (progress) progress->pushRange();
    const bool made = blurs->join(progress);
    if (progress) progress->popRange();
    if (made && !isCancelled(progress)) P.isReady = true;
  } else if (!P.keepLayers && P.rgb.width() > 0 && !isCancelled(progress)) {
    P.isReady = true;
  }
  if (progress) progress->popRange();
}

bool makeLayers(s_briselPrecalc& P, ProgressData* progress) {
  if (isGreyPlane(P.rgb)) return makeBlurLayers(P, *P.rgb.channel(kChannelGrey), progress) && !isCancelled(progress);
  DataChannel luminance;
  {
    PixelPlane y(1u << kChannelY, kTypeF32, P.rgb.width(), P.rgb.height());
    if (!convertRGBtoYUV(P.rgb, y, Rect(0, 0, P.rgb.width(), P.rgb.height()), nullptr)) return false;
    luminance = *y.channel(kChannelY);
  }
  return makeBlurLayers(P, std::move(luminance), progress) && !isCancelled(progress);
}

bool layersWorthKeeping(int width, int height) {
  if (width <= 0 || height <= 0) return true;
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  return wholeTiles(width) * wholeTiles(height) <= kLayerPaddingLimit * pixels;
}

std::size_t startupTileBytes(int width, int height, uint32_t channelMask) {
  if (width <= 0 || height <= 0) return 0;
  // Whole tiles: a plane's edge tiles take their full size.
  const std::size_t pixels = wholeTiles(width) * wholeTiles(height);
  const uint32_t colours = channelMask & kColourChannels;
  const std::size_t working = colours == kGreyOnly ? 1 : 3;
  std::size_t floats = 0;
  if (layersWorthKeeping(width, height)) {
    floats += 3 * working + 1;              // the blurs and the grain
    if (colours != kGreyOnly) floats += 1;  // the luminance
  }
  if (colours != kGreyOnly && colours != kRgbOnly) floats += 3;  // the converted working plane
  std::size_t bytes;
  if (__builtin_mul_overflow(pixels, floats * sizeof(float), &bytes)) return SIZE_MAX;
  return bytes;
}

bool isCacheValid(const s_briselCache& C) {
  // The thread's state first: its acquire makes the run's writes visible.
  if (C.thread.busy() || C.thread.progress.isCancelled()) return false;
  return C.source.width() > 0 && C.source.height() > 0 && C.isInit && C.isReady && C.result.width() > 0 &&
         C.result.height() > 0;
}

bool startCache(s_briselCache& C, bool wait, ProgressData* progress) {
  cacheThread& t = C.thread;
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
      std::lock_guard<std::recursive_mutex> lock(progress->mutex);
      progress->beginSteps(kWaitSteps);
    }
    int32_t last = 0;
    while (t.busy()) {
      if (progress && progress->isCancelled()) break;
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

s_briselCache::s_briselCache() : thread(this) {}

s_briselCache::~s_briselCache() {
  clearCache(*this);
  qWarning("s_briselCache() exec");
}

void clearCache(s_briselCache& C) {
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
  C.glowState.kGOp = 0;
  C.cellRects.clear();
  C.cellMaskStates.clear();
  C.cellStates.clear();
  C.cellGlowStates.clear();
  for (int32_t& b : C.cellBounds) b = 0;
}

}  // namespace Tavro::Document::Filters
