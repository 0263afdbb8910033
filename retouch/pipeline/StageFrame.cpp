/*
 * Runs the whole stage table over one input in a single walk, with the batch driver's switches but
 * with every plane made whole. The same switches give the step weights, without running anything.
 * Results reach the caller only after the walk has succeeded.
 */
#include "retouch/pipeline/StageFrame.h"

#include "retouch/pipeline/StageTable.h"
#include "storage/ColorManagedCopy.h"

namespace Tavro::Document::Filters {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

bool isGrey(const PixelPlane& p) {
  // Bits outside kColourBits do not count, so an extra channel such as alpha does not stop a plane
  // from being grey.
  return (p.channelMask() & DataStorage::kColourBits) == DataStorage::kGreyBits;
}

}  // namespace

DataStorage::StageWeights batchStageWeights(const BriselParams& p, bool grey) {
  // Empty callables will do, as weighing asks only which stages run and never calls them.
  const StageCalls calls;
  StageFrame frame(Driver::Batch, p, calls);
  frame.on = stageSwitchesOf(p, grey);
  return stageWeights(frame, StageId::Rgb, StageId::Copy);
}

bool runRetouchStages(const PixelPlane& input, const BriselParams& params, PixelPlane& output,
                      CMM::ProfilePtr& workProfile, StageOutputs* outputs, ProgressData* progress, QString& error) {
  const int w = input.width(), h = input.height();
  const bool grey = isGrey(input);
  StageCalls calls = StageCalls::pipeline();
  // Into a plane of the input's format: every pixel, as the working plane has it.
  calls.copyBack = [](PixelPlane& image, const PixelPlane& working, const Rect& r) {
    DataStorage::copy(image, working, r, r.topLeft());
    return true;
  };
  StageFrame frame(Driver::Batch, params, calls);
  frame.on = stageSwitchesOf(params, grey);
  // Also turns off the copy in bands, which would clear the working plane's rows as it goes.
  frame.wholePlanes = true;
  // Without this, each plane would be dropped after its last reader, and the outputs below would
  // be empty.
  frame.keep = kWorkingPlane | kToneMaskPlane | kMaskPlane;
  frame.rect = frame.kept = Rect(0, 0, w, h);
  frame.imageSize = QSize(w, h);
  frame.progress = progress;
  frame.error = &error;
  frame.profile = &workProfile;
  frame.source = input;
  // The stages that make these planes are skipped for grey, and the smoothing takes its guide from
  // the yuv plane.
  if (grey) frame.working = frame.hsi = frame.yuv = input;
  // The walk writes to this copy, so a failed run leaves output untouched.
  PixelPlane result = output;
  frame.output = &result;
  if (!walkStages(frame, StageId::Rgb, StageId::Copy)) return false;
  output = result;
  if (outputs) {
    outputs->working = frame.working;
    // With the tone mask off the mask is all 0, as the smoothing had it.
    outputs->mask = frame.mask.width() > 0 ? frame.mask : DataChannel(w, h, DataStorage::kTypeU8);
  }
  return true;
}

}  // namespace Tavro::Document::Filters
