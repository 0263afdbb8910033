// The presets panel's list in a settings store of the test's own: the keys
// it writes and removes, the selection it restores, favourites by name and
// the modified state with its unsaved parameters.

#include "presets/PresetsComboUI.h"

#include "PresetsUiSupport.h"
#include "gui/TavroComboBox.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using namespace PresetsUiTest;
using Tavro::XmlTools::Preset;
using Tavro::XmlTools::PresetsComboUI;

const QString kGroup = QStringLiteral("Brisel/Presets");

// The keys the filter panel passes for slots 0 to 2.
const QMap<int, QString> kPanelKeys = {
    {PresetsComboUI::CountKey, "UserPresetCount"},
    {PresetsComboUI::PresetKey, "UserPreset%1"},
    {PresetsComboUI::CurrentKey, "UserCurrentPreset"},
};

// Goes through toString, so a stored entry has the form the panel itself writes.
QString stringOf(const Preset& p) {
  QString text;
  p.toString(text);
  return text;
}

// The tests create their panels as locals instead of sharing one from the fixture. That lets a
// test fill the store before a panel loads, and lets a second panel read what the first one saved.
class PresetsComboUIStore : public ::testing::Test {
protected:
  QVariant key(const QString& name) const { return services.value(kGroup + "/" + name); }
  bool has(const QString& name) const { return services.contains(kGroup + "/" + name); }
  void put(const QString& name, const QVariant& v) { services.setValue(kGroup + "/" + name, v); }
  // Entries are numbered from 1 while the list counts from 0, and the count key tells the panel
  // how many to read.
  void putUsers(const QStringList& users) {
    put("UserPresetCount", users.size());
    for (int i = 0; i < users.size(); ++i) put(QStringLiteral("UserPreset%1").arg(i + 1), stringOf(preset(users[i])));
  }
  QStringList names(const PresetsComboUI& ui) const {
    QStringList out;
    for (const Preset& p : ui.presets()) out << p.name;
    return out;
  }

  TestServices services;
  ScriptedPrompts prompts;
};

TEST_F(PresetsComboUIStore, EmptyStoreGivesTheBuiltInsWithTheFirstApplied) {
  PresetsComboUI ui;
  QStringList applied;
  // The callbacks must be set before loading, because loading itself applies the restored preset.
  ui.setCallbacks([&](const Preset& p) { applied << p.name; }, {});
  ui.loadPresets(kGroup, builtIns({"A", "B"}), &kPanelKeys);
  // The empty name is the separator, which is an entry of its own. With two built-ins it sits at
  // 2, so user presets start at 3 even when there are none.
  EXPECT_EQ(names(ui), QStringList({"A", "B", ""}));
  EXPECT_EQ(ui.firstUserIndex(), 3);
  EXPECT_EQ(ui.currentIndex(), 0);
  EXPECT_FALSE(ui.isChanged());
  EXPECT_EQ(applied, QStringList({"A"}));
  for (int i = 0; i < ui.comboBox()->count(); ++i)
    EXPECT_FALSE(ui.comboBox()->itemData(i, PresetsComboUI::kFlagsRole).toInt() & PresetsComboUI::LikedFlag);

  PresetsComboUI bare;
  bare.loadPresets(kGroup, {}, &kPanelKeys);
  EXPECT_EQ(names(bare), QStringList({"TAVRO Default", ""}));
}

TEST_F(PresetsComboUIStore, DeletingTwoOfFiveRemovesTheLastKeys) {
  putUsers({"u1", "u2", "u3", "u4", "u5"});
  PresetsComboUI ui;
  ui.loadPresets(kGroup, builtIns({"A"}), &kPanelKeys);
  // The list is A, separator, u1 to u5, so index 2 is u1. After the first delete u2 has moved up
  // to 2, and the second call removes that one.
  ui.deletePreset(2);
  ui.deletePreset(2);
  ui.savePresets(kGroup, &kPanelKeys);
  EXPECT_EQ(key("UserPresetCount").toInt(), 3);
  const QStringList expected = {"u3", "u4", "u5"};
  for (int i = 1; i <= 3; ++i) {
    Preset p;
    ASSERT_TRUE(p.fromString(key(QStringLiteral("UserPreset%1").arg(i)).toString()));
    EXPECT_EQ(p.name, expected[i - 1]);
  }
  // Three presets now fill slots 1 to 3. The old slots 4 and 5 have to be removed as well, or they
  // would stay behind as leftovers beyond the count.
  EXPECT_FALSE(has("UserPreset4"));
  EXPECT_FALSE(has("UserPreset5"));
}

// Without a map the default names hold: the modified state under its two
// keys, a saved preset under "Preset1" with its count.
TEST_F(PresetsComboUIStore, DefaultKeysWithoutAMap) {
  PresetsComboUI ui;
  ui.loadPresets(kGroup, builtIns({"A"}), nullptr);
  ui.setModified();
  // The text is set after setModified, which puts a proposed name into the field when the panel
  // becomes modified.
  ui.comboBox()->lineEdit()->setText("typed");
  ui.savePresets(kGroup, nullptr);
  EXPECT_TRUE(key("UserChangedPreset").toBool());
  Preset screen;
  ASSERT_TRUE(screen.fromString(key("UserScreenPreset").toString()));
  EXPECT_EQ(screen.name, "typed");

  // The typed text names the preset, not the "x" of the argument. It lands at index 2, behind A
  // and the separator, and saving ends the modified state.
  ui.savePreset(preset("x", 4));
  ui.savePresets(kGroup, nullptr);
  EXPECT_EQ(key("UserPresetCount").toInt(), 1);
  Preset saved;
  ASSERT_TRUE(saved.fromString(key("Preset1").toString()));
  EXPECT_EQ(saved.name, "typed");
  EXPECT_EQ(key("UserCurrentPreset").toInt(), 2);
  EXPECT_EQ(key("UserCurNamePreset").toString(), "typed");
  EXPECT_FALSE(key("UserChangedPreset").toBool());
}

// The list is A, B, separator, twin, other, twin. Only indexes 1 and 3 are liked, but a name
// cannot tell the twins apart, so after loading index 5 is liked too.
TEST_F(PresetsComboUIStore, FavouritesAreStoredByName) {
  putUsers({"twin", "other", "twin"});
  PresetsComboUI ui;
  ui.loadPresets(kGroup, builtIns({"A", "B"}), &kPanelKeys);
  ui.selectPreset(1, false);
  ui.OnLikeBtnClicked(true);
  ui.selectPreset(3, false);
  ui.OnLikeBtnClicked(true);
  ui.savePresets(kGroup, &kPanelKeys);
  // The list follows the order of the entries, and "twin" is in it once.
  EXPECT_EQ(key("UserLikedPresets").toStringList(), QStringList({"B", "twin"}));

  PresetsComboUI again;
  again.loadPresets(kGroup, builtIns({"A", "B"}), &kPanelKeys);
  // The mask 8 leaves only the liked bit, as built-ins and the separator carry other flags as
  // well.
  const int expected[] = {0, 8, 0, 8, 0, 8};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(again.comboBox()->itemData(i, PresetsComboUI::kFlagsRole).toInt() & 8, expected[i]) << i;
}

TEST_F(PresetsComboUIStore, StoredSelectionIsNormalised) {
  // A stored name that exists wins over the index: index 4 with "B" gives 1. An unknown name falls
  // back to the index, so 1 with "none" stays 1. An index that is negative, past the end or on the
  // separator gives 0, as does 2 with "none".
  struct Row {
    int stored;
    QString name;
    int current;
  };
  // Built-ins A, B; separator at 2; users u1, u2 at 3, 4.
  const Row rows[] = {{4, "", 4},  {2, "", 0},   {-3, "", 0},    {5, "", 0},
                      {4, "B", 1}, {0, "u1", 3}, {1, "none", 1}, {2, "none", 0}};
  for (const Row& r : rows) {
    // Without this the name stored by one row would still decide the selection in the next.
    services.store.clear();
    putUsers({"u1", "u2"});
    put("UserCurrentPreset", r.stored);
    if (!r.name.isEmpty()) put("UserCurNamePreset", r.name);
    PresetsComboUI ui;
    QStringList applied;
    ui.setCallbacks([&](const Preset& p) { applied << p.name; }, {});
    ui.loadPresets(kGroup, builtIns({"A", "B"}), &kPanelKeys);
    EXPECT_EQ(ui.currentIndex(), r.current) << r.stored << " " << r.name.toStdString();
    // The preset is applied exactly once, and it is the corrected selection, not the stored one.
    EXPECT_EQ(applied, QStringList({ui.presets()[r.current].name}));
  }
}

TEST_F(PresetsComboUIStore, ModifiedStateSurvivesWithItsName) {
  putUsers({"u1"});
  // The unsaved parameters differ from the selected u1 in both name and value, so the checks below
  // can tell which of the two was applied.
  Preset screen = preset("my edit", 5);
  put("UserCurrentPreset", 2);
  put("UserChangedPreset", true);
  put("UserScreenPreset", stringOf(screen));
  PresetsComboUI ui;
  QList<Preset> applied;
  ui.setCallbacks([&](const Preset& p) { applied << p; }, {});
  ui.loadPresets(kGroup, builtIns({"A"}), &kPanelKeys);
  EXPECT_TRUE(ui.isChanged());
  EXPECT_EQ(ui.currentIndex(), 2);
  EXPECT_EQ(ui.comboBox()->lineEdit()->text(), "my edit");
  // One call only: the unsaved parameters are applied in place of the selected preset, not after
  // it.
  ASSERT_EQ(applied.size(), 1);
  EXPECT_EQ(applied[0].options.size(), 1);
  EXPECT_EQ(applied[0].options[0].value, "5");

  // A modified state without its parameters is dropped.
  services.store.clear();
  // Only the flag is stored here, with no parameters to restore.
  put("UserChangedPreset", true);
  PresetsComboUI dropped;
  dropped.loadPresets(kGroup, builtIns({"A"}), &kPanelKeys);
  EXPECT_FALSE(dropped.isChanged());
}

TEST_F(PresetsComboUIStore, ScreenPresetIsNamedScreensUnlessNamed) {
  // None sets no collect callback, KeepsName adds an option and leaves the name alone, and Names
  // fills in a name of its own.
  enum class Collect { None, KeepsName, Names };
  struct Row {
    Collect collect;
    QString typed;
    QString stored;
  };
  // Typed text comes first, then a name set by the callback, then "screens". Without a callback
  // the selected preset's own name remains.
  const Row rows[] = {{Collect::KeepsName, "", "screens"},
                      {Collect::Names, "", "from filter"},
                      {Collect::KeepsName, "typed", "typed"},
                      {Collect::None, "", "A"}};  // a copy of the selected preset
  for (const Row& r : rows) {
    services.store.clear();
    PresetsComboUI ui;
    ui.loadPresets(kGroup, builtIns({"A"}), &kPanelKeys);
    if (r.collect == Collect::KeepsName) ui.setCallbacks({}, [](Preset& p) { p.options.append({1, "2"}); });
    if (r.collect == Collect::Names) ui.setCallbacks({}, [](Preset& p) { p.name = "from filter"; });
    ui.setModified();
    // Empty text in a row has to be set too, since it clears the name that setModified proposed.
    ui.comboBox()->lineEdit()->setText(r.typed);
    ui.savePresets(kGroup, &kPanelKeys);
    Preset screen;
    ASSERT_TRUE(screen.fromString(key("UserScreenPreset").toString()));
    EXPECT_EQ(screen.name, r.stored);
  }
}

// A damaged entry costs only itself: the panel shows the others, a save
// that changes nothing leaves the store as it is, and the next change
// writes the list without it.
TEST_F(PresetsComboUIStore, AnUnreadableEntryIsSkippedNotTheRest) {
  putUsers({"u1", "u2", "u3"});
  put("UserPreset2", "garbage without fields");
  PresetsComboUI ui;
  ui.loadPresets(kGroup, builtIns({"A"}), &kPanelKeys);
  // u3 moves up to index 3, so from here on the positions in the panel no longer match the numbers
  // of the stored keys.
  EXPECT_EQ(names(ui), QStringList({"A", "", "u1", "u3"}));
  ui.savePresets(kGroup, &kPanelKeys);
  // The count is still 3 although the panel shows two user presets: it was not rewritten from the
  // shorter list.
  EXPECT_EQ(key("UserPresetCount").toInt(), 3);
  EXPECT_EQ(key("UserPreset2").toString(), "garbage without fields");

  // Index 2 is u1. The changed list holds only u3, which is written to slot 1, and slots 2 and 3
  // are removed, the damaged text with them.
  ui.deletePreset(2);
  ui.savePresets(kGroup, &kPanelKeys);
  EXPECT_EQ(key("UserPresetCount").toInt(), 1);
  Preset left;
  ASSERT_TRUE(left.fromString(key("UserPreset1").toString()));
  EXPECT_EQ(left.name, "u3");
  EXPECT_FALSE(has("UserPreset2"));
  EXPECT_FALSE(has("UserPreset3"));
}

// A panel saved before it ever read the store (its window closed while
// being built) leaves what another window stored alone.
TEST_F(PresetsComboUIStore, APanelThatNeverReadTheStoreWritesNothing) {
  putUsers({"u1"});
  put("UserCurrentPreset", 2);
  put("UserCurNamePreset", "u1");
  put("UserLikedPresets", QStringList{"u1"});
  PresetsComboUI ui;
  // No loadPresets came before this call. The panel holds only its default entries, and writing
  // those would replace the stored count, selection and favourites.
  ui.savePresets(kGroup, &kPanelKeys);
  EXPECT_EQ(key("UserPresetCount").toInt(), 1);
  EXPECT_EQ(key("UserCurrentPreset").toInt(), 2);
  EXPECT_EQ(key("UserCurNamePreset").toString(), "u1");
  EXPECT_EQ(key("UserLikedPresets").toStringList(), QStringList({"u1"}));
  EXPECT_FALSE(has("UserChangedPreset"));
}

}  // namespace
