#include "retouch/pipeline/CacheThread.h"

#include "retouch/kernels/RetouchTypes.h"
#include "retouch/kernels/StageClock.h"
#include "retouch/pipeline/StartupCache.h"

#include <QtGlobal>

namespace Tavro::Document::Filters {

namespace {
constexpr int32_t kConstructedBarRange = 100;
constexpr int32_t kRunBarRange = 10000;
}  // namespace

cacheThread::cacheThread(s_briselCache* owner) : record(owner) {
  progress.setDisplayRange(0, kConstructedBarRange);
}

cacheThread::~cacheThread() = default;

void cacheThread::startBusy(Priority priority) {
  // A run that has just cleared its flag may still be leaving the thread.
  if (isRunning()) wait();
  m_busy.store(true, std::memory_order_relaxed);
  start(priority);
}

void cacheThread::waitIdle() {
  wait();
  while (busy()) QThread::yieldCurrentThread();
}

void cacheThread::run() {
  struct Done {
    std::atomic<bool>& flag;
    ~Done() { flag.store(false, std::memory_order_release); }
  } done{m_busy};
  s_briselCache& c = *record;
  if (!c.isInit || c.source.width() <= 0 || c.source.height() <= 0) {
    qWarning("cacheThread: run() - cache is NOT init!\n");
    progress.cancel();
    return;
  }
  qWarning("cacheThread: run() start\n");
  // The progress object was reset by whoever started the thread, so a cancel
  // set between the start and this point is not lost.
  progress.setDisplayRange(0, kRunBarRange);
  StageClock::Scope time("startup cache");
  makeStartup(c, &progress);
  if (c.isReady) {
    c.result = c.rgb;
    m_completed.fetch_add(1, std::memory_order_release);
    qWarning("cacheThread: run() complete\n");
  } else {
    qWarning("cacheThread: run() failed\n");
  }
}

}  // namespace Tavro::Document::Filters
