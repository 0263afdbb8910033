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

  // Sleeps until work is posted or the thread is to quit. Wake-ups are
  // issued without the mutex (SetActive may run inside PrepareJob, which
  // holds it), so the marks are looked at again at short intervals rather
  // than trusting every notification to arrive after the wait began.
  void sleepUntilPosted(std::unique_lock<std::mutex>& lock);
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
  std::condition_variable m_condition;
};

}  // namespace Tavro::Document
