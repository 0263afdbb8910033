#include "WorkJobOwner.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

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

TEST(WorkJob, DeactivationWaitsForTheRunningJob) {
  JobOwner o;
  o.start(true);
  o.gate.close();
  o.StartJob(nullptr);
  ASSERT_TRUE(waitFor([&] { return o.started == 1; }));
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
  Tavro::Test::Gate* gate = &o->gate;
  std::thread opener([gate] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
    ASSERT_TRUE(waitFor([&] { return o.delivered == round; }, 2000)) << "round " << round;
    o.SetActive(false);
  }
}

}  // namespace
