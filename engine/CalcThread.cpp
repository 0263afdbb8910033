#include "engine/CalcThread.h"

#include "GPGPU/OpenCLlayout.h"
#include "engine/RunNotes.h"
#include "retouch/pipeline/StageTable.h"
#include "storage/NonFiniteSamples.h"

#include <QDebug>

#include <cstdlib>
#include <exception>

using Tavro::CalcStages;
using Tavro::DataStorage::ChannelSet;
using Tavro::DataStorage::ProgressData;

namespace {

constexpr ChannelSet kColourIds = Tavro::Document::Filters::kColourChannels;
constexpr ChannelSet kGreyOnly = Tavro::Document::Filters::kGreyOnly;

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
  namespace F = Tavro::Document::Filters;
  return !F::smoothingOn(p) && !F::correctionOn(p) && !F::glowOn(p) && !F::vignetteOn(p);
}

void CalcThread::calculate() {
  namespace F = Tavro::Document::Filters;
  errorText.clear();
  succeeded = false;
  progress.reset();
  ProgressData::RangeScope range(&progress);
  if (!image || !params) {
    errorText = QStringLiteral("Nothing to calculate");
    return;
  }
  const auto& p = *params;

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

  // A sample that is not finite would run along every blur's rows and
  // columns: the stages see a stand-in made from its neighbours, and its
  // pixel goes back as it came.
  const Tavro::DataStorage::NonFiniteSamples nonFinite = Tavro::DataStorage::NonFiniteSamples::takeOut(*image);
  Tavro::noteNonFiniteSamples(nonFinite.samples());

  const bool grey = (image->channelMask(kColourIds) & kColourIds) == kGreyOnly;
  const bool gpu = gpuEnabled();
  Tavro::CMM::ProfilePtr workingProfile;
  F::StageFrame frame(F::Driver::Batch, p, m_stages);
  frame.on = F::stageSwitchesOf(p, grey);
  frame.on.gpuMask = gpu && bool(m_stages.gpuMasking);
  frame.on.gpuCorrect = gpu && bool(m_stages.gpuCorrect);
  frame.rect = frame.kept = F::Rect(0, 0, image->width(), image->height());
  frame.imageSize = QSize(image->width(), image->height());
  frame.progress = &progress;
  frame.error = &errorText;
  frame.profile = &workingProfile;
  frame.source = *image;
  // A grey image is its own working, HSI and YUV plane.
  if (grey) frame.working = frame.hsi = frame.yuv = *image;
  frame.output = image;
  try {
    // A stage that returned false or a set cancel flag ends the run; the
    // image keeps what the caller handed over.
    succeeded = F::walkStages(frame, F::StageId::Rgb, F::StageId::Copy);
    if (!succeeded && !progress.isCancelled()) {
      if (frame.missing)
        errorText = QStringLiteral("The \"%1\" stage is not available").arg(QLatin1String(frame.missing));
      else if (errorText.isEmpty())
        errorText = QStringLiteral("The \"%1\" stage failed").arg(QLatin1String(frame.failed));
    }
  } catch (const std::exception& e) {
    // Nothing may leave the thread; a failing stage is an error of the run.
    succeeded = false;
    errorText = QString::fromLocal8Bit(e.what());
  }
  if (succeeded) {
    nonFinite.putBack(*image);
    return;
  }
  if (progress.isCancelled())
    qWarning("CalcThread: canceled");
  else
    qWarning("CalcThread: %s", qPrintable(errorText));
}
