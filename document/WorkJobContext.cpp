#include "document/WorkJobContext.h"

#include "document/DocumentLog.h"
#include "document/ReportEvent.h"
#include "document/SignalRelay.h"
#include "document/WorkThread.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace Tavro::Document {

namespace {
constexpr unsigned long kPollMs = 10;

void registerTypes() {
  static const int id = qRegisterMetaType<const void*>("const void*");
  (void)id;
}
}  // namespace

WorkJobContext::WorkJobContext() = default;

WorkJobContext::~WorkJobContext() {
  if (m_thread && m_thread->isRunning()) StopThread();
  if (m_thread && m_thread->isRunning()) {
    // Destroyed from the slot its own job waits on: the job ends once the
    // slot returns, so the thread object goes when it has finished.
    WorkThread* t = m_thread;
    t->m_context = nullptr;
    QObject::connect(
        t, &QThread::finished, QCoreApplication::instance(),
        [t] {
          t->wait();
          delete t;
        },
        Qt::QueuedConnection);
    if (m_relay) m_relay->deleteLater();
    return;
  }
  if (m_thread) m_thread->m_exited.load(std::memory_order_acquire);
  delete m_thread;
  delete m_relay;
}

void WorkJobContext::StartThread(QObject* receiver, const char* slot, bool active, QThread::Priority priority) {
  if (!m_thread) {
    registerTypes();
    m_thread = new WorkThread(this);
    m_thread->m_active.store(active);
    m_thread->moveToThread(m_thread);
    if (receiver && slot && *slot) {
      const QByteArray signature = QMetaObject::normalizedSignature(slot + 1);
      const int index = receiver->metaObject()->indexOfSlot(signature.constData());
      if (index < 0) {
        qCCritical(logCategory) << "WorkJobContext: no slot" << signature.constData();
      } else {
        m_relay = new SignalRelay(receiver, receiver->metaObject()->method(index));
      }
    }
  } else if (m_thread->m_active.load() != active) {
    m_thread->m_active.store(active);
    if (active) m_thread->m_pending.store(true);
    m_thread->wake();
  }
  if (!m_thread->isRunning()) {
    m_thread->m_quit.store(false);
    m_thread->m_exited.store(false);
    m_thread->start(priority);
  }
}

void WorkJobContext::StopThread() {
  if (!m_thread) return;
  {
    std::lock_guard<std::mutex> lock(m_thread->m_mutex);
    m_thread->m_quit.store(true);
    m_thread->m_active.store(false);
    m_thread->wake();
  }
  waitWhileRunning(QEventLoop::ExcludeUserInputEvents, false);
}

void WorkJobContext::StartJob(const void* job) {
  if (!m_thread || m_inPrepare.load()) return;
  std::lock_guard<std::mutex> lock(m_thread->m_mutex);
  m_inPrepare.store(true);
  PrepareJob(job);
  m_inPrepare.store(false);
  m_thread->m_pending.store(true);
  m_thread->wake();
}

void WorkJobContext::SetActive(bool active) {
  if (!m_thread || m_thread->m_active.load() == active) return;
  m_thread->m_active.store(active);
  if (active) {
    m_thread->m_pending.store(true);
    m_thread->wake();
    return;
  }
  m_thread->wake();
  WaitForIdle(QEventLoop::ExcludeUserInputEvents);
}

bool WorkJobContext::IsActive() const {
  return m_thread && m_thread->m_active.load();
}

bool WorkJobContext::IsWorking() const {
  if (!m_thread || !m_thread->isRunning()) return false;
  if (m_inPrepare.load()) return m_thread->m_busy.load() && !m_thread->m_idle.load();
  if (m_thread->m_pending.load()) return true;
  return !m_thread->m_idle.load();
}

bool WorkJobContext::insideBlockedSlot() const {
  return m_relay && m_relay->Delivering() && QThread::currentThread() == m_relay->thread();
}

void WorkJobContext::waitWhileRunning(QEventLoop::ProcessEventsFlags flags, bool untilIdle) {
  if (!m_thread || QThread::currentThread() == m_thread || !m_thread->isRunning()) return;
  if (untilIdle && !IsWorking()) return;
  // The job waits on this very thread: it ends after the slot returns.
  if (insideBlockedSlot()) return;
  QPointer<WorkThread> guard(m_thread);
  while (guard && m_thread && guard->isRunning() && (!untilIdle || IsWorking())) {
    QThread::msleep(kPollMs);
    deliverQueuedReports();
    QCoreApplication::processEvents(flags);
  }
  if (guard && m_thread && !untilIdle) m_thread->m_exited.load(std::memory_order_acquire);
}

void WorkJobContext::WaitForIdle(QEventLoop::ProcessEventsFlags flags) {
  waitWhileRunning(flags, true);
}

// A wait that runs inside the handler of a posted event (a slot invoked
// through a queued call, a zero timer) does not get, from processEvents, the
// events posted before that handler's pass began: the glib dispatcher counts
// them as the pass's own, to be sent once the handler has returned. The
// job's report may be one of them, and the job ends only once its report has
// been delivered, so the wait sends the relay's reports itself.
void WorkJobContext::deliverQueuedReports() {
  if (m_relay && QThread::currentThread() == m_relay->thread())
    QCoreApplication::sendPostedEvents(m_relay, ReportEvent::kind());
}

void WorkJobContext::SignalToGUI(int tag, const void* userData) {
  if (!m_thread || !m_relay) return;
  if (QThread::currentThread() == m_relay->thread()) {
    // Nobody to wait for on the owner's own thread: the slot runs now.
    m_relay->Deliver(tag, userData);
    return;
  }
  ReportEvent::Return ret;
  auto* report = new ReportEvent(tag, userData, &ret);
  m_relay->Announce();
  QCoreApplication::postEvent(m_relay, report);
  ReportQueued(tag);
  ret.gone.acquire();
  ret.back.load(std::memory_order_acquire);
}

std::mutex* WorkJobContext::ThreadMutex() {
  return m_thread ? &m_thread->m_mutex : nullptr;
}

}  // namespace Tavro::Document
