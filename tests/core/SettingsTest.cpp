/*
 * Checks the settings layer from the bottom up: path helpers, the in-memory map, group and array
 * views, and the adapter over QSettings. Views keep no values of their own; they put their path
 * before a key and pass the call to the store, so the tests write through a view and read the full
 * key back from the store. The view tests run once over each kind of store, which keeps the two
 * interchangeable for ordinary keys.
 */
#include "core/ISettings.h"
#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "core/TSettings.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <memory>

using namespace Tavro;

namespace {

QStringList list(std::initializer_list<const char*> items) {
  QStringList l;
  for (const char* s : items) l << QString::fromUtf8(s);
  return l;
}

// Every key gets the value 1, because the tests that use this look only at which keys exist.
SettingsMap mapWith(std::initializer_list<const char*> keys) {
  SettingsMap m;
  for (const char* k : keys) m.setValue(k, 1);
  return m;
}

// Only the outer slashes go; a doubled slash inside stays. An empty path gets no trailing slash,
// so it can be put before a key at the root without changing it.
TEST(SettingsPaths, TrimSlashes) {
  const struct {
    const char* in;
    const char* trimmed;
    const char* withTrailing;
  } rows[] = {
      {"", "", ""},
      {"///", "", ""},
      {"/", "", ""},
      {"/a/", "a", "a/"},
      {"///a//", "a", "a/"},
      {"a//b", "a//b", "a//b/"},
      {"/a/b/c//", "a/b/c", "a/b/c/"},
      {"abc", "abc", "abc/"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(trimSlashes(row.in), QString(row.trimmed)) << row.in;
    EXPECT_EQ(trimSlashesWithTrailing(row.in), QString(row.withTrailing)) << row.in;
  }
}

// The prefix is matched without regard to case, while the rest of the key keeps its own: "Grp/A"
// under "grp/" gives "A". The slash in the prefix keeps "grpx" out.
TEST(SettingsPaths, KeysUnder) {
  const QStringList keys = list({"Grp/A", "grp/b", "other", "grpx"});
  EXPECT_EQ(keysUnder(keys, "grp/"), list({"A", "b"}));
  EXPECT_EQ(keysUnder(keys, ""), keys);
  EXPECT_EQ(keysUnder(keys, "none/"), QStringList());
}

TEST(SettingsMap, ValuesAndDefaults) {
  SettingsMap m;
  EXPECT_FALSE(m.hasKeys());
  EXPECT_EQ(m.value("missing", 7).toInt(), 7);
  // Without a default, a missing key gives an invalid variant, which tells it apart from a stored
  // value.
  EXPECT_FALSE(m.value("missing").isValid());
  m.setValue("k", 1);
  m.setValue("k", 2);
  EXPECT_EQ(m.allKeys(), list({"k"}));
  EXPECT_EQ(m.value("k", 0).toInt(), 2);
  EXPECT_TRUE(m.hasKeys());
  // Keys are not normalised: "/k" is another key.
  EXPECT_EQ(m.value("/k", 9).toInt(), 9);
  m.sync();
  EXPECT_EQ(m.status(), 0);
  EXPECT_TRUE(m.isWritable());
  EXPECT_TRUE(m.group().isEmpty());
  EXPECT_EQ(m.value("k").toInt(), 2);
  m.clear();
  EXPECT_FALSE(m.hasKeys());
  EXPECT_EQ(m.status(), 0);
}

// Capitals come before small letters, and the slash (0x2F) comes just before "0" (0x30), so "a/b"
// stands between "a" and "a0".
TEST(SettingsMap, OrderIsByCodeUnits) {
  SettingsMap m = mapWith({"a/b", "a", "A", "b", "a0"});
  EXPECT_EQ(m.allKeys(), list({"A", "a", "a/b", "a0", "b"}));
}

// The prefix is compared by characters, not by path parts: removing "a" also takes "ab", and "a/"
// leaves "a" itself. An empty key is a prefix of everything and empties the map.
TEST(SettingsMap, RemoveTakesEveryKeyWithThePrefix) {
  const struct {
    const char* key;
    QStringList left;
  } rows[] = {
      {"", {}},
      {"a", list({"b"})},
      {"a/", list({"a", "ab", "b"})},
      {"ab", list({"a", "a/b", "b"})},
      {"c", list({"a", "a/b", "ab", "b"})},
      {"0", list({"a", "a/b", "ab", "b"})},
  };
  for (const auto& row : rows) {
    SettingsMap m = mapWith({"a", "a/b", "ab", "b"});
    m.remove(row.key);
    EXPECT_EQ(m.allKeys(), row.left) << row.key;
  }
  // "sizf" is "size" with its last character raised by one, the first key past the prefix, and
  // must stay.
  SettingsMap sizes = mapWith({"size", "size/x", "sizes", "sizf"});
  sizes.remove("size");
  EXPECT_EQ(sizes.allKeys(), list({"sizf"}));
  // A last code unit of 0xFFFF cannot be raised by one; the prefix rule holds.
  const QString high = QString("x") + QChar(0xFFFF);
  SettingsMap edge;
  edge.setValue(high, 1);
  edge.setValue(high + "/y", 1);
  edge.setValue("y", 1);
  edge.remove(high);
  EXPECT_EQ(edge.allKeys(), list({"y"}));
}

// A key is found if it is stored itself or is a group with something below it. "ab" alone does not
// make "a" a group, and unlike keysUnder the comparison minds the case.
TEST(SettingsMap, ContainsKeysAndGroups) {
  const struct {
    std::initializer_list<const char*> stored;
    const char* key;
    bool expected;
  } rows[] = {
      {{"a/b"}, "a", true},   {{"a/b"}, "a/", true}, {{"a/b"}, "a/b", true},     {{"a/b"}, "a/b/c", false},
      {{"a/b"}, "ab", false}, {{"ab"}, "a", false},  {{"ab", "a/x"}, "a", true}, {{"a"}, "a", true},
      {{}, "a", false},       {{"A/b"}, "a", false},
  };
  for (const auto& row : rows) {
    SettingsMap m = mapWith(row.stored);
    EXPECT_EQ(m.contains(row.key), row.expected) << row.key;
  }
}

// The group views behave alike over both stores for ordinary keys.
class SettingsGroupTest : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    if (GetParam()) {
      m_qsettings =
          std::make_unique<QSettings>(QString::fromStdString(m_dir.file("settings.ini")), QSettings::IniFormat);
      // The adapter gets a bare pointer; m_qsettings stays the owner.
      m_store = std::make_unique<TSettings<QSettings>>(m_qsettings.get());
    } else {
      m_store = std::make_unique<SettingsMap>();
    }
  }
  ISettings* store() { return m_store.get(); }

  // Members are destroyed in reverse order, so the store goes first, then the QSettings it points
  // to, and the directory with the ini file last.
  Tavro::Test::TempDir m_dir;
  std::unique_ptr<QSettings> m_qsettings;
  std::unique_ptr<ISettings> m_store;
};

TEST_P(SettingsGroupTest, PathsAndFullKeys) {
  SettingsGroupRW g(store(), "///a//");
  EXPECT_EQ(g.path(), "a");
  // The view trims its own path and the key, then joins them with one slash; doubled slashes
  // inside the path stay as given.
  EXPECT_EQ(g.fullKey("b"), "a/b");
  EXPECT_EQ(SettingsGroupRO(store(), "a//b").fullKey("c"), "a//b/c");
  EXPECT_EQ(SettingsGroupRO(store(), "/Tools/").fullKey("/Brush/"), "Tools/Brush");

  SettingsGroupRW root(store(), "");
  // A view with an empty path adds no leading slash, so its keys are the store's own keys.
  EXPECT_EQ(root.fullKey("ForceLang"), "ForceLang");
  root.setValue("x", 5);
  EXPECT_EQ(store()->allKeys(), list({"x"}));
  EXPECT_EQ(root.value("x").toInt(), 5);

  g.setValue("b", 3);
  EXPECT_EQ(store()->value("a/b").toInt(), 3);
  EXPECT_EQ(g.value("b").toInt(), 3);
  EXPECT_EQ(g.value("missing", "def").toString(), "def");
  EXPECT_TRUE(g.contains("b"));
  // Only the map answers for groups; the toolkit knows keys only.
  EXPECT_EQ(root.contains("a"), !GetParam());

  // Children.
  SettingsGroupRO child(root, "a");
  EXPECT_EQ(child.value("b").toInt(), 3);
  // The kind of view decides, not its parent: a read-only child of a writable group stays
  // read-only.
  EXPECT_FALSE(child.isWritable());
  SettingsGroupRW wchild = root.group("/a/c/");
  EXPECT_EQ(wchild.path(), "a/c");
  EXPECT_TRUE(wchild.isWritable());
}

// A child group is the first path part of a key that has more below it. "A" holds two keys but is
// listed once, and "B" is only a value, so it is missing.
TEST_P(SettingsGroupTest, AllKeysAndChildGroups) {
  SettingsGroupRW root(store(), "");
  for (const char* k : {"G/A/x", "G/A/y", "G/B", "G/C/z", "H/q"}) root.setValue(k, 1);
  SettingsGroupRO g(store(), "G");
  EXPECT_EQ(g.allKeys(), list({"A/x", "A/y", "B", "C/z"}));
  EXPECT_EQ(g.childGroups(), list({"A", "C"}));
  EXPECT_EQ(root.childGroups(), list({"G", "H"}));
}

// An empty key stands for the view's own path: in "G" it takes the whole group and leaves "H", and
// at the root it empties the store.
TEST_P(SettingsGroupTest, RemoveEmptyKeyTakesTheGroup) {
  SettingsGroupRW root(store(), "");
  for (const char* k : {"G/a", "G/b/c", "H"}) root.setValue(k, 1);
  SettingsGroupRW g = root.group("G");
  g.remove("b");
  EXPECT_EQ(store()->allKeys(), list({"G/a", "H"}));
  g.remove("");
  EXPECT_EQ(store()->allKeys(), list({"H"}));
  root.setValue("I", 1);
  root.remove("");
  EXPECT_FALSE(store()->hasKeys());
}

// Indexes count from 0 but entries are stored from 1, so index 4 writes to "Docks/5". With a size
// of -1 the count is written when the array view ends, as the highest entry selected: 5 here,
// although entries 2 to 4 hold nothing.
TEST_P(SettingsGroupTest, ArrayWithSizeAtEnd) {
  SettingsGroupRW layout(store(), "Layout");
  layout.setValue("Docks/size", 99);  // a stale size goes at once
  {
    SettingsArrayRW docks(layout, "Docks", -1);
    EXPECT_FALSE(store()->contains("Layout/Docks/size"));
    docks.setArrayIndex(0);
    docks.setValue("Area", 2);
    docks.setArrayIndex(4);
    EXPECT_EQ(docks.fullKey("Area"), "Layout/Docks/5/Area");
    docks.setValue("Area", 1);
    docks.setArrayIndex(1);  // a lower entry does not shrink the count
    // An array view can be the parent of a group, which then lies inside the entry selected at
    // that moment.
    SettingsGroupRO inEntry(docks, "Sub");
    EXPECT_EQ(inEntry.path(), "Layout/Docks/2/Sub");
  }
  EXPECT_EQ(store()->value("Layout/Docks/1/Area").toInt(), 2);
  EXPECT_EQ(store()->value("Layout/Docks/5/Area").toInt(), 1);
  EXPECT_EQ(store()->value("Layout/Docks/size").toInt(), 5);
  EXPECT_EQ(store()->allKeys(), list({"Layout/Docks/1/Area", "Layout/Docks/5/Area", "Layout/Docks/size"}));
}

TEST_P(SettingsGroupTest, ArrayEntryKeys) {
  SettingsGroupRW root(store(), "");
  SettingsArrayRW docks(root, "Docks", -1);
  // The selected entry is part of the prefix, so index 2 puts each key below "Docks/3/".
  docks.setArrayIndex(2);
  EXPECT_EQ(docks.fullKey("Area"), "Docks/3/Area");
  EXPECT_EQ(docks.keyPrefix(), "Docks/3/");
  docks.setValue("Area", 1);
  docks.setValue("Other", 1);
  docks.remove("");  // empties only the selected entry
  EXPECT_FALSE(store()->contains("Docks/3"));
}

TEST_P(SettingsGroupTest, ArrayWithFixedSize) {
  {
    // A size given up front is stored at once. The parent view is a temporary that is gone after
    // this statement, so the array cannot rely on it later.
    SettingsArrayRW a(SettingsGroupRO(store(), ""), "List", 3);
    EXPECT_EQ(store()->value("List/size").toInt(), 3);
    a.setArrayIndex(7);
    a.setValue("v", 1);
  }
  // Selecting index 7 wrote to entry 8, yet the fixed size is not raised when the view ends.
  EXPECT_EQ(store()->value("List/size").toInt(), 3);
  { SettingsArrayRW empty(SettingsGroupRO(store(), ""), "None", -1); }
  // An array in which no entry was selected reads back with a size of 0.
  EXPECT_EQ(store()->value("None/size").toInt(), 0);
}

// Being writable is a property of the view: a read-only one says no even where the store says yes.
TEST_P(SettingsGroupTest, ReadOnlyViewOfWritableStore) {
  EXPECT_TRUE(store()->isWritable());
  EXPECT_FALSE(SettingsGroupRO(store(), "x").isWritable());
  EXPECT_TRUE(SettingsGroupRW(store(), "x").isWritable());
}

// The parameter picks the store in SetUp, and the name function puts that store's name into the
// test name in place of an index.
INSTANTIATE_TEST_SUITE_P(Stores, SettingsGroupTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "QSettings" : "SettingsMap"; });

TEST(TSettings, ForwardsToQSettingsWithoutOwningIt) {
  Tavro::Test::TempDir dir;
  const QString file = QString::fromStdString(dir.file("s.ini"));
  QSettings qs(file, QSettings::IniFormat);
  {
    // The adapter lives in an inner scope so that qs can be used after it is gone.
    TSettings<QSettings> s(&qs);
    EXPECT_FALSE(s.hasKeys());
    s.setValue("a/b", 4);
    EXPECT_TRUE(s.hasKeys());
    EXPECT_EQ(s.status(), 0);
    EXPECT_TRUE(s.group().isEmpty());
    // Writes the value to the ini file, which is read again below through a second QSettings.
    s.sync();
  }
  EXPECT_EQ(qs.value("a/b").toInt(), 4);  // still alive after the view went
  QSettings reread(file, QSettings::IniFormat);
  EXPECT_EQ(reread.value("a/b").toInt(), 4);
  TSettings<QSettings> s(&qs);
  // Clearing goes through the adapter to qs itself, so the key stored earlier disappears.
  s.clear();
  EXPECT_FALSE(s.hasKeys());
}

}  // namespace
