#include "master/EngineLink.h"

#include "TVB/TVBBroker.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Tavro::Master {

namespace {

// A private directory (0700) for the link file, with an unpredictable name.
std::string makeLinkDirectory(std::string& error) {
  const std::string base = linkFileBase();
  std::string templ = base + "/" + TVB::LinkFolderPrefix + "XXXXXX";
  if (!::mkdtemp(templ.data())) {
    error = "cannot create a link directory in " + base + ": " + std::strerror(errno);
    return {};
  }
  return templ;
}

// Points standard error at /dev/null while a child is started, so the child
// inherits that, and puts it back afterwards.
class QuietChildOutput {
public:
  explicit QuietChildOutput(bool active) {
    if (!active) return;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    m_saved = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (m_saved >= 0) ::dup2(null, 2);
    ::close(null);
  }
  ~QuietChildOutput() {
    if (m_saved < 0) return;
    ::dup2(m_saved, 2);
    ::close(m_saved);
  }
  QuietChildOutput(const QuietChildOutput&) = delete;
  QuietChildOutput& operator=(const QuietChildOutput&) = delete;

private:
  int m_saved = -1;
};

// Waits for the engine to end after M2S_Quit; kills it if it lingers.
int reapEngine(pid_t pid, bool& killed) {
  killed = false;
  if (pid <= 0) return -1;
  int status = 0;
  // Short looks: the engine usually ends at once, and every run waits for
  // this one.
  for (int i = 0; i < 1000; ++i) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, SIGKILL);
  killed = true;
  ::waitpid(pid, &status, 0);
  return status;
}

// Ends the engine at once for a launcher that is stopped: a moment to go
// on its own (SIGTERM ends it), then SIGKILL.
void stopEngineNow(pid_t pid) {
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) != 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

void removeLinkFolder(const std::string& folder) {
  ::unlink((folder + "/link").c_str());
  ::rmdir(folder.c_str());
}

}  // namespace

std::string linkFileBase(const char* runtimeDir, const FreeBytes& freeBytes) {
  // A directory in memory spares the pad the file system's work on every
  // page the two processes first write, but a memory file system that runs
  // out of pages while the pad is in use kills both processes (SIGBUS): it
  // is taken only with room for the whole pad to spare.
  auto usable = [&](const std::string& dir) {
    struct stat st;
    if (dir.empty() || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(dir.c_str(), W_OK) != 0)
      return false;
    const std::optional<uint64_t> room = freeBytes(dir);
    return room && *room >= kLinkRoom;
  };
  if (runtimeDir && usable(runtimeDir)) return runtimeDir;
  if (usable(kSharedMemoryDir)) return kSharedMemoryDir;
  return std::filesystem::temp_directory_path().string();
}

std::string linkFileBase() {
  return linkFileBase(std::getenv("XDG_RUNTIME_DIR"), [](const std::string& dir) -> std::optional<uint64_t> {
    struct statvfs v;
    if (::statvfs(dir.c_str(), &v) != 0) return std::nullopt;
    return uint64_t(v.f_bavail) * uint64_t(v.f_frsize);
  });
}

std::string describeEngineStatus(int status) {
  if (status < 0) return "unknown exit status";
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "unknown exit status";
}

EngineLink::EngineLink(const std::string& enginePath, bool engineOutput) {
  // A stop signal finds the folder and the engine each with its cleanup.
  const auto held = StopSignals::hold();
  m_folder = makeLinkDirectory(m_folderProblem);
  if (m_folder.empty()) return;
  m_folderOnStop.emplace([folder = m_folder] { removeLinkFolder(folder); });
  // The engine builds a widget application; a batch run without an X
  // display runs it on the offscreen platform.
  const char* display = std::getenv("DISPLAY");
  if ((!display || !*display) && !std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  try {
    m_broker = std::make_unique<TVB::Broker>(m_folder + "/link", true, std::string());
    bool started;
    {
      // The engine logs every line to standard error as well as to its
      // log file; the launcher's own report is one line.
      QuietChildOutput quiet(!engineOutput);
      started = m_broker->initChild(enginePath);
    }
    m_enginePid = m_broker->childPid();
    if (m_enginePid > 0) m_engineOnStop.emplace([pid = m_enginePid] { stopEngineNow(pid); });
    if (!started) m_startProblem = "initChild failed";
  } catch (const std::exception& e) {
    m_startProblem = e.what();
  }
}

EngineLink::~EngineLink() {
  joinPad();
  if (!m_reaped && m_enginePid > 0) {
    if (m_quitAsked) {
      reap();
    } else {
      // Never sent a request: there is nothing of it to wait for.
      m_engineOnStop.reset();
      ::kill(m_enginePid, SIGKILL);
      ::waitpid(m_enginePid, nullptr, 0);
      m_reaped = true;
    }
  }
  m_broker.reset();
  removeFolder();
}

void EngineLink::preparePad(uint64_t bytes) {
  if (m_padStarted || !m_broker) return;
  m_padStarted = true;
  TVB::Broker* link = m_broker.get();
  try {
    m_padThread = std::thread([link, bytes] { link->preparePayload(bytes); });
  } catch (const std::system_error&) {
    // No thread: the pages are made when the first band goes.
  }
}

void EngineLink::joinPad() {
  if (m_padThread.joinable()) m_padThread.join();
}

TVB::Broker& EngineLink::connect() {
  if (!m_folderProblem.empty()) throw std::runtime_error(m_folderProblem);
  if (!m_startProblem.empty()) throw std::runtime_error(m_startProblem);
  const bool connected = m_broker->connectToChild();
  // The pad's pages were made beside the handshake; nothing else uses the
  // link before they are.
  joinPad();
  if (!connected) throw std::runtime_error("the engine did not answer the handshake");
  // Both sides have the pad mapped now; without its name nothing is left
  // behind even if the launcher is killed.
  removeFolder();
  return *m_broker;
}

void EngineLink::askToQuit() {
  joinPad();
  m_quitAsked = true;
  if (m_broker) m_broker->askChildToQuit();
}

int EngineLink::reap() {
  if (m_reaped) return -1;
  m_reaped = true;
  // Withdrawn first, so that a stop signal never meets a process id that
  // was reaped and given to another process. The engine was told to quit.
  m_engineOnStop.reset();
  return reapEngine(m_enginePid, m_killedLingering);
}

void EngineLink::removeFolder() {
  if (m_folder.empty()) return;
  removeLinkFolder(m_folder);
  m_folderOnStop.reset();
  m_folder.clear();
}

}  // namespace Tavro::Master
