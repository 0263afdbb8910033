// The engine's settings held in memory until the run ends: every read,
// and the file once saved, as the toolkit's own settings object gives them
// for the same changes; a save writes only what differs from the file, and
// only what this process changed, merged into the file as it is when it
// writes; a write that fails says so and leaves the file as it was.

#include "engine/SettingsFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolkitSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Tavro;
using namespace Tavro::Test;

namespace {

QStringList sorted(QStringList keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

void fillEarlier(QSettings& s) {
  s.setValue("LangNo", "en");
  s.setValue("Filters/TVB/Brisel/InitOK", true);
  s.setValue("Filters/TVB/Brisel/Tools/Size", 3);
  s.setValue("Filters/TVB/Brisel/Tools/Hardness", 50);
  s.setValue("Filters/TVB/Brisel/geometry", "0 0 800 600");
  s.sync();
}

// A settings file in dir holding the earlier values, as the toolkit wrote it.
QString earlierFile(const TempDir& dir, const char* name) {
  const QString path = QString::fromStdString(dir.file(name));
  QSettings file(path, QSettings::IniFormat);
  fillEarlier(file);
  return path;
}

// The file's inode: a write replaces the file by a new one.
ino_t fileNode(const QString& path) {
  struct stat st {};
  ::stat(path.toLocal8Bit().constData(), &st);
  return st.st_ino;
}

QString fileText(const std::string& path) {
  QFile f(QString::fromStdString(path));
  f.open(QIODevice::ReadOnly);
  return QString::fromUtf8(f.readAll());
}

}  // namespace

TEST(SettingsFile, ReadsAndTheSavedFileAreThoseOfTheToolkitsOwnStore) {
  using Change = std::function<void(ISettings&, QSettings&)>;
  struct Case {
    const char* what;
    std::vector<Change> changes;
  };
  auto set = [](const char* key, QVariant v) {
    return Change([=](ISettings& a, QSettings& b) {
      a.setValue(key, v);
      b.setValue(key, v);
    });
  };
  auto removed = [](const char* key) {
    return Change([=](ISettings& a, QSettings& b) {
      a.remove(key);
      b.remove(key);
    });
  };
  const Case cases[] = {
      {"a new key and a changed one", {set("Filters/TVB/Brisel/Style", "dark"), set("LangNo", "de")}},
      {"a key removed", {removed("Filters/TVB/Brisel/geometry")}},
      {"a group removed, then one of its keys set again",
       {removed("Filters/TVB/Brisel/Tools"), set("Filters/TVB/Brisel/Tools/Size", 7)}},
      {"a key set, then removed", {set("New/Key", 1), removed("New")}},
      {"everything cleared", {Change([](ISettings& a, QSettings& b) {
         a.clear();
         b.clear();
       })}},
      {"the same values again", {set("LangNo", "en"), set("Filters/TVB/Brisel/Tools/Size", 3)}},
  };
  const QStringList probes = {"LangNo",
                              "Filters/TVB/Brisel/InitOK",
                              "Filters/TVB/Brisel/Tools/Size",
                              "Filters/TVB/Brisel/Tools/Hardness",
                              "Filters/TVB/Brisel/geometry",
                              "Filters/TVB/Brisel/Style",
                              "New/Key",
                              "Filters/TVB/Brisel/Tools"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    {
      QSettings held(QString::fromStdString(dir.file("held.conf")), QSettings::IniFormat);
      fillEarlier(held);
    }
    QSettings plain(QString::fromStdString(dir.file("plain.conf")), QSettings::IniFormat);
    fillEarlier(plain);
    SettingsFile store(QString::fromStdString(dir.file("held.conf")));
    for (const Change& change : c.changes) change(store, plain);
    for (const QString& key : probes) {
      EXPECT_EQ(store.value(key, "none"), plain.value(key, "none")) << key.toStdString();
      EXPECT_EQ(store.contains(key), plain.contains(key)) << key.toStdString();
    }
    EXPECT_EQ(sorted(store.allKeys()), sorted(plain.allKeys()));
    EXPECT_EQ(store.hasKeys(), !plain.allKeys().isEmpty());
    store.save();
    plain.sync();
    EXPECT_EQ(fileText(dir.file("held.conf")), fileText(dir.file("plain.conf")));
  }
}

// A change that ends where the file already is writes nothing, and sync()
// does not write an ordinary setting; a real change writes once.
TEST(SettingsFile, ChangesThatComeBackToTheFilesValuesWriteNothing) {
  TempDir dir;
  const QString path = earlierFile(dir, "settings.conf");
  const ino_t written = fileNode(path);
  SettingsFile store(path);
  store.setValue("Filters/TVB/Brisel/Tools/Size", 7);
  store.sync();
  EXPECT_EQ(store.value("Filters/TVB/Brisel/Tools/Size").toInt(), 7);
  EXPECT_EQ(fileNode(path), written);
  store.setValue("Filters/TVB/Brisel/Tools/Size", 3);
  store.sync();
  store.setValue("LangNo", "en");
  EXPECT_FALSE(store.save());
  EXPECT_EQ(fileNode(path), written);

  store.setValue("Filters/TVB/Brisel/Tools/Size", 9);
  EXPECT_TRUE(store.save());
  EXPECT_NE(fileNode(path), written);
  ToolkitSettings again(path);
  EXPECT_EQ(again.value("Filters/TVB/Brisel/Tools/Size").toInt(), 9);
  EXPECT_FALSE(store.save());
}

// The crash guard "InitOK" (under any group) is in the file after each
// sync() that changed it, as another process reads the file, with a new
// file renamed into place; the settings held beside it wait for save().
TEST(SettingsFile, SyncWritesTheCrashGuardAtOnceAndNothingElse) {
  TempDir dir;
  const QString path = earlierFile(dir, "settings.conf");
  SettingsFile store(path);
  auto onDisk = [&](const char* key) { return ToolkitSettings(path).value(key, "none"); };
  store.setValue("LangNo", "de");
  store.setValue("Filters/TVB/Brisel/Tools/Size", 7);
  for (const char* guard : {"Filters/TVB/Brisel/InitOK", "Filters/TVB/Other/InitOK", "InitOK"}) {
    SCOPED_TRACE(guard);
    for (const bool value : {false, true, false}) {
      const ino_t before = fileNode(path);
      store.setValue(guard, value);
      store.sync();
      EXPECT_EQ(onDisk(guard), QVariant(value).toString());
      EXPECT_NE(fileNode(path), before) << "not written by a new file";
    }
    // Already so in the file: no write.
    const ino_t still = fileNode(path);
    store.setValue(guard, false);
    store.sync();
    EXPECT_EQ(fileNode(path), still);
  }
  // A key that only ends like the guard is an ordinary setting.
  store.setValue("Filters/TVB/Brisel/NoInitOK", 1);
  store.sync();
  EXPECT_EQ(onDisk("Filters/TVB/Brisel/NoInitOK"), QVariant("none"));
  EXPECT_EQ(onDisk("LangNo"), QVariant("en"));
  EXPECT_EQ(onDisk("Filters/TVB/Brisel/Tools/Size"), QVariant("3"));
  EXPECT_EQ(store.value("LangNo"), QVariant("de"));

  EXPECT_TRUE(store.save());
  EXPECT_EQ(onDisk("LangNo"), QVariant("de"));
  EXPECT_EQ(onDisk("Filters/TVB/Brisel/Tools/Size"), QVariant("7"));
  EXPECT_EQ(onDisk("Filters/TVB/Brisel/NoInitOK"), QVariant("1"));
  EXPECT_EQ(onDisk("Filters/TVB/Brisel/InitOK"), QVariant("false"));
  EXPECT_FALSE(store.save());
}

// The presets are written as they change: only the group asked for reaches
// the file, by a new file put in the old one's place, and the rest stays
// held for the one write at the end of the run.
TEST(SettingsFile, AGroupWrittenAtOnceLeavesTheOtherChangesHeld) {
  TempDir dir;
  const QString path = earlierFile(dir, "settings.conf");
  const ino_t earlier = fileNode(path);
  SettingsFile store(path);
  store.setValue("Filters/TVB/Brisel/Presets/UserPresetCount", 1);
  store.setValue("Filters/TVB/Brisel/Presets/UserPreset1", "Mine");
  store.setValue("Filters/TVB/Brisel/PresetsOther", 5);  // a name that only begins alike
  store.setValue("Filters/TVB/Brisel/Tools/Size", 9);
  store.remove("Filters/TVB/Brisel/geometry");

  EXPECT_TRUE(store.saveUnder("/Filters/TVB/Brisel/Presets/"));
  EXPECT_NE(fileNode(path), earlier);
  {
    ToolkitSettings disk(path);
    EXPECT_EQ(disk.value("Filters/TVB/Brisel/Presets/UserPresetCount").toInt(), 1);
    EXPECT_EQ(disk.value("Filters/TVB/Brisel/Presets/UserPreset1").toString(), "Mine");
    EXPECT_FALSE(disk.contains("Filters/TVB/Brisel/PresetsOther"));
    EXPECT_EQ(disk.value("Filters/TVB/Brisel/Tools/Size").toInt(), 3);
    EXPECT_TRUE(disk.contains("Filters/TVB/Brisel/geometry"));
  }
  // Nothing of the group is left to write; the store still reads the rest.
  EXPECT_FALSE(store.saveUnder("Filters/TVB/Brisel/Presets"));
  EXPECT_EQ(store.value("Filters/TVB/Brisel/Tools/Size").toInt(), 9);
  EXPECT_FALSE(store.contains("Filters/TVB/Brisel/geometry"));

  EXPECT_TRUE(store.save());
  ToolkitSettings disk(path);
  EXPECT_EQ(disk.value("Filters/TVB/Brisel/Tools/Size").toInt(), 9);
  EXPECT_EQ(disk.value("Filters/TVB/Brisel/PresetsOther").toInt(), 5);
  EXPECT_FALSE(disk.contains("Filters/TVB/Brisel/geometry"));
  EXPECT_EQ(disk.value("Filters/TVB/Brisel/Presets/UserPreset1").toString(), "Mine");
}

// Two engines of one account, each with its store on the same file, their
// steps interleaved: each one's changes reach the file whatever the other
// did before or after, and a value set back to what an engine saw (a
// window writing back what it read) leaves the other's newer value alone.
TEST(SettingsFile, TwoStoresOnOneFileKeepEachOthersChanges) {
  using Step = std::function<void(SettingsFile & a, SettingsFile & b)>;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::pair<const char*, QVariant>> expected;  // invalid: absent
  };
  const char* kSize = "Filters/TVB/Brisel/Tools/Size";
  const char* kGeometry = "Filters/TVB/Brisel/geometry";
  const Case cases[] = {
      {"each sets its own key, A saves first",
       {[](SettingsFile& a, SettingsFile&) { a.setValue("A/x", 1); },
        [](SettingsFile&, SettingsFile& b) { b.setValue("B/y", 2); }, [](SettingsFile& a, SettingsFile&) { a.save(); },
        [](SettingsFile&, SettingsFile& b) { b.save(); }},
       {{"A/x", "1"}, {"B/y", "2"}, {"LangNo", "en"}}},
      {"each sets its own key, B saves first",
       {[](SettingsFile& a, SettingsFile&) { a.setValue("A/x", 1); },
        [](SettingsFile&, SettingsFile& b) { b.setValue("B/y", 2); }, [](SettingsFile&, SettingsFile& b) { b.save(); },
        [](SettingsFile& a, SettingsFile&) { a.save(); }},
       {{"A/x", "1"}, {"B/y", "2"}}},
      {"B writes back what it read after A changed it",
       {[&](SettingsFile& a, SettingsFile&) { a.setValue(kSize, 9); }, [](SettingsFile& a, SettingsFile&) { a.save(); },
        [&](SettingsFile&, SettingsFile& b) { b.setValue(kSize, 3); },
        [](SettingsFile&, SettingsFile& b) { b.save(); }},
       {{kSize, "9"}}},
      {"B writes back what it read after A removed it",
       {[&](SettingsFile& a, SettingsFile&) { a.remove(kGeometry); }, [](SettingsFile& a, SettingsFile&) { a.save(); },
        [&](SettingsFile&, SettingsFile& b) { b.setValue(kGeometry, "0 0 800 600"); },
        [](SettingsFile&, SettingsFile& b) { b.save(); }},
       {{kGeometry, QVariant()}, {kSize, "3"}}},
      {"both change one key: the later write wins",
       {[&](SettingsFile& a, SettingsFile&) { a.setValue(kSize, 9); },
        [&](SettingsFile&, SettingsFile& b) { b.setValue(kSize, 5); }, [](SettingsFile& a, SettingsFile&) { a.save(); },
        [](SettingsFile&, SettingsFile& b) { b.save(); }},
       {{kSize, "5"}}},
      {"A's crash guard, then B's end of run",
       {[](SettingsFile& a, SettingsFile&) {
          a.setValue("Filters/TVB/Brisel/InitOK", false);
          a.sync();
        },
        [](SettingsFile&, SettingsFile& b) {
          b.setValue("LangNo", "de");
          b.save();
        }},
       {{"Filters/TVB/Brisel/InitOK", "false"}, {"LangNo", "de"}}},
      {"B removes a group A added a key to meanwhile",
       {[](SettingsFile& a, SettingsFile&) {
          a.setValue("Filters/TVB/Brisel/Tools/Hardness2", 7);
          a.save();
        },
        [](SettingsFile&, SettingsFile& b) {
          b.remove("Filters/TVB/Brisel/Tools");
          b.save();
        }},
       {{kSize, QVariant()},
        {"Filters/TVB/Brisel/Tools/Hardness", QVariant()},
        {"Filters/TVB/Brisel/Tools/Hardness2", "7"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const QString path = earlierFile(dir, "shared.conf");
    SettingsFile a(path), b(path);
    for (const Step& step : c.steps) step(a, b);
    ToolkitSettings disk(path);
    for (const auto& [key, value] : c.expected) {
      if (value.isValid())
        EXPECT_EQ(disk.value(key).toString(), value.toString()) << key;
      else
        EXPECT_FALSE(disk.contains(key)) << key;
    }
    EXPECT_TRUE(a.lastWriteError().isEmpty() && b.lastWriteError().isEmpty());
  }
}

// An update reads the file as it is now (another engine's later write
// included), writes what it set or removed at once and leaves this
// engine's other changes held; one that changes nothing writes nothing.
TEST(SettingsFile, AnUpdateWorksOnTheFileAsItIsNow) {
  TempDir dir;
  const QString path = earlierFile(dir, "shared.conf");
  SettingsFile mine(path), other(path);
  mine.setValue("Filters/TVB/Brisel/Tools/Size", 8);  // held for the end of the run
  other.setValue("Presets/UserPresetCount", 1);
  other.setValue("Presets/UserPreset1", "theirs");
  ASSERT_TRUE(other.save());

  const ino_t before = fileNode(path);
  int count = -1;
  EXPECT_TRUE(mine.update([&](ISettings& now) { count = now.value("Presets/UserPresetCount").toInt(); }));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(fileNode(path), before) << "a reading wrote the file";

  EXPECT_TRUE(mine.update([&](ISettings& now) {
    now.setValue("Presets/UserPresetCount", now.value("Presets/UserPresetCount").toInt() + 1);
    now.setValue("Presets/UserPreset2", "mine");
    now.remove("LangNo");
    EXPECT_EQ(now.value("Presets/UserPresetCount").toInt(), 2);  // its own write
    EXPECT_FALSE(now.contains("LangNo"));
  }));
  EXPECT_NE(fileNode(path), before);
  {
    ToolkitSettings disk(path);
    EXPECT_EQ(disk.value("Presets/UserPresetCount").toInt(), 2);
    EXPECT_EQ(disk.value("Presets/UserPreset1").toString(), "theirs");
    EXPECT_EQ(disk.value("Presets/UserPreset2").toString(), "mine");
    EXPECT_FALSE(disk.contains("LangNo"));
    EXPECT_EQ(disk.value("Filters/TVB/Brisel/Tools/Size").toInt(), 3) << "a held change went with the update";
  }
  EXPECT_EQ(mine.value("Presets/UserPreset1").toString(), "theirs");

  const ino_t after = fileNode(path);
  EXPECT_TRUE(mine.update([](ISettings& now) { now.setValue("Presets/UserPreset2", "mine"); }));
  EXPECT_EQ(fileNode(path), after) << "the same value written again";
  EXPECT_TRUE(mine.save());
  EXPECT_EQ(ToolkitSettings(path).value("Filters/TVB/Brisel/Tools/Size").toInt(), 8);
}

// The file's permissions stay the user's choice: a private file stays private.
TEST(SettingsFile, TheNewFileKeepsTheOldOnesPermissions) {
  TempDir dir;
  const QString path = earlierFile(dir, "private.conf");
  ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0600), 0);
  SettingsFile store(path);
  store.setValue("LangNo", "fr");
  ASSERT_TRUE(store.save());
  struct stat st {};
  ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A write that cannot be made (the folder cannot be, the disk is full) is
// said with the file and the reason, reported once for the run's notes,
// keeps the change readable in this process and leaves the file, and no
// stray file, behind.
TEST(SettingsFile, AFailedWriteIsSaidAndLeavesTheFileAsItWas) {
  TempDir dir;
  {
    // The settings folder's place is taken by a file.
    const QString blocked = QString::fromStdString(dir.file("home/.config"));
    QDir().mkpath(QString::fromStdString(dir.file("home")));
    QFile(blocked).open(QIODevice::WriteOnly);
    SettingsFile store(blocked + "/TAVRO/Quenwick.conf");
    store.setValue("LangNo", "de");
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.lastWriteError().contains(blocked + "/TAVRO")) << store.lastWriteError().toStdString();
    EXPECT_TRUE(store.lastWriteError().contains("not a folder")) << store.lastWriteError().toStdString();
    EXPECT_EQ(store.status(), 1);
    EXPECT_EQ(store.value("LangNo").toString(), "de");
    EXPECT_FALSE(store.update([](ISettings& now) { now.setValue("Presets/UserPresetCount", 1); }));
    EXPECT_EQ(store.value("Presets/UserPresetCount").toInt(), 1);
    const QString problem = store.takeProblem();
    EXPECT_TRUE(problem.startsWith("the settings could not be stored in " + blocked)) << problem.toStdString();
    EXPECT_TRUE(store.takeProblem().isEmpty());
  }
  {
    // A file size limit stands for a full disk: the write of the new file
    // fails half way.
    const std::string path = dir.file("full.conf");
    {
      QSettings first(QString::fromStdString(path), QSettings::IniFormat);
      fillEarlier(first);
    }
    const QString before = fileText(path);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = 64;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      SettingsFile store(QString::fromStdString(path));
      store.setValue("Filters/TVB/Brisel/Presets/UserPreset1", QString(200, 'x'));
      const bool wrote = store.save();
      const QString error = store.lastWriteError();
      ::_exit(!wrote && error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write was not said";
    EXPECT_EQ(fileText(path), before);
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
  }
  {
    // No file at all (the home is missing): values live in memory, every
    // write says why they are not stored.
    SettingsFile store = SettingsFile::inMemory("the settings are not stored: HOME is not set");
    store.setValue("LangNo", "it");
    EXPECT_EQ(store.value("LangNo").toString(), "it");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.lastWriteError(), "the settings are not stored: HOME is not set");
    EXPECT_TRUE(store.update([](ISettings&) {})) << "a reading needs no file";
    EXPECT_FALSE(store.update([](ISettings& now) { now.setValue("Presets/UserPresetCount", 2); }));
    EXPECT_EQ(store.value("Presets/UserPresetCount").toInt(), 2);
    EXPECT_EQ(store.path(), QString());
  }
}

// The files below the user's (the maker's, the system's) answer for keys
// the user's file lacks, also once this process removed its own value, as
// the toolkit's store reads them; they are never written.
TEST(SettingsFile, TheFilesBelowAnswerForMissingKeys) {
  TempDir dir;
  const QString path = QString::fromStdString(dir.file("user.conf"));
  {
    QSettings first(path, QSettings::IniFormat);
    first.setValue("Style", "dark");
  }
  SettingsFile store(path, {{"Style", "light"}, {"ForceLang", "de"}});
  EXPECT_EQ(store.value("Style").toString(), "dark");
  EXPECT_EQ(store.value("ForceLang").toString(), "de");
  EXPECT_TRUE(store.contains("ForceLang"));
  store.remove("Style");
  EXPECT_EQ(store.value("Style").toString(), "light");
  ASSERT_TRUE(store.save());
  ToolkitSettings disk(path);
  EXPECT_FALSE(disk.contains("Style"));
  EXPECT_FALSE(disk.contains("ForceLang"));
}

namespace settings_file_test {
namespace {

// The warnings raised while alive.
class Warnings {
public:
  Warnings() {
    s_current = this;
    m_previous = qInstallMessageHandler(&Warnings::handler);
  }
  ~Warnings() {
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
  }
  QStringList said;

private:
  static void handler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (s_current && type == QtWarningMsg) s_current->said << text;
  }
  static inline Warnings* s_current = nullptr;
  QtMessageHandler m_previous = nullptr;
};

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// One engine's window over the shared file: it reads its options when it
// opens, each with the default its reader gives, and writes every one of
// them back when it closes, changed or not; the start-up's language is the
// engine's own.
struct WindowSettings {
  explicit WindowSettings(const QString& path) : store(path) {
    store.setDefault("LangNo", store.value("LangNo", "en").toString());
    for (const auto& [key, fallback] : kOptions) shown[key] = store.value(key, fallback);
  }
  void close() {
    for (const auto& [key, value] : shown) store.setValue(key, value);
    store.save();
  }
  static inline const std::map<QString, QVariant> kOptions = {{"Filters/TVB/Brisel/Style", "ModernGray"},
                                                              {"Filters/TVB/Brisel/showHints", "right"},
                                                              {"Filters/TVB/Brisel/isGallery", false},
                                                              {"Filters/TVB/Brisel/InitZoom", false}};
  SettingsFile store;
  std::map<QString, QVariant> shown;
};

}  // namespace

// Two windows of the account on one file: one picks a style, the other a
// language (and a gallery mode); whichever closes first, both choices are
// in the file afterwards, with the keys file had or without them, and what
// neither changed keeps what the file held.
TEST(SettingsFile, EachWindowsOwnChoicesSurviveTheOtherClosingInEitherOrder) {
  struct Case {
    const char* what;
    bool filled;      // the file holds every key before
    bool styleFirst;  // the window that changed the style closes first
  };
  const Case cases[] = {{"keys absent, style window first", false, true},
                        {"keys absent, language window first", false, false},
                        {"keys present, style window first", true, true},
                        {"keys present, language window first", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const QString path = QString::fromStdString(dir.file("Quenwick.conf"));
    {
      QSettings first(path, QSettings::IniFormat);
      first.setValue("Other/Key", 1);
      if (c.filled) {
        first.setValue("LangNo", "en");
        for (const auto& [key, value] : WindowSettings::kOptions) first.setValue(key, value);
        first.setValue("Filters/TVB/Brisel/showHints", "left");
      }
    }
    {
      WindowSettings styled(path), spoken(path);
      styled.shown["Filters/TVB/Brisel/Style"] = "ModernDark";
      spoken.store.setValue("LangNo", "de");
      spoken.shown["Filters/TVB/Brisel/isGallery"] = true;
      WindowSettings& first = c.styleFirst ? styled : spoken;
      WindowSettings& second = c.styleFirst ? spoken : styled;
      first.close();
      second.close();
    }
    ToolkitSettings disk(path);
    EXPECT_EQ(disk.value("Filters/TVB/Brisel/Style").toString().toStdString(), "ModernDark");
    EXPECT_EQ(disk.value("LangNo").toString().toStdString(), "de");
    EXPECT_EQ(disk.value("Filters/TVB/Brisel/isGallery").toString().toStdString(), "true");
    EXPECT_EQ(disk.value("Filters/TVB/Brisel/showHints", "none").toString().toStdString(), c.filled ? "left" : "none");
    EXPECT_EQ(disk.value("Other/Key").toInt(), 1);
  }
}

// The start-up's own language reaches a file that has none, and replaces
// a stored code it does not know; another engine's choice made meanwhile
// stays over it.
TEST(SettingsFile, ADefaultIsWrittenOnlyOverWhatThisProcessRead) {
  struct Case {
    const char* what;
    const char* stored;  // before, or none
    const char* other;   // another engine's choice meanwhile, or none
    const char* expected;
  };
  const Case cases[] = {{"no language stored", nullptr, nullptr, "en"},
                        {"an unknown code stored", "xx", nullptr, "en"},
                        {"another engine chose meanwhile", nullptr, "de", "de"},
                        {"another engine changed it meanwhile", "xx", "fr", "fr"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const QString path = QString::fromStdString(dir.file("Quenwick.conf"));
    if (c.stored) QSettings(path, QSettings::IniFormat).setValue("LangNo", c.stored);
    SettingsFile mine(path), other(path);
    mine.setDefault("LangNo", "en");
    mine.setValue("Filters/TVB/Brisel/Tools/Size", 4);
    if (c.other) {
      other.setValue("LangNo", c.other);
      ASSERT_TRUE(other.save());
    }
    EXPECT_TRUE(mine.save());
    EXPECT_EQ(ToolkitSettings(path).value("LangNo").toString().toStdString(), c.expected);
    EXPECT_EQ(mine.value("LangNo").toString().toStdString(), c.expected);
    EXPECT_EQ(ToolkitSettings(path).value("Filters/TVB/Brisel/Tools/Size").toInt(), 4);
  }
}

// A settings file or folder the user made read-only (the owner's write
// permission taken away: the super-user could write it anyway) is left as
// it is, byte for byte, lock and all: the changes stay readable in this
// process, and the reason is said once however often a write is tried.
TEST(SettingsFile, AReadOnlyFileOrFolderIsLeftAsItIsAndSaidOnce) {
  struct Case {
    const char* what;
    bool folder;  // the folder read-only, else the file
    const char* reason;
  };
  const Case cases[] = {{"file mode 444", false, "the file is read-only"},
                        {"folder mode 555", true, "is read-only; the file is left as it is"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const QString folder = QString::fromStdString(dir.file("TAVRO"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/Quenwick.conf";
    {
      QSettings first(path, QSettings::IniFormat);
      fillEarlier(first);
    }
    const QByteArray before = fileBytes(path);
    const ino_t node = fileNode(path);
    const QByteArray locked = QFile::encodeName(c.folder ? folder : path);
    ASSERT_EQ(::chmod(locked.constData(), c.folder ? 0555 : 0444), 0);
    Warnings warnings;
    {
      SettingsFile store(path);
      store.setValue("LangNo", "de");
      EXPECT_FALSE(store.save());
      EXPECT_TRUE(store.lastWriteError().contains(c.reason)) << store.lastWriteError().toStdString();
      EXPECT_FALSE(store.update([](ISettings& now) { now.setValue("Presets/UserPresetCount", 1); }));
      store.setValue("Filters/TVB/Brisel/Tools/Size", 8);
      EXPECT_FALSE(store.save());
      EXPECT_EQ(store.value("LangNo").toString(), "de");
      EXPECT_EQ(store.value("Presets/UserPresetCount").toInt(), 1);
      EXPECT_TRUE(store.takeProblem().startsWith("the settings could not be stored in " + path));
      EXPECT_TRUE(store.takeProblem().isEmpty());
    }
    EXPECT_EQ(warnings.said.size(), 1) << warnings.said.join(" | ").toStdString();
    ::chmod(locked.constData(), c.folder ? 0755 : 0644);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(fileNode(path), node) << "the file was replaced";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(), "Quenwick.conf");
  }
}

}  // namespace settings_file_test
