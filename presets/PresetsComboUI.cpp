#include "presets/PresetsComboUI.h"

#include "gui/FittingPushButton.h"
#include "gui/TavroComboBox.h"
#include "presets/MakeCalcDataThread.h"
#include "presets/PresetPictures.h"
#include "presets/PresetsLog.h"
#include "presets/PresetsPrompts.h"
#include "style/StyleIcons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Tavro::XmlTools {

namespace {

constexpr int kPanelWidth = 250;
constexpr int kPanelHeight = 76;
constexpr int kLikeButtonSide = 22;
constexpr int kMaxVisibleItems = 50;
constexpr int kBoldWeight = 75;
constexpr int kButtonGap = 4;
const char kVersion[] = "1.1";

Preset makePreset(const QString& name, int id) {
  Preset p;
  p.name = name;
  p.version = QString::fromLatin1(kVersion);
  p.id = id;
  return p;
}

QString likeTip(bool checked) {
  return checked ? QCoreApplication::translate("PresetsViewUI", "Remove from Favorites")
                 : QCoreApplication::translate("PresetsViewUI", "Add to Favorites");
}

}  // namespace

PresetsComboUI::PresetsComboUI(QWidget* parent) : QWidget(parent) {
  m_presets.append(makePreset(QStringLiteral("TAVRO Default"), 1));
  m_presets.append(makePreset(QString(), 0));
  buildForm();
  connect(m_btnSave, &QPushButton::clicked, this, &PresetsComboUI::OnSavePresetClicked);
  connect(m_btnDelete, &QPushButton::clicked, this, &PresetsComboUI::OnDeletePresetClicked);
  connect(m_btnReset, &QPushButton::clicked, this, &PresetsComboUI::OnResetParamClicked);
  connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, &PresetsComboUI::OnComboPresetsActivated);
  connect(m_combo, &TavroComboBox::popupHided, this, &PresetsComboUI::OnComboPresetsPopupHided);
  connect(m_combo, QOverload<int>::of(&QComboBox::highlighted), this, &PresetsComboUI::OnComboPresetsHighlighted);
  connect(m_btnLiked, &QToolButton::clicked, this, &PresetsComboUI::OnLikeBtnClicked);
  if (qApp && qApp->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
    connect(qApp, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
}

PresetsComboUI::~PresetsComboUI() {
  stopRendering();
  if (m_calcThread) m_calcThread->wait();
  delete m_popup;
}

void PresetsComboUI::buildForm() {
  setObjectName(QStringLiteral("PresetsComboUI"));
  resize(kPanelWidth, kPanelHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setMinimumSize(kPanelWidth, 0);
  m_layout = new QVBoxLayout(this);
  m_layout->setObjectName(QStringLiteral("verticalLayout"));
  m_layout->setSpacing(4);
  m_layout->setContentsMargins(4, 2, 4, 4);

  m_label = new QLabel(this);
  m_label->setObjectName(QStringLiteral("labelPresets"));
  QFont bold = m_label->font();
  bold.setWeight(kBoldWeight);
  m_label->setFont(bold);
  m_layout->addWidget(m_label);

  m_comboRow = new QHBoxLayout();
  m_comboRow->setObjectName(QStringLiteral("horizontalLayout_5"));
  m_comboRow->setSpacing(8);
  constexpr int kStyleDefault = -1;
  m_comboRow->setContentsMargins(1, kStyleDefault, kStyleDefault, kStyleDefault);
  m_combo = new TavroComboBox(this);
  m_combo->setObjectName(QStringLiteral("comboPresets"));
  m_combo->setMaxVisibleItems(kMaxVisibleItems);
  m_combo->setInsertPolicy(QComboBox::NoInsert);
  m_comboRow->addWidget(m_combo, 0, Qt::AlignVCenter);
  m_btnLiked = new QToolButton(this);
  m_btnLiked->setObjectName(QStringLiteral("btnLikedStatus"));
  m_btnLiked->setFixedSize(kLikeButtonSide, kLikeButtonSide);
  m_btnLiked->setCheckable(true);
  m_comboRow->addWidget(m_btnLiked);
  m_layout->addLayout(m_comboRow);

  m_buttonRow = new QHBoxLayout();
  m_buttonRow->setObjectName(QStringLiteral("_63"));
  // Kept apart however long the texts of a language are.
  m_buttonRow->setSpacing(kButtonGap);
  m_btnSave = new GUI::FittingPushButton(this);
  m_btnSave->setObjectName(QStringLiteral("btnSavePreset"));
  m_buttonRow->addWidget(m_btnSave);
  m_buttonRow->addItem(new QSpacerItem(0, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
  m_btnDelete = new GUI::FittingPushButton(this);
  m_btnDelete->setObjectName(QStringLiteral("btnDeletePreset"));
  m_buttonRow->addWidget(m_btnDelete);
  m_buttonRow->addItem(new QSpacerItem(0, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
  m_btnReset = new GUI::FittingPushButton(this);
  m_btnReset->setObjectName(QStringLiteral("btnResetParam"));
  m_buttonRow->addWidget(m_btnReset);
  m_layout->addLayout(m_buttonRow);
  retranslateForm();

  Style::setButtonIcon(m_btnLiked, "components/gallery/liked", "None");
  PresetPictures::ensureIcon(m_btnLiked, QStringLiteral("liked"));
  m_heart = PresetPictures::heart();
  m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  m_combo->setDuplicatesEnabled(true);
}

void PresetsComboUI::retranslateForm() {
  m_label->setText(QCoreApplication::translate("PresetsComboUIClass", "Presets"));
  m_label->setStatusTip(QCoreApplication::translate("PresetsComboUIClass", "button preset list TEXT hint"));
  m_combo->setStatusTip(QCoreApplication::translate("PresetsComboUIClass", "button preset list TEXT hint"));
  m_btnSave->setText(QCoreApplication::translate("PresetsComboUIClass", "Save"));
  m_btnSave->setStatusTip(QCoreApplication::translate("PresetsComboUIClass", "button save preset TEXT hint"));
  m_btnDelete->setText(QCoreApplication::translate("PresetsComboUIClass", "Delete"));
  m_btnDelete->setStatusTip(QCoreApplication::translate("PresetsComboUIClass", "button delete preset TEXT hint"));
  m_btnReset->setText(QCoreApplication::translate("PresetsComboUIClass", "Reset"));
  m_btnReset->setStatusTip(QCoreApplication::translate("PresetsComboUIClass", "button reset preset TEXT hint"));
}

void PresetsComboUI::Retranslate() {
  retranslateForm();
  if (!m_btnLiked->toolTip().isEmpty()) m_btnLiked->setToolTip(likeTip(m_btnLiked->isChecked()));
}

void PresetsComboUI::setCallbacks(ApplyFn apply, CollectFn collect) {
  m_applyFn = std::move(apply);
  m_collectFn = std::move(collect);
}

bool PresetsComboUI::isStorableName(const QString& name) {
  // The stored string form separates fields by these; a name holding one
  // would read back as other fields.
  return !name.contains(QLatin1String("{;}")) && !name.contains(QLatin1String("{=}")) &&
         !name.contains(QLatin1String(";version=1.0;"));
}

int PresetsComboUI::nextId() {
  return ++m_lastId;
}

void PresetsComboUI::appendItem(const Preset& preset) {
  m_combo->addItem(QIcon(), preset.name);
}

void PresetsComboUI::finishSelection(int index) {
  m_changed = false;
  m_combo->setEditable(false);
  m_combo->setCurrentIndex(index);
  m_btnSave->setEnabled(false);
  m_btnDelete->setEnabled(index >= m_firstUser);
  m_btnReset->setEnabled(false);
  m_btnLiked->setEnabled(true);
  updateLikeButton();
}

void PresetsComboUI::selectPreset(int index, bool notify) {
  if (index < 0 || index >= m_presets.size()) return;
  m_current = index;
  finishSelection(m_current);
  if (m_applyFn) m_applyFn(m_presets.at(m_current));
  if (notify) emit CurrentChanged(m_current);
}

void PresetsComboUI::setModified() {
  m_changed = true;
  if (m_combo->isEditable()) return;
  m_combo->setCurrentIndex(-1);
  m_combo->setEditable(true);
  m_btnSave->setEnabled(true);
  m_btnDelete->setEnabled(false);
  m_btnReset->setEnabled(true);
  m_btnLiked->setEnabled(false);
  updateLikeButton();
  // Changed values of a user preset keep its name (Save then asks before
  // overwriting it); those of a built-in are offered under the built-in's
  // name numbered, which no preset of the list carries.
  if (m_current < 0 || m_current >= m_presets.size()) return;
  const QString& name = m_presets.at(m_current).name;
  if (m_combo->lineEdit()) m_combo->lineEdit()->setText(m_current < m_firstUser ? uniqueName(m_presets, name) : name);
}

int PresetsComboUI::addBuiltIn(const Preset& preset) {
  for (int i = 0; i + 1 < m_firstUser; ++i)
    if (m_presets.at(i).name == preset.name) return i;
  const int at = m_firstUser - 1;  // before the separator
  Preset p = preset;
  p.id = nextId();
  m_presets.insert(at, p);
  ++m_firstUser;
  if (m_current >= at) ++m_current;
  {
    const QSignalBlocker quiet(m_combo);
    m_combo->insertItem(at, QIcon(), p.name);
    if (auto* model = qobject_cast<QStandardItemModel*>(m_combo->model()))
      if (QStandardItem* item = model->item(at)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    m_combo->setItemData(at, BuiltInFlag, kFlagsRole);
    if (!m_combo->isEditable()) m_combo->setCurrentIndex(m_current);
  }
  queueRender(at);
  return at;
}

void PresetsComboUI::updateLikeButton() {
  const int i = m_combo->currentIndex();
  if (i >= 0) {
    const bool liked = m_combo->itemData(i, kFlagsRole).toInt() & LikedFlag;
    m_btnLiked->setChecked(liked);
    m_btnLiked->setToolTip(likeTip(liked));
  } else {
    m_btnLiked->setChecked(false);
    m_btnLiked->setToolTip(QString());
  }
}

void PresetsComboUI::OnLikeBtnClicked(bool set) {
  if (m_current < 0 || m_current >= m_combo->count()) return;
  const int flags = m_combo->itemData(m_current, kFlagsRole).toInt();
  if (flags & SeparatorFlag) return;
  m_combo->setItemIcon(m_current, set ? QIcon(m_heart) : QIcon());
  m_combo->setItemData(m_current, (flags & ~LikedFlag) + LikedFlag * int(set), kFlagsRole);
  updateLikeButton();
  emit PresetListChanged();
}

bool PresetsComboUI::savePreset(const Preset& preset) {
  if (!m_combo->isEditable() || !m_combo->lineEdit()) return false;
  QString name = m_combo->lineEdit()->displayText();
  if (name.isEmpty()) return false;
  QLineEdit* edit = m_combo->lineEdit();
  if (!isStorableName(name)) {
    PresetsPrompts::warning(this, QCoreApplication::translate("PresetsComboUI", "Warning"),
                            QCoreApplication::translate("PresetsComboUI", "This name cannot be used for a preset."));
    edit->selectAll();
    m_combo->setFocus(Qt::OtherFocusReason);
    return false;
  }
  int target = -1;
  if (m_current >= 0 && m_current < m_presets.size() && m_presets.at(m_current).name == name)
    target = m_current;
  else
    for (int i = 0; i < m_presets.size() && target < 0; ++i)
      if (m_presets.at(i).name == name) target = i;

  if (target >= 0 && target < m_firstUser) {
    name = uniqueName(m_presets, name);
    target = -1;
  } else if (target >= 0) {
    const auto answer =
        PresetsPrompts::question(nullptr, QCoreApplication::translate("PresetsComboUI", "Warning"),
                                 QCoreApplication::translate("PresetsComboUI", "Overwrite this preset?"));
    if (answer != QMessageBox::Yes) {
      edit->selectAll();
      m_combo->setFocus(Qt::OtherFocusReason);
      return false;
    }
    m_presets[target] = preset;
  }
  if (target < 0) {
    m_presets.append(preset);
    appendItem(preset);
    m_combo->setItemData(m_combo->count() - 1, 0, kFlagsRole);
    target = m_presets.size() - 1;
  }
  m_presets[target].name = name;
  m_presets[target].id = nextId();
  if (m_combo->itemText(target) != name) m_combo->setItemText(target, name);
  m_current = target;
  finishSelection(target);
  if (m_mode == Render) queueRender(target);
  emit PresetListChanged();
  return true;
}

void PresetsComboUI::deleteCurrentPreset() {
  if (m_current >= m_presets.size()) m_current = m_presets.size() - 1;
  if (m_current < m_firstUser) return;
  const auto answer = PresetsPrompts::question(this, QCoreApplication::translate("PresetsComboUI", "Warning"),
                                               QCoreApplication::translate("PresetsComboUI", "Delete this preset?"));
  if (answer != QMessageBox::Yes) return;
  m_presets.removeAt(m_current);
  m_combo->removeItem(m_current);
  int index = m_current >= m_presets.size() ? m_presets.size() - 1 : m_current;
  if (index == m_firstUser - 1 && index > 0) --index;
  selectPreset(index, true);
  emit PresetListChanged();
}

void PresetsComboUI::deletePreset(int index) {
  if (index == m_current) {
    deleteCurrentPreset();
    return;
  }
  if (index < m_firstUser || index >= m_presets.size()) return;
  const auto answer = PresetsPrompts::question(this, QCoreApplication::translate("PresetsComboUI", "Warning"),
                                               QCoreApplication::translate("PresetsComboUI", "Delete this preset?"));
  if (answer != QMessageBox::Yes) return;
  m_presets.removeAt(index);
  m_combo->removeItem(index);
  if (m_current > index) --m_current;
  emit PresetListChanged();
}

void PresetsComboUI::renamePreset(int index, const QString& newName) {
  if (index < m_firstUser || index >= m_presets.size()) return;
  if (!isStorableName(newName) || newName.isEmpty()) {
    // Put the model's text back: the in-place editor has already changed it.
    if (m_combo->itemText(index) != m_presets.at(index).name) m_combo->setItemText(index, m_presets.at(index).name);
    return;
  }
  bool taken = false;
  for (int i = 0; i < m_presets.size() && !taken; ++i) taken = i != index && m_presets.at(i).name == newName;
  const QString name = taken ? uniqueName(m_presets, newName) : newName;
  m_presets[index].name = name;
  if (m_combo->itemText(index) != name) m_combo->setItemText(index, name);
  emit PresetListChanged();
}

bool PresetsComboUI::movePreset(int from, int to) {
  const int count = m_combo->count();
  const int target = std::clamp(to, 0, std::max(count - 1, 0));
  if (target == from) return true;
  if (from < 0 || from >= count) return false;
  auto* model = qobject_cast<QStandardItemModel*>(m_combo->model());
  if (!model) return false;
  const QList<QStandardItem*> row = model->takeRow(from);
  if (row.isEmpty()) return false;
  model->insertRow(target, row.first());
  m_presets.move(from, target);
  if (m_current == from)
    m_current = target;
  else if (from < m_current && m_current <= target)
    --m_current;
  else if (target <= m_current && m_current < from)
    ++m_current;
  m_combo->setCurrentIndex(m_current);
  emit PresetListChanged();
  return true;
}

int PresetsComboUI::importPresets(const QList<Preset>& presets, bool deleteAllBeforeImport, bool renameOnConflict) {
  int changes = 0;
  if (deleteAllBeforeImport && m_presets.size() > m_firstUser) {
    changes = m_presets.size() - m_firstUser;
    while (m_presets.size() > m_firstUser) m_presets.removeLast();
    while (m_combo->count() > m_firstUser) m_combo->removeItem(m_combo->count() - 1);
    if (m_current >= m_presets.size()) m_current = m_presets.size() - 1;
  }
  if (presets.isEmpty()) {
    if (changes >= 1) {
      // The separator is never selected: with every user preset gone the
      // last built-in is.
      int index = m_presets.size() - 1;
      if (index == m_firstUser - 1 && index > 0) --index;
      selectPreset(index, true);
      emit PresetListChanged();
    }
    return changes;
  }
  int imported = 0;
  for (const Preset& incoming : presets) {
    if (!isStorableName(incoming.name)) {
      qCWarning(lcPresets) << "Preset import: name refused:" << incoming.name;
      continue;
    }
    Preset copy = incoming;
    int existing = -1;
    for (int i = 0; i < m_presets.size() && existing < 0; ++i)
      if (m_presets.at(i).name == copy.name) existing = i;
    if (existing >= 0) {
      if (!renameOnConflict && existing >= m_firstUser) {
        m_presets.removeAt(existing);
        m_combo->removeItem(existing);
        if (m_current > existing) --m_current;
        ++changes;
      } else {
        copy.name = uniqueName(m_presets, copy.name);
      }
    }
    copy.id = nextId();
    m_presets.append(copy);
    appendItem(copy);
    m_combo->setItemData(m_combo->count() - 1, 0, kFlagsRole);
    ++imported;
  }
  changes += imported;
  if (changes == 0) return 0;
  queueRenders();
  selectPreset(m_presets.size() - 1, true);
  emit PresetListChanged();
  return changes;
}

void PresetsComboUI::rebuildItems(const QStringList& liked) {
  m_combo->clear();
  auto* model = qobject_cast<QStandardItemModel*>(m_combo->model());
  for (int i = 0; i < m_presets.size(); ++i) {
    const Preset& p = m_presets.at(i);
    int flags = 0;
    if (i < m_firstUser) flags = BuiltInFlag + SeparatorFlag * int(p.name.isEmpty());
    if (liked.contains(p.name)) flags += LikedFlag;
    if (flags & SeparatorFlag)
      m_combo->insertSeparator(m_combo->count());
    else
      m_combo->addItem((flags & LikedFlag) ? QIcon(m_heart) : QIcon(), p.name);
    // Views of the model tell user presets by the editable flag.
    if ((flags & BuiltInFlag) && model)
      if (QStandardItem* item = model->item(m_combo->count() - 1)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    m_combo->setItemData(m_combo->count() - 1, flags, kFlagsRole);
  }
}

void PresetsComboUI::OnSavePresetClicked() {
  if (!m_collectFn) {
    emit SavePresetClicked();
    return;
  }
  Preset p = makePreset(QStringLiteral("Default"), 0);
  m_collectFn(p);
  savePreset(p);
}

void PresetsComboUI::OnDeletePresetClicked() {
  deleteCurrentPreset();
}

void PresetsComboUI::OnResetParamClicked() {
  selectPreset(std::max(std::min(int(m_presets.size()) - 1, m_current), 0), true);
}

void PresetsComboUI::OnComboPresetsActivated(int index) {
  selectPreset(index, true);
}

}  // namespace Tavro::XmlTools
