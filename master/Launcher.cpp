#include "master/Launcher.h"

#include "TVB/TVBBroker.h"
#include "core/InfoText.h"
#include "master/EngineLink.h"
#include "master/HostSession.h"
#include "master/ImageFile.h"
#include "master/KeptResult.h"
#include "master/OutputFile.h"
#include "master/PngColourProfile.h"
#include "master/ProfileCheck.h"
#include "master/ReadProgress.h"
#include "master/UndecodedNotice.h"
#include "master/WriteProgress.h"
#include "presets/BriselParams.h"
#include "presets/BuiltInPresets.h"
#include "presets/ParamTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <vector>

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
    error = std::string("cannot read: ") + std::strerror(errno);
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

const char* resultMeaning(uint32_t result) {
  switch (result) {
  case 0: return "done";
  case 1: return "cancelled or not saved";
  default: return "error";
  }
}

// What a run that ended without the engine's result to report ended with.
const char* endingMeaning(int status) {
  switch (status) {
  case 1: return "cancelled or not saved";
  case StatusEngineFailed: return "the engine failed";
  default: return "refused";
  }
}

// Whether two parameter texts give the engine the same settings: the
// window writes its text afresh (the items in its own order, the neutral
// groups left out), so an untouched window's text differs from the one sent
// in its words only.
bool sameParameters(const std::string& a, const std::string& b) {
  try {
    Document::Filters::BriselParams pa, pb;
    // Taking the notes keeps the reader from logging them; they were told
    // before the run.
    std::vector<Document::Filters::ParamNote> notes;
    Document::Filters::readParams(pa, readInfoText(a), &notes);
    Document::Filters::readParams(pb, readInfoText(b), &notes);
    return pa == pb;
  } catch (const std::exception&) {
    return a == b;
  }
}

std::string baseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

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
    // A FIFO nobody reads would hold the launcher for ever once the work is
    // done, and a link to the launcher's own output would mix the image into
    // its report: what the name leads to must be a file.
    if (!S_ISREG(st.st_mode)) return "not a regular file (a pipe, a device or a socket); name an image file";
    if (::access(path.c_str(), W_OK) != 0) return std::string("cannot write the file: ") + std::strerror(errno);
  } else if (errno == ENAMETOOLONG) {
    return "the name is too long for the file system";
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

// Whether two names are one file: the same device and inode when both are
// there, else the same place once links and dots are resolved.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  const bool hasA = ::stat(a.c_str(), &sa) == 0, hasB = ::stat(b.c_str(), &sb) == 0;
  if (hasA && hasB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (hasA != hasB) return false;
  std::error_code ec1, ec2;
  const fs::path pa = fs::weakly_canonical(fs::absolute(a), ec1), pb = fs::weakly_canonical(fs::absolute(b), ec2);
  return !ec1 && !ec2 && pa == pb;
}

// Why text in the parameter file is no parameter text, or empty; the
// reader's own words with its line.
std::string whyNotParameterText(const std::string& text) {
  // No INFO text holds a NUL byte: the engine would stop on it without a
  // word, so its place is named here.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
    return "bad parameter text: a NUL byte at byte " + std::to_string(nul);
  try {
    readInfoText(text);
  } catch (const boost::property_tree::info_parser_error& e) {
    return "bad parameter text: line " + std::to_string(e.line()) + ": " + e.message();
  }
  return {};
}

// Why the image named cannot be read as a file, or empty: a pipe, a FIFO or
// a device is refused before it is opened (one that nobody writes to would
// block the launcher for ever). A missing file is left to the reader.
std::string whyNotAnImageFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return "this is a folder; name an image file";
  return "not a regular file (a pipe, a device or a socket); name an image file";
}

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

// A name, or a text that may hold one, as a message shows it: on the
// message's own line, whatever bytes it holds.
std::string named(const std::string& text) {
  return shownInMessage(text);
}

// Characters that show as a plain space, or as nothing, in a terminal.
bool looksLikeSpaceOrNothing(uint32_t c) {
  return c == 0x00A0 || c == 0x00AD || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

// The length of the well-formed UTF-8 sequence at text[i] and its code
// point; 0 when the bytes there are no UTF-8.
size_t utf8At(const std::string& text, size_t i, uint32_t& code) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  size_t n;
  uint32_t least;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, code = b & 0x1F, least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, code = b & 0x0F, least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, code = b & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// Shows whole lines (a line's UTF-8 is never cut) through shownInMessage.
class ShownLines : public std::streambuf {
public:
  explicit ShownLines(std::ostream& to) : m_to(to) {}
  ~ShownLines() override { flushLine(); }
  ShownLines(const ShownLines&) = delete;
  ShownLines& operator=(const ShownLines&) = delete;

protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    m_line += traits_type::to_char_type(c);
    if (traits_type::to_char_type(c) == '\n') flushLine();
    return c;
  }

public:
  // The last line that was no warning, as shown and without "brisel: ":
  // why a run ended before it had a result of the engine's to report.
  const std::string& lastProblem() const { return m_lastProblem; }

private:
  void flushLine() {
    if (m_line.empty()) return;
    const bool ended = m_line.back() == '\n';
    if (ended) m_line.pop_back();
    const std::string shown = shownInMessage(m_line);
    m_to << shown << (ended ? "\n" : "");
    m_to.flush();
    static const std::string kOwn = "brisel: ", kWarning = "brisel: warning: ";
    if (shown.compare(0, kOwn.size(), kOwn) == 0 && shown.compare(0, kWarning.size(), kWarning) != 0)
      m_lastProblem = shown.substr(kOwn.size());
    m_line.clear();
  }

  std::ostream& m_to;
  std::string m_line;
  std::string m_lastProblem;
};

}  // namespace

std::string shownInMessage(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  char code[12];
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      shown += char(b);
      ++i;
      continue;
    }
    uint32_t c = 0;
    const size_t n = b >= 0x80 ? utf8At(text, i, c) : 0;
    if (n == 0) {
      std::snprintf(code, sizeof code, "\\x%02x", b);
      shown += code;
      ++i;
    } else if (c < 0xA0 || looksLikeSpaceOrNothing(c)) {
      std::snprintf(code, sizeof code, "\\u%04x", unsigned(c));
      shown += code;
      i += n;
    } else {
      shown.append(text, i, n);
      i += n;
    }
  }
  return shown;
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
         "grey or RGB, JPEG also 8-bit CMYK; TIFF, 8-bit, 16-bit or float grey, RGB,\n"
         "CMYK or Lab; with or without alpha; a TIFF's further channels are kept as\n"
         "they are; a regular file, not a pipe or a device), starts brisel-engine over\n"
         "a private link, sends it one run request with the image, its ICC profile and\n"
         "the parameter text, serves the engine's channel requests, and reports the\n"
         "result on one line.\n"
         "\n"
         "Options:\n"
         "  -o, --output FILE   write the returned image to FILE (.png, .jpg or .tif; its\n"
         "                      folder must exist, and a file there must be a regular\n"
         "                      file, not a pipe or a device); written only when the\n"
         "                      run ends with result 0. Without it nothing is written\n"
         "  -p, --params FILE   parameter text (Boost INFO) to start from; the text the\n"
         "                      engine returns is stored back into FILE for the next run.\n"
         "                      FILE is missing or holds parameter text, and is neither\n"
         "                      IMAGE nor the output: any other file is refused, never\n"
         "                      written over. A number may be written in any plain\n"
         "                      decimal form (90, 90.0, 9e1); a value that is not one\n"
         "                      of its parameter's kind, or a name that is no\n"
         "                      parameter, is named in a warning, and the parameter\n"
         "                      gets the value a text without it gets (kSSm: 15)\n"
         "      --preset NAME   send the parameter text of the built-in preset NAME\n"
         "                      (it replaces the text of --params; the returned text\n"
         "                      is still stored there, on the same terms). A run with\n"
         "                      neither starts from \"TAVRO Default\"\n"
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
         "  --                  ends the options: what follows is IMAGE, even when it\n"
         "                      starts with -\n"
         "\n"
         "Exit status:\n"
         "  0  done: the image is written (with -o); a parameter file that cannot be\n"
         "     stored only gets a warning\n"
         "  1  cancelled or not saved: the window was closed without Apply, the run or\n"
         "     the image's reading was cancelled, or the engine could not load or store\n"
         "     the image; nothing written\n"
         "  2  the engine reported an error; nothing is written\n"
         "  3  the engine stopped without answering, or the link to it failed\n"
         "  4  bad arguments, an image or output that cannot be read or written, a\n"
         "     parameter file that can never be stored or is not one (see -p), an\n"
         "     interactive run without a display; nothing is written\n"
         "  ended by SIGTERM, SIGINT or SIGHUP: the engine is stopped with the launcher,\n"
         "     nothing is written (no partial file is left, and a file of the output's\n"
         "     name stays as it was), and the status is the signal's. Once the image is\n"
         "     written (without -o: the parameter file) such a signal is let be: the\n"
         "     launcher finishes, and the status is 0 with the file complete\n"
         "  when the launcher is killed outright (SIGKILL), the engine ends with it and\n"
         "     takes the link file with it\n"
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
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = nullptr;
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    // After "--" every word is a file name, one starting with "-" too.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      if (!o.input.empty()) {
        error = "more than one image given (" + o.input + ", " + a + ")";
        return false;
      }
      o.input = a;
      continue;
    }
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
    } else {
      error = "unknown option " + a;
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

namespace {

// What a run starts from: the image as read and the parameter text.
struct Inputs {
  HostImage source;
  std::string params;      // the text the first run sends
  std::string fileParams;  // what the parameter file held
  // A profile the engine is not given (it cannot read it, or it makes no
  // sense) but the written file gets back as it came.
  std::optional<std::string> profileWithheld;
};

// What the runs brought back.
struct Runs {
  RunOutcome outcome;
  std::string params;  // the text the last run returned, else the one sent
  int done = 0;
  int channelsSent = 0;
  int channelsReceived = 0;
  uint32_t tallestBand = 0;
};

// Refuses, before anything starts, options that could never give a
// result: 0 when they can, else the status after the message.
int refuseUnusableOptions(const LauncherOptions& o, std::ostream& err) {
  if (const std::string why = whyNoWindow(o.batch); !why.empty()) {
    err << "brisel: " << why << "\n";
    return StatusBadUse;
  }
  if (!o.output.empty()) {
    if (const std::string why = whyNoOutputFile(o.output); !why.empty()) {
      err << "brisel: " << named(o.output) << ": " << named(why) << "\n";
      return StatusBadUse;
    }
  }
  if (const std::string why = whyNotAnImageFile(o.input); !why.empty()) {
    err << "brisel: " << named(o.input) << ": " << why << "\n";
    return StatusBadUse;
  }
  // The returned text is stored back into the parameter file after the
  // run: a place where no file can ever be is refused before the run, not
  // after the user's work on it. It is written over only where it holds
  // parameter text already (a mistyped name must never cost the user the
  // image or another file), with a preset as without one.
  if (!o.paramsFile.empty()) {
    std::string why = whyNoParamsFile(o.paramsFile);
    if (why.empty() && sameFile(o.paramsFile, o.input))
      why = "this is the image itself, and the parameter text would be written over it; name a parameter file";
    if (why.empty() && !o.output.empty() && sameFile(o.paramsFile, o.output))
      why = "this is the output file, and the parameter text would be written over it; name another parameter file";
    struct stat st;
    if (why.empty() && ::stat(o.paramsFile.c_str(), &st) == 0) {
      std::string text, error;
      if (!S_ISREG(st.st_mode))
        why = "not a regular file (a pipe, a device or a socket); name a parameter file";
      else if (!readTextFile(o.paramsFile, text, error))
        why = error;
      else if (why = whyNotParameterText(text); !why.empty() && !o.preset.empty())
        why += "; the file is left as it is (only a file of parameter text is written over)";
    }
    if (!why.empty()) {
      err << "brisel: " << named(o.paramsFile) << ": " << named(why) << "\n";
      return StatusBadUse;
    }
  }
  return 0;
}

// Names every item of the parameter text that the engine cannot take as it
// stands (a value that is no number of its kind, a name that is no
// parameter), with its line and what the engine does instead, as its own
// reading of the same text does. Text that does not parse is the engine's
// to refuse.
void warnOfUnreadableParameters(const std::string& text, const std::string& source, std::ostream& err) {
  std::vector<Document::Filters::ParamNote> notes;
  try {
    Document::Filters::BriselParams params;
    Document::Filters::readParams(params, readInfoText(text), &notes);
  } catch (const std::exception&) {
    return;
  }
  if (notes.empty()) return;
  const std::vector<Document::Filters::ParamTree::ItemLines> lines = Document::Filters::ParamTree::itemLines(text);
  for (const Document::Filters::ParamNote& note : notes) {
    unsigned long line = 0;
    if (note.item < lines.size()) {
      const auto& item = lines[note.item];
      const auto child = item.children.find(note.child);
      line = child != item.children.end() ? child->second : item.line;
    }
    err << "brisel: warning: " << named(source) << ": ";
    if (line > 0) err << "line " << line << ": ";
    err << named(note.text) << "\n";
  }
}

// The preset a run without parameter text starts from.
constexpr const char* kStartPreset = "TAVRO Default";

// The parameter text the first run sends, from the parameter file or the
// preset; false after the message.
bool readParameters(const LauncherOptions& o, Inputs& in, std::ostream& err) {
  std::string error;
  if (!o.paramsFile.empty() && !readTextFile(o.paramsFile, in.params, error)) {
    err << "brisel: " << named(o.paramsFile) << ": " << named(error) << "\n";
    return false;
  }
  in.fileParams = in.params;
  // Without any parameter text the run starts from the first built-in
  // preset, as the product's window opens on it: the batch and an untouched
  // window then give the same picture, and the window's box names it.
  const QString preset = o.preset.empty() && in.params.empty() ? QString::fromLatin1(kStartPreset)
                                                               : QString::fromStdString(o.preset);
  if (!preset.isEmpty()) {
    const std::optional<std::string> text = XmlTools::builtInPresetParamText(preset);
    if (!text) {
      err << "brisel: no built-in preset is called \"" << named(preset.toStdString()) << "\" (see brisel --help)\n";
      return false;
    }
    in.params = *text;
    warnOfUnreadableParameters(in.params, "the preset \"" + preset.toStdString() + "\"", err);
  } else {
    warnOfUnreadableParameters(in.params, o.paramsFile, err);
  }
  return true;
}

// The image and the parameters, each checked against what the run and
// the output can take; nothing when either is refused (after the message).
// cancelled: set when the user closed the reading's window.
std::optional<Inputs> readInputs(const LauncherOptions& o, EngineLink& link, std::ostream& err, bool& cancelled) {
  Inputs in;
  try {
    stageMark("read begin");
    ReadProgress progress;
    // The engine's first request is for a whole channel, and the pad's
    // pages for it are made (and cleared) on first touch: that is done
    // while the image's samples are decoded and the engine boots, instead
    // of while the engine waits for the band.
    in.source = readImageFile(
        o.input, kMaxImagePixels, [&](const HostImage& shaped) { link.preparePad(shaped.planeBytes()); },
        [&](uint64_t done, uint64_t all) { return !o.batch || progress.advance(done, all); });
    stageMark("read end");
  } catch (const ImageReadStopped& e) {
    err << "brisel: " << e.what() << "; nothing is written\n";
    cancelled = true;
    return std::nullopt;
  } catch (const std::exception& e) {
    err << "brisel: " << named(e.what()) << "\n";
    return std::nullopt;
  }
  HostImage& source = in.source;
  // A PNG that names its colours by gamma and chromaticities alone: the
  // engine gets the profile they stand for instead of taking the samples
  // for sRGB (a PNG written back says it with its chunks, not with iCCP).
  if (source.iccProfile.empty() && !source.stored.pngChunks.empty()) {
    std::string described = profileFromPngChunks(source.stored.pngChunks, source.colorMode == HostGrey);
    if (!described.empty() && checkEmbeddedProfile(described, source.colorMode).kind == ProfileVerdict::Kind::Usable) {
      source.iccProfile = described;
      source.stored.pngChunkProfile = std::move(described);
    }
  }
  // A profile made for another colour space would have the engine read the
  // samples as something they are not; without it the engine takes its
  // built-in profile for the mode, and the output carries none.
  if (const std::string space = foreignProfileSpace(source); !space.empty()) {
    err << "brisel: warning: " << named(o.input) << ": the embedded profile is for " << space << " but the image is "
        << HostImage::colorModeName(source.colorMode)
        << "; the profile is left out (the engine uses its built-in one) and not written with the result\n";
    source.iccProfile.clear();
  }
  // A profile that cannot be read, that reads but maps colours to nothing,
  // or that takes them only one way would have the engine show the picture
  // wrong, or give it back untouched, without a word:
  // it shows it through its built-in profile, and the file keeps its own.
  // The profile made of a PNG's chunks has passed this check already.
  if (!source.iccProfile.empty() && source.iccProfile != source.stored.pngChunkProfile) {
    const ProfileVerdict verdict = checkEmbeddedProfile(source.iccProfile, source.colorMode);
    if (verdict.kind != ProfileVerdict::Kind::Usable) {
      err << "brisel: warning: " << named(o.input) << ": the embedded profile " << named(describeVerdict(verdict))
          << "; the engine takes its built-in profile instead, and the file gets this one back unchanged\n";
      in.profileWithheld = source.iccProfile;
      source.iccProfile.clear();
    } else if (!verdict.note.empty()) {
      err << "brisel: warning: " << named(o.input) << ": the embedded profile " << named(verdict.note) << "\n";
    }
  }
  if (const uint64_t clipped = labSamplesAboveTheEngine(source); clipped > 0) {
    err << "brisel: warning: " << named(o.input) << ": " << clipped
        << (clipped == 1 ? " a* or b* sample lies" : " a* and b* samples lie")
        << " above +127, the most the engine's 16-bit Lab holds; " << (clipped == 1 ? "it comes" : "they come")
        << " back as +127\n";
  }
  for (const auto* said : {&source.stored.leftOut, &source.stored.undecoded, &source.stored.said})
    for (const std::string& why : *said) err << "brisel: warning: " << named(o.input) << ": " << named(why) << "\n";
  if (const uint64_t clipped = source.lightnessAbove100; clipped > 0) {
    err << "brisel: warning: " << named(o.input) << ": " << clipped
        << (clipped == 1 ? " L* sample lies" : " L* samples lie") << " above 100, the most ICC Lab holds; "
        << (clipped == 1 ? "it comes" : "they come") << " back as 100\n";
  }
  if (!o.output.empty()) {
    const std::string why = whyNotWritable(source, imageKindForName(o.output));
    if (!why.empty()) {
      err << "brisel: " << named(o.output) << ": " << named(why) << "\n";
      return std::nullopt;
    }
  }
  if (!o.output.empty() && sameFile(o.output, o.input)) {
    if (const std::string why = whyNotWrittenOverItself(source); !why.empty()) {
      err << "brisel: " << named(o.output) << ": " << named(why) << "\n";
      return std::nullopt;
    }
  }
  if (!readParameters(o, in, err)) return std::nullopt;
  stageMark("parameters ready");
  return in;
}

// Sends the run requests and serves them, the result going to target;
// 0 when the last run ended with the engine's answer, else the status
// after the message.
int runEngine(const LauncherOptions& o, EngineLink& link, const Inputs& in, HostImage& target, Runs& runs,
              std::ostream& err) {
  if (!link.folderProblem().empty()) {
    err << "brisel: " << named(link.folderProblem()) << "\n";
    return StatusEngineFailed;
  }
  runs.params = in.params;
  RunOutcome& outcome = runs.outcome;
  try {
    // An image whose reading did not tell its layout early has its pad
    // pages made now, while the engine boots.
    link.preparePad(in.source.planeBytes());
    TVB::Broker& broker = link.connect();
    stageMark("engine connected");
    for (int run = 0; run < o.runs; ++run) {
      RunOrder order;
      order.fileName = fs::absolute(o.input).string();
      order.params = runs.params;
      order.productName = o.productName;
      order.batch = o.batch;
      order.alphaLocked = o.alphaLocked;
      HostSession session(broker, in.source, target);
      stageMark("run sent");
      outcome = session.run(order);
      stageMark("run answered");
      runs.channelsSent += outcome.channelsSent;
      runs.channelsReceived += outcome.channelsReceived;
      for (const BandRecord& band : outcome.bands) runs.tallestBand = std::max(runs.tallestBand, band.rows());
      if (outcome.end != RunOutcome::End::Done) break;
      ++runs.done;
      // As a host does: the next run starts from the text the engine returned.
      if (outcome.result == 0 && !outcome.params.empty()) runs.params = outcome.params;
      if (outcome.result != 0) break;
    }
  } catch (const std::exception& e) {
    outcome = RunOutcome();
    outcome.problem = e.what();
  }
  // The engine winds down while the results are written.
  link.askToQuit();
  if (outcome.end == RunOutcome::End::Done) return 0;
  const int engineStatus = link.reap();
  const std::string ending = link.killedLingering()
                                 ? std::string("engine stopped by the launcher: it did not end when asked")
                                 : "engine " + describeEngineStatus(engineStatus);
  err << "brisel: the engine gave no result for " << named(baseName(o.input)) << ": " << named(outcome.problem) << " ("
      << ending << ")\n";
  return outcome.end == RunOutcome::End::Refused ? StatusBadUse : StatusEngineFailed;
}

// Writes the image and the parameter text the runs returned and reports
// on one line; returns the exit status.
int writeResults(const LauncherOptions& o, const Inputs& in, const HostImage& target, const Runs& runs,
                 std::ostream& out, std::ostream& err) {
  const RunOutcome& outcome = runs.outcome;
  int status = int(outcome.result <= 2 ? outcome.result : 2);
  std::ostringstream line;
  if (o.runs > 1) line << " after " << runs.done << (runs.done == 1 ? " run" : " runs");
  // A run that ended well, or that the user left without applying, may
  // still have something to say (settings not stored, a profile set aside):
  // that goes with the other warnings, and the result line keeps to the
  // result.
  if (!outcome.errorText.empty()) {
    if (outcome.result <= 1)
      err << "brisel: warning: " << named(outcome.errorText) << "\n";
    else
      line << ": " << named(outcome.errorText);
  }
  if (outcome.result == 0) {
    if (runs.params == in.params && outcome.params.empty())
      line << "; no parameter text came back";
    else if (sameParameters(runs.params, in.params))
      line << "; parameters unchanged";
    else
      line << "; parameters updated";
    if (runs.channelsSent == 0 && runs.channelsReceived == 0)
      line << "; the engine fetched no pixels and sent none back, so the image is unchanged";
    else
      line << "; " << runs.channelsSent << " channel bands sent, " << runs.channelsReceived
           << " came back (bands of up to " << runs.tallestBand << " rows)";
  }

  // The image first: parameters that cannot be stored do not cost the
  // result, and an image that cannot be written leaves the file as it was.
  if (outcome.result == 0 && !o.output.empty()) {
    std::string note;
    try {
      stageMark("write begin");
      std::optional<WriteProgress> progress;
      if (o.batch) progress.emplace();
      note = writeImageFile(target, o.output, [&](uint32_t done, uint32_t all) {
        if (progress) progress->advance(done, all);
      });
      stageMark("write end");
      line << "; written to " << named(o.output);
    } catch (const std::exception& e) {
      err << "brisel: " << named(e.what()) << "\n";
      // What the run made is kept whole elsewhere, never thrown away with
      // the failed file.
      status = StatusBadUse;
      std::vector<std::string> failures;
      const std::optional<std::string> kept = keepResult(target, o.output, failures);
      for (const std::string& failure : failures)
        err << "brisel: warning: the retouched image cannot be kept there either: " << named(failure) << "\n";
      if (kept) {
        err << "brisel: the retouched image is kept in " << named(*kept) << " instead\n";
        line << "; " << named(e.what()) << "; the retouched image is kept in " << named(*kept);
      } else {
        err << "brisel: the retouched image could not be kept anywhere, and is lost\n";
        line << "; " << named(e.what()) << "; the retouched image could not be kept anywhere";
      }
    }
    // What the written file could not keep goes with the other warnings.
    for (size_t at = 0; at < note.size();) {
      const size_t end = std::min(note.find('\n', at), note.size());
      err << "brisel: warning: " << named(o.output) << ": " << named(note.substr(at, end - at)) << "\n";
      at = end + 1;
    }
    // The one loss a written file takes without a refusal: say so.
    if (status == 0 && target.bytesPerChannel == 2 && imageKindForName(o.output) == ImageFileKind::Jpeg)
      line << " (as 8 bits per channel: JPEG holds no more; name the file "
           << (target.colorMode == HostCMYK ? ".tif" : ".png or .tif") << " to keep 16)";
  }
  // Text that cannot be stored costs the next run its starting point, not
  // this run its result: the status stays the run's. It is stored also
  // when the image went elsewhere: it belongs to the image kept.
  if (outcome.result == 0 && !o.paramsFile.empty() && runs.params != in.fileParams) {
    try {
      OutputFile(o.paramsFile).writeAll(runs.params);
      line << "; parameters stored in " << named(o.paramsFile);
    } catch (const std::exception& e) {
      err << "brisel: warning: " << named(e.what()) << "; the parameter text that came back is not stored there\n";
    }
  }
  out << "brisel: result " << status << " (" << (status == StatusBadUse ? "not written" : resultMeaning(outcome.result))
      << ") for " << named(baseName(o.input)) << " (" << in.source.describe() << ")" << line.str() << "\n";
  return status;
}

// The one result line of a run that ended before it had the engine's
// result to report (refused, the reading cancelled, the engine gone), with
// why: the last problem said on the way.
int endedEarly(int status, const LauncherOptions& o, const std::string& why, std::ostream& out) {
  out << "brisel: result " << status << " (" << endingMeaning(status) << ") for " << named(baseName(o.input));
  if (!why.empty()) out << ": " << why;
  out << "\n";
  return status;
}

// The run from its options to its result: 0, 1 or 2 the engine's result
// after writeResults' line, else the status of a run that ended early.
int runSession(const LauncherOptions& o, std::ostream& out, std::ostream& err, bool& reported) {
  if (const int refused = refuseUnusableOptions(o, err)) return refused;
  // The engine starts first and boots while the image is read; anything
  // that goes wrong in starting it is reported only once the image and the
  // parameters have passed, as if it had been started after them, and an
  // engine that is not needed after all is stopped unused.
  EngineLink link(o.enginePath.empty() ? defaultEnginePath() : o.enginePath, o.engineOutput);
  bool cancelled = false;
  std::optional<Inputs> in = readInputs(o, link, err, cancelled);
  // A reading the user cancelled ends as a cancelled run does, with 1.
  if (!in) return cancelled ? 1 : StatusBadUse;
  if (!o.batch && o.output.empty()) err << "brisel: no output file given (-o): the result will not be written\n";
  // A picture that could not be decoded whole is shown to the user of a
  // window before it opens, as a host says it when it opens such a file.
  if (!o.batch && !in->source.stored.undecoded.empty())
    showUndecodedPicture(baseName(o.input), in->source.stored.undecoded);

  // With one run the result is stored over the image's own planes, as a
  // host stores it in its document: no second set of planes is made, nor
  // its memory cleared and faulted in. Several runs each start from the
  // image as read, so their result has planes of its own.
  std::optional<HostImage> separateTarget;
  if (o.runs > 1) separateTarget = in->source;
  HostImage& target = separateTarget ? *separateTarget : in->source;
  Runs runs;
  if (const int failed = runEngine(o, link, *in, target, runs, err)) return failed;
  if (in->profileWithheld) target.iccProfile = *in->profileWithheld;
  reported = true;
  return writeResults(o, *in, target, runs, out, err);
}

}  // namespace

int runLauncher(const LauncherOptions& o, std::ostream& plainOut, std::ostream& plainErr) {
  // Names come from the user and the files: a message shows them as they
  // are, never as what the terminal would make of them.
  ShownLines outLines(plainOut), errLines(plainErr);
  std::ostream out(&outLines), err(&errLines);
  stageMark("start");
  bool reported = false;
  const int status = runSession(o, out, err, reported);
  // Every run has its one result line, a refused or cancelled one too.
  if (reported) return status;
  err.flush();
  return endedEarly(status, o, errLines.lastProblem(), out);
}

std::string refusedArgumentsLine(const std::string& why) {
  return "brisel: result " + std::to_string(StatusBadUse) + " (" + endingMeaning(StatusBadUse) +
         "): " + shownInMessage(why);
}

}  // namespace Tavro::Master
