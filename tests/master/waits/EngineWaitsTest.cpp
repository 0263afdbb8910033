// Endings that take the link's waits: a master killed during a run, a
// master that never answers (the 30-second limit), a handshake that never
// comes, and the host's fatal and shutdown flags seen at the end of a slice.

#include "TVB/TVBBroker.h"
#include "tests/master/EngineDriver.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace Tavro;
using namespace Tavro::Test;
using ::testing::HasSubstr;

namespace {

double secondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs one request and leaves the engine waiting for the next message.
void runOnce(EngineDriver& d) {
  ASSERT_TRUE(d.startAndConnect());
  ASSERT_TRUE(d.serveRun(runPayload(testHeader(), "p.png", "", "kSSm { v 1 }")));
  ASSERT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Done));
}

}  // namespace

TEST(EngineWaits, MasterKilledDuringARunEndsTheEngineWithOne) {
  // The engine outlives its master; as subreaper this test inherits it and
  // can read its exit code.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  TempDir dir;
  const std::string log = dir.file("tvb.log");
  ScopedEnv env("TAVRO_RPC_LOG_FILE", log.c_str());
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);

  const pid_t master = fork();
  if (master == 0) {
    try {
      TVB::Broker b(dir.file("link"), true, buildPath("brisel-engine"));
      const auto payload = runPayload(testHeader(), "", "", "");
      bool sent = b.send_message(TVB::M2S_Run, payload.data(), uint32_t(payload.size()), 0);
      if (sent) {
        // The run fetches its image and sends its result: serve both.
        const Master::HostImage image = blankHostImage(HostRGB, 1, false, 4, 3);
        Master::HostImage target = image;
        Master::HostSession session(b, image, target);
        Master::RunOutcome outcome;
        session.serve(outcome);
      }
      if (sent && b.msg_id() == TVB::S2M_Done) {
        const int64_t pid = b.childPid();
        if (write(fds[1], &pid, sizeof pid) == sizeof pid) pause();
      }
    } catch (...) {
    }
    _exit(3);
  }
  ASSERT_GT(master, 0);
  close(fds[1]);
  int64_t engine = 0;
  ASSERT_EQ(read(fds[0], &engine, sizeof engine), ssize_t(sizeof engine));
  ASSERT_GT(engine, 0);

  // Let the engine settle into its wait for the next message first.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(master, SIGKILL);
  waitForExit(master, 10);
  // Noticed at the end of a 10-second slice (the broker's own tests check
  // the slices on a clock of their own); the limit only keeps a hung engine
  // from hanging the test.
  EXPECT_EQ(waitForExit(pid_t(engine), 60), 1);
  EXPECT_EQ(readTextFile(log), "Slave: host is not running anymore\n");
}

TEST(EngineWaits, MasterThatNeverAnswersTimesOut) {
  EngineDriver d;
  runOnce(d);
  // Not before the 30 seconds (a busy machine can only make it later); that
  // it ends at the fourth 10-second slice is checked on a clock of the
  // broker's tests' own.
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(d.waitExit(120), 2);
  EXPECT_GE(secondsSince(t0), 29.0);
  EXPECT_EQ(d.log(), "[S] Exception caught: Broker: Timeout\n");
  EXPECT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Quit));
}

TEST(EngineWaits, HandshakeThatNeverComesTimesOut) {
  EngineDriver d;
  // The engine's clock starts as it starts, so ours does before the start:
  // a start slowed by a busy machine must not count against the wait.
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(d.start());
  EXPECT_EQ(d.waitExit(120), 2);
  EXPECT_GE(secondsSince(t0), 28.0);
  EXPECT_EQ(d.log(), "[S] Exception caught: Broker ctor: slave timeout\n");
}

TEST(EngineWaits, HostFatalFlagEndsTheWait) {
  EngineDriver d;
  runOnce(d);
  __atomic_store_n(&d.master->pad()->hostFatal, 1u, __ATOMIC_RELEASE);
  EXPECT_EQ(d.waitExit(60), 2);
  EXPECT_EQ(d.log(), "[S] Exception caught: Fatal error in host process\nCan't continue\n");
}

TEST(EngineWaits, ShutdownFlagWithoutAPostEndsTheWaitSilently) {
  EngineDriver d;
  runOnce(d);
  // Give the engine time to enter its wait, so the flag is seen at the end of
  // a slice. Under heavy load the flag may still land between the engine's
  // post and its wait; the check after a post then takes the host for gone,
  // which ends the same way, with one line saying so.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  __atomic_store_n(&d.master->pad()->shutdown, uint8_t(1), __ATOMIC_RELEASE);
  EXPECT_EQ(d.waitExit(60), 1);
  EXPECT_THAT(d.log(), ::testing::AnyOf(::testing::Eq(""),
                                        ::testing::Eq("Slave: host is not running anymore\n")));
}
