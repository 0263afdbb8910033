// Two product windows of one account at once, each its own launcher and
// engine on the one home, driven step by step (the scripted engine's
// "presets" script: the test leaves a command, the window answers with
// what its presets box shows): what one saves and likes survives the other
// closing untouched, before or after it, and both saving the proposed name
// keep two presets under two names; a window opened afterwards shows them.

#include "presets/ParamTree.h"
#include "presets/Preset.h"
#include "tests/master/LaunchRuns.h"
#include "tests/support/DisplayFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolkitSettings.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace two_windows_presets {
namespace {

using namespace Tavro::Test;

constexpr double kLongestStep = 180;  // seconds; only a guard against a hang

const QString kStored = QStringLiteral("Filters/TVB/Brisel/Brisel/Presets/");

bool exists(const std::string& path) {
  return std::ifstream(path).good();
}

// One window: a launcher with the scripted engine on the shared home.
class Window {
public:
  Window(const TempDir& home, const std::string& name) : m_mark(m_dir.file(name)) {
    m_launcher =
        spawnLauncher(m_dir,
                      {"--engine", buildPath("brisel-scripted-engine"), sourcePath("samples/portrait-512.png"), "-o",
                       m_dir.file("out.png")},
                      {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.path() + "/.config",
                       "XDG_CACHE_HOME=" + home.path() + "/.cache", "BRISEL_SCRIPT=presets", "BRISEL_MARK=" + m_mark});
  }
  ~Window() {
    if (m_launcher > 0 && !m_reaped) {
      ::kill(m_launcher, SIGKILL);
      ::waitpid(m_launcher, nullptr, 0);
    }
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window holds the image and waits for commands.
  bool ready() {
    const bool shown = eventually([&] { return exists(m_mark + ".ready") || ended(); }, kLongestStep);
    return shown && exists(m_mark + ".ready");
  }
  // Carries out the command; the box's lines after it (the current name
  // first), empty when the window did not answer.
  QStringList run(const std::string& command) {
    const std::string n = std::to_string(++m_commands);
    const std::string file = m_mark + ".cmd" + n;
    std::ofstream(file + ".new") << command << "\n";
    std::rename((file + ".new").c_str(), file.c_str());
    const std::string done = m_mark + ".done" + n;
    if (!eventually([&] { return exists(done) || ended(); }, kLongestStep) || !exists(done)) return {};
    return QString::fromStdString(launchFileText(done)).split('\n', Qt::SkipEmptyParts);
  }
  // Closes the window; true when its launcher then ended by itself.
  bool close() {
    run("close");
    int status = 0;
    if (!eventually([&] { return ::waitpid(m_launcher, &status, WNOHANG) == m_launcher; }, kLongestStep)) return false;
    m_reaped = true;
    return true;
  }
  std::string log() const { return launchFileText(m_dir.file("stderr")); }

private:
  bool ended() { return !m_reaped && processEnded(m_launcher); }

  TempDir m_dir;
  std::string m_mark;
  pid_t m_launcher = -1;
  bool m_reaped = false;
  int m_commands = 0;
};

struct StoredPreset {
  QString name;
  int smoothing;
};

std::vector<StoredPreset> storedPresets(const TempDir& home) {
  ToolkitSettings disk(QString::fromStdString(home.path() + "/.config/TAVRO/Quenwick.conf"));
  std::vector<StoredPreset> out;
  const int count = disk.value(kStored + "UserPresetCount", 0).toInt();
  for (int i = 1; i <= count; ++i) {
    Tavro::XmlTools::Preset p;
    if (!p.fromString(disk.value(kStored + QStringLiteral("UserPreset%1").arg(i)).toString())) p.name = "<unreadable>";
    out.push_back({p.name, p.intValue(Tavro::Document::Filters::kSSm, -1)});
  }
  return out;
}

// Lines as one text, for the messages.
std::string joined(const QStringList& lines) {
  return lines.join(" | ").toStdString();
}

QStringList storedLikes(const TempDir& home) {
  ToolkitSettings disk(QString::fromStdString(home.path() + "/.config/TAVRO/Quenwick.conf"));
  return disk.value(kStored + "UserLikedPresets").toStringList();
}

// What a window opened afterwards shows: "name<TAB>smoothing<TAB>liked".
QStringList shownAfterRestart(const TempDir& home) {
  Window later(home, "later");
  if (!later.ready()) {
    ADD_FAILURE() << "the window after the restart never showed: " << later.log();
    return {};
  }
  QStringList lines = later.run("report");
  EXPECT_TRUE(later.close());
  if (!lines.isEmpty()) lines.removeFirst();
  return lines;
}

class TwoWindows : public OnDisplay<> {
protected:
  TempDir home;
};

TEST_F(TwoWindows, ASavedAndLikedPresetSurvivesAnUntouchedWindowClosingInEitherOrder) {
  for (const bool untouchedFirst : {false, true}) {
    SCOPED_TRACE(untouchedFirst ? "B closes first" : "A closes first");
    TempDir shared;
    Window a(shared, "a"), b(shared, "b");
    ASSERT_TRUE(a.ready()) << a.log();
    ASSERT_TRUE(b.ready()) << b.log();
    const QStringList saved = a.run("save 21 A look");
    ASSERT_FALSE(saved.isEmpty()) << a.log();
    EXPECT_EQ(saved.front().toStdString(), "A look");
    EXPECT_EQ(a.run("like").value(1).toStdString(), "A look\t21\t1");
    if (untouchedFirst) {
      EXPECT_TRUE(b.close()) << b.log();
      EXPECT_TRUE(a.close()) << a.log();
    } else {
      EXPECT_TRUE(a.close()) << a.log();
      EXPECT_TRUE(b.close()) << b.log();
    }
    const std::vector<StoredPreset> stored = storedPresets(shared);
    EXPECT_EQ(stored.size(), 1u);
    if (stored.size() == 1) {
      EXPECT_EQ(stored[0].name.toStdString(), "A look");
      EXPECT_EQ(stored[0].smoothing, 21);
    }
    EXPECT_EQ(joined(storedLikes(shared)), "A look");
    EXPECT_EQ(joined(shownAfterRestart(shared)), "A look\t21\t1");
  }
}

TEST_F(TwoWindows, BothSavingTheProposedNameKeepBothUnderTwoNames) {
  Window a(home, "a"), b(home, "b");
  ASSERT_TRUE(a.ready()) << a.log();
  ASSERT_TRUE(b.ready()) << b.log();
  const QStringList first = a.run("save 11");
  ASSERT_FALSE(first.isEmpty()) << a.log();
  EXPECT_EQ(first.front().toStdString(), "TAVRO Default (1)");
  const QStringList second = b.run("save 22");
  ASSERT_FALSE(second.isEmpty()) << b.log();
  // B's window shows the name its preset got, beside A's.
  EXPECT_EQ(second.front().toStdString(), "TAVRO Default (2)");
  EXPECT_EQ(joined(second.mid(1)), "TAVRO Default (1)\t11\t0 | TAVRO Default (2)\t22\t0");
  EXPECT_TRUE(b.close()) << b.log();
  EXPECT_TRUE(a.close()) << a.log();
  QStringList stored;
  for (const StoredPreset& p : storedPresets(home)) stored << p.name + '\t' + QString::number(p.smoothing);
  EXPECT_EQ(joined(stored), "TAVRO Default (1)\t11 | TAVRO Default (2)\t22");
  EXPECT_EQ(joined(shownAfterRestart(home)), "TAVRO Default (1)\t11\t0 | TAVRO Default (2)\t22\t0");
}

}  // namespace
}  // namespace two_windows_presets
