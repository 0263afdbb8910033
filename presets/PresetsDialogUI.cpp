/*
 * Builds the form, fills the list once the dialog has appeared, and hands the ticks back through
 * the caller's selection list. Rows and "Select all" mirror each other: a changed row leads to a
 * recount in syncCheckBox, and a click on the box writes its state into each row with the list's
 * signals blocked, so the two do not drive each other in a loop. Row i stands for preset i, which
 * lets the caller match ticks to presets.
 */
#include "presets/PresetsDialogUI.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace Tavro::XmlTools {

namespace {

constexpr int kBoldWeight = 75;

QFrame* plainLine(QWidget* parent, const char* name) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  return line;
}

}  // namespace

// buildForm comes first, since the lines after it use the widgets and the layout it creates. Both
// list pointers are kept, not copied: presets is read after the show and selection is written on
// OK, so both lists must outlive the dialog's run.
PresetsDialogUI::PresetsDialogUI(bool import, QWidget* parent, const QList<Preset>* presets, QList<bool>* selection,
                                 const QString& modeText)
    : FileOptionsDialog(parent, kOptions), m_presets(presets), m_selection(selection) {
  buildForm();
  reserveTitleBar(m_mainLayout, kOptions);
  if (parent) {
    const QRect frame = parent->frameGeometry();
    // Centres on the parent's frame: a frame centre of (500, 400) puts a 340 by 420 dialog at
    // (330, 190).
    move(frame.center() - QPoint(width() / 2, height() / 2));
  }
  m_line2->setVisible(import);
  m_chkDeleteAll->setVisible(import);
  m_grpAction->setVisible(import);
  const bool showMode = !modeText.isEmpty();
  m_lbAlgorithm2->setVisible(showMode);
  m_lbAlgorithm->setVisible(showMode);
  m_lbAlgorithm->setText(modeText);
  setWindowTitle(QCoreApplication::translate("PresetsDialogUIClass", "User presets"));
  m_btnOk->setText(import ? QCoreApplication::translate("PresetsDialogUIClass", "Import")
                          : QCoreApplication::translate("PresetsDialogUIClass", "Export"));
  // Stays off until syncCheckBox has found a ticked row, so the user cannot confirm before the
  // rows exist.
  m_btnOk->setEnabled(false);
}

PresetsDialogUI::~PresetsDialogUI() = default;

void PresetsDialogUI::buildForm() {
  setObjectName(QStringLiteral("PresetsDialogUIClass"));
  resize(kWidth, kHeight);
  setMinimumSize(kWidth, kHeight);
  m_mainLayout = new QVBoxLayout(this);
  m_mainLayout->setObjectName(QStringLiteral("verticalLayout_2"));
  m_mainLayout->setSpacing(1);
  m_mainLayout->setContentsMargins(0, 0, 0, 0);

  auto* inner = new QVBoxLayout();
  inner->setObjectName(QStringLiteral("verticalLayout"));
  inner->setSpacing(4);
  inner->setContentsMargins(9, 9, 9, 4);
  auto* modeRow = new QHBoxLayout();
  modeRow->setObjectName(QStringLiteral("horizontalLayout"));
  modeRow->setSpacing(0);
  m_lbAlgorithm2 = new QLabel(QCoreApplication::translate("PresetsDialogUIClass", "Mode: "), this);
  m_lbAlgorithm2->setObjectName(QStringLiteral("lbAlgorithm2"));
  QFont bold = m_lbAlgorithm2->font();
  bold.setWeight(kBoldWeight);
  m_lbAlgorithm2->setFont(bold);
  m_lbAlgorithm = new QLabel(this);
  m_lbAlgorithm->setObjectName(QStringLiteral("lbAlgorithm"));
  m_lbAlgorithm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  m_lbAlgorithm->setTextFormat(Qt::PlainText);
  modeRow->addWidget(m_lbAlgorithm2);
  modeRow->addWidget(m_lbAlgorithm);
  inner->addLayout(modeRow);

  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("presetList"));
  inner->addWidget(m_list);
  m_ckGlobal = new QCheckBox(QCoreApplication::translate("PresetsDialogUIClass", "Select all"), this);
  m_ckGlobal->setObjectName(QStringLiteral("ckGlobal"));
  inner->addWidget(m_ckGlobal);
  m_line2 = plainLine(this, "line_2");
  inner->addWidget(m_line2);
  m_chkDeleteAll = new QCheckBox(QCoreApplication::translate("PresetsDialogUIClass", "Delete all before import"), this);
  m_chkDeleteAll->setObjectName(QStringLiteral("chkDeleteAll"));
  inner->addWidget(m_chkDeleteAll);
  m_grpAction =
      new QGroupBox(QCoreApplication::translate("PresetsDialogUIClass", "If preset name already used, then"), this);
  m_grpAction->setObjectName(QStringLiteral("grpAction"));
  auto* actionRow = new QHBoxLayout(m_grpAction);
  actionRow->setSpacing(2);
  actionRow->setContentsMargins(6, 2, 2, 2);
  m_btnRename = new QRadioButton(QCoreApplication::translate("PresetsDialogUIClass", "Rename And Add"), m_grpAction);
  m_btnRename->setObjectName(QStringLiteral("btnRename"));
  m_btnRename->setChecked(true);
  m_btnReplace = new QRadioButton(QCoreApplication::translate("PresetsDialogUIClass", "Replace"), m_grpAction);
  m_btnReplace->setObjectName(QStringLiteral("btnReplace"));
  actionRow->addWidget(m_btnRename);
  actionRow->addWidget(m_btnReplace);
  inner->addWidget(m_grpAction);
  m_mainLayout->addLayout(inner);

  m_linePresent = plainLine(this, "line_present_dialog");
  m_mainLayout->addWidget(m_linePresent);
  auto* buttons = new QHBoxLayout();
  buttons->setObjectName(QStringLiteral("hboxLayout"));
  buttons->setSpacing(4);
  buttons->setContentsMargins(9, 6, 9, 9);
  buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  m_btnOk = new QPushButton(this);
  m_btnOk->setObjectName(QStringLiteral("btnOk"));
  m_btnOk->setAutoDefault(false);
  m_btnCancel = new QPushButton(QCoreApplication::translate("PresetsDialogUIClass", "Cancel"), this);
  m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Enter goes to Cancel, and with autoDefault off the OK button does not take that over when it
  // gains focus.
  m_btnCancel->setDefault(true);
  buttons->addWidget(m_btnOk);
  buttons->addWidget(m_btnCancel);
  m_mainLayout->addLayout(buttons);

  // With everything deleted first, the rename or replace choice is greyed out. Its radio buttons
  // keep their state, so renameChecked() still answers.
  connect(m_chkDeleteAll, &QCheckBox::toggled, m_grpAction, &QWidget::setDisabled);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_btnOk, &QPushButton::clicked, this, &PresetsDialogUI::on_btnOk_clicked);
  connect(m_list, &QListWidget::itemChanged, this, &PresetsDialogUI::on_presetList_itemChanged);
  // clicked, unlike toggled, is not raised by the setCheckState calls in syncCheckBox, so a
  // recount does not rewrite the rows.
  connect(m_ckGlobal, &QCheckBox::clicked, this, &PresetsDialogUI::on_ckGlobal_clicked);
}

bool PresetsDialogUI::deleteAllChecked() const {
  return m_chkDeleteAll->isChecked();
}

bool PresetsDialogUI::renameChecked() const {
  return m_btnRename->isChecked();
}

void PresetsDialogUI::showEvent(QShowEvent* event) {
  FileOptionsDialog::showEvent(event);
  if (m_filled) return;
  // Set before the timer fires, so showing the dialog again neither queues a second fill nor
  // resets the user's ticks.
  m_filled = true;
  // Filled after the dialog has appeared: a long list does not hold it back.
  QTimer::singleShot(0, this, &PresetsDialogUI::fillPresetList);
}

void PresetsDialogUI::fillPresetList() {
  // Without the blocker each new row would raise itemChanged and recount the whole list; the
  // syncCheckBox at the end counts once.
  const QSignalBlocker blocker(m_list);
  m_list->clear();
  if (m_presets)
    for (const Preset& p : *m_presets) {
      auto* item = new QListWidgetItem(p.name, m_list);
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
      item->setCheckState(Qt::Checked);
    }
  syncCheckBox();
}

// Of five rows, two ticked give the partial mark, five a full tick, and none an empty box with OK
// off. An empty list also lands in the else branch, where the test for more than zero keeps it
// from passing as fully ticked.
void PresetsDialogUI::syncCheckBox() {
  int checked = 0;
  const int count = m_list->count();
  for (int i = 0; i < count; ++i)
    if (m_list->item(i)->checkState() == Qt::Checked) ++checked;
  if (checked > 0 && checked < count) {
    m_ckGlobal->setTristate(true);
    m_ckGlobal->setCheckState(Qt::PartiallyChecked);
    m_btnOk->setEnabled(true);
  } else {
    m_ckGlobal->setTristate(false);
    m_ckGlobal->setCheckState(checked > 0 ? Qt::Checked : Qt::Unchecked);
    m_btnOk->setEnabled(checked > 0);
  }
}

void PresetsDialogUI::on_presetList_itemChanged(QListWidgetItem*) {
  syncCheckBox();
}

void PresetsDialogUI::on_ckGlobal_clicked() {
  Qt::CheckState state = m_ckGlobal->checkState();
  m_btnOk->setEnabled(state != Qt::Unchecked);
  // A partial mark leaves the box with three states, and clicks then run from partial to checked
  // to unchecked and back to partial. That last step is turned into checked, and the box goes back
  // to two states.
  if (state == Qt::PartiallyChecked) {
    state = Qt::Checked;
    m_ckGlobal->setTristate(false);
    m_ckGlobal->setCheckState(Qt::Checked);
  }
  // The rows are set silently: otherwise the first change would call syncCheckBox, which could
  // turn the box to partial midway.
  const QSignalBlocker blocker(m_list);
  for (int i = 0; i < m_list->count(); ++i) m_list->item(i)->setCheckState(state);
}

void PresetsDialogUI::on_btnOk_clicked() {
  // Cancel does not come here, so the caller's list then stays as it was. The ticks are written
  // before accept(), which ends the modal loop.
  if (m_selection) {
    m_selection->clear();
    for (int i = 0; i < m_list->count(); ++i) m_selection->append(m_list->item(i)->checkState() == Qt::Checked);
  }
  accept();
}

}  // namespace Tavro::XmlTools
