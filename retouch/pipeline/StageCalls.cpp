/*
 * Builds the sets of callables that the retouch stages run through, one set per kind of run. The
 * plain set binds each call to a function that reuses nothing; the others start from it and
 * replace just the calls that can read a start-up record, kept blur layers, a kept glow blur or
 * another output. Several lambdas hold references to the record, run state or input they were
 * given, so those must outlive the returned set.
 */
#include "retouch/pipeline/StageCalls.h"

#include "retouch/kernels/BriselGPUFilter.h"
#include "retouch/pipeline/BriselRunState.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/Correction.h"
#include "retouch/brushes/EffectMaskMerge.h"
#include "retouch/kernels/Glow.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/pipeline/InteractiveRuns.h"
#include "retouch/kernels/RetouchTypes.h"
#include "retouch/kernels/SkinSmoothing.h"
#include "retouch/kernels/TileJob.h"
#include "retouch/kernels/ToneMask.h"
#include "retouch/kernels/Vignette.h"
#include "retouch/kernels/WorkingCopyBack.h"
#include "storage/ColorManagedCopy.h"
#include "storage/PlaneCopy.h"

#include <memory>

#include <utility>

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

StageCalls StageCalls::pipeline() {
  StageCalls s;
  // The Filters:: prefix is needed: inside this member function the bare name would find the
  // std::function member, not the free function.
  s.makeInnerRgb = Filters::makeInnerRgb;
  s.convertRGBtoYUV = Filters::convertRGBtoYUV;
  s.convertYUVtoRGB = Filters::convertYUVtoRGB;
  s.convertRGBtoHSI = Filters::convertRGBtoHSI;
  // The error pointer is dereferenced without a test, so a caller must pass a real string; the
  // stage table's errorOf supplies one even when the frame has none.
  s.masking = [](const Rect& r, PixelPlane& hsi, PixelPlane& rgb, const Params& p, DataChannel& mask,
                 ProgressData* progress, QString* error) {
    return BriselMasking(nullptr, Point(r.left, r.top), Point(r.right, r.bottom), nullptr, hsi, rgb,
                         toneMaskParamsOf(p), mask, progress, *error);
  };
  s.merge = mergeIncludeMask;
  // The guide goes in twice: once to be read, and once by address so the smoothing can empty it
  // when done. The sets that reuse a record pass null there instead.
  s.highpass = [](const Rect& r, const QSize& size, PixelPlane& src, DataChannel& guide, const DataChannel& mask,
                  const Params& p, PixelPlane& dst, ProgressData* progress, QString* error, const RowsDone& rows) {
    return BriselHighpass(r, size.width(), size.height(), nullptr, src, guide, mask, p, dst, progress, *error, &guide,
                          rows);
  };
  s.correct = [](const Rect& r, PixelPlane& source, const Params& p, PixelPlane& output, ProgressData* progress) {
    return MakeCorrection(r, source, p, output, progress);
  };
  s.glow = MakeGlow;
  s.makeVignetteMask = makeVintageMask;
  s.blendColorThroughMask = Filters::blendColorThroughMask;
  s.copyBack = [](PixelPlane& image, const PixelPlane& rgb, const Rect& r) {
    // The image still holds its own pixels: the untouched ones stay as they are.
    copyBackChanged(image, rgb, nullptr, image, r);
    return true;
  };
  s.gpuMasking = [](const Rect& r, PixelPlane& rgb, const Params& p, DataChannel& mask, ProgressData* progress,
                    QString* error) {
    // The GPU filter lives for this one call, so no device state is carried from one run to the
    // next.
    BriselGPUFilter gpu;
    const PixelPlane noHsi;
    return BriselMasking(&gpu, Point(r.left, r.top), Point(r.right, r.bottom), nullptr, noHsi, rgb, toneMaskParamsOf(p),
                         mask, progress, *error);
  };
  s.gpuCorrect = [](const Rect& r, PixelPlane& yuv, const Params& p, PixelPlane* rgb, ProgressData* progress) {
    BriselGPUFilter gpu;
    BriselGPUFilter::CorrectionValues v;
    v.sharpness = p.correctSharpness;
    v.brightness = p.correctBrightness;
    v.contrast = p.correctContrast;
    v.hue = p.correctHue;
    v.saturation = p.correctSaturation;
    // The YUV plane is both source and destination. For a grey image rgb is null, and the correct
    // stage then copies the plane into the working plane itself.
    return gpu.correct(Point(r.left, r.top), Point(r.right, r.bottom), &yuv, v, &yuv, rgb, progress);
  };
  return s;
}

namespace {

// The pipeline's calls with a start-up record: the tone mask takes its
// automatic tone from toneFrom, the smoothing its blur layers and grain from
// what layersFrom answers when it runs (each may be null: then they are made).
// The guide then belongs to the record and is never given up.
StageCalls reusing(const s_briselPrecalc* toneFrom, std::function<const s_briselPrecalc*()> layersFrom) {
  StageCalls s = StageCalls::pipeline();
  s.masking = [toneFrom](const Rect& r, PixelPlane& hsi, PixelPlane& rgb, const BriselParams& p, DataChannel& mask,
                         ProgressData* progress, QString* error) {
    return BriselMasking(nullptr, Point(r.left, r.top), Point(r.right, r.bottom), toneFrom, hsi, rgb,
                         toneMaskParamsOf(p), mask, progress, *error);
  };
  // layersFrom is asked at each run, not when the set is built, so a record made after binding is
  // still found. The preview depends on this.
  s.highpass = [layers = std::move(layersFrom)](const Rect& r, const QSize& size, PixelPlane& src, DataChannel& guide,
                                                const DataChannel& mask, const BriselParams& p, PixelPlane& dst,
                                                ProgressData* progress, QString* error,
                                                const StageCalls::RowsDone& rows) {
    return BriselHighpass(r, size.width(), size.height(), layers(), src, guide, mask, p, dst, progress, *error, nullptr,
                          rows);
  };
  return s;
}

// Copies just the channels the image has, each pixel to its own position, without comparing old
// and new values.
bool plainCopy(PixelPlane& image, const PixelPlane& working, const Rect& r) {
  DataStorage::copy(image, working, image.channelMask(), r, r.topLeft());
  return true;
}

}  // namespace

StageCalls StageCalls::cells(const s_briselPrecalc& cache) {
  // One record serves both the automatic tone and the blur layers.
  StageCalls s = reusing(&cache, [&cache] { return &cache; });
  s.copyBack = plainCopy;
  return s;
}

// Starts from the plain set, as the stage table gives this driver no stages but glow and copy.
StageCalls StageCalls::core(BriselRunState& F) {
  StageCalls s = pipeline();
  s.glow = [&F](const Rect& r, const BriselParams& p, PixelPlane& plane, ProgressData* progress) {
    return MakeGlowReusing(r, p, plane, progress, &F.glowBlur);
  };
  s.copyBack = [&F](PixelPlane& image, const PixelPlane& working, const Rect& r) {
    // The original is passed apart from the image being written: the cached source and its RGB
    // plane take the places where the plain set passes the image itself and null.
    copyBackChanged(image, working, &F.cache.rgb, F.cache.source, r);
    return true;
  };
  return s;
}

StageCalls StageCalls::preview(BriselRunState& F, const Rect& rect) {
  PreviewReuse& keep = F.previewReuse;
  // The tone record is null, so the automatic tone is made afresh. The layers are looked up
  // through keep, which may still be empty now and filled by the wrapper below.
  StageCalls s = reusing(nullptr, [&keep] { return keep.layers.get(); });
  // Taken by value before the member is overwritten; the wrapper ends by calling it.
  const auto highpass = s.highpass;
  s.highpass = [&keep, highpass](const Rect& r, const QSize& size, PixelPlane& src, DataChannel& guide,
                                 const DataChannel& mask, const BriselParams& p, PixelPlane& dst,
                                 ProgressData* progress, QString* error, const RowsDone& rows) {
    uint8_t maskValue = 0;
    // A mask that is 0 all over r leaves the image as it is, so making layers would be wasted
    // work. A uniform 255, or a mix of values, does make them. Kept layers are not compared with r
    // or the source here: they hold only while both stay the same.
    const bool unmasked = mask.isUniform(r, &maskValue) && maskValue == 0;
    if (!keep.layers && !unmasked) {
      // The window's own blur layers and grain, as the smoothing makes them
      // without a cache, kept for the next preview of this window.
      auto layers = std::make_unique<s_briselPrecalc>();
      // Alpha is left out, so the blur layers cover the colour channels alone.
      const uint32_t ids = src.channelMask() & ~DataStorage::kAlphaBit;
      layers->blurFine = PixelPlane(ids, DataStorage::kTypeF32, src.width(), src.height());
      layers->blurMedium = PixelPlane(ids, DataStorage::kTypeF32, src.width(), src.height());
      layers->blurCoarse = PixelPlane(ids, DataStorage::kTypeF32, src.width(), src.height());
      layers->grain = DataChannel(src.width(), src.height(), DataStorage::kTypeF32);
      if (progress) progress->pushRange();
      if (progress) progress->setProgress(0.8);
      const DataChannel& g = guide;
      const bool made = MakeBlurViaGuided(r, size.width(), size.height(), true, src, g, layers->blurFine,
                                          layers->blurMedium, layers->blurCoarse, layers->grain, progress);
      // Popped before the result is tested, so a failed or cancelled run leaves the progress
      // ranges balanced.
      if (progress) progress->popRange();
      if (!made || Detail::isCancelled(progress)) return false;
      // Handed over only once complete; after a cancel the next preview starts again instead of
      // reading half-made layers.
      keep.layers = std::move(layers);
    }
    return highpass(r, size, src, guide, mask, p, dst, progress, error, rows);
  };
  s.makeVignetteMask = [&F, rect](const BriselParams& p, DataChannel& mask, const QSize&) {
    const QSize display = F.displayPyramid.levelCount() > 0 ? F.displayPyramid.level(0).size() : QSize(0, 0);
    const QSize have = F.vignettePyramid.levelCount() > 0 ? F.vignettePyramid.level(0).size() : QSize(0, 0);
    if (have != display) resetVintageState(F.vintage);
    VintageState& v = F.vintage;
    // Amount and colour are not compared: going from 40 to 60 keeps the pyramid, since the stage
    // table puts the amount into the tint's alpha (0.4, then 0.6) when it blends.
    if (have != display || v.kVMi != p.vignetteDistance || v.kVRn != p.vignetteShape || v.kVFe != p.vignetteSmoothing ||
        v.kVSH != p.vignetteShiftX || v.kVSV != p.vignetteShiftY) {
      makeVintagePyramid(p, F.vignettePyramid, display);
      v.colour = p.vignetteColor;
      v.kVAm = p.vignetteAmount;
      v.kVMi = p.vignetteDistance;
      v.kVRn = p.vignetteShape;
      v.kVFe = p.vignetteSmoothing;
      v.kVSH = p.vignetteShiftX;
      v.kVSV = p.vignetteShiftY;
    }
    // The mask is cut to the window: for a rect from (100, 50) to (300, 200) it is 200 by 150, and
    // pyramid pixel (100, 50) lands at (0, 0).
    PixelPlane vp(1u << kChannelScratch, DataStorage::kTypeU8, rect.width(), rect.height());
    DataStorage::copy(vp, F.vignettePyramid, 1u << kChannelScratch, rect, Point(0, 0));
    mask = *vp.channel(kChannelScratch);
  };
  s.copyBack = [](PixelPlane& image, const PixelPlane& working, const Rect& r) {
    DataStorage::copy(image, working, r, r.topLeft());
    return true;
  };
  return s;
}

StageCalls StageCalls::preset(const s_briselPrecalc& record, const PixelPlane& input) {
  StageCalls s = reusing(nullptr, [&record] { return &record; });
  s.copyBack = [&input](PixelPlane& image, const PixelPlane& working, const Rect& r) {
    // Starting from the input keeps its pixels outside r, and nothing of the image's earlier
    // content survives.
    PixelPlane out = input;
    DataStorage::copy(out, working, r, r.topLeft());
    image = out;
    return true;
  };
  return s;
}

}  // namespace Tavro::Document::Filters
