// Preset import and export: file names asked and remembered, the tick list
// with its tri-state "Select all", Enter on Cancel, the four file error
// messages, a file of another mode, and export that never leaves a broken
// file behind.

#include "presets/BriselPresetsDialog.h"
#include "presets/PresetsDialogUI.h"

#include "PresetsUiSupport.h"
#include "presets/BriselOptionLibrary.h"
#include "presets/PresetListReader.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

using namespace PresetsUiTest;
using Tavro::XmlTools::BriselOptionLibrary;
using Tavro::XmlTools::BriselPresetsDialog;
using Tavro::XmlTools::Preset;
using Tavro::XmlTools::PresetsDialogUI;
using Tavro::XmlTools::PresetsPrompts;

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// Failures in here are recorded with EXPECT, so the caller still gets whatever was read and its
// own comparison runs too. The mode starts at -1, which makes a reader that never sets it show up
// in the caller's check.
QList<Preset> readBack(const QString& path, int32_t* mode = nullptr) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  BriselOptionLibrary lib;
  Tavro::XmlTools::PresetListReader reader(&lib);
  QList<Preset> out;
  int32_t m = -1;
  EXPECT_TRUE(reader.read(&f, out, m, false, 0)) << reader.errorString().toStdString();
  if (mode) *mode = m;
  return out;
}

QStringList namesOf(const QList<Preset>& list) {
  QStringList out;
  for (const Preset& p : list) out << p.name;
  return out;
}

// Shows the dialog, waits for its list, lets the step act on it and gives
// the step's answer as the dialog's result.
class DialogScript {
public:
  // The step is captured by value because the hook outlives this constructor. The cast is
  // unchecked, so while a script is alive the dialogs that reach the hook must be PresetsDialogUI.
  // The wait also ends when the dialog hides itself, so a dialog that closes without filling its
  // list does not use up the full minute.
  explicit DialogScript(std::function<int(PresetsDialogUI&)> step) {
    PresetsPrompts::setDialogHook([step](QDialog& d) {
      auto& ui = static_cast<PresetsDialogUI&>(d);
      ui.show();
      EXPECT_TRUE(QTest::qWaitFor([&] { return ui.presetList()->count() > 0 || !ui.isVisible(); }, 60000));
      const int result = step(ui);
      ui.hide();
      return result;
    });
  }
  // Clears the hook, so a later dialog is not driven by a step whose test has ended.
  ~DialogScript() { PresetsPrompts::setDialogHook({}); }
};

class PresetsDialog : public ::testing::Test {
protected:
  // ASSERT_TRUE leaves this helper but not the calling test, which goes on after a failed save
  // with the failure recorded.
  void writeFile(const QList<Preset>& list, const QString& path) {
    BriselPresetsDialog d;
    d.presets = list;
    ASSERT_TRUE(d.savePresetsToFile(path));
  }
  // Fixture members are built before the test body runs, so the settings store and the prompt
  // hooks are in place before a dialog is created.
  TestServices services;
  ScriptedPrompts prompts;
  Tavro::Test::TempDir dir;
};

TEST_F(PresetsDialog, ExportNamesGetTheExtensionOnce) {
  struct Row {
    QString answer, expected;
  };
  const QString base = q(dir.path()) + "/";
  // The rows pin down the clean-up: outer blanks go, then trailing dots, backslashes become
  // slashes, and the extension is added unless present in any letter case. So "  team..  " becomes
  // "team" and then "team.brisel", while "Team.BRISEL" stays as typed. An empty answer gives an
  // empty name.
  const Row rows[] = {{base + "team.brisel.", base + "team.brisel"}, {base + "Team.BRISEL", base + "Team.BRISEL"},
                      {base + "team", base + "team.brisel"},         {"  " + base + "team..  ", base + "team.brisel"},
                      {"C:\\presets\\x", "C:/presets/x.brisel"},     {"", ""}};
  BriselPresetsDialog d;
  for (const Row& r : rows) {
    prompts.fileAnswer = r.answer;
    EXPECT_EQ(BriselPresetsDialog::exportFileName(d, nullptr), r.expected) << r.answer.toStdString();
    if (!r.expected.isEmpty()) {
      // The remembered path is the corrected name, not the raw answer.
      EXPECT_EQ(services.value("presetsFilePath").toString(), r.expected);
    }
  }
  // Index 0 is read below, so an empty record has to end the test here.
  ASSERT_FALSE(prompts.fileDialogs.empty());
  EXPECT_TRUE(prompts.fileDialogs[0].save);
  EXPECT_EQ(prompts.fileDialogs[0].title, "Export presets");
  EXPECT_EQ(prompts.fileDialogs[0].filter, "Brisel preset (*.brisel)");
  // The next dialog starts where the last one ended.
  EXPECT_EQ(prompts.fileDialogs[1].directory, base + "team.brisel");
}

TEST_F(PresetsDialog, ImportTicksChosenPresetsAndRecordsTheChoices) {
  const QString path = q(dir.file("three.brisel"));
  writeFile({preset("one"), preset("two"), preset("three")}, path);
  prompts.fileAnswer = path;
  DialogScript script([](PresetsDialogUI& ui) {
    EXPECT_EQ(ui.presetList()->count(), 3);
    EXPECT_EQ(ui.selectAll()->checkState(), Qt::Checked);
    EXPECT_TRUE(ui.okButton()->isEnabled());
    EXPECT_EQ(ui.okButton()->text(), "Import");
    EXPECT_FALSE(ui.modeLabel()->isVisible());
    EXPECT_TRUE(ui.deleteAll()->isVisible());
    EXPECT_TRUE(ui.renameButton()->isChecked());
    // Unticking the middle row shows that names are matched to ticks by position: "one" and
    // "three" must survive in their order.
    ui.presetList()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(ui.selectAll()->checkState(), Qt::PartiallyChecked);
    // Ticking this disables the conflict choices as a group. setChecked still works on a disabled
    // button, so the replace choice below is taken and comes back as renameOnConflict being false.
    ui.deleteAll()->setChecked(true);
    EXPECT_FALSE(ui.actionGroup()->isEnabled());
    ui.replaceButton()->setChecked(true);
    QTest::mouseClick(ui.okButton(), Qt::LeftButton);
    return ui.result();
  });
  BriselPresetsDialog d;
  ASSERT_TRUE(d.importPresets());
  EXPECT_EQ(namesOf(d.presets), QStringList({"one", "three"}));
  EXPECT_TRUE(d.deleteAllBeforeImport);
  EXPECT_FALSE(d.renameOnConflict);
  EXPECT_EQ(d.mode, 1);
  EXPECT_EQ(prompts.fileDialogs[0].title, "Import presets");
  // An import that succeeds raises no message box.
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(PresetsDialog, SelectAllIsTriState) {
  QList<Preset> list = {preset("a"), preset("b"), preset("c")};
  QList<bool> selection;
  // This dialog is never shown, so the list is filled by a direct call, and visibility is asked
  // with isVisibleTo, which tells whether a child would appear if the dialog did. Plain isVisible
  // would be false for all of them.
  PresetsDialogUI ui(false, nullptr, &list, &selection, QString());
  EXPECT_EQ(ui.okButton()->text(), "Export");
  EXPECT_FALSE(ui.deleteAll()->isVisibleTo(&ui));
  EXPECT_FALSE(ui.importLine()->isVisibleTo(&ui));
  ui.fillPresetList();
  struct Step {
    std::function<void()> act;
    Qt::CheckState all;
    bool ok;
  };
  // The steps share one dialog and build on each other, so their order matters. Rows 0, 1 and 2
  // are unticked in turn, which takes the box from partial to unchecked and disables OK; ticking
  // row 2 again brings both back.
  const Step steps[] = {
      {[] {}, Qt::Checked, true},
      {[&] { ui.presetList()->item(0)->setCheckState(Qt::Unchecked); }, Qt::PartiallyChecked, true},
      {[&] { ui.presetList()->item(1)->setCheckState(Qt::Unchecked); }, Qt::PartiallyChecked, true},
      {[&] { ui.presetList()->item(2)->setCheckState(Qt::Unchecked); }, Qt::Unchecked, false},
      {[&] { ui.presetList()->item(2)->setCheckState(Qt::Checked); }, Qt::PartiallyChecked, true},
      {[&] { ui.selectAll()->click(); }, Qt::Checked, true},  // partial ticks every row
      {[&] { ui.selectAll()->click(); }, Qt::Unchecked, false},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].act();
    EXPECT_EQ(ui.selectAll()->checkState(), steps[i].all) << i;
    EXPECT_EQ(ui.okButton()->isEnabled(), steps[i].ok) << i;
  }
  // The last click must have reached the rows themselves, not just the state of the box.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ui.presetList()->item(i)->checkState(), Qt::Unchecked);
}

TEST_F(PresetsDialog, EnterActivatesCancel) {
  QList<Preset> list = {preset("a")};
  QList<bool> selection;
  PresetsDialogUI ui(true, nullptr, &list, &selection, QString());
  ui.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui.presetList()->count() == 1; }, 60000));
  // With the focus on the list, no button becomes the default by holding the focus, so Return goes
  // to the dialog's own default button.
  ui.presetList()->setFocus();
  QTest::keyClick(&ui, Qt::Key_Return);
  EXPECT_EQ(ui.result(), QDialog::Rejected);
  // Cancelling leaves the caller's selection list unfilled.
  EXPECT_TRUE(selection.isEmpty());
}

TEST_F(PresetsDialog, ExportWritesTheTickedPresetsWithTheMode) {
  const QString path = q(dir.file("out"));
  prompts.fileAnswer = path;
  DialogScript script([](PresetsDialogUI& ui) {
    ui.presetList()->item(0)->setCheckState(Qt::Unchecked);
    ui.okButton()->click();
    return ui.result();
  });
  BriselPresetsDialog d;
  ASSERT_TRUE(d.exportPresets({preset("x"), preset("y")}));
  int32_t mode = -1;
  // The answer had no extension, so the file is found under the completed name. Row 0, "x", was
  // unticked, which leaves "y".
  EXPECT_EQ(namesOf(readBack(path + ".brisel", &mode)), QStringList({"y"}));
  EXPECT_EQ(mode, 1);
}

TEST_F(PresetsDialog, CancelledDialogsSayNothing) {
  BriselPresetsDialog d;
  prompts.fileAnswer = QString();
  // A null file name ends the import before a selection dialog is needed, so no script is set up
  // yet.
  EXPECT_FALSE(d.importPresets());
  const QString path = q(dir.file("in.brisel"));
  writeFile({preset("a")}, path);
  // The answer and the script below both stay in force, serving the import and then the export.
  prompts.fileAnswer = path;
  DialogScript script([](PresetsDialogUI& ui) {
    ui.cancelButton()->click();
    return ui.result();
  });
  EXPECT_FALSE(d.importPresets());
  EXPECT_FALSE(d.exportPresets({preset("a")}));
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(PresetsDialog, FileErrorsShowTheirMessage) {
  const QString missing = q(dir.file("missing.brisel"));
  const QString broken = q(dir.file("broken.brisel"));
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second tag is never closed, so the file opens but parsing fails, which gives a message
    // with a line number.
    f.write("<preset_list>\n<oops");
  }
  // The parent directories do not exist, so opening the file for writing fails.
  const QString noDir = q(dir.file("no/such/dir/x.brisel"));
  struct Row {
    std::function<bool(BriselPresetsDialog&)> act;
    // Just the start of the message is compared, because what follows is a system error text or a
    // position.
    QString prefix;
  };
  const Row rows[] = {
      {[&](BriselPresetsDialog& d) { return d.loadPresetsFromFile(missing); }, "Cannot read file " + missing + ":\n"},
      {[&](BriselPresetsDialog& d) { return d.loadPresetsFromFile(broken); },
       "Parse error in file " + broken + " at line "},
      {[&](BriselPresetsDialog& d) { return d.savePresetsToFile(noDir); }, "Error opening " + noDir + ":\n"},
      {[&](BriselPresetsDialog& d) {
         d.mode = 77;  // no group in the library
         return d.savePresetsToFile(q(dir.file("nomode.brisel")));
       },
       "Error writing " + q(dir.file("nomode.brisel"))},
  };
  for (const Row& r : rows) {
    // Emptied for each row, so that entry 0 is the message of this row.
    prompts.asked.clear();
    BriselPresetsDialog d;
    d.presets = {preset("keep")};
    EXPECT_FALSE(r.act(d));
    ASSERT_EQ(prompts.asked.size(), 1u) << r.prefix.toStdString();
    EXPECT_EQ(prompts.asked[0].kind, PresetsPrompts::Kind::Critical);
    EXPECT_EQ(prompts.asked[0].title, "Brisel");
    EXPECT_TRUE(prompts.asked[0].text.startsWith(r.prefix)) << prompts.asked[0].text.toStdString();
    EXPECT_EQ(namesOf(d.presets), QStringList({"keep"})) << "a failed read keeps the list";
  }
  prompts.asked.clear();
  BriselPresetsDialog quiet;
  // An empty name returns false without a message, unlike a name that cannot be opened.
  EXPECT_FALSE(quiet.loadPresetsFromFile(QString()));
  EXPECT_FALSE(quiet.savePresetsToFile(QString()));
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(PresetsDialog, AFailedExportLeavesTheOldFile) {
  const QString path = q(dir.file("kept.brisel"));
  writeFile({preset("old")}, path);
  BriselPresetsDialog d;
  d.presets = {preset("new")};
  // The same unknown mode as in the error table makes the write fail, this time over an existing
  // file whose content must still be readable afterwards.
  d.mode = 77;
  EXPECT_FALSE(d.savePresetsToFile(path));
  EXPECT_EQ(namesOf(readBack(path)), QStringList({"old"}));
}

TEST_F(PresetsDialog, AFileOfAnotherModeIsRefusedWithTheReadersMessage) {
  const QString path = q(dir.file("other.brisel"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The XML is well formed and has the expected root, so the refusal comes from the mode name
    // and not from the syntax.
    f.write("<?xml version=\"1.0\"?>\n<!DOCTYPE preset_list>\n<preset_list version=\"1.0\" "
            "useStyle=\"elsewhere\">\n</preset_list>\n");
  }
  BriselPresetsDialog d;
  EXPECT_FALSE(d.loadPresetsFromFile(path));
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_TRUE(prompts.asked[0].text.startsWith("Parse error in file " + path)) << prompts.asked[0].text.toStdString();
  // The reader's own text closes the message; the position in between is left unchecked.
  EXPECT_TRUE(prompts.asked[0].text.endsWith("Unsupported mode 'elsewhere'.")) << prompts.asked[0].text.toStdString();
}

}  // namespace
