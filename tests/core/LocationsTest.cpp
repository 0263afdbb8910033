/*
 * Checks how directory lookup reacts to the environment: which root is chosen, which directories a
 * kind maps to and in what order, and which of them can be written. Detection keeps its result in
 * static state, so a changed variable counts once redetect() has run. The fixture's set() joins
 * the two steps and keeps what detection printed in m_stdout. Expected paths are built from the
 * temporary home, which also lets tests create files without touching the user's own.
 */
#include "core/Locations.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Tavro::Locations;
using Tavro::Test::ScopedEnv;
using Tavro::Test::TempDir;

namespace {

// EXPECT_EQ cannot take a bare braced list, and commas inside braces would split its arguments;
// the parentheses of this call keep them together.
QStringList list(std::initializer_list<QString> items) {
  return QStringList(items);
}

// Runs each test with a temporary home and none of the sandbox variables,
// then detects again from the restored environment.
class LocationsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // SetUp changes variables without detecting again, so a test has to call set() before it asks
    // for a location, even if only to clear APPDIR once more.
    m_env.emplace_back(new ScopedEnv("HOME", m_home.path().c_str()));
    for (const char* name : {"APPDIR", "container", "FLATPAK_ID", "FLATPAK_SANDBOX_DIR", "SNAP"})
      m_env.emplace_back(new ScopedEnv(name, nullptr));
  }
  void TearDown() override {
    while (!m_env.empty()) m_env.pop_back();  // newest first, back to the start
    Locations::redetect();
  }
  void set(const char* name, const char* value) {
    // Guards pile up instead of replacing one another: setting the same name twice leaves two
    // entries, and undoing them oldest first would end on the value from the middle.
    m_env.emplace_back(new ScopedEnv(name, value));
    testing::internal::CaptureStdout();
    Locations::redetect();
    m_stdout = testing::internal::GetCapturedStdout();
  }
  QString home() const { return QString::fromStdString(m_home.path()); }

  TempDir m_home;
  std::vector<std::unique_ptr<ScopedEnv>> m_env;
  std::string m_stdout;
};

TEST(LocationsJoin, Joins) {
  EXPECT_EQ(Locations::join("", "x"), "x");
  EXPECT_EQ(Locations::join("a/", "x"), "a/x");
  EXPECT_EQ(Locations::join("a", "x"), "a/x");
  EXPECT_EQ(Locations::join("a", "/x"), "a//x");  // the name is not trimmed
  EXPECT_EQ(Locations::join("", ""), "");
}

TEST_F(LocationsTest, OrdinaryInstall) {
  set("APPDIR", nullptr);
  EXPECT_TRUE(m_stdout.empty());
  EXPECT_EQ(Locations::root(), "/usr");
  EXPECT_FALSE(Locations::isRelocated());
  const QString h = home();
  // The order within a row matters, since lists compare by position: Config, for instance, must
  // give the user's directory before /etc/xdg.
  const struct {
    int kind;
    QStringList dirs;
  } rows[] = {
      {Locations::InstalledData, list({"/usr/share/TAVRO/Brisel"})},
      {Locations::UserData, list({h + "/.local/share/TAVRO/Brisel"})},
      {Locations::CommonData, list({"/var/lib/TAVRO", "/usr/share/TAVRO/Brisel"})},
      {Locations::CommonDoc, list({"/var/lib/TAVRO"})},
      {Locations::Log, list({"/var/log/TAVRO"})},
      {Locations::Binaries, list({"/usr/libexec/TAVRO"})},
      // Then the pages the build copies beside the running program.
      {Locations::Help,
       list({"/usr/share/TAVRO/Brisel/Help",
             QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).path() + "/share/TAVRO/Brisel/Help"})},
      {Locations::Config, list({h + "/.config/TAVRO", "/etc/xdg/TAVRO"})},
      {Locations::NN, list({"/usr/share/TAVRO/nn"})},
      {Locations::Cache, list({h + "/.cache/TAVRO/Brisel"})},
      {Locations::Textures, list({"/usr/share/TAVRO/Brisel"})},
      {Locations::Presets, list({h + "/.local/share/TAVRO/Brisel/Presets", "/usr/share/TAVRO/Brisel/Presets"})},
      {Locations::UserPresets, list({h + "/.local/share/TAVRO/Brisel/Presets"})},
      {Locations::TavroPresets, list({"/usr/share/TAVRO/Brisel/Presets"})},
      {Locations::FramePacks, list({h + "/.local/share/TAVRO/Brisel", "/usr/share/TAVRO/Brisel"})},
      {Locations::TavroActions, list({"/usr/share/TAVRO/Brisel/Presets/Actions"})},
      {Locations::UserActions, list({h + "/.local/share/TAVRO/Brisel/Actions"})},
      {Locations::Plugins, list({"/usr/libexec/TAVRO/plugins"})},
  };
  for (const auto& row : rows) EXPECT_EQ(Locations::dirs(row.kind), row.dirs) << row.kind;
}

TEST_F(LocationsTest, AppDirRelocates) {
  set("APPDIR", "/tmp/b");
  EXPECT_EQ(m_stdout, "APPDIR=/tmp/b\n");
  EXPECT_EQ(Locations::root(), "/tmp/b/usr");
  EXPECT_TRUE(Locations::isRelocated());
  EXPECT_EQ(Locations::dirs(Locations::Log), list({home() + "/.local/log/TAVRO"}));
  EXPECT_EQ(Locations::dirs(Locations::CommonDoc), list({home() + "/.local/var/TAVRO"}));
  EXPECT_EQ(Locations::dirs(Locations::InstalledData), list({"/tmp/b/usr/share/TAVRO/Brisel"}));
  EXPECT_EQ(Locations::dirs(Locations::NN), list({"/tmp/b/usr/share/TAVRO/nn"}));
}

TEST_F(LocationsTest, LongAppDirIsCut) {
  // With its leading slash the value is 1101 characters long, and the root stops at 1023.
  const std::string longDir(1100, 'd');
  set("APPDIR", ("/" + longDir).c_str());
  EXPECT_EQ(Locations::root().size(), 1023);  // no room left for "/usr"
  EXPECT_FALSE(Locations::root().endsWith("/usr"));
  // The longest value that still fits whole: 1019 characters and the 4 of "/usr" make exactly
  // 1023.
  const std::string fits(1019, 'e');
  set("APPDIR", fits.c_str());
  EXPECT_EQ(Locations::root(), QString::fromStdString(fits) + "/usr");
}

TEST_F(LocationsTest, Flatpak) {
  // Each of the three is enough by itself. container must hold "flatpak", which the test on the
  // first letter picks out, while "x" will do for the other two. The variable is cleared at the
  // end of its round so that the next one is tried alone.
  for (const char* var : {"container", "FLATPAK_ID", "FLATPAK_SANDBOX_DIR"}) {
    set(var, var[0] == 'c' ? "flatpak" : "x");
    EXPECT_EQ(Locations::root(), "/app") << var;
    EXPECT_TRUE(Locations::isRelocated());
    EXPECT_EQ(Locations::dirs(Locations::Binaries), list({"/app/libexec/TAVRO"}));
    EXPECT_EQ(Locations::dirs(Locations::Log), list({home() + "/.local/log/TAVRO"}));
    set(var, nullptr);
  }
  set("container", "docker");
  EXPECT_EQ(Locations::root(), "/usr");
  EXPECT_FALSE(Locations::isRelocated());
}

TEST_F(LocationsTest, SnapKeepsTheRootButIsRelocated) {
  set("SNAP", "/snap/brisel/1");
  EXPECT_EQ(m_stdout, "*** SNAP detected -- not ready yet ***\n");
  EXPECT_EQ(Locations::root(), "/usr");
  EXPECT_TRUE(Locations::isRelocated());
  EXPECT_EQ(Locations::dirs(Locations::Log), list({home() + "/.local/log/TAVRO"}));
  // The two halves part ways here: variable data goes to the home, but the installed share stays
  // under /usr because the root did not move.
  EXPECT_EQ(Locations::dirs(Locations::CommonData), list({home() + "/.local/var/TAVRO", "/usr/share/TAVRO/Brisel"}));
}

TEST_F(LocationsTest, UndefinedKindsAndReadOnlyKinds) {
  set("APPDIR", nullptr);
  for (int kind : {-1, 5, 19, 100}) {
    try {
      Locations::dirs(kind);
      ADD_FAILURE() << kind;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Unexpected Location::dirs() parameter: ");
    }
    EXPECT_THROW(Locations::writable(kind), std::runtime_error) << kind;
  }
  const struct {
    int kind;
    const char* text;
  } rows[] = {
      {Locations::InstalledData, "Locations::writable(InstalledData) called; it's RO"},
      {Locations::Binaries, "Locations::writable(Binaries) called; it's RO"},
  };
  for (const auto& row : rows) {
    try {
      // std::logic_error and std::runtime_error are siblings, so the error for an undefined kind
      // would not be caught here and would fail the test.
      Locations::writable(row.kind);
      ADD_FAILURE() << row.kind;
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), row.text);
    }
  }
}

TEST_F(LocationsTest, WritableCreatesTheFirstDirectory) {
  set("APPDIR", nullptr);
  const QString presets = home() + "/.local/share/TAVRO/Brisel/Presets";
  EXPECT_FALSE(QFileInfo::exists(presets));
  EXPECT_EQ(Locations::writable(Locations::Presets), presets);
  EXPECT_TRUE(QFileInfo(presets).isDir());
  EXPECT_EQ(Locations::writable(Locations::Presets), presets);  // again, already there
  // A directory that cannot be made is returned all the same.
  QFile blocker(home() + "/.cache");
  // A regular file under the name .cache stops the tree from being made even when the tests run as
  // root, which removed permissions would not.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_EQ(Locations::writable(Locations::Cache), home() + "/.cache/TAVRO/Brisel");
  EXPECT_FALSE(QFileInfo(home() + "/.cache/TAVRO").exists());
}

TEST_F(LocationsTest, FindFileAndFilePath) {
  set("APPDIR", nullptr);
  const QString user = home() + "/.local/share/TAVRO/Brisel";
  // A miss is a null string, whereas filePath() falls back to the first directory of the kind and
  // so names a place where the file could be created.
  EXPECT_TRUE(Locations::findFile(Locations::FramePacks, "pack.txt").isNull());
  EXPECT_EQ(Locations::filePath(Locations::FramePacks, "pack.txt"), user + "/pack.txt");
  // Making sub also makes the parent that pack.txt needs, since QFile::open does not create
  // directories.
  ASSERT_TRUE(QDir().mkpath(user + "/sub"));
  QFile f(user + "/pack.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(Locations::findFile(Locations::FramePacks, "pack.txt"), user + "/pack.txt");
  EXPECT_EQ(Locations::findFile(Locations::FramePacks, "sub"), user + "/sub");  // directories count
  EXPECT_EQ(Locations::filePath(Locations::FramePacks, "pack.txt"), user + "/pack.txt");
}

TEST_F(LocationsTest, FindFileSearchesInOrder) {
  // The second directory of a kind is used when the first lacks the file.
  set("APPDIR", m_home.path().c_str());
  // With APPDIR set to the temporary home, the root becomes a place the test can fill with files
  // of its own, unlike /usr.
  const QString root = home() + "/usr";
  const QString system = root + "/share/TAVRO/Brisel";
  ASSERT_TRUE(QDir().mkpath(system));
  QFile f(system + "/only-system.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(Locations::findFile(Locations::CommonData, "only-system.txt"), system + "/only-system.txt");
  const QString variable = home() + "/.local/var/TAVRO";
  ASSERT_TRUE(QDir().mkpath(variable));
  QFile g(variable + "/only-system.txt");
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.close();
  // The same name now exists in both directories, and the earlier one wins.
  EXPECT_EQ(Locations::findFile(Locations::CommonData, "only-system.txt"), variable + "/only-system.txt");
}

}  // namespace
