#pragma once
// The batch branch of the image run: fetch the master's image, retouch it on
// the calculation thread under the progress window (which cancels the run
// when closed) and send the result back.

#include "engine/CalcStages.h"
#include "presets/BriselParams.h"
#include "storage/PixelPlane.h"

#include <QString>

#include <functional>

namespace Tavro {

struct BatchHost {
  std::function<bool(DataStorage::PixelPlane&)> fetch;
  std::function<bool(const DataStorage::PixelPlane&)> put;
};

// Shows a critical message box with an OK button, or, where no one could
// answer it (no widget application, or the offscreen or minimal platform),
// writes the text to the log and returns at once.
void criticalMessage(const QString& title, const QString& text);

// Returns 0 when the result went back, 1 when the run was cancelled or the
// result could not be sent, 2 when a stage failed (errorText says why).
// Throws HostFetchFailure when the image cannot be fetched.
int runBatch(const BatchHost& host, const Document::Filters::BriselParams& params, const CalcStages& stages,
             QString& errorText);

}  // namespace Tavro
