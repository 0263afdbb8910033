#include "master/Launcher.h"

#include "TVB/TVBBroker.h"
#include "core/InfoText.h"
#include "master/HostSession.h"
#include "master/ImageFile.h"
#include "presets/BuiltInPresets.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>

namespace Tavro::Master {

namespace fs = std::filesystem;

namespace {

std::string defaultEnginePath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "brisel-engine";
  return (self.parent_path() / "brisel-engine").string();
}

bool readTextFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return true;  // the first run starts from nothing
    error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Replaces the file in one step, so a failed write never leaves half a text.
bool writeTextFile(const std::string& path, const std::string& text, std::string& error) {
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      error = temp + ": cannot write";
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = path + ": cannot replace: " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// A private directory (0700) for the link file, with an unpredictable name.
std::string makeLinkDirectory(std::string& error) {
  const std::string base = linkFileBase();
  std::string templ = base + "/brisel-link-XXXXXX";
  if (!::mkdtemp(templ.data())) {
    error = "cannot create a link directory in " + base + ": " + std::strerror(errno);
    return {};
  }
  return templ;
}

// Waits for the engine to end after M2S_Quit; kills it if it lingers.
int reapEngine(pid_t pid) {
  if (pid <= 0) return -1;
  int status = 0;
  // Short looks: the engine usually ends at once, and every run waits for
  // this one.
  for (int i = 0; i < 1000; ++i) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return status;
}

std::string describeStatus(int status) {
  if (status < 0) return "unknown exit status";
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "unknown exit status";
}

const char* resultMeaning(uint32_t result) {
  switch (result) {
    case 0:
      return "done";
    case 1:
      return "cancelled or not saved";
    default:
      return "error";
  }
}

bool sameParameters(const std::string& a, const std::string& b) {
  try {
    return readInfoText(a) == readInfoText(b);
  } catch (const std::exception&) {
    return a == b;
  }
}

std::string baseName(const std::string& path) { return fs::path(path).filename().string(); }

// Why the folder a file is named in cannot hold it (missing, not a
// folder, or, when writable is asked, closed to the user); empty when it can.
std::string whyNoFolderFor(const std::string& path, bool writable) {
  const fs::path file(path);
  const std::string folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? "the folder " + folder + " does not exist"
                                                : "cannot reach the folder " + folder + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
  if (writable && ::access(folder.c_str(), W_OK | X_OK) != 0)
    return "cannot write into the folder " + folder + ": " + std::strerror(errno);
  return {};
}

// Why the output file cannot be made where it is named (its folder is
// missing or closed to the user, or the name is a folder's); empty when it
// can. Asked before anything starts, so that no work is lost to it.
std::string whyNoOutputFile(const std::string& path) {
  if (std::string why = whyNoFolderFor(path, true); !why.empty()) return why;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "this is a folder; name a file";
    if (::access(path.c_str(), W_OK) != 0) return std::string("cannot write the file: ") + std::strerror(errno);
  }
  return {};
}

// The 16-bit Lab a* and b* samples above +127 (0xFF00 in the host's form,
// centred on 0x8000): the engine's Lab stops there, so even a run that
// changes nothing gives them back as +127.
uint64_t labSamplesAboveTheEngine(const HostImage& image) {
  constexpr uint16_t kEngineTop = 0xFF00;
  if (image.colorMode != HostLab || image.bytesPerChannel != 2) return 0;
  uint64_t count = 0;
  for (const uint8_t code : {uint8_t(HostLabA), uint8_t(HostLabB)})
    for (int y = 0; y < image.height; ++y) {
      const uint8_t* row = image.row(code, y);
      for (int x = 0; x < image.width; ++x) {
        uint16_t v;
        std::memcpy(&v, row + 2 * size_t(x), 2);
        count += v > kEngineTop;
      }
    }
  return count;
}

// Why the parameter file can never be stored, or empty: its folder must
// exist and the name must not be a folder. Write permission is left to the
// end, since a file whose text comes back unchanged is only read.
std::string whyNoParamsFile(const std::string& path) {
  if (std::string why = whyNoFolderFor(path, false); !why.empty()) return why;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "this is a folder; name a parameter file";
  return {};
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

// With TAVRO_STAGE_TIMES set, a line on standard error in the engine's
// stage-mark format (the monotonic clock is the machine's, so the two
// processes' marks line up): where the launcher's share of a run goes.
void stageMark(const char* what) {
  static const bool on = std::getenv("TAVRO_STAGE_TIMES") != nullptr;
  if (!on) return;
  auto seconds = [](clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  };
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  std::fprintf(stderr, "stage %.3f cpu %.3f waits 0 serial %.3f rss %ld launcher %s\n", seconds(CLOCK_MONOTONIC),
               seconds(CLOCK_PROCESS_CPUTIME_ID), seconds(CLOCK_THREAD_CPUTIME_ID),
               resident * (::sysconf(_SC_PAGESIZE) / 1024) / 1024, what);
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
  return fs::temp_directory_path().string();
}

std::string linkFileBase() {
  return linkFileBase(std::getenv("XDG_RUNTIME_DIR"), [](const std::string& dir) -> std::optional<uint64_t> {
    struct statvfs v;
    if (::statvfs(dir.c_str(), &v) != 0) return std::nullopt;
    return uint64_t(v.f_bavail) * uint64_t(v.f_frsize);
  });
}

std::string launcherUsage() {
  std::string presets;
  try {
    for (const QString& name : XmlTools::builtInPresetNames()) presets += "  " + name.toStdString() + "\n";
  } catch (const std::exception& e) {
    presets = std::string("  (the built-in presets cannot be read: ") + e.what() + ")\n";
  }
  return "Usage: brisel [options] IMAGE\n"
         "\n"
         "Plays the host for the Brisel engine: reads IMAGE (PNG or JPEG, 8- or 16-bit\n"
         "grey or RGB; TIFF, 8-bit, 16-bit or float grey, RGB, CMYK or Lab; with or\n"
         "without alpha; a TIFF's further channels are kept as they are), starts\n"
         "brisel-engine over a private link, sends it one run request with the image,\n"
         "its ICC profile and the parameter text, serves the engine's channel\n"
         "requests, and reports the result on one line.\n"
         "\n"
         "Options:\n"
         "  -o, --output FILE   write the returned image to FILE (.png, .jpg or .tif; its\n"
         "                      folder must exist); written only when the run ends with\n"
         "                      result 0. Without it nothing is written\n"
         "  -p, --params FILE   parameter text (Boost INFO) to start from; the text the\n"
         "                      engine returns is stored back into FILE for the next run\n"
         "      --preset NAME   send the parameter text of the built-in preset NAME\n"
         "                      (it replaces the text of --params; the returned text\n"
         "                      is still stored there)\n"
         "      --batch         batch run with a progress window (default: interactive:\n"
         "                      the product window opens; Apply sends the result back,\n"
         "                      closing without it gives result 1; needs a display)\n"
         "      --runs N        send N run requests to the same engine, each starting\n"
         "                      from the parameters the previous one returned\n"
         "      --alpha-locked  tell the engine not to send the alpha channel back\n"
         "      --engine PATH   the engine to start (default: brisel-engine beside brisel)\n"
         "      --engine-output let the engine's own messages through to standard error\n"
         "                      (they are always in its log file)\n"
         "      --product NAME  product name in the request (default: Brisel)\n"
         "  -h, --help          show this text\n"
         "\n"
         "Exit status: the run's result code (0 done, 1 cancelled or not saved, 2 error);\n"
         "3 when the engine stopped without answering or the link failed; 4 for bad\n"
         "arguments, files that cannot be read or written, and an interactive run\n"
         "without a display.\n"
         "\n"
         "Built-in presets:\n" +
         presets;
}

bool parseLauncherArguments(int argc, char** argv, LauncherOptions& o, std::string& error) {
  auto value = [&](int& i, const std::string& name) -> const char* {
    if (i + 1 >= argc) {
      error = "option " + name + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  // An empty name (an unset shell variable, say) would quietly mean "none":
  // no output written, no parameters, no preset.
  auto fileValue = [&](int& i, const std::string& name) -> const char* {
    const char* v = value(i, name);
    if (v && !*v) {
      error = "option " + name + " needs a value, not an empty text";
      return nullptr;
    }
    return v;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = nullptr;
    if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "-o" || a == "--output") {
      if (!(v = fileValue(i, a))) return false;
      o.output = v;
    } else if (a == "-p" || a == "--params") {
      if (!(v = fileValue(i, a))) return false;
      o.paramsFile = v;
    } else if (a == "--preset") {
      if (!(v = fileValue(i, a))) return false;
      o.preset = v;
    } else if (a == "--engine") {
      if (!(v = value(i, a))) return false;
      o.enginePath = v;
    } else if (a == "--product") {
      if (!(v = value(i, a))) return false;
      o.productName = v;
    } else if (a == "--runs") {
      if (!(v = value(i, a))) return false;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (!*v || *end || n < 1 || n > 1000) {
        error = "--runs needs a number from 1 to 1000";
        return false;
      }
      o.runs = int(n);
    } else if (a == "--batch") {
      o.batch = true;
    } else if (a == "--engine-output") {
      o.engineOutput = true;
    } else if (a == "--alpha-locked") {
      o.alphaLocked = true;
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return false;
    } else if (o.input.empty()) {
      o.input = a;
    } else {
      error = "more than one image given (" + o.input + ", " + a + ")";
      return false;
    }
  }
  if (!o.help && o.input.empty()) {
    error = "no image given";
    return false;
  }
  if (o.productName.size() > 43) {
    error = "--product takes at most 43 bytes";
    return false;
  }
  return true;
}

std::string whyNoWindow(bool batch) {
  if (batch) return {};
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return {};
  // A caller who chose a platform (offscreen for a scripted window, say)
  // knows what it does.
  if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) return {};
  return "an interactive run opens a window, and there is no display (DISPLAY is not set); use --batch to run "
         "without a window";
}

int runLauncher(const LauncherOptions& o, std::ostream& out, std::ostream& err) {
  stageMark("start");
  const std::string enginePath = o.enginePath.empty() ? defaultEnginePath() : o.enginePath;

  if (const std::string why = whyNoWindow(o.batch); !why.empty()) {
    err << "brisel: " << why << "\n";
    return StatusBadUse;
  }
  if (!o.output.empty()) {
    if (const std::string why = whyNoOutputFile(o.output); !why.empty()) {
      err << "brisel: " << o.output << ": " << why << "\n";
      return StatusBadUse;
    }
  }
  // The returned text is stored back into the parameter file after the
  // run: a place where no file can ever be is refused before the run, not
  // after the user's work on it.
  if (!o.paramsFile.empty()) {
    if (const std::string why = whyNoParamsFile(o.paramsFile); !why.empty()) {
      err << "brisel: " << o.paramsFile << ": " << why << "\n";
      return StatusBadUse;
    }
  }

  // The engine process starts first and boots while the image is read;
  // anything that goes wrong in starting it is reported only once the image
  // and the parameters have passed, as if it had been started after them,
  // and an engine that is not needed after all is stopped unused.
  std::string linkError;
  const std::string linkDir = makeLinkDirectory(linkError);
  // The engine builds a widget application; a batch run without an X display
  // runs it on the offscreen platform.
  const char* display = std::getenv("DISPLAY");
  if ((!display || !*display) && !std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::unique_ptr<TVB::Broker> broker;
  pid_t enginePid = 0;
  std::string startProblem;
  if (!linkDir.empty()) {
    try {
      broker = std::make_unique<TVB::Broker>(linkDir + "/link", true, std::string());
      bool started;
      {
        // The engine logs every line to standard error as well as to its
        // log file; the launcher's own report is one line.
        QuietChildOutput quiet(!o.engineOutput);
        started = broker->initChild(enginePath);
      }
      enginePid = broker->childPid();
      if (!started) startProblem = "initChild failed";
    } catch (const std::exception& e) {
      startProblem = e.what();
    }
  }
  // The engine's first request is for a whole channel, and the pad's pages
  // for it are made (and cleared) on first touch: that is done while the
  // image's samples are decoded and the engine boots, instead of while the
  // engine waits for the band. Joined before anything else uses the link.
  struct PadMaker {
    std::thread thread;
    void start(TVB::Broker* link, uint64_t bytes) {
      if (thread.joinable() || !link) return;
      try {
        thread = std::thread([link, bytes] { link->preparePayload(bytes); });
      } catch (const std::system_error&) {
        // No thread: the pages are made when the first band goes.
      }
    }
    void join() {
      if (thread.joinable()) thread.join();
    }
    ~PadMaker() { join(); }
  } padMaker;
  auto refuse = [&](int status) {
    padMaker.join();
    if (enginePid > 0) {
      ::kill(enginePid, SIGKILL);
      ::waitpid(enginePid, nullptr, 0);
    }
    broker.reset();
    if (!linkDir.empty()) {
      ::unlink((linkDir + "/link").c_str());
      ::rmdir(linkDir.c_str());
    }
    return status;
  };

  HostImage source;
  try {
    stageMark("read begin");
    source = readImageFile(o.input, kMaxImagePixels,
                           [&](const HostImage& shaped) { padMaker.start(broker.get(), shaped.planeBytes()); });
    stageMark("read end");
  } catch (const std::exception& e) {
    err << "brisel: " << e.what() << "\n";
    return refuse(StatusBadUse);
  }
  // A profile made for another colour space would have the engine read the
  // samples as something they are not; without it the engine takes its
  // built-in profile for the mode, and the output carries none.
  if (const std::string space = foreignProfileSpace(source); !space.empty()) {
    err << "brisel: warning: " << o.input << ": the embedded profile is for " << space << " but the image is "
        << HostImage::colorModeName(source.colorMode)
        << "; the profile is left out (the engine uses its built-in one) and not written with the result\n";
    source.iccProfile.clear();
  }
  if (const uint64_t clipped = labSamplesAboveTheEngine(source); clipped > 0) {
    err << "brisel: warning: " << o.input << ": " << clipped
        << (clipped == 1 ? " a* or b* sample lies" : " a* and b* samples lie")
        << " above +127, the most the engine's 16-bit Lab holds; they come back as +127\n";
  }
  if (!o.output.empty()) {
    const std::string why = whyNotWritable(source, imageKindForName(o.output));
    if (!why.empty()) {
      err << "brisel: " << o.output << ": " << why << "\n";
      return refuse(StatusBadUse);
    }
  }
  std::string params, error;
  if (!o.paramsFile.empty() && !readTextFile(o.paramsFile, params, error)) {
    err << "brisel: " << error << "\n";
    return refuse(StatusBadUse);
  }
  if (!params.empty() && o.preset.empty()) {
    // Text the engine cannot read ends the engine without a word on why;
    // it is refused here with the reader's own words. (A preset's text
    // takes the place of the file's.)
    // No INFO text holds a NUL byte: the engine would stop on it without a
    // word, so its place is named here.
    if (const std::size_t nul = params.find('\0'); nul != std::string::npos) {
      err << "brisel: " << o.paramsFile << ": bad parameter text: a NUL byte at byte " << nul << "\n";
      return refuse(StatusBadUse);
    }
    try {
      readInfoText(params);
    } catch (const boost::property_tree::info_parser_error& e) {
      err << "brisel: " << o.paramsFile << ": bad parameter text: line " << e.line() << ": " << e.message() << "\n";
      return refuse(StatusBadUse);
    }
  }
  const std::string fileParams = params;
  if (!o.preset.empty()) {
    const std::optional<std::string> text = XmlTools::builtInPresetParamText(QString::fromStdString(o.preset));
    if (!text) {
      err << "brisel: no built-in preset is called \"" << o.preset << "\" (see brisel --help)\n";
      return refuse(StatusBadUse);
    }
    params = *text;
  }
  const std::string sentParams = params;
  stageMark("parameters ready");
  if (!o.batch && o.output.empty())
    err << "brisel: no output file given (-o): the result will not be written\n";

  if (linkDir.empty()) {
    err << "brisel: " << linkError << "\n";
    return StatusEngineFailed;
  }

  // With one run the result is stored over the image's own planes, as a
  // host stores it in its document: no second set of planes is made, nor
  // its memory cleared and faulted in. Several runs each start from the
  // image as read, so their result has planes of its own.
  std::optional<HostImage> separateTarget;
  if (o.runs > 1) separateTarget = source;
  HostImage& target = separateTarget ? *separateTarget : source;
  RunOutcome outcome;
  int runsDone = 0;
  int channelsSent = 0, channelsReceived = 0;
  uint32_t tallestBand = 0;
  try {
    if (!startProblem.empty()) throw std::runtime_error(startProblem);
    // An image whose reading did not tell its layout early has its pad
    // pages made now, while the engine boots.
    padMaker.start(broker.get(), source.planeBytes());
    const bool connected = broker->connectToChild();
    stageMark("handshake answered");
    padMaker.join();
    if (!connected) throw std::runtime_error("the engine did not answer the handshake");
    stageMark("engine connected");
    // Both sides have the pad mapped now; without its name nothing is left
    // behind even if the launcher is killed.
    ::unlink((linkDir + "/link").c_str());
    ::rmdir(linkDir.c_str());

    for (int run = 0; run < o.runs; ++run) {
      RunOrder order;
      order.fileName = fs::absolute(o.input).string();
      order.params = params;
      order.productName = o.productName;
      order.batch = o.batch;
      order.alphaLocked = o.alphaLocked;
      HostSession session(*broker, source, target);
      stageMark("run sent");
      outcome = session.run(order);
      stageMark("run answered");
      channelsSent += outcome.channelsSent;
      channelsReceived += outcome.channelsReceived;
      for (const BandRecord& band : outcome.bands) tallestBand = std::max(tallestBand, band.rows());
      if (outcome.end != RunOutcome::End::Done) break;
      ++runsDone;
      // As a host does: the next run starts from the text the engine returned.
      if (outcome.result == 0 && !outcome.params.empty()) params = outcome.params;
      if (outcome.result != 0) break;
    }
  } catch (const std::exception& e) {
    outcome = RunOutcome();
    outcome.problem = e.what();
  }
  if (broker) broker->askChildToQuit();

  if (outcome.end != RunOutcome::End::Done) {
    broker.reset();  // the link file goes
    ::rmdir(linkDir.c_str());
    const int engineStatus = reapEngine(enginePid);
    err << "brisel: the engine gave no result for " << baseName(o.input) << ": " << outcome.problem << " (engine "
        << describeStatus(engineStatus) << ")\n";
    return outcome.end == RunOutcome::End::Refused ? StatusBadUse : StatusEngineFailed;
  }
  // The engine winds down while the results are written; on the way out,
  // whichever way that is, it is reaped and then the link goes (with the
  // engine gone, at once).
  struct EngineReaper {
    pid_t pid;
    std::unique_ptr<TVB::Broker>& broker;
    const std::string& linkDir;
    ~EngineReaper() {
      reapEngine(pid);
      stageMark("engine reaped");
      broker.reset();
      ::rmdir(linkDir.c_str());
    }
  } reaper{enginePid, broker, linkDir};

  std::ostringstream line;
  line << "brisel: result " << outcome.result << " (" << resultMeaning(outcome.result) << ") for "
       << baseName(o.input) << " (" << source.describe() << ")";
  if (o.runs > 1) line << " after " << runsDone << (runsDone == 1 ? " run" : " runs");
  if (!outcome.errorText.empty()) line << ": " << outcome.errorText;
  if (outcome.result == 0) {
    if (params == sentParams && outcome.params.empty())
      line << "; no parameter text came back";
    else if (sameParameters(params, sentParams))
      line << "; parameters unchanged";
    else
      line << "; parameters updated";
    if (channelsSent == 0 && channelsReceived == 0)
      line << "; the engine fetched no pixels and sent none back, so the image is unchanged";
    else
      line << "; " << channelsSent << " channel bands sent, " << channelsReceived << " came back (bands of up to "
           << tallestBand << " rows)";
  }

  // The image first: parameters that cannot be stored do not cost the
  // result, and an image that cannot be written leaves the file as it was.
  if (outcome.result == 0 && !o.output.empty()) {
    try {
      stageMark("write begin");
      writeImageFile(target, o.output);
      stageMark("write end");
    } catch (const std::exception& e) {
      err << "brisel: " << e.what() << "\n";
      return StatusBadUse;
    }
    line << "; written to " << o.output;
    // The one loss a written file takes without a refusal: say so.
    if (target.bytesPerChannel == 2 && imageKindForName(o.output) == ImageFileKind::Jpeg)
      line << " (as 8 bits per channel: JPEG holds no more; name the file .png or .tif to keep 16)";
  }
  if (outcome.result == 0 && !o.paramsFile.empty() && params != fileParams) {
    if (!writeTextFile(o.paramsFile, params, error)) {
      out << line.str() << "\n";
      err << "brisel: " << error << "\n";
      return StatusBadUse;
    }
    line << "; parameters stored in " << o.paramsFile;
  }
  out << line.str() << "\n";
  return int(outcome.result <= 2 ? outcome.result : 2);
}

}  // namespace Tavro::Master
