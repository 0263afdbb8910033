/*
 * Builds the table of calls that CalcThread goes through for a batch run. Stages whose signature
 * already fits are assigned as they are; the rest are wrapped in lambdas that turn the common
 * arguments (rectangle, planes, parameters, progress, error) into what the stage function takes.
 * Masking and correction each have a second, GPU entry, which CalcThread switches on only while
 * GPU processing is enabled and the entry is set.
 */
#include "engine/CalcStages.h"

#include "retouch/BriselGPUFilter.h"
#include "retouch/ColorConversions.h"
#include "retouch/Correction.h"
#include "retouch/Glow.h"
#include "retouch/RetouchTypes.h"
#include "retouch/SkinSmoothing.h"
#include "retouch/ToneMask.h"
#include "retouch/Vignette.h"
#include "retouch/WorkingCopyBack.h"
#include "storage/ColorManagedCopy.h"

namespace Tavro {

namespace Filters = Document::Filters;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

CalcStages CalcStages::pipeline() {
  CalcStages s;
  s.makeInnerRgb = Filters::makeInnerRgb;
  s.convertRGBtoYUV = Filters::convertRGBtoYUV;
  s.convertYUVtoRGB = Filters::convertYUVtoRGB;
  s.convertRGBtoHSI = Filters::convertRGBtoHSI;
  // The null first argument is the GPU filter, so this entry masks without one. The rectangle goes
  // in as two corners: a 300 by 200 image gives (0, 0) and (300, 200). error is dereferenced, so
  // callers must pass a real string.
  s.masking = [](const Rect& r, PixelPlane& hsi, PixelPlane& rgb, const Params& p, DataChannel& mask,
                 ProgressData* progress, QString* error) {
    return Filters::BriselMasking(nullptr, Filters::Point(r.left, r.top), Filters::Point(r.right, r.bottom), nullptr,
                                  hsi, rgb, Filters::toneMaskParamsOf(p), mask, progress, *error);
  };
  s.highpass = [](const Rect& r, const QSize& size, PixelPlane& src, DataChannel& guide, const DataChannel& mask,
                  const Params& p, PixelPlane& dst, ProgressData* progress, QString* error) {
    // The run's guide is Y, which nothing reads after the smoothing.
    return Filters::BriselHighpass(r, size.width(), size.height(), nullptr, src, guide, mask, p, dst, progress,
                                   *error, &guide);
  };
  s.correct = [](const Rect& r, PixelPlane& source, const Params& p, PixelPlane& output, ProgressData* progress) {
    return Filters::MakeCorrection(r, source, p, output, progress);
  };
  s.glow = Filters::MakeGlow;
  s.makeVignetteMask = Filters::makeVintageMask;
  s.blendColorThroughMask = Filters::blendColorThroughMask;
  s.copyBack = [](PixelPlane& image, const PixelPlane& rgb, const Rect& r) {
    // The image still holds its own pixels: the untouched ones stay as they are.
    Filters::copyBackChanged(image, rgb, nullptr, image, r);
    // The return value cannot fail the run; only an exception or a cancel stops it here.
    return true;
  };
  s.gpuMasking = [](const Rect& r, PixelPlane& rgb, const Params& p, DataChannel& mask, ProgressData* progress,
                   QString* error) {
    Filters::BriselGPUFilter gpu;
    // The GPU path gets an HSI plane with no channels and has to work from rgb alone.
    const PixelPlane noHsi;
    return Filters::BriselMasking(&gpu, Filters::Point(r.left, r.top), Filters::Point(r.right, r.bottom), nullptr,
                                  noHsi, rgb, Filters::toneMaskParamsOf(p), mask, progress, *error);
  };
  s.gpuCorrect = [](const Rect& r, PixelPlane& yuv, const Params& p, PixelPlane* rgb, ProgressData* progress) {
    Filters::BriselGPUFilter gpu;
    Filters::BriselGPUFilter::CorrectionValues v;
    v.sharpness = p.correctSharpness;
    v.brightness = p.correctBrightness;
    v.contrast = p.correctContrast;
    v.hue = p.correctHue;
    v.saturation = p.correctSaturation;
    // yuv is both source and target, so its uncorrected values are gone afterwards.
    return gpu.correct(Filters::Point(r.left, r.top), Filters::Point(r.right, r.bottom), &yuv, v, &yuv, rgb, progress);
  };
  return s;
}

}  // namespace Tavro
