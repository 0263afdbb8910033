#include "WorkJobOwner.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Tavro::Test::JobOwner;
using Tavro::Test::waitFor;

TEST(WorkJob, NothingWithoutThread) {
  JobOwner o;
  o.StartJob(nullptr);
  EXPECT_EQ(o.prepared, 0);
  EXPECT_FALSE(o.IsActive());
  EXPECT_FALSE(o.IsWorking());
  EXPECT_EQ(o.ThreadMutex(), nullptr);
  o.SetActive(true);
  o.WaitForIdle(QEventLoop::ExcludeUserInputEvents);
  o.StopThread();
}

TEST(WorkJob, InactiveThreadRunsJobsOnlyAfterActivation) {
  JobOwner o;
  o.start(false);
  o.StartJob(nullptr);
  EXPECT_EQ(o.prepared, 1);
  ASSERT_TRUE(waitFor([&] { return !o.IsWorking(); }));
  EXPECT_EQ(o.started, 0);
  o.SetActive(true);
  ASSERT_TRUE(waitFor([&] { return o.delivered == 1; }));
  EXPECT_EQ(o.lastValue, 42);  // the slot read the job's data in place
  o.WaitForIdle(QEventLoop::ExcludeUserInputEvents);
  EXPECT_FALSE(o.IsWorking());
}

// The times the thread gave up its processor of its own accord.
long voluntarySwitches(long tid) {
  std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  return -1;
}

TEST(WorkJob, AnIdleThreadSleepsUntilWorkIsPostedAndEveryPostWakesIt) {
  JobOwner o;
  o.start(true);
  // Posts one after another, each once the thread has gone idle again: a
  // post whose wake-up slipped past the sleeper would never run.
  for (int i = 1; i <= 300; ++i) {
    o.StartJob(nullptr);
    ASSERT_TRUE(waitFor([&] { return o.delivered == i && !o.IsWorking(); })) << "post " << i;
  }
  const long tid = o.threadId;
  const long before = voluntarySwitches(tid);
  ASSERT_GE(before, 0);
  // Only shows that the idle thread does not wake up by itself (it may
  // still be on its way into the wait).
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LE(voluntarySwitches(tid) - before, 2);
}

// Holds until the condition holds, processing no events; false after ms.
bool holdUntil(const std::function<bool()>& done, int ms = 60000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(WorkJob, DeactivationWaitsForTheRunningJob) {
  JobOwner o;
  o.start(true);
  o.gate.close();
  o.StartJob(nullptr);
  ASSERT_TRUE(waitFor([&] { return o.started == 1; }));
  // The job is let go only once the deactivation has begun.
  std::thread opener([&] {
    holdUntil([&] { return !o.IsActive(); }, 60000);
    o.gate.open();
  });
  o.SetActive(false);
  EXPECT_EQ(o.finished, 1);  // returned only after DoJob
  EXPECT_FALSE(o.IsActive());
  opener.join();
}

TEST(WorkJob, QuickPostsPrepareTwiceAndMayMerge) {
  JobOwner o;
  o.start(true);
  o.gate.close();
  o.StartJob(nullptr);
  ASSERT_TRUE(waitFor([&] { return o.started == 1; }));
  o.StartJob(nullptr);
  o.StartJob(nullptr);
  EXPECT_EQ(o.prepared, 3);
  o.gate.open();
  o.WaitForIdle(QEventLoop::ExcludeUserInputEvents);
  EXPECT_EQ(o.taken, 2);  // the two later posts ran as one
  EXPECT_EQ(o.delivered, 2);
}

TEST(WorkJob, WaitForIdleOnTheWorkThreadReturnsAtOnce) {
  JobOwner o;
  o.waitInsideJob = true;
  o.start(true);
  o.StartJob(nullptr);
  ASSERT_TRUE(waitFor([&] { return o.finished == 1; }));
  EXPECT_TRUE(o.waitReturned);
}

TEST(WorkJob, StopAndRestartKeepsTheConnection) {
  JobOwner o;
  o.start(true);
  o.StartJob(nullptr);
  ASSERT_TRUE(waitFor([&] { return o.delivered == 1; }));
  o.StopThread();
  EXPECT_FALSE(o.IsWorking());
  o.StartJob(nullptr);  // kept by the owner until the thread runs again
  o.start(true);
  ASSERT_TRUE(waitFor([&] { return o.delivered == 2; }));
}

TEST(WorkJob, DeletingTheOwnerWaitsForTheJob) {
  std::atomic<int> finished{0};
  auto o = std::make_unique<JobOwner>();
  o->finishedOut = &finished;
  o->start(true);
  o->gate.close();
  o->StartJob(nullptr);
  ASSERT_TRUE(waitFor([&] { return o->started == 1; }));
  // The job is let go only once the owner's destruction has stopped the
  // thread (the owner stands until the job has ended, which it cannot before).
  Tavro::Test::Gate* gate = &o->gate;
  JobOwner* owner = o.get();
  std::thread opener([gate, owner] {
    holdUntil([owner] { return !owner->IsActive(); }, 60000);
    gate->open();
  });
  o.reset();
  EXPECT_EQ(finished, 1);  // the job ended before the owner went
  opener.join();
}

TEST(WorkJob, FlatProgressKeepsTheLastJobsCounts) {
  JobOwner o;
  o.start(true);
  o.Progress().setFlat(true);
  o.Progress().beginSteps(10);
  o.StartJob(nullptr);
  ASSERT_TRUE(waitFor([&] { return o.finished == 1; }));
  o.StartJob(nullptr);
  ASSERT_TRUE(waitFor([&] { return o.finished == 2; }));
  EXPECT_EQ(o.Progress().done.load(), 2);  // not reset between jobs
  o.Progress().setFlat(false);
  o.StartJob(nullptr);
  ASSERT_TRUE(waitFor([&] { return o.finished == 3; }));
  EXPECT_EQ(o.Progress().done.load(), 1);  // reset, then one step
}

// Stopping or deactivating from the slot the job waits on cannot wait for
// that job: the call returns, the marks are set and the job ends after the
// slot.
TEST(WorkJob, StopFromTheBlockingSlotReturns) {
  for (bool stop : {false, true}) {
    JobOwner o;
    bool returned = false;
    o.inSlot = [&](JobOwner& self) {
      if (stop)
        self.StopThread();
      else
        self.SetActive(false);
      returned = true;
    };
    o.start(true);
    o.StartJob(nullptr);
    ASSERT_TRUE(waitFor([&] { return returned; }));
    EXPECT_FALSE(o.IsActive());
    ASSERT_TRUE(waitFor([&] { return o.finished == 1 && !o.IsWorking(); }));
    o.StartJob(nullptr);
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(o.started, 1);  // nothing more runs
  }
}

// Activation and posting race with the loop's decision to sleep; every
// activation must still lead to the posted job running.
TEST(WorkJob, NoActivationIsLost) {
  JobOwner o;
  o.start(false);
  for (int round = 1; round <= 200; ++round) {
    o.StartJob(nullptr);
    o.SetActive(true);
    ASSERT_TRUE(waitFor([&] { return o.delivered == round; }, 60000)) << "round " << round;
    o.SetActive(false);
  }
}

// Ends a wait that would never end by posting an event to the owner, which
// lets the interface thread take up its queue again; the test then fails
// instead of hanging.
class Rescuer {
public:
  explicit Rescuer(QObject* target)
      : m_thread([this, target] {
          std::unique_lock<std::mutex> lock(m_mutex);
          if (m_cv.wait_for(lock, std::chrono::seconds(60), [this] { return m_done; })) return;
          rescued = true;
          QCoreApplication::postEvent(target, new QEvent(QEvent::User));
        }) {}
  ~Rescuer() { finish(); }
  void finish() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done = true;
    }
    m_cv.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }
  std::atomic<bool> rescued{false};

private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_done = false;
  std::thread m_thread;
};

// The ways the interface thread waits for the running job.
enum class Stop { Deactivate, WaitForIdle, StopThread };

void stopBy(JobOwner& o, Stop how) {
  switch (how) {
  case Stop::Deactivate: o.SetActive(false); break;
  case Stop::WaitForIdle: o.WaitForIdle(QEventLoop::ExcludeUserInputEvents); break;
  case Stop::StopThread: o.StopThread(); break;
  }
}

// A request handled from the queue (a queued call, a zero timer) waits for
// the job while the job's report sits in the queue behind that request:
// the wait delivers the report, and the job and the wait end.
TEST(WorkJob, AWaitInsideAQueuedRequestDeliversTheReportQueuedBehindIt) {
  for (Stop how : {Stop::Deactivate, Stop::WaitForIdle, Stop::StopThread}) {
    SCOPED_TRACE(int(how));
    JobOwner o;
    o.start(true);
    o.gate.close();
    o.StartJob(nullptr);
    ASSERT_TRUE(waitFor([&] { return o.started == 1; }));
    bool returned = false;
    int deliveredBeforeReturn = -1;
    QMetaObject::invokeMethod(
        &o,
        [&] {
          stopBy(o, how);
          deliveredBeforeReturn = o.delivered;
          returned = true;
        },
        Qt::QueuedConnection);
    o.gate.open();
    // The report is queued behind the request before events run again.
    ASSERT_TRUE(holdUntil([&] { return o.reportsQueued == 1; }));
    Rescuer rescuer(&o);
    ASSERT_TRUE(waitFor([&] { return returned; }, 60000));
    rescuer.finish();
    EXPECT_FALSE(rescuer.rescued) << "the wait ended only when another event came";
    EXPECT_EQ(deliveredBeforeReturn, 1);  // the report reached the slot within the wait
    EXPECT_EQ(o.finished, 1);
    EXPECT_FALSE(o.IsWorking());
  }
}

// The same with a second request arriving during the first one's wait and
// waiting in turn, the report queued behind the second: both waits end,
// the inner one first, and the report is delivered once.
TEST(WorkJob, NestedWaitsInsideQueuedRequestsAllEnd) {
  JobOwner o;
  o.start(true);
  o.gate.close();
  o.StartJob(nullptr);
  ASSERT_TRUE(waitFor([&] { return o.started == 1; }));
  std::string order;
  QMetaObject::invokeMethod(
      &o,
      [&] {
        QMetaObject::invokeMethod(
            &o,
            [&] {
              o.WaitForIdle(QEventLoop::ExcludeUserInputEvents);
              order += "inner ";
            },
            Qt::QueuedConnection);
        o.gate.open();
        // Queued behind the inner request, which is queued after this
        // one's pass began: the wait below gets to the inner request.
        EXPECT_TRUE(holdUntil([&] { return o.reportsQueued == 1; }));
        o.WaitForIdle(QEventLoop::ExcludeUserInputEvents);
        order += "outer";
      },
      Qt::QueuedConnection);
  Rescuer rescuer(&o);
  ASSERT_TRUE(waitFor([&] { return order == "inner outer"; }, 60000)) << order;
  rescuer.finish();
  EXPECT_FALSE(rescuer.rescued) << "the waits ended only when another event came";
  EXPECT_EQ(o.delivered, 1);
  EXPECT_EQ(o.finished, 1);
}

// A report sent from the owner's own thread runs the slot at once: there is
// no other thread to deliver it.
TEST(WorkJob, AReportFromTheOwnersThreadRunsTheSlotAtOnce) {
  JobOwner o;
  o.start(false);
  const int value = 5;
  o.SignalToGUI(1, &value);
  EXPECT_EQ(o.delivered, 1);
  EXPECT_EQ(o.lastValue, 6);
  EXPECT_EQ(o.reportsQueued, 0);
}

}  // namespace
