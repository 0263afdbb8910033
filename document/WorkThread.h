#pragma once
// The thread behind a WorkJobContext: sleeps until work is posted, takes a
// job from its context under the thread mutex, runs it without the mutex and
// sleeps again. Jobs report through the context's SignalToGUI.

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Tavro::Document {

class WorkJobContext;

class WorkThread : public QThread {
  Q_OBJECT
public:
  explicit WorkThread(WorkJobContext* context);
  ~WorkThread() override;

protected:
  void run() override;

private:
  friend class WorkJobContext;

  // Sleeps, without the thread mutex, until work is posted or the thread is
  // to quit.
  void sleepUntilPosted(std::unique_lock<std::mutex>& lock);
  // Wakes the thread after a mark was set. The marks are looked at under a
  // mutex of their own: wakers cannot take the thread mutex (SetActive may
  // run inside PrepareJob, which holds it), and a mark set between the
  // sleeper's look and its wait would otherwise be missed.
  void wake();
  void loop();

  WorkJobContext* m_context;
  std::atomic<bool> m_quit{false};
  std::atomic<bool> m_idle{false};
  std::atomic<bool> m_pending{false};
  std::atomic<bool> m_active{false};
  std::atomic<bool> m_busy{false};
  // Set as the loop's last act: an owner that saw the thread stop reads it
  // before it destroys the object, an order the race checker can see (it
  // cannot see Qt's own bookkeeping of the thread's end).
  std::atomic<bool> m_exited{false};
  std::mutex m_mutex;
  std::mutex m_wakeMutex;
  std::condition_variable m_condition;
};

}  // namespace Tavro::Document
