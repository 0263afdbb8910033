#pragma once
// Drives the real brisel-engine through the master side of the link: a
// private link file and broker log per test, the engine as a child process,
// and helpers to build run requests and to wait for the engine's end.

#include "TVB/TVBBroker.h"
#include "engine/RequestHeader.h"
#include "master/HostSession.h"
#include "tests/master/HostImages.h"
#include "tests/support/TestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Tavro::Test {

// Every engine a test starts builds a widget application: without an X
// display it runs on the offscreen platform, and its settings store lives in
// a directory of the test process instead of the user's own.
inline const bool kEngineEnvironment = [] {
  const char* display = std::getenv("DISPLAY");
  if ((!display || !*display) && !std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  return true;
}();

inline HostHeader testHeader(const char* product = "Brisel") {
  HostHeader h;
  std::memset(&h, 0, sizeof h);
  h.width = 4;
  h.height = 3;
  // Batch: an interactive run opens the product window and waits for its
  // user; serveRun answers the batch run's channel requests.
  h.batch = 1;
  h.colorMode = HostRGB;
  h.bytesPerChannel = 1;
  std::strncpy(h.productName, product, sizeof h.productName - 1);
  return h;
}

// The M2S_Run payload; the header's lengths are set from the texts.
inline std::vector<uint8_t> runPayload(HostHeader h, const std::string& name, const std::string& profile,
                                       const std::string& params) {
  h.fileNameLength = uint32_t(name.size());
  h.profileLength = uint32_t(profile.size());
  h.paramLength = uint32_t(params.size());
  std::vector<uint8_t> p(sizeof h);
  std::memcpy(p.data(), &h, sizeof h);
  p.insert(p.end(), name.begin(), name.end());
  p.insert(p.end(), profile.begin(), profile.end());
  p.insert(p.end(), params.begin(), params.end());
  return p;
}

// Waits for a child to end: its exit code, 128 + signal, or -1 on time-out.
inline int waitForExit(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0) return -2;
    if (std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

inline std::string readTextFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class EngineDriver {
public:
  // program: the engine's file in the build folder.
  explicit EngineDriver(std::string program = "brisel-engine")
      : m_program(std::move(program)), m_log(m_dir.file("tavro_tvb.log")), m_env("TAVRO_RPC_LOG_FILE", m_log.c_str()) {
    master = std::make_unique<TVB::Broker>(m_dir.file("link"), true, std::string());
  }

  ~EngineDriver() {
    master.reset();
    if (m_pid > 0 && !m_reaped) {
      if (waitForExit(m_pid, 5) == -1) {
        ::kill(m_pid, SIGKILL);
        waitForExit(m_pid, 5);
      }
    }
  }

  // Starts the engine on the link, as the master's own start routine does.
  bool start() {
    const bool ok = master->initChild(buildPath(m_program));
    m_pid = master->childPid();
    return ok;
  }
  bool startAndConnect() { return start() && master->connectToChild(); }

  bool sendRun(const std::vector<uint8_t>& payload) {
    return master->send_message(TVB::M2S_Run, payload.data(), uint32_t(payload.size()), 0);
  }

  // Sends the run and serves its channel requests from a blank 4 x 3
  // RGB image (the size testHeader gives) until the engine replies or stops;
  // the reply stays in the link.
  bool serveRun(const std::vector<uint8_t>& payload) {
    if (!sendRun(payload)) return false;
    static const Master::HostImage image = blankHostImage(HostRGB, 1, false, 4, 3);
    Master::HostImage target = image;
    Master::HostSession session(*master, image, target);
    Master::RunOutcome outcome;
    session.serve(outcome);
    return true;
  }

  // Writes a message without waiting for an answer.
  void post(uint32_t id, uint32_t size = 0) {
    master->pad()->msgSize = size;
    __atomic_store_n(&master->pad()->msgId, id, __ATOMIC_RELEASE);
    ::sem_post(&master->pad()->engineSemaphore);
  }

  int waitExit(double seconds = 60) {
    const int code = waitForExit(m_pid, seconds);
    if (code >= 0) m_reaped = true;
    return code;
  }

  std::string log() const { return readTextFile(m_log); }
  const std::string& logPath() const { return m_log; }
  std::string linkPath() const { return m_dir.file("link"); }
  pid_t pid() const { return m_pid; }

  std::unique_ptr<TVB::Broker> master;

private:
  std::string m_program;
  TempDir m_dir;
  std::string m_log;
  ScopedEnv m_env;
  pid_t m_pid = 0;
  bool m_reaped = false;
};

// One all-neutral batch run on a fresh engine: started, served from source
// into target and told to quit. An engine that will not start, or that does
// not exit with 0 after the run, reads as a run that did not end, with the
// reason in problem.
inline Master::RunOutcome runNeutralOnEngine(const Master::HostImage& source, Master::HostImage& target) {
  EngineDriver d;
  Master::RunOutcome o;
  if (!d.startAndConnect()) {
    o.problem = "the engine did not start";
    return o;
  }
  Master::HostSession session(*d.master, source, target);
  o = session.run(neutralBatchOrder());
  if (o.end != Master::RunOutcome::End::Done) return o;
  d.post(TVB::M2S_Quit);
  const int code = d.waitExit();
  if (code != 0) {
    o.end = Master::RunOutcome::End::EngineStopped;
    o.problem = "the engine exited with " + std::to_string(code) + " after the run";
  }
  return o;
}

}  // namespace Tavro::Test
