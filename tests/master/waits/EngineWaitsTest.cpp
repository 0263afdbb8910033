// Endings that take the link's waits: a master killed during a run, a
// master that never answers (the 30-second limit), a handshake that never
// comes, and the host's fatal and shutdown flags seen at the end of a slice.
// The engine runs on a link clock of the test's (the test engine reads it),
// so each case acts once the engine surely waits and moves the time to the
// end of its wait instead of waiting it out.

#include "TVB/TVBBroker.h"
#include "tests/master/EngineDriver.h"
#include "tests/master/SharedLinkClock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Tavro;
using namespace Tavro::Test;

namespace {

constexpr char kClockedEngine[] = "brisel-scripted-engine";

// The clock, named to the engines started while it lives.
struct EngineClock {
  TempDir dir;
  SharedLinkClock clock{dir.file("clock")};
  ScopedEnv env{"BRISEL_LINK_CLOCK", clock.path().c_str()};
};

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
  EngineClock time;
  TempDir dir;
  const std::string log = dir.file("tvb.log");
  ScopedEnv env("TAVRO_RPC_LOG_FILE", log.c_str());
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);

  const pid_t master = fork();
  if (master == 0) {
    try {
      TVB::Broker b(dir.file("link"), true, buildPath(kClockedEngine));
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

  // The engine waits for the answer to its result when the master goes, and
  // notices at the end of that 10-second slice.
  const SharedLinkClock::Wait wait = time.clock.waitOf(pid_t(engine));
  ASSERT_NE(wait.count, 0u);
  EXPECT_EQ(wait.deadline, time.clock.now() + 10);
  kill(master, SIGKILL);
  waitForExit(master, 10);
  time.clock.moveTo(wait.deadline);
  EXPECT_EQ(waitForExit(pid_t(engine), 60), 1);
  EXPECT_EQ(readTextFile(log), "Slave: host is not running anymore\n");
}

TEST(EngineWaits, MasterThatNeverAnswersTimesOut) {
  EngineClock time;
  EngineDriver d(kClockedEngine);
  runOnce(d);
  // The result is never answered: the engine waits in 10-second slices, on
  // at 30 seconds, and gives up at the first slice's end past them.
  const int64_t sent = time.clock.now();
  SharedLinkClock::Wait wait = time.clock.waitOf(d.pid());
  ASSERT_EQ(wait.deadline, sent + 10);
  for (int64_t t = sent + 10; t <= sent + 30; t += 10) {
    time.clock.moveTo(t);
    wait = time.clock.waitOf(d.pid(), wait.count);
    ASSERT_EQ(wait.deadline, t + 10) << "after " << t - sent << " s";
  }
  time.clock.moveTo(sent + 40);
  EXPECT_EQ(d.waitExit(60), 2);
  EXPECT_EQ(d.log(), "[S] Exception caught: Broker: Timeout\n");
  EXPECT_EQ(d.master->msg_id(), uint32_t(TVB::S2M_Quit));
}

TEST(EngineWaits, HandshakeThatNeverComesTimesOut) {
  EngineClock time;
  EngineDriver d(kClockedEngine);
  ASSERT_TRUE(d.start());
  const SharedLinkClock::Wait wait = time.clock.waitOf(d.pid());
  ASSERT_EQ(wait.deadline, time.clock.now() + 30);
  time.clock.moveTo(wait.deadline);
  EXPECT_EQ(d.waitExit(60), 2);
  EXPECT_EQ(d.log(), "[S] Exception caught: Broker ctor: slave timeout\n");
}

// A flag that the master sets while the engine waits, seen at the slice's
// end: the host's fatal flag ends the engine with its message, the shutdown
// flag without a post ends it silently.
TEST(EngineWaits, FlagsSetDuringTheWaitEndIt) {
  struct Case {
    const char* what;
    void (*raise)(TVB::TVBDataPad* pad);
    int exitCode;
    const char* log;
  };
  const Case cases[] = {
      {"host fatal", [](TVB::TVBDataPad* pad) { __atomic_store_n(&pad->hostFatal, 1u, __ATOMIC_RELEASE); }, 2,
       "[S] Exception caught: Fatal error in host process\nCan't continue\n"},
      {"shutdown", [](TVB::TVBDataPad* pad) { __atomic_store_n(&pad->shutdown, uint8_t(1), __ATOMIC_RELEASE); }, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineClock time;
    EngineDriver d(kClockedEngine);
    runOnce(d);
    const SharedLinkClock::Wait wait = time.clock.waitOf(d.pid());
    ASSERT_NE(wait.count, 0u);
    c.raise(d.master->pad());
    time.clock.moveTo(wait.deadline);
    EXPECT_EQ(d.waitExit(60), c.exitCode);
    EXPECT_EQ(d.log(), c.log);
  }
}
