// The brisel launcher as a user runs it: help, bad arguments and files, the
// sample portrait against the real engine, parameter text kept between runs,
// and the engine's refusals mirrored in the exit status.

#include "core/InfoText.h"
#include "master/ImageFile.h"
#include "master/EngineLink.h"
#include "master/Launcher.h"
#include "presets/BuiltInPresets.h"
#include "tests/master/EngineDriver.h"
#include "tests/master/JpegFixtures.h"
#include "tests/master/LaunchRuns.h"
#include "tests/master/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Tavro;
using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

LaunchResult launch(const TempDir& dir, const std::vector<std::string>& args) {
  std::string cmd = shellQuote(buildPath("brisel"));
  for (const auto& a : args) cmd += " " + shellQuote(a);
  cmd += " >" + shellQuote(dir.file("stdout")) + " 2>" + shellQuote(dir.file("stderr")) + " </dev/null";
  LaunchResult r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readTextFile(dir.file("stdout"));
  r.err = readTextFile(dir.file("stderr"));
  return r;
}

// A run whose engine draws nowhere, for the cases about files, formats,
// profiles and parameter text: on the display the engine would load the X
// and GL libraries and show its progress window, half a small run's time,
// for nothing these cases look at. The sample portrait's, the repeated
// runs', the link files' and the settings file's cases still run on the
// display.
LaunchResult launchOffscreen(const TempDir& dir, const std::vector<std::string>& args) {
  ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
  return launch(dir, args);
}

std::string sample() {
  return sourcePath("samples/portrait-512.png");
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(Launcher, HelpExplainsTheUse) {
  TempDir dir;
  const LaunchResult r = launch(dir, {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, HasSubstr("Usage: brisel [options] IMAGE"));
  EXPECT_THAT(r.out, HasSubstr("--params FILE"));
  // What each status means, one per line.
  for (const char* status : {"\n  0  done", "\n  1  cancelled", "\n  2  the engine reported an error",
                             "\n  3  the engine stopped", "\n  4  bad arguments"})
    EXPECT_THAT(r.out, HasSubstr(status));
}

TEST(Launcher, BadArgumentsAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "no image given"},
      {{"--frobnicate", "x.png"}, "unknown option --frobnicate"},
      {{"a.png", "b.png"}, "more than one image given"},
      {{"x.png", "-o"}, "option -o needs a value"},
      {{"x.png", "--runs", "0"}, "--runs needs a number"},
      {{"x.png", "--product", std::string(44, 'B')}, "--product takes at most 43 bytes"},
      // An empty name would quietly mean "none" (an unset shell variable).
      {{"x.png", "-o", ""}, "option -o needs a value, not an empty text"},
      {{"x.png", "--params", ""}, "option --params needs a value, not an empty text"},
      {{"x.png", "--preset", ""}, "option --preset needs a value, not an empty text"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const LaunchResult r = launch(dir, c.args);
    EXPECT_EQ(r.status, 4) << c.message;
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
}

TEST(Launcher, UnreadableImagesAreRefusedWithAMessage) {
  TempDir dir;
  writeText(dir.file("garbage.png"), "this is not an image at all");
  writeText(dir.file("empty.tif"), "");
  writeText(dir.file("broken.tif"), std::string("II*\0\x08\0\0\0\xff\xff", 10));
  for (const char* name : {"missing.png", "garbage.png", "empty.tif", "broken.tif"}) {
    const LaunchResult r = launch(dir, {dir.file(name)});
    EXPECT_EQ(r.status, 4) << name;
    EXPECT_THAT(r.err, HasSubstr(std::string("brisel: ") + dir.file(name))) << name;
  }
  // A folder reads as nothing; it is not called an empty file.
  std::filesystem::create_directory(dir.file("photos.png"));
  const LaunchResult r = launch(dir, {"--batch", dir.file("photos.png")});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "brisel: " + dir.file("photos.png") + ": this is a folder; name an image file\n");
}

TEST(Launcher, SamplePortraitRunsAndComesBackUnchanged) {
  TempDir dir;
  const std::string out = dir.file("out.png");
  // All-neutral parameters: the retouch changes nothing.
  writeText(dir.file("neutral.info"), "z\n{\n    n kSSm\n    v 0\n}\n");
  const LaunchResult r = launch(dir, {"--batch", sample(), "-o", out, "-p", dir.file("neutral.info")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("brisel: result 0 (done) for portrait-512.png (512x512 RGB 8-bit)"));
  EXPECT_THAT(r.out, HasSubstr("parameters unchanged"));
  EXPECT_THAT(r.out, HasSubstr("3 channel bands sent, 3 came back (bands of up to 512 rows)"));
  EXPECT_THAT(r.out, HasSubstr("written to " + out));
  QImage a(QString::fromStdString(sample())), b(QString::fromStdString(out));
  ASSERT_FALSE(b.isNull());
  EXPECT_EQ(a.convertToFormat(QImage::Format_RGBA8888), b.convertToFormat(QImage::Format_RGBA8888));
  EXPECT_EQ(r.err, "");
}

// A single run's result goes over the image as read; with several runs
// each must still start from the image as read, so the last result is the
// single run's.
TEST(Launcher, EveryRunStartsFromTheImageAsRead) {
  TempDir dir;
  const std::string once = dir.file("once.png"), twice = dir.file("twice.png");
  LaunchResult r = launch(dir, {"--batch", sample(), "--preset", "TAVRO Default", "-o", once});
  ASSERT_EQ(r.status, 0) << r.err;
  r = launch(dir, {"--batch", sample(), "--preset", "TAVRO Default", "--runs", "2", "-o", twice});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("after 2 runs"));
  const QImage source = QImage(QString::fromStdString(sample())).convertToFormat(QImage::Format_RGBA8888);
  const QImage a = QImage(QString::fromStdString(once)).convertToFormat(QImage::Format_RGBA8888);
  const QImage b = QImage(QString::fromStdString(twice)).convertToFormat(QImage::Format_RGBA8888);
  ASSERT_FALSE(a.isNull());
  EXPECT_NE(a, source);  // the preset changes the portrait
  EXPECT_EQ(a, b);
}

TEST(Launcher, EngineRunsWithoutADisplay) {
  TempDir dir;
  // The engine's widget application needs a platform; the launcher picks
  // the offscreen one when there is no display.
  const std::string cmd = "env -u DISPLAY -u QT_QPA_PLATFORM " + shellQuote(buildPath("brisel")) + " --batch " +
                          shellQuote(sample()) + " >" + shellQuote(dir.file("stdout")) + " 2>" +
                          shellQuote(dir.file("stderr"));
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << readTextFile(dir.file("stderr"));
  EXPECT_THAT(readTextFile(dir.file("stdout")), HasSubstr("3 channel bands sent, 3 came back"));
}

TEST(Launcher, InteractiveRunNeedsADisplayOrAChosenPlatform) {
  TempDir dir;
  const auto run = [&](const std::string& env) {
    const std::string cmd = "env -u DISPLAY -u QT_QPA_PLATFORM " + env + " " + shellQuote(buildPath("brisel")) +
                            " --engine " + shellQuote(dir.file("no-engine")) + " " + shellQuote(sample()) + " >" +
                            shellQuote(dir.file("stdout")) + " 2>" + shellQuote(dir.file("stderr")) + " </dev/null";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  // Refused before any engine is started: the missing engine is not noticed.
  EXPECT_EQ(run(""), 4);
  EXPECT_THAT(readTextFile(dir.file("stderr")), HasSubstr("--batch"));
  EXPECT_THAT(readTextFile(dir.file("stderr")), Not(HasSubstr("no-engine")));
  EXPECT_THAT(
      readTextFile(dir.file("stdout")),
      ::testing::StartsWith("brisel: result 4 (refused) for portrait-512.png: an interactive run opens a window"));
  // A platform chosen by the caller lets the run go ahead (to the missing
  // engine here).
  EXPECT_EQ(run("QT_QPA_PLATFORM=offscreen"), 3);
  EXPECT_THAT(readTextFile(dir.file("stderr")), HasSubstr("no-engine"));
}

TEST(Launcher, HelpListsTheBuiltInPresets) {
  TempDir dir;
  const LaunchResult r = launch(dir, {"--help"});
  EXPECT_EQ(r.status, 0);
  const QStringList names = XmlTools::builtInPresetNames();
  ASSERT_FALSE(names.isEmpty());
  const size_t heading = r.out.find("Built-in presets:\n");
  ASSERT_NE(heading, std::string::npos);
  for (const QString& name : names) EXPECT_THAT(r.out.substr(heading), HasSubstr("\n  " + name.toStdString() + "\n"));
}

TEST(Launcher, PresetSendsItsParameterText) {
  const QStringList names = XmlTools::builtInPresetNames();
  ASSERT_GE(names.size(), 2);
  // The engine returns the tree it was sent, so the stored text is the
  // preset's own; it replaces what the parameter file held before.
  for (const QString& name : {names.first(), names.last()}) {
    TempDir dir;
    const std::string params = dir.file("params.info");
    writeText(params, "kSSm { v 1 }\n");
    const LaunchResult r = launchOffscreen(dir, {"--batch", sample(), "--preset", name.toStdString(), "-p", params});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::optional<std::string> text = XmlTools::builtInPresetParamText(name);
    ASSERT_TRUE(text);
    EXPECT_EQ(readInfoText(readTextFile(params)), readInfoText(*text)) << name.toStdString();
  }
}

TEST(Launcher, UnknownPresetIsRefused) {
  TempDir dir;
  const LaunchResult r = launch(dir, {"--batch", sample(), "--preset", "No Such Preset"});
  EXPECT_EQ(r.status, 4);
  EXPECT_THAT(r.err, HasSubstr("no built-in preset is called \"No Such Preset\""));
  const LaunchResult missing = launch(dir, {sample(), "--preset"});
  EXPECT_EQ(missing.status, 4);
  EXPECT_THAT(missing.err, HasSubstr("option --preset needs a value"));
}

TEST(Launcher, ParameterTextIsStoredForTheNextRun) {
  TempDir dir;
  const std::string params = dir.file("params.info");
  writeText(params, "kSSm { v 40 }\nkGlw { v 0.5 }\n");
  LaunchResult r = launchOffscreen(dir, {"--batch", sample(), "-p", params});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("parameters unchanged"));
  EXPECT_THAT(r.out, HasSubstr("parameters stored in " + params));
  const std::string stored = readTextFile(params);
  EXPECT_EQ(stored, "kSSm\n{\n    v 40\n}\nkGlw\n{\n    v 0.5\n}\n");

  // The next run starts from the stored text and leaves it as it is.
  r = launchOffscreen(dir, {"--batch", sample(), "-p", params, "--runs", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("after 3 runs"));
  EXPECT_THAT(r.out, HasSubstr("parameters unchanged"));
  EXPECT_EQ(readTextFile(params), stored);
}

TEST(Launcher, EngineRefusalsAreReportedWithTheEngineStatus) {
  TempDir dir;
  const LaunchResult r = launch(dir, {"--product", "Brisel2", sample()});
  EXPECT_EQ(r.status, 3);
  EXPECT_THAT(r.err, HasSubstr("the engine gave no result for portrait-512.png"));
  EXPECT_THAT(r.err, HasSubstr("engine exit status 2"));
}

// Text the engine cannot read would end the engine without a word on why;
// the launcher names the file, the line and the fault, and nothing is
// written.
TEST(Launcher, BadParameterTextIsRefusedWithItsLine) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"kSSm {\n", "line 2: unmatched {"},
      {"z\n{\n    n kSSm\n    v 0\n", "line 5: unmatched {"},
      {"a \"unterminated\n", "line 1: unexpected end of line"},
      {"kSSm { v 1 }\n  #include \"/etc/hostname\"\n", "line 2: include directive not allowed"},
      // No INFO text holds a NUL byte; the engine stops on one.
      {"z\n{\n    n kSSm\n    v 0\n}\n\0z\n{\n    n kSSm\n    v 1\n}\n"s, "a NUL byte at byte 25"},
      {"\0"s, "a NUL byte at byte 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    const std::string params = dir.file("bad.info");
    writeText(params, c.text);
    for (const bool batch : {true, false}) {
      std::vector<std::string> args = {sample(), "-p", params, "-o", dir.file("out.png")};
      if (batch) args.insert(args.begin(), "--batch");
      const LaunchResult r = launch(dir, args);
      EXPECT_EQ(r.status, 4);
      EXPECT_EQ(r.err, "brisel: " + params + ": bad parameter text: " + c.message + "\n");
      EXPECT_EQ(r.out, refusedLine("portrait-512.png", params + ": bad parameter text: " + c.message));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.png")));
    EXPECT_EQ(readTextFile(params), c.text);
  }
  // A preset's text takes the place of the file's, but the file is still
  // where the returned text goes: one that holds no parameter text is
  // never written over.
  TempDir dir;
  const std::string params = dir.file("bad.info");
  writeText(params, "kSSm {\n");
  const LaunchResult r = launchOffscreen(dir, {"--batch", sample(), "-p", params, "--preset", "TAVRO Default"});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "brisel: " + params +
                       ": bad parameter text: line 2: unmatched {; the file is left as it is (only a file of "
                       "parameter text is written over)\n");
  EXPECT_EQ(readTextFile(params), "kSSm {\n");
}

// The returned text is stored into the parameter file after the run; a name
// where no file can be is refused before the engine starts, not after the
// user's work.
TEST(Launcher, ParameterFileThatCanNeverBeStoredIsRefusedBeforeAnythingStarts) {
  TempDir dir;
  const std::string mark = dir.file("engine-ran");
  const std::string engine = markingEngine(dir, mark);
  writeText(dir.file("plain-file"), "not a folder");
  std::filesystem::create_directory(dir.file("a-folder"));
  struct Case {
    std::string params;
    std::string message;
  };
  const Case cases[] = {
      {dir.file("missing/p.info"), "the folder " + dir.file("missing") + " does not exist"},
      {dir.file("plain-file/p.info"), dir.file("plain-file") + " is not a folder"},
      {dir.file("a-folder"), "this is a folder; name a parameter file"},
  };
  for (const Case& c : cases) {
    const LaunchResult r = launch(dir, {"--batch", "--engine", engine, sample(), "-p", c.params});
    EXPECT_EQ(r.status, 4) << c.params;
    EXPECT_EQ(r.err, "brisel: " + c.params + ": " + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(mark)) << c.params;
  }
  // A file not there yet is the first run's: it goes ahead.
  const LaunchResult r = launch(dir, {"--batch", "--engine", engine, sample(), "-p", dir.file("new.info")});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_TRUE(std::filesystem::exists(mark));
}

// Parameters that cannot be stored cost the next run its starting point,
// not this run its result: the image is written, the status is the run's,
// and a warning says why. /proc takes no new file, whoever asks.
TEST(Launcher, ImageIsWrittenEvenWhenTheParametersCannotBeStored) {
  TempDir dir;
  const std::string params = "/proc/brisel-launcher-test-" + std::to_string(::getpid()) + ".info";
  ASSERT_FALSE(std::filesystem::exists(params));
  const std::string out = dir.file("out.png");
  const LaunchResult r =
      launchOffscreen(dir, {"--batch", sample(), "--preset", "TAVRO Default", "-p", params, "-o", out});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + params + ": cannot create a file in its folder: "));
  EXPECT_THAT(r.err, HasSubstr("; the parameter text that came back is not stored there\n"));
  EXPECT_THAT(r.out, HasSubstr("written to " + out));
  EXPECT_THAT(r.out, Not(HasSubstr("parameters stored")));
  EXPECT_EQ(QImage(QString::fromStdString(out)).size(), QSize(512, 512));
}

TEST(Launcher, MissingEngineIsReported) {
  TempDir dir;
  const LaunchResult r = launch(dir, {"--batch", "--engine", dir.file("no-engine"), sample()});
  EXPECT_EQ(r.status, 3);
  EXPECT_THAT(r.err, HasSubstr("Main module '" + dir.file("no-engine") + "' not found!"));
}

TEST(Launcher, OutputFormatMustHoldTheImage) {
  TempDir dir;
  Master::HostImage cmyk;
  cmyk.width = 3;
  cmyk.height = 2;
  cmyk.colorMode = HostCMYK;
  cmyk.allocate();
  Master::writeImageFile(cmyk, dir.file("cmyk.tif"));
  LaunchResult r = launch(dir, {dir.file("cmyk.tif"), "-o", dir.file("out.png")});
  EXPECT_EQ(r.status, 4);
  EXPECT_THAT(r.err, HasSubstr("a CMYK image cannot be written as PNG; name the file .tif or .jpg"));
  r = launch(dir, {sample(), "-o", dir.file("out.bmp")});
  EXPECT_EQ(r.status, 4);
  EXPECT_THAT(r.err, HasSubstr("unknown output format"));

  r = launchOffscreen(dir, {"--batch", dir.file("cmyk.tif"), "-o", dir.file("out.tif")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("(3x2 CMYK 8-bit)"));

  // What the image has and the format cannot hold is refused before the
  // engine is given anything: a missing engine is not even noticed.
  TiffSpec extra;
  extra.extras = {EXTRASAMPLE_UNSPECIFIED};
  writeTiff(dir.file("extra.tif"), extra, [](int x, int y, int s) { return uint32_t(x + y + s); });
  struct Case {
    std::string in, out;
    const char* message;
  };
  const Case cases[] = {
      {sourcePath("tests/master/data/rgba8.png"), dir.file("rgba.jpg"),
       "an image with alpha cannot be written as JPEG; name the file .png or .tif"},
      {sourcePath("tests/master/data/greyalpha16.png"), dir.file("greyalpha.jpeg"),
       "an image with alpha cannot be written as JPEG"},
      {dir.file("extra.tif"), dir.file("extra.png"), "an image with extra channels cannot be written as PNG or JPEG"},
      {dir.file("extra.tif"), dir.file("extra.jpg"), "an image with extra channels cannot be written as PNG or JPEG"},
  };
  for (const Case& c : cases) {
    r = launch(dir, {"--batch", "--engine", dir.file("no-engine"), c.in, "-o", c.out});
    EXPECT_EQ(r.status, 4) << c.out;
    EXPECT_THAT(r.err, HasSubstr("brisel: " + c.out + ": " + c.message));
    EXPECT_THAT(r.err, Not(HasSubstr("no-engine")));
    EXPECT_THAT(r.out, ::testing::StartsWith("brisel: result 4 (refused) for " +
                                             std::filesystem::path(c.in).filename().string() + ": " + c.out + ": " +
                                             c.message));
    EXPECT_FALSE(std::filesystem::exists(c.out)) << c.out;
  }
}

// JPEG holds 8 bits per channel: a 16-bit image is written, and the line
// says what was given up; an 8-bit one, or a 16-bit one as PNG, says nothing.
TEST(Launcher, SixteenBitsWrittenAsJpegAreNamedInTheResultLine) {
  TempDir dir;
  const std::string note = "(as 8 bits per channel: JPEG holds no more; name the file .png or .tif to keep 16)";
  // PNG holds no inks.
  const std::string inksNote = "(as 8 bits per channel: JPEG holds no more; name the file .tif to keep 16)";
  Master::HostImage cmyk;
  cmyk.width = 5;
  cmyk.height = 3;
  cmyk.colorMode = HostCMYK;
  cmyk.bytesPerChannel = 2;
  cmyk.allocate();
  Master::writeImageFile(cmyk, dir.file("cmyk16.tif"));
  struct Case {
    std::string in, out;
    const std::string* noted;
  };
  const Case cases[] = {
      {sourcePath("tests/master/data/rgb16.png"), dir.file("rgb16.jpg"), &note},
      {sourcePath("tests/master/data/grey16.png"), dir.file("grey16.jpeg"), &note},
      {dir.file("cmyk16.tif"), dir.file("cmyk16.jpg"), &inksNote},
      {sourcePath("tests/master/data/rgb16.png"), dir.file("rgb16.png"), nullptr},
      {sourcePath("tests/master/data/rgb8.png"), dir.file("rgb8.jpg"), nullptr},
  };
  for (const Case& c : cases) {
    const LaunchResult r = launchOffscreen(dir, {"--batch", c.in, "-o", c.out});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("written to " + c.out)) << c.out;
    if (c.noted)
      EXPECT_THAT(r.out, HasSubstr("written to " + c.out + " " + *c.noted + "\n")) << c.out;
    else
      EXPECT_THAT(r.out, Not(HasSubstr("as 8 bits per channel"))) << c.out;
    EXPECT_FALSE(QImage(QString::fromStdString(c.out)).isNull()) << c.out;
  }
}

// The output file's folder is checked before anything starts: the engine
// (a script that only leaves a mark) never runs.
TEST(Launcher, OutputFolderMustBeUsableBeforeAnythingStarts) {
  TempDir dir;
  const std::string mark = dir.file("engine-ran");
  const std::string engine = markingEngine(dir, mark);
  writeText(dir.file("plain-file"), "not a folder");
  std::filesystem::create_directory(dir.file("a-folder"));
  std::filesystem::create_directory(dir.file("closed"));
  ::chmod(dir.file("closed").c_str(), 0555);
  struct Case {
    std::string out;
    std::string message;
    bool needsNonRoot;  // a folder closed to the user is open to root
  };
  const Case cases[] = {
      {dir.file("missing/out.png"), "the folder " + dir.file("missing") + " does not exist", false},
      {dir.file("missing/deeper/out.tif"), "the folder " + dir.file("missing/deeper") + " does not exist", false},
      {dir.file("plain-file/out.png"), dir.file("plain-file") + " is not a folder", false},
      {dir.file("a-folder"), "this is a folder; name a file", false},
      {dir.file("closed/out.png"), "cannot write into the folder " + dir.file("closed") + ": Permission denied", true},
  };
  for (const Case& c : cases) {
    if (c.needsNonRoot && ::geteuid() == 0) continue;
    for (const bool batch : {true, false}) {
      std::vector<std::string> args = {"--engine", engine, sample(), "-o", c.out};
      if (batch) args.insert(args.begin(), "--batch");
      const LaunchResult r = launch(dir, args);
      EXPECT_EQ(r.status, 4) << c.out;
      EXPECT_EQ(r.err, "brisel: " + c.out + ": " + c.message + "\n");
      EXPECT_EQ(r.out, refusedLine("portrait-512.png", c.out + ": " + c.message));
      EXPECT_FALSE(std::filesystem::exists(mark)) << c.out;
    }
  }
  // The mark is the engine's: a run into a usable folder starts it (and
  // finds it gone without a word).
  const LaunchResult r = launch(dir, {"--batch", "--engine", engine, sample(), "-o", dir.file("a-folder/out.png")});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_TRUE(std::filesystem::exists(mark));
  ::chmod(dir.file("closed").c_str(), 0755);
}

TEST(Launcher, InteractiveRunWithoutOutputSaysItWritesNothing) {
  TempDir dir;
  // A platform of its own, so the run goes ahead with or without a display
  // (to the missing engine here).
  ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
  const std::string note = "brisel: no output file given (-o): the result will not be written\n";
  struct Case {
    std::vector<std::string> args;
    bool noted;
  };
  const Case cases[] = {
      {{sample()}, true},
      {{sample(), "-o", dir.file("out.png")}, false},
      {{"--batch", sample()}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--engine", dir.file("no-engine")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const LaunchResult r = launch(dir, args);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.err.find(note) != std::string::npos, c.noted) << r.err;
  }
}

TEST(Launcher, DamagedJpegOrPngIsRefused) {
  TempDir dir;
  const QImage portrait(QString::fromStdString(sample()));
  ASSERT_TRUE(portrait.save(QString::fromStdString(dir.file("whole.jpg")), "jpeg", 90));
  const std::string jpeg = readTextFile(dir.file("whole.jpg"));
  const std::string png = readTextFile(sample());
  writeText(dir.file("cut.jpg"), jpeg.substr(0, jpeg.size() * 2 / 3));
  writeText(dir.file("cut.png"), png.substr(0, png.size() * 2 / 3));
  for (const char* name : {"cut.png"}) {
    const LaunchResult r =
        launch(dir, {"--batch", "--engine", dir.file("no-engine"), dir.file(name), "-o", dir.file("out.png")});
    EXPECT_EQ(r.status, 4) << name;
    EXPECT_THAT(r.err, HasSubstr("brisel: " + dir.file(name) + ": ")) << name;
    EXPECT_THAT(r.err, Not(HasSubstr("no-engine")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.png")));
  }
  // A cut JPEG goes on with a word for the rows it is without (and is
  // never written over itself: JpegDamageTest).
  const LaunchResult cut =
      launch(dir, {"--batch", "--engine", dir.file("no-engine"), dir.file("cut.jpg"), "-o", dir.file("out.png")});
  EXPECT_THAT(cut.err, HasSubstr("brisel: warning: " + dir.file("cut.jpg") + ": the image data ends early ("));
  EXPECT_THAT(cut.err, HasSubstr(" to 512 are not decoded\n"));
  const LaunchResult whole = launchOffscreen(dir, {"--batch", dir.file("whole.jpg")});
  EXPECT_EQ(whole.status, 0) << whole.err;
}

// A TIFF whose strips break after its layout was read: the pad for its
// first band is being made by then, beside a live engine; the run is
// refused all the same, with the row named, and nothing is written.
TEST(Launcher, TiffBrokenAfterItsLayoutIsRefused) {
  TempDir dir;
  const LaunchResult made = launchOffscreen(dir, {"--batch", sample(), "-o", dir.file("whole.tif")});
  ASSERT_EQ(made.status, 0) << made.err;
  std::string tiff = readTextFile(dir.file("whole.tif"));
  ASSERT_GT(tiff.size(), 10000u);
  // The strips lie between the header and the directory at the end.
  std::fill(tiff.begin() + std::ptrdiff_t(tiff.size() / 2), tiff.begin() + std::ptrdiff_t(tiff.size() * 3 / 4), '\xFF');
  writeText(dir.file("broken.tif"), tiff);
  const LaunchResult r = launchOffscreen(dir, {"--batch", dir.file("broken.tif"), "-o", dir.file("out.tif")});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_THAT(r.err, HasSubstr("brisel: " + dir.file("broken.tif") + ": cannot read TIFF row ")) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.tif")));
}

// A profile made for another colour space than the image's is left out with
// a warning (the engine then takes its built-in profile) and does not reach
// the output; a matching one goes through untouched.
TEST(Launcher, ProfileOfAnotherColourSpaceIsDroppedWithAWarning) {
  TempDir dir;
  const std::string rgbProfile = readTextFile(sourcePath("tests/master/data/portrait-512.icc"));
  ASSERT_GE(rgbProfile.size(), 128u);
  ASSERT_EQ(rgbProfile.substr(16, 4), "RGB ");
  std::string cmykHeader = rgbProfile;
  cmykHeader.replace(16, 4, "CMYK");
  writeText(dir.file("neutral.info"), "z\n{\n    n kSSm\n    v 0\n}\n");
  struct Case {
    uint16_t photometric;
    std::string icc;
    const char* warning;  // empty: the profile is kept
  };
  const Case cases[] = {
      {PHOTOMETRIC_SEPARATED, rgbProfile,
       "the embedded profile is for RGB but the image is CMYK; the profile is left out"},
      {PHOTOMETRIC_MINISBLACK, rgbProfile,
       "the embedded profile is for RGB but the image is grey; the profile is left out"},
      {PHOTOMETRIC_RGB, cmykHeader, "the embedded profile is for CMYK but the image is RGB; the profile is left out"},
      {PHOTOMETRIC_RGB, rgbProfile, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    TiffSpec spec;
    spec.photometric = c.photometric;
    spec.icc = c.icc;
    spec.width = 6;
    spec.height = 4;
    writeTiff(dir.file("in.tif"), spec, [](int x, int y, int s) { return uint32_t(x * 40 + y * 20 + s * 60); });
    std::filesystem::remove(dir.file("out.tif"));
    const LaunchResult r = launchOffscreen(
        dir, {"--batch", dir.file("in.tif"), "-p", dir.file("neutral.info"), "-o", dir.file("out.tif")});
    EXPECT_EQ(r.status, 0) << r.err;
    const TiffContents out = readTiff(dir.file("out.tif"));
    EXPECT_EQ(out.pixels, readTiff(dir.file("in.tif")).pixels);
    if (*c.warning) {
      EXPECT_THAT(r.err, HasSubstr("brisel: warning: " + dir.file("in.tif") + ": " + c.warning));
      EXPECT_FALSE(out.hasIcc);
    } else {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(out.icc, c.icc);
    }
  }
}

TEST(Launcher, LeavesNoLinkFilesBehind) {
  TempDir dir;
  TempDir runtime;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().c_str());
  writeText(dir.file("garbage.png"), "this is not an image at all");
  // A run, and refusals that come after the engine was started (it boots
  // while the image is read) and is stopped unused.
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {{{"--batch", sample()}, 0},
                        {{"--batch", dir.file("garbage.png")}, 4},
                        {{"--batch", "--preset", "No Such Preset", sample()}, 4},
                        {{"--batch", sample(), "-o", dir.file("out.bmp")}, 4}};
  for (const Case& c : cases) {
    const LaunchResult r = launch(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(runtime.path(), ec)) << c.args[1];
  }
}

TEST(Launcher, LinkFileGoesToMemoryOnlyWithRoomForTheWholePad) {
  if (::access(Master::kSharedMemoryDir, W_OK) != 0) GTEST_SKIP() << "no writable /dev/shm here";
  TempDir runtime, dir;
  writeText(dir.file("plain-file"), "not a directory");
  const std::string temp = std::filesystem::temp_directory_path().string();
  const uint64_t pad = 0x4001000;  // the largest pad file, rounded to pages
  struct Case {
    const char* what;
    std::string runtimeDir;  // empty: XDG_RUNTIME_DIR not set
    std::optional<uint64_t> runtimeRoom, sharedRoom;
    std::string expected;
  };
  const Case cases[] = {
      {"runtime directory with room", runtime.path(), uint64_t(1) << 30, uint64_t(1) << 30, runtime.path()},
      {"runtime directory too small", runtime.path(), pad, uint64_t(1) << 30, Master::kSharedMemoryDir},
      {"runtime directory of unknown room", runtime.path(), std::nullopt, uint64_t(1) << 30, Master::kSharedMemoryDir},
      {"runtime directory is a file", dir.file("plain-file"), uint64_t(1) << 30, uint64_t(1) << 30,
       Master::kSharedMemoryDir},
      {"no runtime directory", "", std::nullopt, uint64_t(1) << 30, Master::kSharedMemoryDir},
      {"small /dev/shm", "", std::nullopt, uint64_t(32) << 20, temp},
      {"/dev/shm just big enough", "", std::nullopt, Master::kLinkRoom, Master::kSharedMemoryDir},
      {"/dev/shm one byte short", "", std::nullopt, Master::kLinkRoom - 1, temp},
      {"both too small", runtime.path(), pad, pad, temp},
  };
  EXPECT_GT(Master::kLinkRoom, pad);
  for (const Case& c : cases) {
    const auto freeBytes = [&](const std::string& d) -> std::optional<uint64_t> {
      if (d == c.runtimeDir) return c.runtimeRoom;
      if (d == Master::kSharedMemoryDir) return c.sharedRoom;
      ADD_FAILURE() << c.what << ": asked about " << d;
      return std::nullopt;
    };
    EXPECT_EQ(Master::linkFileBase(c.runtimeDir.empty() ? nullptr : c.runtimeDir.c_str(), freeBytes), c.expected)
        << c.what;
  }
}

// The engine's 16-bit Lab holds a* and b* up to +127 (0x7F00 in a CIE Lab
// TIFF's signed form): what lies above comes back as +127 even when nothing
// is retouched, and the launcher says how many samples that is.
TEST(Launcher, LabAboveTheEnginesRangeIsNamedBeforeTheRun) {
  TempDir dir;
  TiffSpec spec;
  spec.photometric = PHOTOMETRIC_CIELAB;
  spec.bits = 16;
  spec.width = 6;
  spec.height = 2;
  // a* and b* per column: the top itself, just above it, the largest
  // value, the bottom, zero and a plain negative one.
  const uint16_t ab[] = {0x7F00, 0x7F01, 0x7FFF, 0x8000, 0x0000, 0xC000};
  const TiffSampleRule rule = [&](int x, int y, int s) -> uint32_t {
    if (s == 0) return uint32_t(x * 9000 + y * 5000);
    return s == 1 || y == 0 ? ab[x] : 0u;  // b* only in the first row
  };
  writeTiff(dir.file("lab.tif"), spec, rule);
  writeText(dir.file("neutral.info"), "z\n{\n    n kSSm\n    v 0\n}\n");
  const LaunchResult r =
      launchOffscreen(dir, {"--batch", dir.file("lab.tif"), "-o", dir.file("out.tif"), "-p", dir.file("neutral.info")});
  EXPECT_EQ(r.status, 0) << r.err;
  // Columns 1 and 2: a* in both rows and b* in the first.
  EXPECT_EQ(r.err, "brisel: warning: " + dir.file("lab.tif") +
                       ": 6 a* and b* samples lie above +127, the most the engine's 16-bit Lab holds; they come "
                       "back as +127\n");
  const TiffContents back = readTiff(dir.file("out.tif"));
  ASSERT_EQ(back.pixels.size(), size_t(spec.width * spec.height * 3 * 2));
  for (int y = 0; y < spec.height; ++y)
    for (int x = 0; x < spec.width; ++x)
      for (int s = 0; s < 3; ++s) {
        uint16_t v;
        std::memcpy(&v, back.pixels.data() + 2 * size_t((y * spec.width + x) * 3 + s), 2);
        const uint16_t sent = uint16_t(rule(x, y, s));
        const bool above = s > 0 && sent > 0x7F00 && sent < 0x8000;
        EXPECT_EQ(v, above ? 0x7F00 : sent) << x << "," << y << " sample " << s;
      }

  // Within the range there is nothing to say.
  spec.width = 1;
  writeTiff(dir.file("within.tif"), spec, rule);
  const LaunchResult within = launchOffscreen(dir, {"--batch", dir.file("within.tif"), "-o", dir.file("out2.tif")});
  EXPECT_EQ(within.status, 0) << within.err;
  EXPECT_EQ(within.err, "");
}

// An embedded profile the engine cannot read, or one that reads but maps
// colours to nothing (a singular colorant matrix, a white point of no
// light), is named in a warning and kept from the engine, which takes its
// built-in profile; the written file gets it back byte for byte, a TIFF's
// as a JPEG's.
TEST(Launcher, ProfileThatCannotBeReadOrMakesNoSenseIsWithheldWithAWarning) {
  const std::string good = readTextFile(sourcePath("tests/master/data/portrait-512.icc"));
  ASSERT_GT(good.size(), 600u);
  // Tag offsets of this profile (its tag table): wtpt at 496, rXYZ, gXYZ
  // and bXYZ at 536, 556 and 576; an XYZ element's numbers start 8 bytes in.
  ASSERT_EQ(good.substr(496, 4), "XYZ ");
  ASSERT_EQ(good.substr(536, 4), "XYZ ");
  auto zeroed = [&](std::initializer_list<size_t> elements) {
    std::string p = good;
    for (size_t at : elements) p.replace(at + 8, 12, std::string(12, '\0'));
    return p;
  };
  std::string pastTheEnd = good;
  pastTheEnd.replace(132 + 4, 4, std::string("\x7F\xFF\xFF\x00", 4));  // the first tag's offset
  struct Case {
    const char* what;
    std::string profile;
    const char* warning;  // empty: none
  };
  const Case cases[] = {
      {"cut short", good.substr(0, 100), "cannot be read (it is damaged, or of a form the engine does not read)"},
      {"a tag past the end", pastTheEnd, "cannot be read (it is damaged, or of a form the engine does not read)"},
      // Bytes that are no profile at all, whatever their colour-space field
      // holds: they are kept as the other unreadable ones are, not dropped
      // as a profile for another space.
      {"no profile signature",
       [] {
         std::string p(768, '\0');
         for (size_t i = 0; i < p.size(); ++i) p[i] = char(i);
         return p;
       }(),
       "cannot be read (it is damaged, or of a form the engine does not read)"},
      {"no colorants", zeroed({536, 556, 576}), "makes no sense (its colorant matrix is singular)"},
      {"two colorants alike",
       [&] {
         std::string p = good;
         p.replace(556 + 8, 12, good.substr(536 + 8, 12));
         return p;
       }(),
       "makes no sense (its colorant matrix is singular)"},
      {"a white of no light", zeroed({496}), "makes no sense (its white point has no light)"},
      {"the profile as it is", good, ""},
  };
  TempDir dir;
  writeText(dir.file("neutral.info"), "z\n{\n    n kSSm\n    v 0\n}\n");
  for (const std::string kind : {"tif", "jpg"}) {
    const std::string in = dir.file("in." + kind), out = dir.file("out." + kind);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " in a " + kind);
      if (kind == "tif") {
        TiffSpec spec;
        spec.icc = c.profile;
        spec.width = 6;
        spec.height = 4;
        writeTiff(in, spec, [](int x, int y, int s) { return uint32_t(x * 40 + y * 20 + s * 60); });
      } else {
        QImage ramp(6, 4, QImage::Format_RGB888);
        for (int y = 0; y < 4; ++y)
          for (int k = 0; k < 18; ++k) ramp.scanLine(y)[k] = uchar(k * 12 + y * 20);
        JpegForm form;
        form.icc = c.profile;
        writeJpeg(in, ramp, form);
      }
      std::filesystem::remove(out);
      const LaunchResult r = launchOffscreen(dir, {"--batch", in, "-p", dir.file("neutral.info"), "-o", out});
      EXPECT_EQ(r.status, 0) << r.err;
      if (*c.warning) {
        EXPECT_EQ(r.err, "brisel: warning: " + in + ": the embedded profile " + c.warning +
                             "; the engine takes its built-in profile instead, and the file gets this one back "
                             "unchanged\n");
      } else {
        EXPECT_EQ(r.err, "");
      }
      if (kind == "tif") {
        const TiffContents back = readTiff(out);
        EXPECT_TRUE(back.hasIcc);
        EXPECT_TRUE(back.icc == c.profile) << "the profile changed";
        EXPECT_EQ(back.pixels, readTiff(in).pixels);
      } else {
        EXPECT_TRUE(readJpegHeader(out).icc == c.profile) << "the profile changed";
      }
    }
  }
}

namespace {

// Counts the writes of the engine's settings file while it lives: every
// write takes the file's lock, a file of its own created beside it.
class SettingsWrites {
public:
  explicit SettingsWrites(const std::string& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    std::filesystem::create_directories(folder);
    inotify_add_watch(m_fd, folder.c_str(), IN_CREATE);
  }
  ~SettingsWrites() { ::close(m_fd); }
  SettingsWrites(const SettingsWrites&) = delete;
  SettingsWrites& operator=(const SettingsWrites&) = delete;

  // The writes since the last call.
  int take() {
    int writes = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(at);
        if (e->len && std::string(e->name) == "Quenwick.conf.lock") ++writes;
        at += sizeof(inotify_event) + e->len;
      }
    return writes;
  }

private:
  int m_fd;
};

}  // namespace

// Engines that share a home share one settings file, and each write takes
// its lock and goes to the disk: a run writes it at most once, and not at
// all when it changes nothing, but for the GPU start-up's crash guard,
// which goes to the file each time it is armed and cleared (twice each).
TEST(Launcher, SettingsFileIsWrittenAtMostOncePerRunAndNotWhenNothingChanged) {
  TempDir dir, config;
  ScopedEnv home("XDG_CONFIG_HOME", config.path().c_str());
  SettingsWrites writes(config.path() + "/TAVRO");
  writeText(dir.file("neutral.info"), "z\n{\n    n kSSm\n    v 0\n}\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int starts;  // GPU start-ups, each writing the guard four times
    int most;    // other writes
  };
  const Case cases[] = {
      {"the first run of a home, which has no settings yet", {"--batch", sample(), "--preset", "TAVRO Default"}, 1, 1},
      {"a batch run with the GPU start-up", {"--batch", sample(), "--preset", "TAVRO Default"}, 1, 0},
      {"a neutral batch run", {"--batch", sample(), "-p", dir.file("neutral.info")}, 0, 0},
      {"three runs in one engine", {"--batch", sample(), "--preset", "TAVRO Default", "--runs", "3"}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LaunchResult r = launch(dir, c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const int n = writes.take() - 4 * c.starts;
    EXPECT_GE(n, 0) << "the crash guard did not reach the file each time";
    EXPECT_LE(n, c.most);
    if (c.most == 1) {
      EXPECT_EQ(n, 1) << "the settings were not stored";
    }
  }
  EXPECT_THAT(readTextFile(config.path() + "/TAVRO/Quenwick.conf"), HasSubstr("InitOK=true"));
}
