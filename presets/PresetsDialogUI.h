/*
 * Declares the dialog that turns a caller's presets into one tick each. The caller passes both
 * lists by pointer, runs the dialog and, once it is accepted, reads the ticks and the two import
 * answers.
 */
#pragma once
// The modal list of presets to import or export: one checkable row per
// preset, "Select all", and for import the choices of what to do with the
// user's presets and with names already used.

#include "gui/FileOptionsDialog.h"
#include "presets/Preset.h"

#include <QList>

class QCheckBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace Tavro::XmlTools {

class PresetsDialogUI : public GUI::FileOptionsDialog {
  Q_OBJECT
public:
  static constexpr int kOptions = 0x1D;
  // Width and height serve as opening size and as minimum, so the form can grow but not shrink
  // below them.
  static constexpr int kWidth = 340;
  static constexpr int kHeight = 420;

  // import chooses between the two faces of the form; an empty modeText hides the mode row.
  PresetsDialogUI(bool import, QWidget* parent, const QList<Preset>* presets, QList<bool>* selection,
                  const QString& modeText);
  ~PresetsDialogUI() override;

  bool deleteAllChecked() const;
  bool renameChecked() const;

  // The accessors hand out widgets that belong to the dialog through their Qt parent; callers must
  // not delete them.
  QListWidget* presetList() const { return m_list; }
  QCheckBox* selectAll() const { return m_ckGlobal; }
  QCheckBox* deleteAll() const { return m_chkDeleteAll; }
  QGroupBox* actionGroup() const { return m_grpAction; }
  QRadioButton* renameButton() const { return m_btnRename; }
  QRadioButton* replaceButton() const { return m_btnReplace; }
  QPushButton* okButton() const { return m_btnOk; }
  QPushButton* cancelButton() const { return m_btnCancel; }
  QLabel* modeLabel() const { return m_lbAlgorithm; }
  QFrame* importLine() const { return m_line2; }

public slots:
  // Drops the rows and starts again with each preset ticked.
  void fillPresetList();
  void syncCheckBox();
  void on_btnOk_clicked();
  void on_presetList_itemChanged(QListWidgetItem* item);
  void on_ckGlobal_clicked();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void buildForm();

  bool m_filled = false;
  // May be null, which gives an empty list; not owned.
  const QList<Preset>* m_presets;
  // May be null, and then no ticks are reported; not owned.
  QList<bool>* m_selection;

  QVBoxLayout* m_mainLayout = nullptr;
  QLabel* m_lbAlgorithm2 = nullptr;
  QLabel* m_lbAlgorithm = nullptr;
  QListWidget* m_list = nullptr;
  QCheckBox* m_ckGlobal = nullptr;
  QFrame* m_line2 = nullptr;
  QCheckBox* m_chkDeleteAll = nullptr;
  QGroupBox* m_grpAction = nullptr;
  QRadioButton* m_btnRename = nullptr;
  QRadioButton* m_btnReplace = nullptr;
  QFrame* m_linePresent = nullptr;
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
};

}  // namespace Tavro::XmlTools
