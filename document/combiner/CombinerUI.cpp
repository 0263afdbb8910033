/*
 * Builds the panel that edits a layer's blend mode, opacity, channel set and Blend If ranges, and
 * keeps the edits of one showing in a single workspace transaction. The constructor fills the
 * widgets from the layer; start() then binds the channel boxes and opens the transaction. The
 * first real change obtains an editable layer from the workspace and later changes write to it,
 * while m_layer serves as the state before the edit. accept() compares the two and commits, or
 * rolls back on cancel or when nothing differs.
 */
#include "document/combiner/CombinerUI.h"

#include "document/WorkSpace.h"

#include "core/SettingsGroup.h"
#include "core/SettingsMap.h"
#include "gui/Param.h"
#include "gui/RangeGradientSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tavro::Document {

// These pointers do not own the widgets: each widget has the panel or one of its group boxes as
// parent, and Qt deletes it with that parent.
struct CombinerUI::Widgets {
  QVBoxLayout* verticalLayout;
  QGroupBox* groupBox_General;
  QGridLayout* gridLayout_2;
  QLabel* label;
  QComboBox* cbBlendMode;
  Tavro::GUI::Param* slOpacity;
  QFrame* line;
  QLabel* label_3;
  QCheckBox* checkBoxCh[4];
  QGroupBox* groupBoxBlendIf;
  QGridLayout* gridLayout;
  QLabel* label_4;
  QLabel* vThisLayerMin;
  QLabel* vThisLayerMax;
  Tavro::GUI::RangeGradientSlider* slThisLayer;
  QLabel* label_5;
  QLabel* vUnderLayerMin;
  QLabel* vUnderLayerMax;
  Tavro::GUI::RangeGradientSlider* slUnderLayer;
};

namespace {

constexpr int kSpacing = 4;
constexpr int kOpacityMax = 100;
constexpr int kPassThrough = LayerCombiner::kModePassThrough;
constexpr int kNormal = LayerCombiner::kModeNormal;
constexpr int kDissolve = LayerCombiner::kModeDissolve;
using Tavro::DataStorage::kAlphaBit;
using Tavro::DataStorage::kColourBits;
using Tavro::DataStorage::kIndexId;
// Node flags for the workspace's update calls. The slots pass kImageAndBlend for Blend If changes
// and wherever Dissolve is involved, and kBlendOnly otherwise.
constexpr uint32_t kBlendOnly = uint32_t(-2);
constexpr uint32_t kImageAndBlend = uint32_t(-3);
constexpr uint32_t kChangeBlend = 0x80;
// Includes the kChangeBlend bit: 0xC0 is 0x80 | 0x40.
constexpr uint32_t kChangeChannels = 0xC0;
constexpr int kBlendTransactionFlags = 0x12;
// start() stores the channel id on each check box under this name and OnChannelsChanged reads it
// back, so both must use the same key.
const char kChannelProperty[] = "channelType";

QString shortName(int id) {
  static const char* const names[] = {"?", "Gray", "R", "G", "B", "C", "M", "Y", "K", "L", "A", "B"};
  return QString::fromLatin1(id >= 1 && id <= 11 ? names[id] : names[0]);
}

// These names go into the recorded command through SaveChannelSet, not onto the panel, so changing
// one changes what gets recorded.
QString recordName(int id) {
  static const char* const names[] = {"(None)",      "Gray",        "Red",         "Green",       "Blue",
                                      "Cyan",        "Magenta",     "Yellow",      "Black",       "L",
                                      "A",           "B",           "Indexed",     "Alpha",       "Mask",
                                      "Selection",   "Extra",       "(UserType0)", "(UserType1)", "(UserType2)",
                                      "(UserType3)", "(UserType4)", "(UserType5)", "(UserType6)", "(UserType7)"};
  return QString::fromLatin1(id >= 0 && id <= 24 ? names[id] : "(wrong channel id)");
}

// A stop position as a byte; positions outside 0..1 saturate.
uint8_t toByte(float p) {
  // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
  const float v = p * 255.0f + 0.5f;
  // Written as a negated comparison so that NaN also returns 0 and never reaches the cast to int.
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : uint8_t(int(v));
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
  QLabel* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setText(text);
  return l;
}

// A flat titled group added to column, with a grid of the panel's spacing
// inside it.
QGroupBox* makeGroup(QWidget* parent, QVBoxLayout* column, const char* name, const QString& title, QGridLayout*& grid,
                     const char* gridName) {
  auto* box = new QGroupBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setFlat(true);
  box->setTitle(title);
  column->addWidget(box);
  // Giving the grid its box as parent installs it as the box's layout. The caller receives it
  // through the reference and adds its own rows.
  grid = new QGridLayout(box);
  grid->setObjectName(QString::fromLatin1(gridName));
  grid->setSpacing(kSpacing);
  grid->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
  return box;
}

Tavro::GUI::RangeGradientSlider* makeRangeSlider(QWidget* parent, const char* name) {
  auto* s = new Tavro::GUI::RangeGradientSlider(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setMinimumSize(0, 13);
  return s;
}

void setUpRange(Tavro::GUI::RangeGradientSlider* s, const BlendIfRange& r) {
  const float k = Tavro::DataStorage::kC8;
  s->setPaired(true);
  // The handle order is a contract with OnCombinerFilterChanged, which reads positions 0 to 3 back
  // as MinBeg, MinEnd, MaxBeg and MaxEnd.
  s->setPositions({float(r.MinBeg) * k, float(r.MinEnd) * k, float(r.MaxBeg) * k, float(r.MaxEnd) * k});
  s->setStopColors(0, Qt::white, Qt::black);
  s->setStopColors(1, Qt::white, Qt::black);
  s->setStopColors(2, Qt::darkGray, Qt::black);
  s->setStopColors(3, Qt::darkGray, Qt::black);
}

}  // namespace

CombinerUI::CombinerUI(Layer* layer, QWidget* parent) : BaseAutomationUI(parent), m_ui(new Widgets), m_layer(layer) {
  // The m_current pointers are what the slots read as the present state. They start at the layer's
  // own objects, either of which may be null, and move to the editable ones once EditCombiner or
  // EditFilter has run.
  m_current = layer;
  m_currentCombiner = layer->combiner().get();
  m_currentFilter = layer->combinerFilter().get();

  Widgets& u = *m_ui;
  if (objectName().isEmpty()) setObjectName(QStringLiteral("CombinerUIClass"));
  resize(277, 190);
  setMinimumSize(230, 190);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  u.verticalLayout = new QVBoxLayout(this);
  u.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  u.verticalLayout->setSpacing(kSpacing);
  u.verticalLayout->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);

  u.groupBox_General = makeGroup(this, u.verticalLayout, "groupBox_General",
                                 QCoreApplication::translate("CombinerUIClass", "General"), u.gridLayout_2,
                                 "gridLayout_2");
  u.label = makeLabel(u.groupBox_General, "label", QCoreApplication::translate("CombinerUIClass", "Blend Mode"));
  u.gridLayout_2->addWidget(u.label, 0, 0);
  u.cbBlendMode = new QComboBox(u.groupBox_General);
  u.cbBlendMode->setObjectName(QStringLiteral("cbBlendMode"));
  QSizePolicy comboPolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  comboPolicy.setHeightForWidth(u.cbBlendMode->sizePolicy().hasHeightForWidth());
  u.cbBlendMode->setSizePolicy(comboPolicy);
  u.cbBlendMode->setIconSize(QSize(0, 0));
  u.gridLayout_2->addWidget(u.cbBlendMode, 0, 1, 1, 6);
  u.slOpacity = new Tavro::GUI::Param(u.groupBox_General);
  u.slOpacity->setObjectName(QStringLiteral("slOpacity"));
  u.slOpacity->setText(QCoreApplication::translate("CombinerUIClass", "Opacity"));
  u.gridLayout_2->addWidget(u.slOpacity, 1, 0, 1, 7);
  u.line = new QFrame(u.groupBox_General);
  u.line->setObjectName(QStringLiteral("line"));
  u.line->setFrameShape(QFrame::HLine);
  u.line->setFrameShadow(QFrame::Sunken);
  u.gridLayout_2->addWidget(u.line, 2, 0, 1, 7);
  u.label_3 = makeLabel(u.groupBox_General, "label_3", QCoreApplication::translate("CombinerUIClass", "Channels"));
  u.gridLayout_2->addWidget(u.label_3, 4, 0);
  // Four boxes are made whatever the document holds; start() gives them their channels and hides
  // the rest.
  for (int i = 0; i < 4; ++i) {
    u.checkBoxCh[i] = new QCheckBox(u.groupBox_General);
    u.checkBoxCh[i]->setObjectName(QStringLiteral("checkBoxCh%1").arg(i + 1));
    u.gridLayout_2->addWidget(u.checkBoxCh[i], 4, i + 1);
  }

  u.groupBoxBlendIf = makeGroup(this, u.verticalLayout, "groupBoxBlendIf",
                                QCoreApplication::translate("CombinerUIClass", "Blend If"), u.gridLayout, "gridLayout");
  const QString unset = QStringLiteral("255 / 255");
  u.label_4 = makeLabel(u.groupBoxBlendIf, "label_4", QCoreApplication::translate("CombinerUIClass", "This Layer"));
  u.gridLayout->addWidget(u.label_4, 0, 0);
  u.vThisLayerMin = makeLabel(u.groupBoxBlendIf, "vThisLayerMin", unset);
  u.gridLayout->addWidget(u.vThisLayerMin, 0, 1);
  u.vThisLayerMax = makeLabel(u.groupBoxBlendIf, "vThisLayerMax", unset);
  u.gridLayout->addWidget(u.vThisLayerMax, 0, 2);
  u.slThisLayer = makeRangeSlider(u.groupBoxBlendIf, "slThisLayer");
  u.gridLayout->addWidget(u.slThisLayer, 1, 0, 1, 3);
  u.label_5 =
      makeLabel(u.groupBoxBlendIf, "label_5", QCoreApplication::translate("CombinerUIClass", "Underlying Layer"));
  u.gridLayout->addWidget(u.label_5, 2, 0);
  u.vUnderLayerMin = makeLabel(u.groupBoxBlendIf, "vUnderLayerMin", unset);
  u.gridLayout->addWidget(u.vUnderLayerMin, 2, 1);
  u.vUnderLayerMax = makeLabel(u.groupBoxBlendIf, "vUnderLayerMax", unset);
  u.gridLayout->addWidget(u.vUnderLayerMax, 2, 2);
  u.slUnderLayer = makeRangeSlider(u.groupBoxBlendIf, "slUnderLayer");
  u.gridLayout->addWidget(u.slUnderLayer, 3, 0, 1, 3);
  // Matches slots named on_object_signal against the object names set above, so it has to follow
  // the creation of the children. The slots in this file do not follow that pattern and are
  // connected by hand below.
  QMetaObject::connectSlotsByName(this);

  // A layer without a combiner shows as Pass Through if it is a group and as Normal otherwise, at
  // full opacity. OnBlendModeChanged and OnOpacityChanged repeat these defaults to detect a
  // change, so keep them the same.
  const int mode = m_currentCombiner ? m_currentCombiner->mode : (isGroup() ? kPassThrough : kNormal);
  const float opacity = m_currentCombiner ? m_currentCombiner->opacity : 1.0f;
  // The combo is filled before its signal is connected, so choosing the initial entry does not
  // call the slot. The opacity and range sliders below follow the same order.
  LayerCombiner::FillModeCombo(u.cbBlendMode, isGroup(), mode);
  connect(u.cbBlendMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CombinerUI::OnBlendModeChanged);

  u.slOpacity->setRange(0, kOpacityMax);
  // The slider holds whole percent: an opacity of 0.333 shows as 33, and the stored value stays
  // 0.333 until the slider is moved.
  u.slOpacity->setValue(int(std::round(double(opacity) * u.slOpacity->maximum())));
  connect(u.slOpacity, &Tavro::GUI::Param::valueChanged, this, &CombinerUI::OnOpacityChanged);

  const BlendIfRange thisRange = m_currentFilter ? m_currentFilter->ThisLayer : LayerCombinerFilter::kFull;
  const BlendIfRange underRange = m_currentFilter ? m_currentFilter->UnderlyingLayer : LayerCombinerFilter::kFull;
  setUpRange(u.slThisLayer, thisRange);
  UpdateRangeLabels(u.vThisLayerMin, u.vThisLayerMax, thisRange);
  setUpRange(u.slUnderLayer, underRange);
  UpdateRangeLabels(u.vUnderLayerMin, u.vUnderLayerMax, underRange);
  connect(u.slThisLayer, &Tavro::GUI::RangeGradientSlider::defferedValueChanged, this,
          &CombinerUI::OnCombinerFilterChanged);
  connect(u.slUnderLayer, &Tavro::GUI::RangeGradientSlider::defferedValueChanged, this,
          &CombinerUI::OnCombinerFilterChanged);
}

CombinerUI::~CombinerUI() = default;

// Each end shows one number while its two halves coincide and both once they are split: {0, 40,
// 200, 200} reads "0 / 40" and "200".
void CombinerUI::UpdateRangeLabels(QLabel* min, QLabel* max, const BlendIfRange& r) {
  min->setText(r.MinBeg == r.MinEnd ? QStringLiteral("%1").arg(r.MinBeg)
                                    : QStringLiteral("%1 / %2").arg(r.MinBeg).arg(r.MinEnd));
  max->setText(r.MaxBeg == r.MaxEnd ? QStringLiteral("%1").arg(r.MaxBeg)
                                    : QStringLiteral("%1 / %2").arg(r.MaxBeg).arg(r.MaxEnd));
}

// Joins the names in ascending id order with '|', so bits 2, 3 and 4 give "Red|Green|Blue". An
// empty set writes an empty string.
void CombinerUI::SaveChannelSet(uint32_t channels, Tavro::SettingsGroupRW& group) {
  QString text;
  for (int id = 0; id < 32; ++id) {
    if (!(channels >> id & 1u)) continue;
    text += text.isEmpty() ? recordName(id) : QStringLiteral("|%1").arg(recordName(id));
  }
  group.setValue(QStringLiteral("Set"), text);
}

// False until start() has set m_ws, and again whenever the workspace has no open transaction.
// Every slot and accept() test it before touching the document.
bool CombinerUI::editing() const {
  return m_ws && m_ws->InTransaction();
}

void CombinerUI::start(WorkSpace* ws) {
  // One showing, one transaction.
  if (m_ws || !ws) return;
  m_ws = ws;
  // Without a document the set is empty and all four boxes end up hidden.
  const uint32_t documentSet = ws->Document() ? ws->Document()->Channels() : 0;
  int box = 0;
  for (int id = 0; id < 32 && box < 4; ++id) {
    // Takes the document's colour channels in id order, leaving out the index channel. An RGB
    // document fills three boxes and the fourth is hidden below.
    if (!(documentSet >> id & 1u) || !(kColourBits >> id & 1u) || id == kIndexId) continue;
    QCheckBox* b = m_ui->checkBoxCh[box++];
    // Set before the connect below, so showing the initial state does not count as an edit.
    b->setCheckState(m_layer->channels() >> id & 1u ? Qt::Checked : Qt::Unchecked);
    b->setText(shortName(id));
    b->setProperty(kChannelProperty, id);
    connect(b, &QCheckBox::stateChanged, this, &CombinerUI::OnChannelsChanged);
  }
  for (; box < 4; ++box) m_ui->checkBoxCh[box]->hide();
  ws->TransactionBegin(QStringLiteral("Blend Property"), QString(), kBlendTransactionFlags);
}

// Makes the layer and its combiner writable on the first change and returns at once afterwards. It
// returns false if the workspace yields no layer for the id, and callers then drop the change. The
// layer must come first, because a new combiner is installed through m_editable.
bool CombinerUI::EditCombiner() {
  if (m_editableCombiner) return true;
  if (!m_editable) {
    DocumentData::ptr_t& doc = m_ws->ChangeData();
    Layer::ptr_t& slot = m_ws->ChangeLayer(doc, m_layer->id(), 0);
    if (!slot) return false;
    m_editable = m_current = slot.get();
  }
  // This local pointer and the layer each hold one reference, so a count of 2 means nobody else
  // shares the combiner. A count of 3 or more means another holder, such as the old layer, would
  // see the edit, hence the clone.
  LayerCombiner::ptr_t combiner = m_editable->combiner();
  // The copy of the layer still shares its combiner with the version before.
  if (!combiner || combiner->refCount() > 2) {
    combiner = combiner ? LayerCombiner::ptr_t(combiner->Clone()) : LayerCombiner::ptr_t(new LayerCombiner);
    m_editable->SetCombiner(combiner);
  }
  // Plain pointers suffice here, because the layer holds the reference that keeps the combiner
  // alive.
  m_editableCombiner = m_currentCombiner = combiner.get();
  return true;
}

// Does for the Blend If filter what EditCombiner does for the combiner. It calls that first to get
// m_editable, so a filter edit also gives the layer a combiner of its own.
bool CombinerUI::EditFilter() {
  if (m_editableFilter) return true;
  if (!EditCombiner()) return false;
  LayerCombinerFilter::ptr_t filter = m_editable->combinerFilter();
  if (!filter || filter->refCount() > 2) {
    filter = filter ? LayerCombinerFilter::ptr_t(new LayerCombinerFilter(*filter))
                    : LayerCombinerFilter::ptr_t(new LayerCombinerFilter);
    m_editable->SetCombinerFilter(filter);
  }
  m_editableFilter = m_currentFilter = filter.get();
  return true;
}

void CombinerUI::OnBlendModeChanged(int index) {
  // Qt reports index -1 when the combo has no current item.
  if (index < 0 || !editing()) return;
  const int mode = m_ui->cbBlendMode->itemData(index, Qt::UserRole).toInt();
  const int old = m_currentCombiner ? m_currentCombiner->mode : (isGroup() ? kPassThrough : kNormal);
  // The comparison comes before EditCombiner, so picking the same mode again copies nothing.
  if (mode == old || !EditCombiner()) return;
  m_editableCombiner->SetMode(mode);
  // True when exactly one of the two modes is Dissolve: Normal to Dissolve passes kImageAndBlend,
  // Normal to Multiply kBlendOnly.
  m_ws->UpdateLayerNodeFlags(m_layer->id(), (old == kDissolve) != (mode == kDissolve) ? kImageAndBlend : kBlendOnly);
  m_ws->NotifyChanges(kChangeBlend);
}

void CombinerUI::OnOpacityChanged(int value) {
  if (!editing()) return;
  const float o = std::clamp(float(value) / float(m_ui->slOpacity->maximum()), 0.0f, 1.0f);
  const float old = m_currentCombiner ? m_currentCombiner->opacity : 1.0f;
  constexpr float kSameOpacity = 1e-6f;
  // One slider step is 0.01, far above the tolerance, so this only filters out float noise.
  if (std::fabs(o - old) <= kSameOpacity || !EditCombiner()) return;
  m_editableCombiner->SetOpacity(o);
  m_ws->UpdateLayerNode(m_layer->id(), m_editableCombiner->mode == kDissolve ? kImageAndBlend : kBlendOnly, kAlphaBit);
  m_ws->NotifyChanges(kChangeBlend);
}

void CombinerUI::OnChannelsChanged() {
  // The four boxes share this slot, and sender() tells which one changed; it is null if the slot
  // is called directly.
  auto* box = qobject_cast<QCheckBox*>(sender());
  if (!editing() || !box) return;
  const int id = box->property(kChannelProperty).toInt();
  // Keeps the shifts below within the 32 bits of the set.
  if (id < 0 || id > 31) return;
  // Starts from m_current, not m_layer, so successive toggles add up. With 0x1C set, clearing id 3
  // gives 0x14, and clearing id 2 next gives 0x10.
  const uint32_t set = m_current->channels();
  const uint32_t changed = box->checkState() == Qt::Checked ? set | 1u << id : set & ~(1u << id);
  if (changed == set || !EditCombiner()) return;
  m_editable->SetChannels(changed);
  const bool dissolve = m_currentCombiner && m_currentCombiner->mode == kDissolve;
  m_ws->UpdateLayerNode(m_layer->id(), dissolve ? kImageAndBlend : kBlendOnly, 1u << id);
  m_ws->NotifyChanges(kChangeChannels);
}

void CombinerUI::OnCombinerFilterChanged() {
  auto* slider = qobject_cast<Tavro::GUI::RangeGradientSlider*>(sender());
  if (!editing() || !slider || slider->handleCount() < 4) return;
  const bool own = slider == m_ui->slThisLayer;
  QLabel* minLabel = own ? m_ui->vThisLayerMin : m_ui->vUnderLayerMin;
  QLabel* maxLabel = own ? m_ui->vThisLayerMax : m_ui->vUnderLayerMax;
  const BlendIfRange old = m_currentFilter ? (own ? m_currentFilter->ThisLayer : m_currentFilter->UnderlyingLayer)
                                           : LayerCombinerFilter::kFull;
  uint8_t b[4];
  for (int i = 0; i < 4; ++i) b[i] = toByte(slider->position(i));
  // Forces the four values into ascending order, working from the top handle down so that one pass
  // is enough: 100, 90, 80, 70 becomes 70, 70, 70, 70. From the bottom up, the same input would
  // end as 90, 80, 70, 70.
  b[2] = std::min(b[2], b[3]);
  b[1] = std::min(b[1], b[2]);
  b[0] = std::min(b[0], b[1]);
  const BlendIfRange range{b[0], b[1], b[2], b[3]};
  // The labels are refreshed before the equality test, so they follow the slider even when the
  // stored range stays the same.
  UpdateRangeLabels(minLabel, maxLabel, range);
  if (range == old || !EditFilter()) return;
  (own ? m_editableFilter->ThisLayer : m_editableFilter->UnderlyingLayer) = range;
  m_ws->UpdateLayerNodeFlags(m_layer->id(), kImageAndBlend);
  m_ws->NotifyChanges(kChangeBlend);
}

// Ends the transaction in one of two ways. What counts is the difference from m_layer, not whether
// a slot ran: if a layer already had a combiner, moving its opacity from 100 to 40 and back ends
// in a rollback.
void CombinerUI::accept(bool ok) {
  if (!editing()) return;
  bool channels = false, combiner = false, filter = false;
  if (m_editable) {
    channels = m_layer->channels() != m_editable->channels();
    // A layer that had no combiner counts as changed as soon as one was created for it.
    combiner = m_editableCombiner && (!m_layer->combiner() || *m_layer->combiner() != *m_editableCombiner);
    // An edited filter that has become neutral is taken off the layer. This must precede the
    // comparison below, and the raw pointers are cleared because the layer's reference to the
    // filter is gone.
    if (m_editableFilter && m_editableFilter->IsNeutral()) {
      m_editable->SetCombinerFilter(LayerCombinerFilter::ptr_t());
      m_editableFilter = m_currentFilter = nullptr;
    }
    const LayerCombinerFilter* before = m_layer->combinerFilter().get();
    if (before && before->IsNeutral()) before = nullptr;
    const LayerCombinerFilter* after = m_editable->combinerFilter().get();
    // No filter on either side means no change, a filter on one side only is a change, and with
    // two the values decide.
    filter = (before || after) && !(before && after && *before == *after);
  }
  if (!ok || !(channels || combiner || filter)) {
    m_ws->TransactionRollback();
    return;
  }
  // The record is built while the transaction is still open and holds only the parts that changed.
  if (recording) {
    Tavro::SettingsMap record;
    Tavro::SettingsGroupRW root(&record, QString());
    if (combiner) m_editableCombiner->Save(root);
    if (channels) {
      Tavro::SettingsGroupRW group = root.group(QStringLiteral("BlendChannels"));
      SaveChannelSet(m_editable->channels() & kColourBits, group);
    }
    // An absent CombinerFilter entry means the filter did not change, so a removal needs its own
    // "remove" mark.
    if (filter) {
      if (const LayerCombinerFilter* after = m_editable->combinerFilter().get())
        after->Save(root);
      else
        root.group(QStringLiteral("CombinerFilter")).setValue(QStringLiteral("remove"), true);
    }
    // record and root live in this block, so a receiver must read them during the emit and not
    // keep the pointer.
    emit WriteCommand("SetLayerBlendParams", m_ws, &root);
  }
  m_ws->TransactionCommit();
}

}  // namespace Tavro::Document
