#include "engine/mainTVB.h"

#include "TVB/BrokerLog.h"
#include "TVB/TVBBroker.h"
#include "TVB/TVBDataPad.h"
#include "core/Product.h"
#include "engine/RunRequest.h"
#include "engine/TavroApplication.h"
#include "gpu/OGL.h"
#include "retouch/kernels/StageClock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Tavro {

TVB::Broker* currentBroker = nullptr;

namespace {

using TVB::log_line;
using TVB::log_trace;

constexpr char kLinkOption[] = "--master-link=";
constexpr size_t kLinkOptionLength = sizeof kLinkOption - 1;
constexpr size_t kLinkFolderPrefixLength = sizeof TVB::LinkFolderPrefix - 1;

// The link file and its folder, for the stop handler to remove: the
// launcher's own cleanup cannot run when it is killed outright.
char g_linkFile[4096];
char g_linkFolder[4096];

void removeLinkFiles() {
  if (g_linkFile[0]) ::unlink(g_linkFile);
  if (g_linkFolder[0]) ::rmdir(g_linkFolder);
}

void onStop(int signal) {
  removeLinkFiles();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The launcher that made the link file (the pad names its process), read
// before the pad is mapped; 0 when the file tells none. Opened so that no
// name can hold the engine here (a FIFO waits for a writer, a device may
// wait too): what is not a regular file tells nothing, and the broker then
// refuses it.
int64_t linkMaster(const char* linkPath) {
  const int fd = ::open(linkPath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  int64_t pid = 0;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::pread(fd, &pid, sizeof pid, offsetof(TVB::TVBDataPad, masterPid)) != ssize_t(sizeof pid))
    pid = 0;
  ::close(fd);
  return pid;
}

// Whether pid runs: there, and not only as a zombie not yet reaped.
bool processAlive(pid_t pid) {
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
  FILE* f = std::fopen(path, "r");
  if (!f) return true;
  char text[512];
  const size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  text[n] = '\0';
  const char* end = std::strrchr(text, ')');
  return !end || end[1] != ' ' || (end[2] != 'Z' && end[2] != 'X');
}

// Ends the engine with its launcher: SIGTERM comes when the launcher's
// process ends (even by SIGKILL, which leaves it no way to stop the engine),
// and the stop removes the link folder the launcher could not. A launcher
// already gone by now (its process is no longer the parent) ends the engine
// at once. An engine whose parent is not the link's maker is left as it is.
void endWithTheLauncher(int argc, char** argv) {
  const char* linkPath = nullptr;
  for (int i = 0; i < argc; ++i)
    if (std::strncmp(argv[i], kLinkOption, kLinkOptionLength) == 0) linkPath = argv[i] + kLinkOptionLength;
  if (!linkPath || std::strlen(linkPath) >= sizeof g_linkFile) return;
  const int64_t master = linkMaster(linkPath);
  if (master <= 0) return;
  // Only the launcher's own private folder is removed, never a folder the
  // link file was merely put in.
  const std::string file = linkPath;
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos || file.compare(slash, std::string::npos, "/link") != 0) return;
  const std::string folder = file.substr(0, slash);
  const size_t nameAt = folder.rfind('/') + 1;  // 0 without a slash
  if (folder.compare(nameAt, kLinkFolderPrefixLength, TVB::LinkFolderPrefix) != 0) return;
  std::strcpy(g_linkFile, file.c_str());
  std::strcpy(g_linkFolder, folder.c_str());
  struct sigaction action {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() == master) return;
  if (processAlive(pid_t(master))) {
    // Started by another process than the link's maker: its end is not ours.
    ::prctl(PR_SET_PDEATHSIG, 0);
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGTERM, &action, nullptr);
    g_linkFile[0] = g_linkFolder[0] = '\0';
    return;
  }
  removeLinkFiles();
  ::_exit(1);
}

// Once both sides have the pad mapped, its name is no longer needed.
void forgetLinkFiles() {
  removeLinkFiles();
  g_linkFile[0] = g_linkFolder[0] = '\0';
}

struct CurrentBrokerScope {
  explicit CurrentBrokerScope(TVB::Broker* broker) { currentBroker = broker; }
  ~CurrentBrokerScope() { currentBroker = nullptr; }
};

}  // namespace

int mainTVB(int argc, char** argv) {
  log_trace("[S] mainTVB start\n");
  endWithTheLauncher(argc, argv);
  Document::Filters::StageClock::mark("engine main");
  GPU::LimitSoftwareRasterThreads();
  // Brings up the logger, settings, resources and language; the toolkit
  // takes its own options out of argv before the link option is looked for.
  TavroApplication app(argc, argv, QStringLiteral("Quenwick"));
  Document::Filters::StageClock::mark("engine application ready");
  const QString settingsPrefix = TavroApplication::runSettingsPrefix(QString::fromLatin1(productName));

  int exitCode = 0;
  try {
    const char* linkPath = nullptr;
    for (int i = 0; i < argc; ++i) {
      log_trace("[S] argv[%d] = %s\n", i, argv[i]);
      if (std::strncmp(argv[i], kLinkOption, kLinkOptionLength) == 0) linkPath = argv[i] + kLinkOptionLength;
    }
    if (!linkPath) {
      log_line("Please don't run this file directly");
      return 1;
    }
    log_trace("[S] Master link = %s\n", linkPath);

    TVB::Broker broker(linkPath, false, std::string());
    forgetLinkFiles();
    // Cleared before the broker goes, on every way out of the loop.
    CurrentBrokerScope scope(&broker);
    log_trace("[S] Broker constructed\n");
    log_trace("Before loop\n");

    while (broker.other_side_still_running()) {
      const uint32_t mid = broker.msg_id();
      if (!TVB::msg_in_range(mid, true))
        TVB::assertionFailed("mainTVB", __LINE__, "main", "tv::msg_in_range( mid, true )");
      log_trace("Host still running, msg_id = %d\n", static_cast<int>(mid));
      if (mid == TVB::M2S_Run) {
        log_trace("Received M2S_Run\n");
        serveRunRequest(broker, settingsPrefix);
      } else if (mid == TVB::M2S_Quit) {
        log_trace("Received M2S_Quit\n");
        break;
      } else {
        throw std::runtime_error("Unexpected message");
      }
    }
  } catch (const TVB::silent_exception&) {
    exitCode = 1;
  } catch (const std::exception& e) {
    log_line("[S] Exception caught: %s", e.what());
    exitCode = 2;
  } catch (...) {
    exitCode = 3;
  }
  Document::Filters::StageClock::mark("engine leaves main");
  return exitCode;
}

}  // namespace Tavro
