#pragma once
// Mix-in for objects whose long computations run on a work thread of their
// own: the interface thread posts jobs (PrepareJob, under the thread mutex),
// the thread takes them (HasJob, under the mutex) and runs them (DoJob,
// without it), reporting through SignalToGUI, which returns once the owner's
// slot has run on the interface thread. The interface thread never blocks
// on the work thread: it waits only in loops that keep processing events.

#include "core/ProgressData.h"

#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <mutex>

class QObject;

namespace Tavro::Document {

class WorkThread;
class SignalRelay;

class WorkJobContext {
public:
  WorkJobContext();
  virtual ~WorkJobContext();
  WorkJobContext(const WorkJobContext&) = delete;
  WorkJobContext& operator=(const WorkJobContext&) = delete;

  virtual void SetActive(bool active);

  // slot: a SLOT()-style signature, "1Name( int, const void* )".
  void StartThread(QObject* receiver, const char* slot, bool active, QThread::Priority priority);
  void StopThread();
  void StartJob(const void* job);
  bool IsActive() const;
  bool IsWorking() const;
  void WaitForIdle(QEventLoop::ProcessEventsFlags flags);
  // From DoJob: hands tag and userData to the owner's slot and returns after
  // the slot has run.
  void SignalToGUI(int tag, const void* userData);
  // Null without a thread.
  std::mutex* ThreadMutex();

  Tavro::DataStorage::ProgressData& Progress() { return m_progress; }

protected:
  // Called with the thread mutex held.
  virtual void PrepareJob(const void* job) = 0;
  // Called on the work thread with the thread mutex held; takes the job over.
  virtual bool HasJob() = 0;
  // Called on the work thread without the mutex.
  virtual void DoJob() = 0;
  // Called on the work thread from SignalToGUI once the report is queued for
  // the interface thread, before the thread waits for its delivery.
  virtual void ReportQueued(int tag) { (void)tag; }

private:
  friend class WorkThread;

  // True on the interface thread while the owner's slot runs for a job that
  // waits in SignalToGUI: waiting for that job there could never end.
  bool insideBlockedSlot() const;
  void waitWhileRunning(QEventLoop::ProcessEventsFlags flags, bool untilIdle);
  // On the owner's thread: sends the reports queued for it now.
  void deliverQueuedReports();

  WorkThread* m_thread = nullptr;
  SignalRelay* m_relay = nullptr;
  std::atomic<bool> m_inPrepare{false};
  Tavro::DataStorage::ProgressData m_progress;
};

}  // namespace Tavro::Document
