#include "engine/CalcThread.h"

#include "GPGPU/OpenCLlayout.h"
#include "core/StageWeights.h"
#include "retouch/StageClock.h"
#include "storage/PlaneCopy.h"

#include <QDebug>

#include <cstdlib>
#include <exception>

using Tavro::CalcStages;
using Tavro::DataStorage::ChannelSet;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Tavro::DataStorage::ProgressData;
using Tavro::DataStorage::StageWeights;
using Clock = Tavro::Document::Filters::StageClock::Scope;

namespace {

constexpr ChannelSet kColourIds = 0x1FFE;  // ChannelIds 1..12
constexpr ChannelSet kGreyOnly = 0x2;
// The pipeline's own float planes: Y, U, V or H, S, I.
constexpr ChannelSet kTripleIds = (1u << 17) | (1u << 18) | (1u << 19);
constexpr int kLuminanceId = 17;
constexpr ChannelSet kLuminanceBit = 1u << kLuminanceId;
constexpr int kGreyId = 1;

// Thrown inside calculate() when a stage gives up or the run is cancelled;
// never leaves the thread.
struct StopRun {};

// Asked once per pass: a pass that fails on the GPU is repeated by the
// batch run after the layer has switched GPU processing off.
bool gpuEnabled() {
  return Tavro::GPGPU::OpenCLlayout::instance()->isGPUEnabled();
}

}  // namespace

CalcThread::CalcThread(QObject* parent) : CalcThread(CalcStages::pipeline(), parent) {}

CalcThread::CalcThread(const CalcStages& stages, QObject* parent) : QThread(parent), m_stages(stages) {}

CalcThread::~CalcThread() = default;

void CalcThread::setCancel() {
  progress.cancel();
}

void CalcThread::run() {
  calculate();
}

bool CalcThread::leavesImageAsItIs(const Tavro::Document::Filters::BriselParams& p) {
  const bool smoothing = p.baseBlur + p.detailBlur + p.bigSpotBlur + p.noiseAmount != 0;
  const bool correction = p.correctSharpness != 0 || p.correctBrightness != 0 || p.correctContrast != 0 ||
                          p.correctHue != 0 || p.correctSaturation != 0;
  return !smoothing && !correction && p.glowIntensity < 1 && p.vignetteAmount == 0;
}

void CalcThread::calculate() {
  errorText.clear();
  succeeded = false;
  progress.reset();
  ProgressData::RangeScope range(&progress);
  if (!image || !params) {
    errorText = QStringLiteral("Nothing to calculate");
    return;
  }
  const auto& p = *params;

  const bool colour = (image->channelMask(kColourIds) & kColourIds) != kGreyOnly;
  const bool smoothing = p.baseBlur + p.detailBlur + p.bigSpotBlur + p.noiseAmount != 0;
  const bool manualWithoutTones = p.maskingMethod == 2 && p.maskingToneColor1 == 0 &&
                                  p.maskingToneColor2 == 0 && p.maskingToneColor3 == 0;
  const bool masking = smoothing && p.smoothingOn && !manualWithoutTones;
  const bool correction = p.correctSharpness != 0 || p.correctBrightness != 0 || p.correctContrast != 0 ||
                          p.correctHue != 0 || p.correctSaturation != 0;
  const int glow = p.glowIntensity;
  const int vignette = p.vignetteAmount;
  const bool gpu = gpuEnabled();
  const bool gpuMask = gpu && bool(m_stages.gpuMasking);
  const bool gpuCorrect = gpu && bool(m_stages.gpuCorrect);

  // With every stage off the image goes back as it came, as the neutral
  // preview shows it: the way into the working RGB space and back is not
  // exact for CMYK and Lab. The progress still reaches its end.
  if (leavesImageAsItIs(p)) {
    progress.setProgress(1.0);
    progress.beginSteps(1);
    progress.step();
    succeeded = true;
    return;
  }

  StageWeights weights;
  weights.add("rgb2yuv", colour ? 1 : 0);
  weights.add("rgb2hsi", colour && masking && !gpuMask ? 1 : 0);
  weights.add("masking", masking ? 5 : 0);
  weights.add("smooth", smoothing ? 9 : 0);
  weights.add("correct", correction ? 5 : 0);
  weights.add("glow", glow >= 1 ? 1 : 0);

  // A stage that returned false or a set cancel flag ends the run; the image
  // keeps what the caller handed over.
  auto check = [this](bool ok, const char* stage) {
    if (progress.isCancelled())
      throw StopRun{};
    if (!ok) {
      if (errorText.isEmpty())
        errorText = QStringLiteral("The \"%1\" stage failed").arg(QLatin1String(stage));
      throw StopRun{};
    }
  };
  auto need = [this](const auto& stage, const char* name) {
    if (!stage) {
      errorText = QStringLiteral("The \"%1\" stage is not available").arg(QLatin1String(name));
      throw StopRun{};
    }
  };
  auto share = [&](const char* stage) { progress.setProgress(weights.fraction(QLatin1String(stage))); };

  try {
    PixelPlane rgb;
    PixelPlane yuv;
    DataChannel mask;
    Tavro::CMM::ProfilePtr workingProfile;
    const CalcStages::Rect whole(0, 0, image->width(), image->height());
    const QSize size(image->width(), image->height());

    if (colour) {
      need(m_stages.makeInnerRgb, "rgb");
      Clock rgbTime("rgb");
      m_stages.makeInnerRgb(*image, rgb, workingProfile);
      check(true, "rgb");
    } else {
      rgb = *image;
      yuv = *image;
    }
    const CalcStages::Rect R(0, 0, rgb.width(), rgb.height());

    if (masking) {
      // A colour image gets no HSI plane: the mask stage forms hue,
      // saturation and intensity from the working plane tile by tile, so
      // three whole float planes are never held. The share of "rgb2hsi"
      // passes at once; the other stages keep theirs.
      PixelPlane hsi;
      if (!colour) {
        hsi = *image;
      } else if (!gpuMask) {
        share("rgb2hsi");
        ProgressData::RangeScope hsiShare(&progress);
        progress.beginSteps(1);
        progress.step();
      }
      mask = DataChannel(size, Tavro::DataStorage::kTypeU8);
      share("masking");
      Clock maskTime("masking");
      if (gpuMask) {
        check(m_stages.gpuMasking(R, rgb, p, mask, &progress, &errorText), "masking");
      } else {
        need(m_stages.masking, "masking");
        check(m_stages.masking(R, hsi, rgb, p, mask, &progress, &errorText), "masking");
      }
    }

    // Y is made only now, after the mask and its blur are done with their
    // buffers. Only Y guides the smoothing; the
    // correction converts again from the smoothed image, so U and V of this
    // conversion are never read and get no planes.
    if (colour) {
      yuv = PixelPlane(kLuminanceBit, Tavro::DataStorage::kTypeF32, rgb.width(), rgb.height());
      share("rgb2yuv");
      need(m_stages.convertRGBtoYUV, "rgb2yuv");
      Clock yuvTime("rgb2yuv");
      check(m_stages.convertRGBtoYUV(rgb, yuv, whole, &progress), "rgb2yuv");
      if (!smoothing) yuv = PixelPlane();
    }

    if (smoothing) {
      // Without a tone mask the smoothing gets an all-zero one of the image
      // size, as in the interactive runs, and then leaves the image as it is.
      if (mask.width() == 0) mask = DataChannel(size, Tavro::DataStorage::kTypeU8);
      // The smoothing may empty the guide it gets once its blurs no longer
      // read it: a colour run hands Y over (nothing else reads it), a grey
      // one a copy sharing the grey channel's tiles.
      DataChannel handed;
      DataChannel* guide = yuv.writableChannel(colour ? kLuminanceId : kGreyId);
      const bool guided = guide != nullptr;
      if (guided) {
        if (colour) {
          swap(handed, *guide);
          yuv = PixelPlane();
        } else {
          handed = *guide;
        }
      }
      share("smooth");
      Clock smoothTime("smooth");
      need(m_stages.highpass, "smooth");
      check(guided, "smooth");
      check(m_stages.highpass(R, QSize(rgb.width(), rgb.height()), rgb, handed, mask, p, rgb, &progress,
                              &errorText),
            "smooth");
    }

    if (correction) {
      if (colour) {
        need(m_stages.convertRGBtoYUV, "rgb2yuv");
        if (yuv.channelMask(kTripleIds) != kTripleIds)
          yuv = PixelPlane(kTripleIds, Tavro::DataStorage::kTypeF32, rgb.width(), rgb.height());
        m_stages.convertRGBtoYUV(rgb, yuv, R, nullptr);
      } else {
        Tavro::DataStorage::copy(yuv, rgb, yuv.channelMask(), R, R.topLeft());
      }
      share("correct");
      if (gpuCorrect) {
        check(m_stages.gpuCorrect(R, yuv, p, colour ? &rgb : nullptr, &progress), "correct");
      } else {
        need(m_stages.correct, "correct");
        check(m_stages.correct(R, yuv, p, yuv, &progress), "correct");
      }
      if (colour && gpuCorrect) {
        // The GPU correction wrote the RGB plane itself.
      } else if (colour) {
        need(m_stages.convertYUVtoRGB, "yuv2rgb");
        m_stages.convertYUVtoRGB(yuv, rgb, R, nullptr);
      } else {
        Tavro::DataStorage::copy(rgb, yuv, rgb.channelMask(), R, R.topLeft());
      }
    }

    if (glow > 0) {
      share("glow");
      need(m_stages.glow, "glow");
      check(m_stages.glow(R, p, rgb, &progress), "glow");
    }

    if (vignette != 0) {
      mask = DataChannel(size, Tavro::DataStorage::kTypeU8);
      need(m_stages.makeVignetteMask, "vignette");
      need(m_stages.blendColorThroughMask, "vignette");
      m_stages.makeVignetteMask(p, mask, size);
      QColor tint = vignette < 0 ? QColor(Qt::black) : p.vignetteColor;
      tint.setAlphaF(std::abs(vignette) / 100.0);
      m_stages.blendColorThroughMask(rgb, mask, tint);
      check(true, "vignette");
    }

    need(m_stages.copyBack, "copy");
    Clock copyTime("copy");
    check(m_stages.copyBack(*image, rgb, whole), "copy");
    succeeded = true;
  } catch (const StopRun&) {
  } catch (const std::exception& e) {
    // Nothing may leave the thread; a failing stage is an error of the run.
    errorText = QString::fromLocal8Bit(e.what());
  }
  if (succeeded)
    return;
  if (progress.isCancelled())
    qWarning("CalcThread: canceled");
  else
    qWarning("CalcThread: %s", qPrintable(errorText));
}
