#include "document/WorkThread.h"

#include "document/WorkJobContext.h"

#include <chrono>

namespace Tavro::Document {

namespace {
// How long a sleeping thread trusts that no wake-up slipped past it.
constexpr std::chrono::milliseconds kWakeRecheck{20};
}  // namespace

WorkThread::WorkThread(WorkJobContext* context) : m_context(context) {}

WorkThread::~WorkThread() = default;

void WorkThread::sleepUntilPosted(std::unique_lock<std::mutex>& lock) {
  while (!m_pending.load() && !m_quit.load()) m_condition.wait_for(lock, kWakeRecheck);
}

void WorkThread::run() {
  loop();
  m_exited.store(true, std::memory_order_release);
}

void WorkThread::loop() {
  if (m_quit.load()) return;
  for (;;) {
    m_busy.store(false);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_active.load() && m_context->HasJob()) {
      m_busy.store(true);
      m_pending.store(false);
      lock.unlock();
      // Deactivated while the job was taken: it is not run.
      if (m_active.load()) {
        Tavro::DataStorage::ProgressData& progress = m_context->m_progress;
        if (!progress.isFlat()) progress.reset();
        m_context->DoJob();
      }
    } else {
      if (m_quit.load()) return;
      m_idle.store(true);
      m_pending.store(false);
      sleepUntilPosted(lock);
      m_idle.store(false);
      lock.unlock();
    }
    if (m_quit.load()) return;
  }
}

}  // namespace Tavro::Document
