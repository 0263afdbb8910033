#pragma once
// The decision whether a screen's card can run the GL view, and the texts
// that explain a rejection, kept apart from filling the record.

#include <QString>

namespace Tavro::GPU {

class GPUCaps;

struct sCapsVerdict {
  bool pass = false;
  QString logText;   // English, for the log file
  QString userText;  // translated, painted in the widget
};

// Judges a record that GPUCaps::Init filled (initOk its result).
sCapsVerdict EvaluateRequiredCaps(const GPUCaps& caps, bool initOk);

// The check of one screen, once per process: the first call fills the record
// and stores the verdict; later calls answer from the status.
bool CheckScreenCaps(GPUCaps* caps);

// The product's support address named in the rejection text.
QString SupportAddress();

}  // namespace Tavro::GPU
