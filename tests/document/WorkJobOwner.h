#pragma once
// A work-job owner for the tests: counts its hooks, holds each job at a
// gate until the test opens it, and reports every job to its slot.

#include "document/WorkJobContext.h"

#include <QCoreApplication>
#include <QObject>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Tavro::Test {

class Gate {
public:
  void open() {
    std::lock_guard<std::mutex> l(m_mutex);
    m_open = true;
    m_cv.notify_all();
  }
  void close() {
    std::lock_guard<std::mutex> l(m_mutex);
    m_open = false;
  }
  void pass() {
    std::unique_lock<std::mutex> l(m_mutex);
    m_cv.wait(l, [this] { return m_open; });
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_open = true;
};

class JobOwner : public QObject, public Tavro::Document::WorkJobContext {
  Q_OBJECT
public:
  ~JobOwner() override { StopThread(); }

  void start(bool active) {
    StartThread(this, "1SignalFromWorkThread( int, const void* )", active, QThread::LowPriority);
  }

  std::atomic<int> prepared{0};
  std::atomic<int> taken{0};
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  std::atomic<int> delivered{0};
  std::atomic<int> reportsQueued{0};
  std::atomic<bool> waitReturned{false};
  std::atomic<long> threadId{0};  // the system's id of the work thread
  int queued = 0;                 // under the thread mutex
  int lastValue = -1;
  Gate gate;
  bool waitInsideJob = false;
  bool flatProgress = false;
  std::function<void(JobOwner&)> inSlot;
  // Counts finished jobs where it outlives the owner.
  std::atomic<int>* finishedOut = nullptr;

public slots:
  void SignalFromWorkThread(int tag, const void* userData) {
    lastValue = *static_cast<const int*>(userData) + tag;
    ++delivered;
    if (inSlot) inSlot(*this);
  }

protected:
  void PrepareJob(const void*) override {
    ++prepared;
    ++queued;
  }
  bool HasJob() override {
    if (queued == 0) return false;
    queued = 0;  // posted jobs merge into one run
    ++taken;
    return true;
  }
  void ReportQueued(int) override { ++reportsQueued; }
  void DoJob() override {
    threadId = long(syscall(SYS_gettid));
    ++started;
    Progress().step();
    if (waitInsideJob) {
      WaitForIdle(QEventLoop::ExcludeUserInputEvents);
      waitReturned = true;
    }
    gate.pass();
    const int value = 40;
    SignalToGUI(2, &value);
    ++finished;
    if (finishedOut) ++*finishedOut;
  }
};

// Processes events until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& done, int ms = 60000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace Tavro::Test
