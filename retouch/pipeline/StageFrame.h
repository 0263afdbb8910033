#pragma once
// The stages of the stage table over whole planes, as the reference the
// harness and the tests hold the batch run to: the same stages in the same
// order, with the HSI and YUV planes made whole and every plane kept as
// long as the run lasts.
#include "core/ProgressData.h"
#include "core/StageWeights.h"
#include "retouch/kernels/RetouchTypes.h"

namespace Tavro::Document::Filters {

// The step names and weights of a batch run with these parameters.
DataStorage::StageWeights batchStageWeights(const BriselParams& params, bool grey);

struct StageOutputs {
  DataStorage::PixelPlane working;  // the working plane after the stages
  DataStorage::DataChannel mask;    // the tone mask handed to the smoothing
};

// Runs every stage the parameters switch on over the whole input and
// copies the working plane into output (a plane of the input's format and
// size). The input is never written. False when a stage was cancelled or
// could not run; output is then left as it was.
bool runRetouchStages(const DataStorage::PixelPlane& input, const BriselParams& params, DataStorage::PixelPlane& output,
                      CMM::ProfilePtr& workProfile, StageOutputs* outputs, DataStorage::ProgressData* progress,
                      QString& error);

}  // namespace Tavro::Document::Filters
