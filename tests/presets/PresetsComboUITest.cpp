// The presets panel: the selected and modified states over select, modify,
// save (new name, over a built-in, overwrite), delete, move, import, like
// and rename, with the item roles and flags the gallery reads.

#include "presets/PresetsComboUI.h"

#include "PresetsUiSupport.h"
#include "gui/TavroComboBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace PresetsUiTest;
using Tavro::XmlTools::Preset;
namespace XT = Tavro::XmlTools;

const QString kGroup = QStringLiteral("Brisel/Presets");

// The separator appears as an empty string, so the expected lists show its position too.
QStringList names(const XT::PresetsComboUI& ui) {
  QStringList out;
  for (const Preset& p : ui.presets()) out << p.name;
  return out;
}

// The texts the user sees. The panel keeps its presets and the combo box items separately, so
// tests that change the list compare both.
QStringList itemTexts(const XT::PresetsComboUI& ui) {
  QStringList out;
  for (int i = 0; i < ui.comboBox()->count(); ++i) out << ui.comboBox()->itemText(i);
  return out;
}

int flagsOf(const XT::PresetsComboUI& ui, int i) {
  return ui.comboBox()->itemData(i, XT::PresetsComboUI::kFlagsRole).toInt();
}

// Built-ins A, B, C, the separator and the user presets given; the first
// built-in selected.
class PresetsComboUI : public ::testing::Test {
protected:
  // The entries use the default "Preset%1" keys because loadPresets gets no key map. Some tests
  // call this repeatedly on the same panel, and each call starts again from the given users.
  void load(const QStringList& users) {
    services.setValue(kGroup + "/UserPresetCount", users.size());
    for (int i = 0; i < users.size(); ++i) {
      QString text;
      preset(users[i]).toString(text);
      services.setValue(kGroup + QStringLiteral("/Preset%1").arg(i + 1), text);
    }
    // The collect callback adds option 1 with the value "7", by which a test can recognise a
    // preset that was saved through it.
    ui.setCallbacks([this](const Preset& p) { applied << p.name; }, [](Preset& p) { p.options.append({1, "7"}); });
    ui.loadPresets(kGroup, builtIns({"A", "B", "C"}), nullptr);
    // Loading applies the restored preset, so that entry is dropped and a test sees only what it
    // caused itself.
    applied.clear();
  }
  // The order matters: a save is ignored while the panel is unmodified, and becoming modified
  // replaces the text in the name field.
  void modifyAndSave(const QString& name) {
    ui.setModified();
    ui.comboBox()->lineEdit()->setText(name);
    ui.OnSavePresetClicked();
  }
  // The separator is left out, as it has the id 0. Real presets need an id of at least 1 that no
  // other entry has.
  bool uniqueIds() const {
    QList<int> seen;
    for (const Preset& p : ui.presets()) {
      if (p.name.isEmpty()) continue;
      if (p.id < 1 || seen.contains(p.id)) return false;
      seen << p.id;
    }
    return true;
  }

  TestServices services;
  ScriptedPrompts prompts;
  XT::PresetsComboUI ui;
  QStringList applied;
};

TEST_F(PresetsComboUI, NewPanelHoldsTheDefaultAndTheSeparator) {
  EXPECT_EQ(names(ui), QStringList({"TAVRO Default", ""}));
  EXPECT_EQ(ui.presets()[0].id, 1);
  EXPECT_EQ(ui.presets()[1].id, 0);
  EXPECT_EQ(ui.presets()[1].version, "1.1");
  EXPECT_EQ(ui.firstUserIndex(), 2);
  // The presets exist from construction on, but the combo box has no items until a list is loaded.
  EXPECT_EQ(ui.comboBox()->count(), 0);
}

TEST_F(PresetsComboUI, RolesAndFlagsMarkBuiltInsSeparatorAndLiked) {
  // Must be stored before load, which reads the favourites together with the presets.
  services.setValue(kGroup + "/UserLikedPresets", QStringList({"B", "u2"}));
  load({"u1", "u2"});
  ASSERT_EQ(itemTexts(ui), QStringList({"A", "B", "C", "", "u1", "u2"}));
  // 1 marks an entry that is not the user's, 4 the separator and 8 a liked one. The separator
  // therefore has 5, the liked B has 9, and a plain user preset has 0.
  const int expected[] = {1, 1 + 8, 1, 1 + 4, 0, 8};
  // Only the item model gives access to the flags of a single row.
  auto* model = qobject_cast<QStandardItemModel*>(ui.comboBox()->model());
  ASSERT_NE(model, nullptr);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(flagsOf(ui, i), expected[i]) << i;
    EXPECT_EQ(bool(model->item(i)->flags() & Qt::ItemIsEditable), i >= 4) << i;
    // The icon appears on liked rows only, so it has to agree with bit 8.
    EXPECT_EQ(ui.comboBox()->itemIcon(i).isNull(), !(expected[i] & 8)) << i;
  }
  EXPECT_TRUE(uniqueIds());
}

TEST_F(PresetsComboUI, SelectAppliesAndSetsTheButtons) {
  load({"u1"});
  QSignalSpy changed(&ui, &XT::PresetsComboUI::CurrentChanged);
  struct Row {
    int index;
    bool notify;
    bool deletable;
  };
  // The middle row selects without notifying: the preset is still applied, and only the
  // CurrentChanged signal is left out. It is also the one user preset here, hence the only row
  // that can be deleted.
  for (const Row& r : {Row{1, true, false}, Row{4, false, true}, Row{0, true, false}}) {
    applied.clear();
    changed.clear();
    ui.selectPreset(r.index, r.notify);
    EXPECT_EQ(ui.currentIndex(), r.index);
    EXPECT_EQ(applied, QStringList({ui.presets()[r.index].name}));
    EXPECT_EQ(changed.count(), r.notify ? 1 : 0);
    EXPECT_FALSE(ui.comboBox()->isEditable());
    EXPECT_EQ(ui.comboBox()->currentIndex(), r.index);
    EXPECT_FALSE(ui.saveButton()->isEnabled());
    EXPECT_FALSE(ui.resetButton()->isEnabled());
    EXPECT_EQ(ui.deleteButton()->isEnabled(), r.deletable);
    EXPECT_TRUE(ui.likeButton()->isEnabled());
  }
  // The list has five entries, so 5 is the first index past the end. The selection stays at 0,
  // where the last row left it.
  for (int bad : {-1, 5, 99}) {
    ui.selectPreset(bad, true);
    EXPECT_EQ(ui.currentIndex(), 0) << bad;
  }
}

TEST_F(PresetsComboUI, ModifyProposesTheBuiltInsNameNumberedAndKeepsTypedText) {
  load({"A (1)", "My Preset 1"});
  ui.setModified();
  EXPECT_TRUE(ui.isChanged());
  EXPECT_TRUE(ui.comboBox()->isEditable());
  // No item is selected while modified, so the name field belongs to the unsaved parameters and
  // not to a list entry.
  EXPECT_EQ(ui.comboBox()->currentIndex(), -1);
  // The built-in "A" numbered, with the first number no preset carries.
  EXPECT_EQ(ui.comboBox()->lineEdit()->text(), "A (2)");
  EXPECT_TRUE(ui.saveButton()->isEnabled());
  EXPECT_TRUE(ui.resetButton()->isEnabled());
  EXPECT_FALSE(ui.deleteButton()->isEnabled());
  EXPECT_FALSE(ui.likeButton()->isEnabled());
  EXPECT_TRUE(ui.likeButton()->toolTip().isEmpty());
  ui.comboBox()->lineEdit()->setText("mine");
  // A second change while already modified must not replace what the user has typed.
  ui.setModified();
  EXPECT_EQ(ui.comboBox()->lineEdit()->text(), "mine");
  // Reset returns to the entry that was selected before the change.
  ui.OnResetParamClicked();
  EXPECT_FALSE(ui.isChanged());
  EXPECT_EQ(ui.comboBox()->currentIndex(), 0);
  ui.selectPreset(4, false);
  ui.setModified();
  EXPECT_EQ(ui.comboBox()->lineEdit()->text(), "A (1)") << "a user preset proposes its own name";
}

TEST_F(PresetsComboUI, SaveOverABuiltInAppendsAUniquelyNamedUserPreset) {
  load({});
  QSignalSpy listChanged(&ui, &XT::PresetsComboUI::PresetListChanged);
  const int lastId = ui.lastId();
  // "A" belongs to a built-in, which cannot be overwritten, so the preset is saved under the next
  // free name without asking. It goes to index 4, right behind the separator at 3.
  modifyAndSave("A");
  EXPECT_EQ(names(ui), QStringList({"A", "B", "C", "", "A (1)"}));
  EXPECT_EQ(itemTexts(ui), names(ui));
  EXPECT_EQ(ui.currentIndex(), 4);
  EXPECT_EQ(ui.presets()[4].id, lastId + 1);
  EXPECT_EQ(ui.presets()[4].options.size(), 1);
  EXPECT_FALSE(ui.isChanged());
  EXPECT_TRUE(ui.deleteButton()->isEnabled());
  // One save gives one signal, although it both adds an entry and selects it.
  EXPECT_EQ(listChanged.count(), 1);
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(PresetsComboUI, SaveOverAUserPresetAsksAndReplacesInPlace) {
  load({"u1", "u2"});
  ui.selectPreset(4, false);
  const int oldId = ui.presets()[4].id;

  // Declining leaves everything as it was, still modified, and selects the typed name so that it
  // can be replaced at once.
  prompts.answers = {QMessageBox::No};
  modifyAndSave("u1");
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].text, "Overwrite this preset?");
  EXPECT_EQ(prompts.asked[0].title, "Warning");
  EXPECT_EQ(names(ui), QStringList({"A", "B", "C", "", "u1", "u2"}));
  EXPECT_TRUE(ui.isChanged());
  EXPECT_EQ(ui.comboBox()->lineEdit()->selectedText(), "u1");

  prompts.answers.push_back(QMessageBox::Yes);
  // The panel is still modified with "u1" in the field, so pressing save again is enough to be
  // asked a second time.
  ui.OnSavePresetClicked();
  EXPECT_EQ(names(ui), QStringList({"A", "B", "C", "", "u1", "u2"}));
  EXPECT_EQ(ui.currentIndex(), 4);
  // The entry keeps its place but gets a new id. Rendered thumbnails find their entry by id, so a
  // picture made from the old parameters no longer matches it.
  EXPECT_GT(ui.presets()[4].id, oldId);
  EXPECT_EQ(ui.presets()[4].options[0].value, "7");
  EXPECT_FALSE(ui.isChanged());
  EXPECT_TRUE(uniqueIds());
}

TEST_F(PresetsComboUI, SaveRefusesEmptyUnmodifiedAndUnstorableNames) {
  load({});
  ui.OnSavePresetClicked();
  EXPECT_EQ(ui.presets().size(), 4) << "not modified";
  // The separators would split the name into extra fields when the text is read back. The last
  // name contains the marker of the older form, which would make the whole stored text be read as
  // that form.
  for (const QString& name : {QString(), QString("a{;}b"), QString("x{=}y"), QString("n;version=1.0;")}) {
    ui.setModified();
    ui.comboBox()->lineEdit()->setText(name);
    // The preset's own name would be valid. It is refused because the name is taken from the text
    // field.
    EXPECT_FALSE(ui.savePreset(preset("ignored"))) << name.toStdString();
    EXPECT_EQ(ui.presets().size(), 4) << name.toStdString();
  }
}

TEST_F(PresetsComboUI, WithoutCollectCallbackSaveOnlySignals) {
  load({});
  // With no way to collect the parameters the panel has nothing to store, so it leaves the save to
  // whoever receives the signal.
  ui.setCallbacks({}, {});
  QSignalSpy clicked(&ui, &XT::PresetsComboUI::SavePresetClicked);
  modifyAndSave("new");
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(ui.presets().size(), 4);
}

TEST_F(PresetsComboUI, DeleteSelectsTheFollowerOrTheLastBuiltIn) {
  struct Row {
    QStringList users;
    int current;
    QStringList after;
    int selected;
  };
  const Row rows[] = {
      {{"u1"}, 4, {"A", "B", "C", ""}, 2},                          // only user preset: last built-in
      {{"u1", "u2", "u3"}, 5, {"A", "B", "C", "", "u1", "u3"}, 5},  // middle: the follower
      {{"u1", "u2"}, 5, {"A", "B", "C", "", "u1"}, 4},              // last: the one before
  };
  for (const Row& r : rows) {
    // Each row has its own panel and an emptied store, so neither the list nor a stored selection
    // carries over from the row before.
    XT::PresetsComboUI panel;
    services.store.clear();
    services.setValue(kGroup + "/UserPresetCount", r.users.size());
    for (int i = 0; i < r.users.size(); ++i) {
      QString text;
      preset(r.users[i]).toString(text);
      services.setValue(kGroup + QStringLiteral("/Preset%1").arg(i + 1), text);
    }
    panel.loadPresets(kGroup, builtIns({"A", "B", "C"}), nullptr);
    panel.selectPreset(r.current, false);
    QSignalSpy listChanged(&panel, &XT::PresetsComboUI::PresetListChanged);
    QSignalSpy current(&panel, &XT::PresetsComboUI::CurrentChanged);
    // In the middle case u2 at 5 goes and u3 moves up to 5, so the index stays the same. In the
    // last case nothing follows and the index drops to 4. With no user presets left it has to step
    // over the separator to 2.
    panel.OnDeletePresetClicked();
    EXPECT_EQ(names(panel), r.after);
    EXPECT_EQ(itemTexts(panel), r.after);
    EXPECT_EQ(panel.currentIndex(), r.selected);
    EXPECT_EQ(listChanged.count(), 1);
    EXPECT_EQ(current.count(), 1);
  }
}

TEST_F(PresetsComboUI, DeleteIsRefusedForBuiltInsAndWhenDeclined) {
  load({"u1", "u2"});
  ui.selectPreset(1, false);
  // Index 1 is a built-in, as is 0 below, and 3 is the separator. These are turned down before any
  // question is asked.
  ui.OnDeletePresetClicked();
  ui.deletePreset(0);
  ui.deletePreset(3);
  EXPECT_TRUE(prompts.asked.empty());
  prompts.answers = {QMessageBox::No};
  ui.deletePreset(5);
  EXPECT_EQ(names(ui).size(), 6);
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].text, "Delete this preset?");
  // Deleting another row before the selection keeps the selection on its preset.
  ui.selectPreset(5, false);
  // No new answer is scripted, and the delete goes through. Removing u1 at 4 moves u2 from 5 to 4,
  // and the selected index has to move with it.
  ui.deletePreset(4);
  EXPECT_EQ(names(ui), QStringList({"A", "B", "C", "", "u2"}));
  EXPECT_EQ(ui.currentIndex(), 4);
}

TEST_F(PresetsComboUI, MoveKeepsTheSelectionOnItsPreset) {
  struct Row {
    // The target is the index the entry has after the move. Moving 4 to 6 puts u1 behind u3, which
    // shifts the selected u2 from 5 to 4; moving 7 to 4 pushes it to 6 instead. A target past the
    // end means the last place, so 99 acts as 7, while a source outside the list is refused.
    int current, from, to;
    bool ok;
    QStringList after;
    int currentAfter;
  };
  const Row rows[] = {
      {5, 5, 7, true, {"A", "B", "C", "", "u1", "u3", "u4", "u2"}, 7},
      {5, 4, 6, true, {"A", "B", "C", "", "u2", "u3", "u1", "u4"}, 4},
      {5, 7, 4, true, {"A", "B", "C", "", "u4", "u1", "u2", "u3"}, 6},
      {5, 6, 6, true, {"A", "B", "C", "", "u1", "u2", "u3", "u4"}, 5},
      {5, 6, 99, true, {"A", "B", "C", "", "u1", "u2", "u4", "u3"}, 5},
      {5, -1, 4, false, {"A", "B", "C", "", "u1", "u2", "u3", "u4"}, 5},
      {5, 8, 4, false, {"A", "B", "C", "", "u1", "u2", "u3", "u4"}, 5},
  };
  for (const Row& r : rows) {
    // Moves change the list, so every row loads it afresh.
    load({"u1", "u2", "u3", "u4"});
    ui.selectPreset(r.current, false);
    EXPECT_EQ(ui.movePreset(r.from, r.to), r.ok) << r.from << "->" << r.to;
    EXPECT_EQ(names(ui), r.after) << r.from << "->" << r.to;
    EXPECT_EQ(itemTexts(ui), r.after);
    EXPECT_EQ(ui.currentIndex(), r.currentAfter) << r.from << "->" << r.to;
    EXPECT_EQ(ui.comboBox()->currentIndex(), r.currentAfter);
  }
}

TEST_F(PresetsComboUI, ImportReplacesOrRenames) {
  // The result counts removals as well as additions. Replacing u1 is one removal plus three
  // additions, 4 in all; renaming removes nothing and gives 3; deleting both users first gives 2 +
  // 3 = 5. A built-in is never replaced, so "B" comes in as "B (1)" in every row.
  struct Row {
    bool deleteAll, rename;
    QStringList after;
    int changes;
  };
  const QList<Preset> incoming = {preset("u1"), preset("B"), preset("new")};
  const Row rows[] = {
      {false, false, {"A", "B", "C", "", "u2", "u1", "B (1)", "new"}, 4},
      {false, true, {"A", "B", "C", "", "u1", "u2", "u1 (1)", "B (1)", "new"}, 3},
      {true, false, {"A", "B", "C", "", "u1", "B (1)", "new"}, 5},
  };
  for (const Row& r : rows) {
    load({"u1", "u2"});
    QSignalSpy listChanged(&ui, &XT::PresetsComboUI::PresetListChanged);
    EXPECT_EQ(ui.importPresets(incoming, r.deleteAll, r.rename), r.changes);
    EXPECT_EQ(names(ui), r.after);
    EXPECT_EQ(itemTexts(ui), r.after);
    // The last imported preset becomes the selected one.
    EXPECT_EQ(ui.currentIndex(), r.after.size() - 1);
    // The signal comes once for the whole import, not once per preset.
    EXPECT_EQ(listChanged.count(), 1);
    EXPECT_TRUE(uniqueIds());
  }
}

TEST_F(PresetsComboUI, ImportOfNothingAndOfUnstorableNames) {
  load({"u1"});
  QSignalSpy listChanged(&ui, &XT::PresetsComboUI::PresetListChanged);
  EXPECT_EQ(ui.importPresets({}, false, true), 0);
  EXPECT_EQ(listChanged.count(), 0);
  // A name that cannot be stored is skipped and not counted.
  EXPECT_EQ(ui.importPresets({preset("bad{;}name")}, false, true), 0);
  EXPECT_EQ(names(ui).size(), 5);
  // Nothing comes in, but deleting the one user preset counts as a change.
  EXPECT_EQ(ui.importPresets({}, true, true), 1);
  EXPECT_EQ(names(ui), QStringList({"A", "B", "C", ""}));
  EXPECT_EQ(ui.currentIndex(), 2) << "the last entry that is no separator";
}

TEST_F(PresetsComboUI, LikeSetsIconFlagsAndToolTip) {
  load({"u1"});
  ui.selectPreset(4, false);
  QSignalSpy listChanged(&ui, &XT::PresetsComboUI::PresetListChanged);
  EXPECT_EQ(ui.likeButton()->toolTip(), "Add to Favorites");
  // A real click toggles the button first, so this covers the connection to the slot as well as
  // the slot.
  ui.likeButton()->click();
  EXPECT_EQ(flagsOf(ui, 4), 8);
  EXPECT_FALSE(ui.comboBox()->itemIcon(4).isNull());
  EXPECT_TRUE(ui.likeButton()->isChecked());
  EXPECT_EQ(ui.likeButton()->toolTip(), "Remove from Favorites");
  ui.selectPreset(0, false);
  // Calls the slot directly, without toggling the button. The click that follows removes the like
  // only because the slot has also left the button checked.
  ui.OnLikeBtnClicked(true);
  EXPECT_EQ(flagsOf(ui, 0), 1 + 8);
  ui.likeButton()->click();
  EXPECT_EQ(flagsOf(ui, 0), 1);
  EXPECT_TRUE(ui.comboBox()->itemIcon(0).isNull());
  EXPECT_EQ(ui.likeButton()->toolTip(), "Add to Favorites");
  // One signal for each of the three changes; selecting entry 0 in between adds none.
  EXPECT_EQ(listChanged.count(), 3);
}

TEST_F(PresetsComboUI, RenameOnlyUserPresetsAndKeepsNamesUnique) {
  load({"u1", "u2"});
  struct Row {
    int index;
    QString name;
    QString expected;  // name at index afterwards
  };
  // The rows build on each other. "fresh" is taken by entry 4, so entry 5 gets a number, and "A"
  // collides with the built-in. Giving entry 4 its own name "A (1)" again is no collision and adds
  // no second number. The built-in and the name that cannot be stored keep what they had.
  const Row rows[] = {{4, "fresh", "fresh"}, {5, "fresh", "fresh (1)"}, {4, "A", "A (1)"}, {4, "A (1)", "A (1)"},
                      {0, "x", "A"},         {4, "bad{=}", "A (1)"}};
  for (const Row& r : rows) {
    ui.renamePreset(r.index, r.name);
    EXPECT_EQ(ui.presets()[r.index].name, r.expected) << r.name.toStdString();
    EXPECT_EQ(ui.comboBox()->itemText(r.index), r.expected);
  }
}

TEST_F(PresetsComboUI, SavedAndImportedPresetsGetFreshIds) {
  load({"u1"});
  const int before = ui.lastId();
  modifyAndSave("s1");
  ui.importPresets({preset("i1"), preset("i2")}, false, true);
  // One id for the saved preset and one for each of the two imported ones.
  EXPECT_EQ(ui.lastId(), before + 3);
  // The saved preset is at 5, behind u1, and the imported ones follow at 6 and 7. Ids are given in
  // that order, so the last entry has the highest.
  EXPECT_EQ(ui.presets()[5].id, before + 1);
  EXPECT_EQ(ui.presets()[7].id, before + 3);
  EXPECT_TRUE(uniqueIds());
}

}  // namespace
