#include "document/WorkThread.h"

#include "document/WorkJobContext.h"

namespace Tavro::Document {

WorkThread::WorkThread(WorkJobContext* context) : m_context(context) {}

WorkThread::~WorkThread() = default;

void WorkThread::sleepUntilPosted(std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  {
    std::unique_lock<std::mutex> marks(m_wakeMutex);
    m_condition.wait(marks, [this] { return m_pending.load() || m_quit.load(); });
  }
  lock.lock();
}

void WorkThread::wake() {
  // Taken and left: a sleeper is either before its look at the marks (and
  // sees them) or inside its wait (and gets the notification).
  { std::lock_guard<std::mutex> marks(m_wakeMutex); }
  m_condition.notify_all();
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
