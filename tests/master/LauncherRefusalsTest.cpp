// What the launcher refuses before it starts any work, so that nothing the
// user owns is lost to a mistyped name: a parameter file that is the image,
// the output or any file that holds no parameter text (with a preset too,
// whose text would still be stored there), an image or an output that is a
// pipe, a FIFO, a device or a socket, an output name longer than the folder
// holds, and the names it echoes, shown as they are rather than as what the
// terminal makes of them.

#include "presets/BuiltInPresets.h"
#include "tests/master/LaunchRuns.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace launcher_refusals {

using Result = LaunchResult;

// The launcher from a shell line: `before` is what goes ahead of it (a
// pipe's writer), its standard input /dev/null unless before says
// otherwise. The kill after two minutes only guards against a hang.
Result run(const TempDir& dir, const std::vector<std::string>& args, const std::string& before = "") {
  std::string cmd = before + "timeout -s KILL 120 " + shellQuote(buildPath("brisel"));
  for (const auto& a : args) cmd += " " + shellQuote(a);
  cmd += " >" + shellQuote(dir.file("stdout")) + " 2>" + shellQuote(dir.file("stderr"));
  if (before.empty()) cmd += " </dev/null";
  ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
  const int raw = std::system(cmd.c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = launchFileText(dir.file("stdout"));
  r.err = launchFileText(dir.file("stderr"));
  return r;
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

const char* const kImageItself =
    ": this is the image itself, and the parameter text would be written over it; name a parameter file\n";
const char* const kTheOutput =
    ": this is the output file, and the parameter text would be written over it; name another parameter file\n";

TEST(LauncherRefusals, ParameterFileIsWrittenOnlyWhereParameterTextIs) {
  TempDir dir;
  const std::string mark = dir.file("engine-ran");
  const std::string engine = markingEngine(dir, mark);
  const std::string scan = dir.file("scan.png"), earlier = dir.file("scan-out.png");
  std::filesystem::copy_file(sourcePath("samples/portrait-512.png"), scan);
  std::filesystem::copy_file(sourcePath("samples/portrait-512.png"), earlier);
  // An unrelated photo: a JPEG's bytes hold NULs from its fourth on.
  const std::string holiday = dir.file("holiday.jpg");
  ASSERT_TRUE(QImage(QString::fromStdString(scan)).save(QString::fromStdString(holiday), "JPEG"));
  std::filesystem::create_symlink(scan, dir.file("scan-link.png"));
  std::filesystem::create_hard_link(earlier, dir.file("scan-out-too.png"));
  const std::string fifo = dir.file("params.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string held = launchFileText(holiday);

  struct Case {
    std::string params;
    std::string output;  // empty: no -o
    std::string message;
  };
  const Case cases[] = {
      {scan, earlier, kImageItself},
      {dir.file("scan-link.png"), "", kImageItself},
      {earlier, earlier, kTheOutput},
      {dir.file("scan-out-too.png"), earlier, kTheOutput},
      // Not there yet: the output's name is still the output's.
      {dir.file("new.png"), dir.file("./new.png"), kTheOutput},
      {holiday, "", ": bad parameter text: a NUL byte at byte 4"},
      {fifo, "", ": not a regular file (a pipe, a device or a socket); name a parameter file\n"},
  };
  for (const Case& c : cases) {
    for (const bool preset : {true, false}) {
      SCOPED_TRACE(c.params + (preset ? " with a preset" : ""));
      std::vector<std::string> args = {"--batch", "--engine", engine, "-p", c.params, scan};
      if (!c.output.empty()) args.insert(args.end(), {"-o", c.output});
      if (preset) args.insert(args.end(), {"--preset", "TAVRO Glamour"});
      const Result r = run(dir, args);
      EXPECT_EQ(r.status, 4);
      std::string message = c.message;
      if (message.back() != '\n')
        message += preset ? "; the file is left as it is (only a file of parameter text is written over)\n" : "\n";
      EXPECT_EQ(r.err, "brisel: " + c.params + message);
      EXPECT_EQ(r.out, refusedLine(std::filesystem::path(scan).filename().string(),
                                   c.params + message.substr(0, message.size() - 1)));
      EXPECT_FALSE(std::filesystem::exists(mark)) << "work began";
    }
  }
  EXPECT_EQ(launchFileText(scan), launchFileText(sourcePath("samples/portrait-512.png")));
  EXPECT_EQ(launchFileText(earlier), launchFileText(sourcePath("samples/portrait-512.png")));
  EXPECT_EQ(launchFileText(holiday), held);
  EXPECT_FALSE(std::filesystem::exists(dir.file("new.png")));
}

// The issue's own runs against the real engine: the preset's text is sent,
// the files stay as they were, and a parameter file of parameter text (or
// none yet) is where the returned text goes.
TEST(LauncherRefusals, PresetRunsLeaveTheImageTheOutputAndAPhotoAlone) {
  TempDir dir;
  const std::string scan = dir.file("scan.png"), out = dir.file("scan-out.png"), holiday = dir.file("holiday.jpg");
  std::filesystem::copy_file(sourcePath("samples/portrait-512.png"), scan);
  ASSERT_TRUE(QImage(QString::fromStdString(scan)).save(QString::fromStdString(holiday), "JPEG"));
  const std::string image = launchFileText(scan), photo = launchFileText(holiday);
  struct Case {
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {{"--preset", "TAVRO Glamour", "-p", scan, "-o", out, scan}},
      {{"--preset", "TAVRO Default", "-p", holiday, scan}},
      {{"--preset", "TAVRO Default", "-p", out, "-o", out, scan}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--batch"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = run(dir, args);
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_THAT(r.out, Not(HasSubstr("parameters stored")));
  }
  EXPECT_EQ(launchFileText(scan), image);
  EXPECT_EQ(launchFileText(holiday), photo);
  EXPECT_FALSE(std::filesystem::exists(out));

  // A new parameter file is made, and the next run may write it again.
  const std::string params = dir.file("params.info");
  for (int i = 0; i < 2; ++i) {
    const Result r = run(dir, {"--batch", "--preset", "TAVRO Default", "-p", params, "-o", out, scan});
    EXPECT_EQ(r.status, 0) << r.err;
  }
  EXPECT_TRUE(std::filesystem::exists(params));
  EXPECT_EQ(launchFileText(scan), image);
}

// An input that is no regular file is refused at once (a FIFO nobody
// writes to must not hold the launcher); "--" ends the options; the names
// echoed show control bytes and look-alike spaces escaped.
TEST(LauncherRefusals, MessagesForInputsAndNames) {
  TempDir dir;
  const std::string fifo = dir.file("in.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string sample = sourcePath("samples/portrait-512.png");
  const std::string dashed = dir.file("-dash.png");
  std::filesystem::copy_file(sample, dashed);
  // Named from the case's folder, so that the name itself starts with "-".
  const std::string dashName = "-dash.png";
  const std::string cd = "cd " + shellQuote(dir.path()) + " && ";
  struct Case {
    std::string before;
    std::vector<std::string> args;
    int status;
    std::string err;  // exact; empty: the run's own result line on stdout
  };
  const std::string notRegular = ": not a regular file (a pipe, a device or a socket); name an image file\n";
  const Case cases[] = {
      {"", {"--batch", fifo}, 4, "brisel: " + fifo + notRegular},
      {"cat " + shellQuote(sample) + " | ", {"--batch", "/dev/stdin"}, 4, "brisel: /dev/stdin" + notRegular},
      {cd, {"--batch", dashName}, 4, "brisel: unknown option -dash.png\nTry 'brisel --help'.\n"},
      {cd, {"--batch", "--", dashName}, 0, ""},
      {"",
       {"--batch", "--preset", "\x1b[2J\x1b]0;owned\a", sample},
       4,
       "brisel: no built-in preset is called \"\\x1b[2J\\x1b]0;owned\\x07\" (see brisel --help)\n"},
      {"",
       {"--batch", "--preset",
        "TAVRO\xc2\xa0"
        "Default",
        sample},
       4,
       "brisel: no built-in preset is called \"TAVRO\\u00a0Default\" (see brisel --help)\n"},
      {"",
       {"--batch", "--preset", "TAVRO\xe2\x80\x8b Default", sample},
       4,
       "brisel: no built-in preset is called \"TAVRO\\u200b Default\" (see brisel --help)\n"},
      {"", {"--batch", "--\x1b[31m"}, 4, "brisel: unknown option --\\x1b[31m\nTry 'brisel --help'.\n"},
      // A newline would split the message and let the name write a line of
      // its own.
      {"",
       {"--batch", "--preset", "x\nbrisel: result 0 (done)", sample},
       4,
       "brisel: no built-in preset is called \"x\\x0abrisel: result 0 (done)\" (see brisel --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Result r = run(dir, c.args, c.before);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
      EXPECT_THAT(r.out, HasSubstr("brisel: result 0 (done) for -dash.png"));
    } else {
      EXPECT_EQ(r.err, c.err);
    }
  }
  // A missing image named with an escape: the reader's message shows it too.
  const Result r = run(dir, {"--batch", dir.file("a\x1b[31m.png")});
  EXPECT_EQ(r.status, 4);
  EXPECT_THAT(r.err, HasSubstr(dir.file("a\\x1b[31m.png") + ": "));
  EXPECT_THAT(r.err, Not(HasSubstr("\x1b")));
}

// Names with a newline or a carriage return in them (the image, the output,
// the parameter file) leave the result line one line and each warning one
// line, the breaks shown as the other control characters are.
TEST(LauncherRefusals, NewlinesInNamesAreShownEscaped) {
  TempDir dir;
  const std::string image = dir.file("por\ntrait.png"), out = dir.file("out\r\n.png"), params = dir.file("p\n.info");
  std::filesystem::copy_file(sourcePath("samples/portrait-512.png"), image);
  std::string text = *Tavro::XmlTools::builtInPresetParamText(QStringLiteral("TAVRO Default"));
  ASSERT_EQ(text.compare(0, 13, "z\n{\n    v 20\n"), 0);
  text.replace(10, 2, "abc");
  writeBytes(params, text);
  const Result r = run(dir, {"--batch", image, "-o", out, "-p", params});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, ::testing::StartsWith("brisel: result 0 (done) for por\\x0atrait.png (512x512 RGB 8-bit); "));
  EXPECT_THAT(r.out, HasSubstr("; written to " + dir.file("out\\x0d\\x0a.png")));
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_EQ(r.err, "brisel: warning: " + dir.file("p\\x0a.info") +
                       ": line 3: kSSm: \"abc\" is not a number; 15 is used instead\n");
  EXPECT_TRUE(std::filesystem::exists(out));
}

// An output that leads to no regular file is refused at once, as an input
// is: a FIFO nobody reads would hold the launcher for ever after the work,
// and a link to its own standard output would mix the image into its
// report. Its standard output here is a pipe, as a script's is. No engine
// starts; the kill after two minutes only guards against a hang.
TEST(LauncherRefusals, OutputThatIsNoRegularFileIsRefusedBeforeWork) {
  TempDir dir;
  const std::string mark = dir.file("engine-ran");
  const std::string engine = markingEngine(dir, mark);
  const std::string fifo = dir.file("out.fifo"), socketName = dir.file("out.socket");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketName.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketName.c_str(), socketName.size() + 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  std::filesystem::create_symlink(fifo, dir.file("to-fifo.png"));
  std::filesystem::create_symlink("/proc/self/fd/1", dir.file("to-stdout.png"));
  std::filesystem::create_symlink("/dev/stdout", dir.file("to-dev-stdout.png"));
  const std::string outputs[] = {
      fifo, socketName, dir.file("to-fifo.png"), dir.file("to-stdout.png"), "/dev/null", dir.file("to-dev-stdout.png")};
  for (const std::string& output : outputs) {
    SCOPED_TRACE(output);
    const std::string cmd = "{ timeout -s KILL 120 " + shellQuote(buildPath("brisel")) + " --batch --engine " +
                            shellQuote(engine) + " " + shellQuote(sourcePath("samples/portrait-512.png")) + " -o " +
                            shellQuote(output) + " 2>" + shellQuote(dir.file("stderr")) + " </dev/null; echo $? >" +
                            shellQuote(dir.file("status")) + "; } | cat >" + shellQuote(dir.file("stdout"));
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(launchFileText(dir.file("status")), "4\n");
    // Nothing of the image reached the pipe; the result line did.
    EXPECT_EQ(launchFileText(dir.file("stdout")),
              refusedLine("portrait-512.png",
                          output + ": not a regular file (a pipe, a device or a socket); name an image file"));
    EXPECT_EQ(launchFileText(dir.file("stderr")),
              "brisel: " + output + ": not a regular file (a pipe, a device or a socket); name an image file\n");
    EXPECT_FALSE(std::filesystem::exists(mark)) << "work began";
  }
  ::close(sock);
}

// Any name the folder can hold is written, the longest too (the temporary
// file beside it has a short name of its own); a longer one is refused
// before any work.
TEST(LauncherRefusals, OutputNamesUpToTheLongestAreWritten) {
  TempDir dir;
  const std::string sample = sourcePath("samples/portrait-512.png");
  const Result shortRun = run(dir, {"--batch", sample, "-o", dir.file("short.png")});
  ASSERT_EQ(shortRun.status, 0) << shortRun.err;
  const std::string expected = launchFileText(dir.file("short.png"));
  std::filesystem::remove(dir.file("short.png"));
  const long longest = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GE(longest, 250);
  for (const long length : {250L, longest}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(size_t(length) - 4, 'a') + ".png";
    const Result r = run(dir, {"--batch", sample, "-o", dir.file(name)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(launchFileText(dir.file(name)) == expected) << "not the picture of a short name";
    // The result and the two report files; no temporary file is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
    std::filesystem::remove(dir.file(name));
  }
  const std::string mark = dir.file("engine-ran");
  const std::string engine = markingEngine(dir, mark);
  const std::string tooLong = dir.file(std::string(size_t(longest) - 3, 'a') + ".png");
  const Result r = run(dir, {"--batch", "--engine", engine, sample, "-o", tooLong});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "brisel: " + tooLong + ": the name is too long for the file system\n");
  EXPECT_FALSE(std::filesystem::exists(mark)) << "work began";
}

}  // namespace launcher_refusals
