// The presets box and the user presets across real runs: the launcher starts
// the test engine (the real engine entry plus a script that drives the
// product window, tests/master/harness/ScriptedEngine.cpp) on the test's X
// display, and the settings file lies in the case's own home. A built-in
// preset asked for by name is named in the box; a changed built-in is
// offered under its name numbered; a preset saved survives an engine killed
// right after; a run without parameters computes what a batch run without
// them computes.

#include "tests/support/Processes.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QStringList>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using Tavro::Test::buildPath;
using Tavro::Test::eventually;
using Tavro::Test::shellQuote;
using Tavro::Test::sourcePath;
using Tavro::Test::TempDir;

namespace preset_runs {

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool exists(const std::string& path) {
  return std::ifstream(path).good();
}

// What the "box" script wrote: the box's text, whether it is changed,
// whether Save is enabled, then the list's names.
struct Box {
  std::string text;
  bool changed = false;
  bool saveEnabled = false;
  QStringList names;
};

Box readBox(const std::string& path) {
  const QStringList lines = QString::fromStdString(readText(path)).split(QLatin1Char('\n'));
  Box box;
  if (lines.size() < 3) return box;
  box.text = lines[0].toStdString();
  box.changed = lines[1] == QLatin1String("1");
  box.saveEnabled = lines[2] == QLatin1String("1");
  box.names = lines.mid(3);
  box.names.removeAll(QString());
  return box;
}

class PresetRuns : public Tavro::Test::OnDisplay<> {
protected:
  // The launcher with the scripted engine; its exit status.
  int launch(const char* script, const std::string& extra, const std::string& mark = std::string()) {
    const std::string cmd = "env BRISEL_SCRIPT=" + std::string(script) + " BRISEL_MARK=" + shellQuote(mark) + " " +
                            shellQuote(buildPath("brisel")) + " --engine " +
                            shellQuote(buildPath("brisel-scripted-engine")) + " " +
                            shellQuote(sourcePath("samples/portrait-512.png")) + " " + extra + " >" +
                            shellQuote(dir.file("stdout")) + " 2>" + shellQuote(dir.file("stderr")) + " </dev/null";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  Box box(const std::string& extra) {
    const std::string mark = dir.file("box.txt");
    std::remove(mark.c_str());
    const int status = launch("box", extra, mark);
    EXPECT_EQ(status, 1) << readText(dir.file("stderr"));
    EXPECT_TRUE(exists(mark)) << readText(dir.file("stderr"));
    return readBox(mark);
  }

  TempDir dir;
};

// A run given no parameter text at all starts from "TAVRO Default", named
// and unchanged, as the window opens on it.
TEST_F(PresetRuns, ABuiltInPresetAskedForByNameIsNamedInTheBox) {
  for (const char* name : {"TAVRO Glamour", "TAVRO Old Photo", "TAVRO B&W Photo", "TAVRO Aphrodite", ""}) {
    SCOPED_TRACE(name);
    const Box b = box(*name ? "--preset " + shellQuote(name) : std::string());
    if (!*name) name = "TAVRO Default";
    EXPECT_EQ(b.text, name);
    EXPECT_FALSE(b.changed);
    EXPECT_FALSE(b.saveEnabled);
    EXPECT_EQ(b.names.count(QString::fromLatin1(name)), 1) << b.names.join(", ").toStdString();
  }
}

// The window saves a changed "TAVRO Default" and says so; the engine is then
// killed as hard as a process can die. The next window lists the preset.
TEST_F(PresetRuns, APresetSavedOutlivesAnEngineKilledRightAfter) {
  const std::string mark = dir.file("engine");
  const std::string cmd = "exec env BRISEL_SCRIPT=save-preset BRISEL_MARK=" + shellQuote(mark) + " " +
                          shellQuote(buildPath("brisel")) + " --engine " +
                          shellQuote(buildPath("brisel-scripted-engine")) + " " +
                          shellQuote(sourcePath("samples/portrait-512.png")) + " --preset 'TAVRO Default' -o " +
                          shellQuote(dir.file("out.png")) + " >" + shellQuote(dir.file("stdout")) + " 2>" +
                          shellQuote(dir.file("stderr")) + " </dev/null";
  const pid_t launcher = fork();
  ASSERT_GE(launcher, 0);
  if (launcher == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const bool reportedSave = eventually([&] { return exists(mark) || waitpid(launcher, nullptr, WNOHANG) != 0; }, 120);
  ASSERT_TRUE(reportedSave && exists(mark)) << readText(dir.file("stderr"));
  const QStringList reported = QString::fromStdString(readText(mark)).split(QLatin1Char('\n'));
  ASSERT_GE(reported.size(), 2);
  const pid_t engine = pid_t(reported[0].toLong());
  ASSERT_GT(engine, 0);
  const QString saved = reported[1];
  ASSERT_FALSE(saved.isEmpty()) << "nothing was saved";
  EXPECT_EQ(saved.toStdString(), "TAVRO Default (1)");
  ASSERT_EQ(::kill(engine, SIGKILL), 0);
  int status = 0;
  if (!eventually([&] { return waitpid(launcher, &status, WNOHANG) == launcher; }, 60)) {
    ADD_FAILURE() << "the launcher outlives its engine";
    ::kill(launcher, SIGKILL);
    waitpid(launcher, &status, 0);
  }
  EXPECT_FALSE(exists(dir.file("out.png")));

  const Box next = box(std::string());
  EXPECT_TRUE(next.names.contains(saved)) << next.names.join(", ").toStdString();
}

// A window that is only opened and applied, with no parameters from the
// master, gives the pixels a batch run without parameters gives, whatever
// an earlier window closed without Apply was showing.
TEST_F(PresetRuns, AnUntouchedWindowWithoutParametersAppliesWhatTheBatchRunComputes) {
  const std::string batch = dir.file("batch.png");
  const std::string cmd = shellQuote(buildPath("brisel")) + " --batch " +
                          shellQuote(sourcePath("samples/portrait-512.png")) + " -o " + shellQuote(batch) + " >" +
                          shellQuote(dir.file("stdout")) + " 2>" + shellQuote(dir.file("stderr")) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << readText(dir.file("stderr"));

  struct Case {
    const char* name;
    const char* before;  // the --preset of a window closed without Apply first
  };
  const Case cases[] = {{"a first window", nullptr}, {"after a window on TAVRO Glamour", "TAVRO Glamour"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before) box("--preset " + shellQuote(c.before));
    const std::string applied = dir.file("window.png");
    std::remove(applied.c_str());
    const int status = launch("untouched", "-o " + shellQuote(applied));
    ASSERT_EQ(status, 0) << readText(dir.file("stderr"));
    const QImage a(QString::fromStdString(batch)), b(QString::fromStdString(applied));
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    const QImage ar = a.convertToFormat(QImage::Format_RGB32), br = b.convertToFormat(QImage::Format_RGB32);
    int differ = 0, most = 0;
    for (int y = 0; y < ar.height(); ++y)
      for (int x = 0; x < ar.width(); ++x) {
        const QRgb p = ar.pixel(x, y), q = br.pixel(x, y);
        const int d =
            std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        differ += d != 0;
        most = std::max(most, d);
      }
    EXPECT_EQ(differ, 0) << "pixels differ, by up to " << most << " levels";
  }
}

}  // namespace preset_runs
