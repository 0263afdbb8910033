// The engine's settings held in memory until the run ends: every read,
// and the file once saved, as the toolkit's own settings object gives them
// for the same changes; a save writes only what differs from the file.

#include "engine/SettingsFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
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
    QSettings held(QString::fromStdString(dir.file("held.conf")), QSettings::IniFormat);
    QSettings plain(QString::fromStdString(dir.file("plain.conf")), QSettings::IniFormat);
    fillEarlier(held);
    fillEarlier(plain);
    SettingsFile store(held);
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
  const QString path = QString::fromStdString(dir.file("settings.conf"));
  QSettings file(path, QSettings::IniFormat);
  fillEarlier(file);
  const ino_t written = fileNode(path);
  SettingsFile store(file);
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
  QSettings again(path, QSettings::IniFormat);
  EXPECT_EQ(again.value("Filters/TVB/Brisel/Tools/Size").toInt(), 9);
  EXPECT_FALSE(store.save());
}

// The crash guard "InitOK" (under any group) is in the file after each
// sync() that changed it, as another process reads the file, with a new
// file renamed into place; the settings held beside it wait for save().
TEST(SettingsFile, SyncWritesTheCrashGuardAtOnceAndNothingElse) {
  TempDir dir;
  const QString path = QString::fromStdString(dir.file("settings.conf"));
  {
    QSettings first(path, QSettings::IniFormat);
    fillEarlier(first);
  }
  QSettings file(path, QSettings::IniFormat);
  SettingsFile store(file);
  auto onDisk = [&](const char* key) { return QSettings(path, QSettings::IniFormat).value(key, "none"); };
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
  const QString path = QString::fromStdString(dir.file("settings.conf"));
  QSettings file(path, QSettings::IniFormat);
  fillEarlier(file);
  const ino_t earlier = fileNode(path);
  SettingsFile store(file);
  store.setValue("Filters/TVB/Brisel/Presets/UserPresetCount", 1);
  store.setValue("Filters/TVB/Brisel/Presets/UserPreset1", "Mine");
  store.setValue("Filters/TVB/Brisel/PresetsOther", 5);  // a name that only begins alike
  store.setValue("Filters/TVB/Brisel/Tools/Size", 9);
  store.remove("Filters/TVB/Brisel/geometry");

  EXPECT_TRUE(store.saveUnder("/Filters/TVB/Brisel/Presets/"));
  EXPECT_NE(fileNode(path), earlier);
  {
    QSettings disk(path, QSettings::IniFormat);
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
  QSettings disk(path, QSettings::IniFormat);
  EXPECT_EQ(disk.value("Filters/TVB/Brisel/Tools/Size").toInt(), 9);
  EXPECT_EQ(disk.value("Filters/TVB/Brisel/PresetsOther").toInt(), 5);
  EXPECT_FALSE(disk.contains("Filters/TVB/Brisel/geometry"));
  EXPECT_EQ(disk.value("Filters/TVB/Brisel/Presets/UserPreset1").toString(), "Mine");
}
