#pragma once
// The low-priority thread that fills a cache record with everything derived
// from the image alone, so the interactive runs only redo what depends on
// the panel.
#include "core/ProgressData.h"

#include <QThread>

#include <atomic>
#include <cstdint>

namespace Tavro::Document::Filters {

struct s_briselCache;

class cacheThread : public QThread {
public:
  explicit cacheThread(s_briselCache* owner);
  ~cacheThread() override;

  // Set by the starter before start(), cleared with release as the last
  // step of run(): whoever sees it clear also sees everything the run wrote
  // (the toolkit's own running flag is a hand-over the race checker cannot
  // see).
  bool busy() const { return m_busy.load(std::memory_order_acquire); }
  void startBusy(Priority priority);
  // Waits until the run has ended and its writes are visible.
  void waitIdle();

  // Runs that completed and set the record's result to the working plane;
  // what was derived from an earlier result is stale when this moved on.
  uint32_t completedRuns() const { return m_completed.load(std::memory_order_acquire); }

  s_briselCache* record;
  // Its cancel flag is how the owner stops a start-up; other threads read
  // the published position without its lock.
  DataStorage::ProgressData progress;

protected:
  void run() override;

private:
  std::atomic<bool> m_busy{false};
  std::atomic<uint32_t> m_completed{0};
};

}  // namespace Tavro::Document::Filters
