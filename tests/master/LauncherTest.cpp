// The brisel launcher as a user runs it: help, bad arguments and files, the
// sample portrait against the real engine, parameter text kept between runs,
// and the engine's refusals mirrored in the exit status.

#include "core/InfoText.h"
#include "master/ImageFile.h"
#include "master/Launcher.h"
#include "presets/BuiltInPresets.h"
#include "tests/master/EngineDriver.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace Tavro;
using namespace Tavro::Test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct LaunchResult {
  int status = -1;
  std::string out, err;
};

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

LaunchResult launch(const TempDir& dir, const std::vector<std::string>& args) {
  std::string cmd = quote(buildPath("brisel"));
  for (const auto& a : args) cmd += " " + quote(a);
  cmd += " >" + quote(dir.file("stdout")) + " 2>" + quote(dir.file("stderr")) + " </dev/null";
  LaunchResult r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readTextFile(dir.file("stdout"));
  r.err = readTextFile(dir.file("stderr"));
  return r;
}

std::string sample() { return sourcePath("samples/portrait-512.png"); }

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(Launcher, HelpExplainsTheUse) {
  TempDir dir;
  const LaunchResult r = launch(dir, {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, HasSubstr("Usage: brisel [options] IMAGE"));
  EXPECT_THAT(r.out, HasSubstr("--params FILE"));
  EXPECT_THAT(r.out, HasSubstr("Exit status"));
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

TEST(Launcher, EngineRunsWithoutADisplay) {
  TempDir dir;
  // The engine's widget application needs a platform; the launcher picks
  // the offscreen one when there is no display.
  const std::string cmd = "env -u DISPLAY -u QT_QPA_PLATFORM " + quote(buildPath("brisel")) + " --batch " +
                          quote(sample()) + " >" + quote(dir.file("stdout")) + " 2>" + quote(dir.file("stderr"));
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << readTextFile(dir.file("stderr"));
  EXPECT_THAT(readTextFile(dir.file("stdout")), HasSubstr("3 channel bands sent, 3 came back"));
}

TEST(Launcher, InteractiveRunNeedsADisplayOrAChosenPlatform) {
  TempDir dir;
  const auto run = [&](const std::string& env) {
    const std::string cmd = "env -u DISPLAY -u QT_QPA_PLATFORM " + env + " " + quote(buildPath("brisel")) +
                            " --engine " + quote(dir.file("no-engine")) + " " + quote(sample()) + " >" +
                            quote(dir.file("stdout")) + " 2>" + quote(dir.file("stderr")) + " </dev/null";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  // Refused before any engine is started: the missing engine is not noticed.
  EXPECT_EQ(run(""), 4);
  EXPECT_THAT(readTextFile(dir.file("stderr")), HasSubstr("--batch"));
  EXPECT_THAT(readTextFile(dir.file("stderr")), Not(HasSubstr("no-engine")));
  EXPECT_EQ(readTextFile(dir.file("stdout")), "");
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
    const LaunchResult r = launch(dir, {"--batch", sample(), "--preset", name.toStdString(), "-p", params});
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
  LaunchResult r = launch(dir, {"--batch", sample(), "-p", params});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("parameters unchanged"));
  EXPECT_THAT(r.out, HasSubstr("parameters stored in " + params));
  const std::string stored = readTextFile(params);
  EXPECT_EQ(stored, "kSSm\n{\n    v 40\n}\nkGlw\n{\n    v 0.5\n}\n");

  // The next run starts from the stored text and leaves it as it is.
  r = launch(dir, {"--batch", sample(), "-p", params, "--runs", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("after 3 runs"));
  EXPECT_THAT(r.out, HasSubstr("parameters unchanged"));
  EXPECT_EQ(readTextFile(params), stored);
}

TEST(Launcher, EngineRefusalsAreReportedWithTheEngineStatus) {
  TempDir dir;
  const std::string badParams = dir.file("bad.info");
  writeText(badParams, "kSSm {\n");
  const std::string includes = dir.file("include.info");
  writeText(includes, "#include \"/etc/hostname\"\n");
  struct Case {
    std::vector<std::string> args;
  };
  const Case cases[] = {{{"--product", "Brisel2", sample()}},
                        {{"-p", badParams, sample()}},
                        {{"-p", includes, sample()}}};
  for (const Case& c : cases) {
    const LaunchResult r = launch(dir, c.args);
    EXPECT_EQ(r.status, 3);
    EXPECT_THAT(r.err, HasSubstr("the engine gave no result for portrait-512.png"));
    EXPECT_THAT(r.err, HasSubstr("engine exit status 2"));
  }
  EXPECT_EQ(readTextFile(badParams), "kSSm {\n");  // a failed run stores nothing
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
  EXPECT_THAT(r.err, HasSubstr("a CMYK image cannot be written as PNG or JPEG"));
  r = launch(dir, {sample(), "-o", dir.file("out.bmp")});
  EXPECT_EQ(r.status, 4);
  EXPECT_THAT(r.err, HasSubstr("unknown output format"));

  r = launch(dir, {"--batch", dir.file("cmyk.tif"), "-o", dir.file("out.tif")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("(3x2 CMYK 8-bit)"));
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
