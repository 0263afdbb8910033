#include "retouch/kernels/TileJob.h"

#include "core/JobsPool.h"
#include "retouch/kernels/StageClock.h"

namespace Tavro::Document::Filters::Detail {

void runTileRows(int row0, int row1, const std::function<void(uint32_t, uint32_t)>& rows) {
  if (row1 <= row0) return;
  if (row1 - row0 == 1) {
    rows(uint32_t(row0), uint32_t(row1));
    return;
  }
  StageClock::countWait();
  const StageClock::Jobs jobs;
  MT::JobsPool& pool = MT::JobsPool::instance();
  // Every row but the last goes to the pool; this thread takes the last and
  // then helps with the queue while it waits.
  const int32_t group = pool.enqueueRange(rows, uint32_t(row0), uint32_t(row1 - 1), 1);
  if (group < 0) {
    rows(uint32_t(row0), uint32_t(row1));
    return;
  }
  try {
    rows(uint32_t(row1 - 1), uint32_t(row1));
  } catch (...) {
    pool.storeError(group);
  }
  pool.wait(group);
}

}  // namespace Tavro::Document::Filters::Detail

namespace Tavro::Document::Filters {

void passShare(DataStorage::ProgressData* progress) {
  if (!progress) return;
  DataStorage::ProgressData::RangeScope range(progress);
  progress->beginSteps(1);
  progress->step();
}

}  // namespace Tavro::Document::Filters
