#pragma once
// The words of the filter's task machine: the task its work thread is in,
// the tags a job reports back with, and the busy words a job puts on the
// workspace. The tasks, the transactions and the tool switching share them.

#include <cstdint>

namespace Tavro::Document::Filters {

// Tasks of the work thread.
enum BriselTask : int {
  eTaskNone = 0,
  eTaskRunPreview = 2,
  eTaskRunMask = 3,
  eTaskRun = 4,
  eTaskRunAndRedo = 5,
  eTaskRunVArea = 6,
  eTaskRunPen = 7,
};

// Report tags of a job's SignalToGUI.
enum BriselReport : int {
  kReportUpdate = -4,
  kReportRollback = -3,
  kReportCommit = -2,
  kReportBegin = -1,
  kReportBusy = 2,
  kReportBusyEnd = 3,
};

// Busy words pushed on the workspace while a job runs.
constexpr uint32_t kBusyLong = 10;
constexpr uint32_t kBusyShort = 6;

}  // namespace Tavro::Document::Filters
