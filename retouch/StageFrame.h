#pragma once
// The canonical order of the retouch stages over a whole image, as the batch
// run performs them: working RGB plane, YUV and HSI planes, tone mask,
// smoothing, then the copy back into the image's own format.
#include "core/ProgressData.h"
#include "core/StageWeights.h"
#include "retouch/RetouchTypes.h"

namespace Tavro::Document::Filters {

// The step names and weights of a run with these parameters.
DataStorage::StageWeights batchStageWeights(const BriselParams& params, bool grey);

struct StageOutputs {
  DataStorage::PixelPlane working;  // the working plane after the stages
  DataStorage::DataChannel mask;    // the tone mask handed to the smoothing
};

// Runs the stages built so far (conversions, tone mask, smoothing) over the
// whole input and copies the working plane into output (a plane of the
// input's format and size). The input is never written. False when a stage
// was cancelled or could not run; output is then left as it was.
bool runRetouchStages(const DataStorage::PixelPlane& input, const BriselParams& params,
                      DataStorage::PixelPlane& output, CMM::ProfilePtr& workProfile, StageOutputs* outputs,
                      DataStorage::ProgressData* progress, QString& error);

}  // namespace Tavro::Document::Filters
