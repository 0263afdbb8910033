/*
 * Runs the retouch stages in sequence over one image and writes the result at the end. Each stage
 * feeds the next: the working plane gives YUV and HSI, HSI gives the tone mask, and the mask with
 * the luminance steers the smoothing, which works on the working plane in place. A grey image
 * skips the conversions and serves as all three planes. Progress shares come from the same
 * predicates that switch the stages.
 */
#include "retouch/StageFrame.h"

#include "retouch/ColorConversions.h"
#include "retouch/SkinSmoothing.h"
#include "retouch/TileJob.h"
#include "retouch/ToneMask.h"
#include "storage/ChannelCopy.h"
#include "storage/ColorManagedCopy.h"

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

DataStorage::StageWeights batchStageWeights(const BriselParams& p, bool grey) {
  DataStorage::StageWeights w;
  // The names must match those passed to share() below. A colour run with mask and smoothing but
  // no correction or glow weighs 1 + 1 + 5 + 9 = 16; the same run on grey weighs 14.
  w.add(QStringLiteral("rgb2yuv"), grey ? 0.0 : 1.0);
  w.add(QStringLiteral("rgb2hsi"), !grey && toneMaskOn(p) ? 1.0 : 0.0);
  w.add(QStringLiteral("masking"), toneMaskOn(p) ? 5.0 : 0.0);
  w.add(QStringLiteral("smooth"), smoothingOn(p) ? 9.0 : 0.0);
  w.add(QStringLiteral("correct"), correctionOn(p) ? 5.0 : 0.0);
  w.add(QStringLiteral("glow"), glowOn(p) ? 1.0 : 0.0);
  return w;
}

bool runRetouchStages(const PixelPlane& input, const BriselParams& params, PixelPlane& output,
                      CMM::ProfilePtr& workProfile, StageOutputs* outputs, ProgressData* progress, QString& error) {
  const int w = input.width(), h = input.height();
  const Rect whole(0, 0, w, h);
  const bool grey = (input.channelMask() & kColourChannels) == kGreyOnly;
  const DataStorage::StageWeights weights = batchStageWeights(params, grey);
  auto share = [&](const char* name) {
    if (progress) progress->setProgress(weights.fraction(QString::fromLatin1(name)));
  };
  // The stage call is the argument, so it has finished before the cancel flag is read; a stage
  // that reports success is still dropped if a cancel came meanwhile.
  auto stopped = [&](bool ok) { return !ok || Detail::isCancelled(progress); };

  PixelPlane working;
  PixelPlane yuv;
  if (grey) {
    working = input;
    yuv = input;
  } else {
    makeInnerRgb(input, working, workProfile);
    if (stopped(true)) return false;
    yuv = PixelPlane(kHsiChannels, -3, w, h);
    share("rgb2yuv");
    if (stopped(convertRGBtoYUV(working, yuv, whole, progress))) return false;
  }

  DataChannel mask(w, h, -1);
  if (toneMaskOn(params)) {
    PixelPlane hsi;
    if (grey) {
      hsi = input;
    } else {
      hsi = PixelPlane(kHsiChannels, -3, w, h);
      share("rgb2hsi");
      if (stopped(convertRGBtoHSI(working, hsi, whole, progress))) return false;
    }
    share("masking");
    if (stopped(BriselMasking(nullptr, Point(0, 0), Point(w, h), nullptr, hsi, working, toneMaskParamsOf(params), mask,
                              progress, error)))
      return false;
  }
  // With the tone mask off the mask stays all zero, as in the interactive
  // runs: the smoothing then leaves the image as it is.

  if (smoothingOn(params)) {
    // A grey plane has no Y channel, so its grey channel serves as the luminance.
    const int lumId = grey ? kChannelGrey : kChannelY;
    const DataChannel luminance(*yuv.writableChannel(lumId));
    share("smooth");
    if (stopped(BriselHighpass(whole, w, h, nullptr, working, luminance, mask, params, working, progress, error)))
      return false;
  }

  // output is first touched here, after the last early return, which is what leaves it unchanged
  // on a cancel or failure.
  DataStorage::copy(output, working, whole, Point(0, 0));
  if (outputs) {
    outputs->working = working;
    outputs->mask = mask;
  }
  return true;
}

}  // namespace Tavro::Document::Filters
