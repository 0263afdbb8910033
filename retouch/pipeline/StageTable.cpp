#include "retouch/pipeline/StageTable.h"

#include "retouch/kernels/StageClock.h"
#include "retouch/kernels/TileJob.h"
#include "storage/PlaneCopy.h"

#include <cmath>
#include <utility>

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::kTypeF32;
using DataStorage::kTypeU8;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using Detail::isCancelled;

namespace {

QSize sizeOf(const PixelPlane& p) {
  return QSize(p.width(), p.height());
}
Rect whole(const PixelPlane& p) {
  return Rect(0, 0, p.width(), p.height());
}

template <class F>
bool has(StageFrame& f, const F& call, const char* name) {
  if (call) return true;
  f.missing = name;
  return false;
}

QString* errorOf(StageFrame& f) {
  static thread_local QString unused;
  if (f.error) return f.error;
  unused.clear();
  return &unused;
}

// dst over r takes src's values (channels of one size and type).
void copyChannelRect(DataChannel& dst, const DataChannel& src, const Rect& r) {
  PixelPlane d(dst, kChannelScratch);
  const PixelPlane s(src, kChannelScratch);
  DataStorage::copy(d, s, 1u << kChannelScratch, r, r.topLeft());
  dst = *d.channel(kChannelScratch);
}

// An 8-bit mask of the working plane's size, all 0, unless there is one.
void sizeMask(const StageFrame& f, DataChannel& mask) {
  if (mask.width() == 0) mask = DataChannel(sizeOf(f.working), kTypeU8);
}

bool always(const StageFrame&) {
  return true;
}

// ---------------------------------------------------------------- stages

bool rgbRuns(const StageFrame& f) {
  return !f.on.grey && !f.on.fromCache;
}
bool rgbCall(StageFrame& f) {
  if (!has(f, f.calls.makeInnerRgb, "rgb")) return false;
  CMM::ProfilePtr own;
  f.calls.makeInnerRgb(f.source, f.working, f.profile ? *f.profile : own);
  return true;
}

// The batch forms hue, saturation and intensity tile by tile in the mask
// stage; only the reference run makes the plane.
bool hsiRuns(const StageFrame& f) {
  return !f.on.grey && !f.on.fromCache && f.on.toneMask && !f.on.gpuMask;
}
bool hsiCall(StageFrame& f) {
  if (!f.wholePlanes) {
    passShare(f.progress);
    return true;
  }
  if (!has(f, f.calls.convertRGBtoHSI, "rgb2hsi")) return false;
  f.hsi = PixelPlane(kHsiChannels, kTypeF32, f.working.width(), f.working.height());
  return f.calls.convertRGBtoHSI(f.working, f.hsi, whole(f.working), f.progress);
}

// A tone mask that outlives the run is cleared when the tone group has no
// colours; a fresh one is all 0 already.
bool maskRuns(const StageFrame& f) {
  return f.on.maskNeeded && (f.on.toneMask || (f.keep & kToneMaskPlane));
}
bool maskWeighs(const StageFrame& f) {
  return f.on.toneMask;
}
bool maskCall(StageFrame& f) {
  sizeMask(f, f.toneMask);
  if (!f.on.toneMask) {
    f.toneMask.fill(f.rect, nullptr);
    return true;
  }
  if (f.on.gpuMask) {
    if (!has(f, f.calls.gpuMasking, "masking")) return false;
    return f.calls.gpuMasking(f.rect, f.working, f.params, f.toneMask, f.progress, errorOf(f));
  }
  if (!has(f, f.calls.masking, "masking")) return false;
  return f.calls.masking(f.rect, f.hsi, f.working, f.params, f.toneMask, f.progress, errorOf(f));
}

// Without an include mask to apply the smoothing gets the tone mask itself.
bool mergeRuns(const StageFrame& f) {
  return f.on.maskNeeded;
}
bool mergeWeighs(const StageFrame& f) {
  return f.on.merge;
}
bool mergeCall(StageFrame& f) {
  sizeMask(f, f.toneMask);
  if (!f.on.merge) {
    if (f.mask.width() == 0)
      f.mask = f.toneMask;
    else
      copyChannelRect(f.mask, f.toneMask, f.rect);
    return true;
  }
  if (!has(f, f.calls.merge, "merging")) return false;
  sizeMask(f, f.mask);
  f.calls.merge(f.rect, f.mask, f.include, f.toneMask);
  return true;
}

// Only Y guides the smoothing, and the correction converts again from the
// smoothed plane: without the reference's whole planes U and V are not made.
// The batch's smoothing makes its Y itself, a band of rows at a time as its
// blurs come to read them, so no whole float plane of it is held.
bool batchMakesY(const StageFrame& f) {
  return f.driver == Driver::Batch && !f.wholePlanes && !f.on.grey;
}
bool luminanceRuns(const StageFrame& f) {
  return !f.on.grey && !f.on.fromCache;
}
bool luminanceCall(StageFrame& f) {
  if (batchMakesY(f)) {
    passShare(f.progress);
    return true;
  }
  if (!has(f, f.calls.convertRGBtoYUV, "rgb2yuv")) return false;
  f.yuv = PixelPlane(f.wholePlanes ? kHsiChannels : 1u << kChannelY, kTypeF32, f.working.width(), f.working.height());
  return f.calls.convertRGBtoYUV(f.working, f.yuv, f.rect, f.progress);
}

bool smoothRuns(const StageFrame& f) {
  return f.on.smoothing;
}
// The batch's smoothing hands its bands straight to the copy back when no
// stage runs between them. The frame's copy starts where the bands end.
bool copiesInBands(const StageFrame& f) {
  return f.driver == Driver::Batch && !f.wholePlanes && f.output && f.kept == f.rect && !f.on.correction &&
         !f.on.glow && !f.on.vignette && f.calls.copyBack;
}
bool smoothCall(StageFrame& f) {
  if (!has(f, f.calls.highpass, "smooth")) return false;
  // Without a tone mask the smoothing gets an all-zero one and leaves the
  // image as it is.
  sizeMask(f, f.mask);
  // The guide is a copy sharing the luminance channel's tiles; the batch
  // hands none, and the smoothing makes it from the working plane.
  DataChannel guide;
  if (!batchMakesY(f)) {
    const DataChannel* luminance = f.yuv.channel(f.on.grey ? kChannelGrey : kChannelY);
    if (!luminance) {
      f.failed = "smooth";
      return false;
    }
    guide = *luminance;
  }
  // With nothing between the smoothing and the copy back, each band goes
  // into the output as soon as it is final, and the working plane lets its
  // rows go: the image is never held twice.
  StageCalls::RowsDone rowsDone;
  if (copiesInBands(f))
    rowsDone = [&f](const Rect& rows) {
      if (!f.calls.copyBack(*f.output, f.working, rows)) return false;
      f.copiedTo = std::max(f.copiedTo, rows.bottom);
      const Rect spent = Detail::wholeTiles(rows, f.working.width(), f.working.height());
      const uint64_t zero = 0;
      if (!spent.isEmpty())
        for (int id = 1; id < DataStorage::kPlaneIdEnd; ++id)
          if (f.working.hasChannel(id)) f.working.writableChannel(id)->fill(spent, &zero);
      return !isCancelled(f.progress);
    };
  return f.calls.highpass(f.rect, f.imageSize, f.working, guide, f.mask, f.params, f.working, f.progress, errorOf(f),
                          rowsDone);
}

// Over the YUV plane (the grey plane for grey images), converted again from
// the working plane over the whole area and back over the kept part.
bool correctRuns(const StageFrame& f) {
  return f.on.correction;
}
bool correctCall(StageFrame& f) {
  const bool colour = !f.on.grey;
  if (colour) {
    if (!has(f, f.calls.convertRGBtoYUV, "rgb2yuv")) return false;
    if (f.yuv.channelMask(kHsiChannels) != kHsiChannels)
      f.yuv = PixelPlane(kHsiChannels, kTypeF32, f.working.width(), f.working.height());
    f.calls.convertRGBtoYUV(f.working, f.yuv, f.rect, nullptr);
  } else {
    // The grey plane is its own YUV plane.
    f.yuv = f.working;
  }
  if (f.on.gpuCorrect) {
    if (!has(f, f.calls.gpuCorrect, "correct")) return false;
    // The device writes the RGB plane of a colour image itself.
    if (!f.calls.gpuCorrect(f.kept, f.yuv, f.params, colour ? &f.working : nullptr, f.progress)) return false;
    if (colour) return true;
  } else {
    if (!has(f, f.calls.correct, "correct")) return false;
    if (!f.calls.correct(f.kept, f.yuv, f.params, f.yuv, f.progress)) return false;
  }
  if (!colour) {
    DataStorage::copy(f.working, f.yuv, f.working.channelMask(), f.kept, f.kept.topLeft());
    return true;
  }
  if (!has(f, f.calls.convertYUVtoRGB, "yuv2rgb")) return false;
  f.calls.convertYUVtoRGB(f.yuv, f.working, f.kept, nullptr);
  return true;
}

bool glowRuns(const StageFrame& f) {
  return f.on.glow;
}
bool glowCall(StageFrame& f) {
  if (!has(f, f.calls.glow, "glow")) return false;
  return f.calls.glow(f.rect, f.params, f.working, f.progress);
}

bool vignetteRuns(const StageFrame& f) {
  return f.on.vignette;
}
bool vignetteCall(StageFrame& f) {
  if (!has(f, f.calls.makeVignetteMask, "vignette") || !has(f, f.calls.blendColorThroughMask, "vignette")) return false;
  const QSize size = sizeOf(f.working);
  DataChannel mask(size, kTypeU8);
  f.calls.makeVignetteMask(f.params, mask, size);
  f.calls.blendColorThroughMask(f.working, mask, vignetteTint(f.params.vignetteAmount, f.params.vignetteColor));
  return true;
}

bool copyCall(StageFrame& f) {
  if (!has(f, f.calls.copyBack, "copy")) return false;
  const Rect rest(f.kept.left, std::max(f.kept.top, f.copiedTo), f.kept.right, f.kept.bottom);
  return rest.isEmpty() || f.calls.copyBack(*f.output, f.working, rest);
}

using D = Driver;

constexpr std::array<StageRow, kStageCount> kTable = {{
    {StageId::Rgb,
     "rgb",
     {{D::Batch, 0}, {D::Preview, 0}, {D::Startup, 0}},
     kSourcePlane,
     kWorkingPlane,
     rgbRuns,
     always,
     rgbCall},
    {StageId::Hsi, "rgb2hsi", {{D::Batch, 1}, {D::Preview, 0}}, kWorkingPlane, kHsiPlane, hsiRuns, always, hsiCall},
    {StageId::Mask,
     "masking",
     {{D::Batch, 5}, {D::Cells, 5}, {D::Preview, 5}, {D::Preset, 5}, {D::MaskRun, 0.4}},
     kHsiPlane | kWorkingPlane,
     kToneMaskPlane,
     maskRuns,
     maskWeighs,
     maskCall},
    {StageId::Merge,
     "merging",
     {{D::Batch, 0}, {D::Cells, 1}, {D::Preview, 1}, {D::Preset, 0}, {D::MaskRun, 0.1}},
     kToneMaskPlane | kIncludePlane,
     kMaskPlane,
     mergeRuns,
     mergeWeighs,
     mergeCall},
    // Made after the mask, whose blur has let its buffers go by then.
    {StageId::Luminance,
     "rgb2yuv",
     {{D::Batch, 1}, {D::Preview, 2}, {D::Startup, 0}},
     kWorkingPlane,
     kYuvPlane,
     luminanceRuns,
     always,
     luminanceCall},
    {StageId::Smooth,
     "smooth",
     {{D::Batch, 9}, {D::Cells, 15}, {D::Preview, 9}, {D::Preset, 9}},
     kWorkingPlane | kYuvPlane | kMaskPlane,
     kWorkingPlane,
     smoothRuns,
     always,
     smoothCall},
    {StageId::Correct,
     "correct",
     {{D::Batch, 5}, {D::Cells, 5}, {D::Preview, 5}, {D::Preset, 5}},
     kWorkingPlane,
     kWorkingPlane | kYuvPlane,
     correctRuns,
     always,
     correctCall},
    {StageId::Glow,
     "glow",
     {{D::Batch, 1}, {D::Core, 0}, {D::Preview, 5}, {D::Preset, 1}},
     kWorkingPlane,
     kWorkingPlane,
     glowRuns,
     always,
     glowCall},
    {StageId::Vignette,
     "vignette",
     {{D::Batch, 0}, {D::Preview, 0}, {D::Preset, 0}},
     kWorkingPlane,
     kWorkingPlane,
     vignetteRuns,
     always,
     vignetteCall},
    {StageId::Copy,
     "copy",
     {{D::Batch, 0}, {D::Cells, 0}, {D::Core, 0}, {D::Preview, 0}, {D::Preset, 0}},
     kWorkingPlane,
     kOutputPlane,
     always,
     always,
     copyCall},
}};

int indexOf(StageId id) {
  return int(id);
}

StageTake takeOf(const StageFrame& f, StageId id) {
  return f.take ? f.take(id) : StageTake::Run;
}

// The planes no stage after `after` reads go, unless the driver keeps them.
void dropSpent(StageFrame& f, StageId after) {
  uint32_t read = 0;
  for (int i = indexOf(after) + 1; i < kStageCount; ++i)
    if (stageRuns(f, kTable[size_t(i)].id)) read |= kTable[size_t(i)].reads;
  const uint32_t spent = ~read & ~f.keep;
  if (spent & kSourcePlane) f.source = PixelPlane();
  if (spent & kWorkingPlane) f.working = PixelPlane();
  if (spent & kHsiPlane) f.hsi = PixelPlane();
  if (spent & kYuvPlane) f.yuv = PixelPlane();
  if (spent & kToneMaskPlane) f.toneMask = DataChannel();
  if (spent & kIncludePlane) f.include = DataChannel();
  if (spent & kMaskPlane) f.mask = DataChannel();
}

}  // namespace

StageSwitches stageSwitchesOf(const BriselParams& p, bool grey) {
  StageSwitches s;
  s.grey = grey;
  s.smoothing = smoothingOn(p);
  s.maskNeeded = s.smoothing && p.smoothingOn;
  s.toneMask = toneMaskOn(p);
  s.correction = correctionOn(p);
  s.sharpening = p.correctSharpness != 0;
  s.glow = glowOn(p);
  s.vignette = vignetteOn(p);
  return s;
}

StageFrame::StageFrame(Driver d, const BriselParams& p, const StageCalls& c) : driver(d), params(p), calls(c) {}

const std::array<StageRow, kStageCount>& stageTable() {
  return kTable;
}
const StageRow& stageRow(StageId id) {
  return kTable[size_t(indexOf(id))];
}

bool stageRuns(const StageFrame& f, StageId id) {
  const StageRow& row = stageRow(id);
  return row.weight.runs(f.driver) && row.runs(f) && takeOf(f, id) != StageTake::Skip;
}

DataStorage::StageWeights stageWeights(const StageFrame& f, StageId from, StageId to) {
  DataStorage::StageWeights w;
  for (int i = indexOf(from); i <= indexOf(to); ++i) {
    const StageRow& row = kTable[size_t(i)];
    if (stageRuns(f, row.id) && row.weighs(f)) w.add(QLatin1String(row.name), row.weight.of(f.driver));
  }
  return w;
}

QColor vignetteTint(int amount, const QColor& colour) {
  QColor tint = amount < 0 ? QColor(Qt::black) : colour;
  tint.setAlphaF(std::abs(amount) / 100.0);
  return tint;
}

bool runStage(StageFrame& f, StageId id) {
  if (!stageRuns(f, id)) return true;
  const StageRow& row = stageRow(id);
  if (takeOf(f, id) == StageTake::Pass) {
    passShare(f.progress);
    return !isCancelled(f.progress);
  }
  if (f.starting) f.starting(id);
  {
    StageClock::Scope time(row.name);
    if (!row.call(f)) {
      if (!f.missing && !f.failed) f.failed = row.name;
      return false;
    }
  }
  if (isCancelled(f.progress)) return false;
  if (f.finished) f.finished(id);
  dropSpent(f, id);
  return true;
}

bool walkStages(StageFrame& f, StageId from, StageId to, const DataStorage::StageWeights& weights) {
  for (int i = indexOf(from); i <= indexOf(to); ++i) {
    const StageRow& row = kTable[size_t(i)];
    if (!stageRuns(f, row.id)) continue;
    if (f.progress) f.progress->setProgress(weights.fraction(QLatin1String(row.name)));
    if (!runStage(f, row.id)) return false;
  }
  return true;
}

bool walkStages(StageFrame& f, StageId from, StageId to) {
  return walkStages(f, from, to, stageWeights(f, from, to));
}

}  // namespace Tavro::Document::Filters
