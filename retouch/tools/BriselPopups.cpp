/*
 * Builds a popup with copies of the checked tool's option controls, so that the options can be
 * changed beside the pointer. A change in a copy goes straight to the original control. Control
 * passes from make(), which builds the copies and records the opening values, to exec(), which
 * places and shows the popup, and ends in accept(), which keeps the edits or puts the recorded
 * values back. The lists of originals, copies and saved values run in parallel: one index means
 * the same option in all three. One popup exists at a time, and tearDown() releases everything
 * that belongs to it.
 */
#include "retouch/tools/BriselPopups.h"

#include "gui/PowerParam.h"
#include "gui/TavroParam.h"
#include "gui/TavroParamDouble.h"
#include "gui/docking/ContextUiEvent.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace Tavro::Document::Filters {

namespace {

// The popup opens just under and right of the pointer's tip.
constexpr int kCursorOffset = 2;

// The first match in the table's own order wins, and entries without an action are passed over.
// The result points into the table, so it holds only as long as that entry does.
const ToolEntry* firstCheckedTool(const ToolTable& table) {
  for (const auto& [id, e] : table) {
    if (e.action && e.action->isChecked()) return &e;
  }
  return nullptr;
}

// Null counts as a control: it stands for a separator line. Widgets of other types are dropped
// here, before the parallel lists are sized, so the branches in make() cover every entry that is
// left.
bool isPopupControl(QWidget* c) {
  return !c || qobject_cast<QCheckBox*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<TavroParam*>(c) ||
         qobject_cast<TavroParamDouble*>(c) || qobject_cast<PowerParam*>(c);
}

}  // namespace

// Call this after the copy has its range and value, so that filling it in does not write to the
// original. The setter is a parameter because the slider types name theirs differently.
// optionChanged carries the original, not the copy, so listeners never meet a widget that goes
// with the popup.
template <class P>
void BriselPopups::linkSlider(P* copy, P* original, void (P::*setter)(int)) {
  copy->spinBox()->setMinimumWidth(original->spinBox()->minimumWidth());
  copy->setTimerInterval(kDelayMs);
  m_connections.append(connect(copy, &P::sliderChanged, original, setter));
  m_connections.append(
      connect(copy, qOverload<int>(&P::valueChanged), this, [this, original] { emit optionChanged(original); }));
}

BriselPopups::BriselPopups(QObject* parent) : QObject(parent) {}

// Does not restore anything: edits already passed to the originals stay.
BriselPopups::~BriselPopups() {
  tearDown();
}

// The corner starts two pixels left of and above the cursor, then moves back from the right and
// bottom edges. With an area 1920 wide from 0, right() is 1919; a popup 200 wide at cursor x 1900
// starts at 1898, would pass the edge, and is moved to 1919 - 200 - 1 = 1718.
QPoint BriselPopups::placement(const QPoint& cursor, const QSize& size, const QRect& available) {
  QPoint p = cursor - QPoint(kCursorOffset, kCursorOffset);
  if (p.x() + size.width() + 1 > available.right()) p.setX(available.right() - size.width() - 1);
  if (p.y() + size.height() + 1 > available.bottom()) p.setY(available.bottom() - size.height() - 1);
  return p;
}

// Builds the popup without showing it. While one is open that same popup is returned, whichever
// tool is checked by now. Null means no window, no checked tool, or a tool without options.
QWidget* BriselPopups::make(const ToolTable& table, QWidget* imageWindow, const QPushButton* defaults) {
  qWarning("Brisel::MakeContextUI() enter\n");
  if (!imageWindow) {
    qWarning("Brisel::MakeContextUI() exit 0\n");
    return nullptr;
  }
  if (m_popup) {
    qWarning("Brisel::MakeContextUI() exit 1\n");
    return m_popup;
  }
  const ToolEntry* tool = firstCheckedTool(table);
  if (!tool || tool->options.isEmpty()) {
    qWarning("Brisel::MakeContextUI() exit 2\n");
    return nullptr;
  }
  // The loop below appends to m_controls, so the list must be empty first.
  tearDown();
  for (const OptionBinding& b : tool->options) {
    if (isPopupControl(b.control)) m_controls.append(b.control);
  }
  m_clones = QList<QWidget*>();
  m_saved = QList<QVariant>();
  // Placeholders keep the indexes aligned. A separator keeps its null copy and invalid value, by
  // which resetCopies() and accept() skip it.
  for (int i = 0; i < m_controls.size(); ++i) {
    m_clones.append(nullptr);
    m_saved.append(QVariant());
  }

  qWarning("Brisel::MakeContextUI() make\n");
  auto* popup = new QWidget(imageWindow, Qt::Popup | Qt::FramelessWindowHint);
  m_popup = popup;
  popup->setMinimumWidth(kMinimumWidth);
  popup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->setSpacing(kSpacing);
  popup->setLayout(layout);
  for (int i = 0; i < m_controls.size(); ++i) {
    QWidget* control = m_controls[i];
    if (!control) {
      auto* line = new QFrame(popup);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      layout->addWidget(line);
      continue;
    }
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      auto* copy = new QCheckBox(box->text(), popup);
      copy->setObjectName(box->objectName());
      copy->setStatusTip(box->statusTip());
      copy->setChecked(box->isChecked());
      // Connected after setChecked, so the initial state is not sent back to the original.
      m_connections.append(connect(copy, &QCheckBox::toggled, box, &QCheckBox::setChecked));
      m_saved[i] = box->isChecked();
      m_clones[i] = copy;
      layout->addWidget(copy);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      auto* row = new QHBoxLayout;
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(kComboRowSpacing);
      auto* label = new QLabel(combo->windowTitle(), popup);
      label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
      label->setStatusTip(combo->statusTip());
      auto* copy = new QComboBox(popup);
      copy->setObjectName(combo->objectName());
      copy->setIconSize(QSize(0, 0));
      copy->setStatusTip(combo->statusTip());
      // Adding the first item to an empty combo box makes it current and signals the change. The
      // connection therefore waits until the list and index are set; otherwise the original would
      // jump to index 0.
      for (int k = 0; k < combo->count(); ++k) copy->addItem(combo->itemText(k));
      copy->setCurrentIndex(combo->currentIndex());
      row->addWidget(label);
      row->addWidget(copy);
      layout->addLayout(row);
      m_connections.append(
          connect(copy, qOverload<int>(&QComboBox::currentIndexChanged), combo, &QComboBox::setCurrentIndex));
      m_saved[i] = combo->currentIndex();
      m_clones[i] = copy;
    } else if (auto* param = qobject_cast<TavroParam*>(control)) {
      auto* copy = new TavroParam(popup);
      copy->setText(param->text());
      copy->setUnits(param->units());
      copy->setObjectName(param->objectName());
      copy->setStatusTip(param->statusTip());
      copy->setRange(param->slider()->minimum(), param->slider()->maximum());
      copy->setIntValue(param->value());
      linkSlider(copy, param, &TavroParam::setIntValue);
      m_saved[i] = param->value();
      m_clones[i] = copy;
      layout->addWidget(copy);
    } else if (auto* dparam = qobject_cast<TavroParamDouble*>(control)) {
      auto* copy = new TavroParamDouble(popup);
      copy->setText(dparam->text());
      copy->setObjectName(dparam->objectName());
      copy->setStatusTip(dparam->statusTip());
      copy->setRange(dparam->slider()->minimum(), dparam->slider()->maximum());
      copy->setDoubleRange(dparam->spinBox()->decimals(), dparam->spinBox()->minimum(), dparam->spinBox()->maximum());
      copy->setIntValue(dparam->sliderValue());
      linkSlider(copy, dparam, &TavroParamDouble::setIntValue);
      // Saved as the integer slider position, not the displayed double, to match the setIntValue
      // call in accept().
      m_saved[i] = dparam->sliderValue();
      m_clones[i] = copy;
      layout->addWidget(copy);
    } else if (auto* power = qobject_cast<PowerParam*>(control)) {
      auto* copy = new PowerParam(popup);
      copy->setText(power->text());
      copy->setObjectName(power->objectName());
      copy->setStatusTip(power->statusTip());
      int minimum = 0, maximum = 0, pivot = 0;
      power->range(minimum, maximum, pivot);
      copy->setRange(minimum, maximum, pivot);
      copy->setValue(power->value());
      linkSlider(copy, power, &PowerParam::setValue);
      m_saved[i] = power->value();
      m_clones[i] = copy;
      layout->addWidget(copy);
    }
  }

  auto* reset = new QPushButton(popup);
  // Without a defaults button to copy from, the reset button is still added and connected, only
  // without a text.
  if (defaults) {
    reset->setText(defaults->text());
    reset->setObjectName(defaults->objectName());
    reset->setStatusTip(defaults->statusTip());
  }
  layout->addWidget(reset, 0, Qt::AlignRight);
  m_resetButton = reset;
  m_connections.append(connect(reset, &QPushButton::clicked, this, &BriselPopups::resetPressed));

  if (!m_eventFilter) m_eventFilter = new GUI::ContextUiEvent(imageWindow);
  m_eventFilter->closed = false;
  popup->installEventFilter(m_eventFilter);
  m_connections.append(connect(m_eventFilter, &GUI::ContextUiEvent::accept, this, &BriselPopups::answered));

  qWarning("Brisel::MakeContextUI() exit\n");
  return popup;
}

// Returns as soon as the popup is shown; the answer comes later through the event filter. The size
// is the larger of hint and minimum in each direction: a hint 150 wide with a minimum of 200 is
// placed as 200.
void BriselPopups::exec(const QPoint& cursor) {
  if (!m_popup) return;
  const QPoint p = cursor - QPoint(kCursorOffset, kCursorOffset);
  const QSize hint = m_popup->sizeHint();
  const QSize minimum = m_popup->minimumSize();
  const QSize size(std::max(hint.width(), minimum.width()), std::max(hint.height(), minimum.height()));
  // A point on no screen (between monitors, or after one was unplugged)
  // takes the primary screen's area.
  QScreen* screen = QGuiApplication::screenAt(p);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all the popup's own rectangle serves as the area, and placement() then
  // shifts it two pixels further left and up.
  const QRect available = screen ? screen->availableGeometry() : QRect(p, size);
  m_popup->move(placement(cursor, size, available));
  m_popup->show();
  m_popup->activateWindow();
}

// Copies values from the originals to the popup, against the usual direction. m_saved is left
// alone, so a later refusal still returns to the values from when the popup was built.
void BriselPopups::resetCopies() {
  for (int i = 0; i < m_controls.size() && i < m_clones.size(); ++i) {
    QWidget* control = m_controls[i];
    QWidget* clone = m_clones[i];
    if (!control || !clone) continue;
    // Without the block each copy would send its new value back to the original and report an
    // option change.
    const QSignalBlocker block(clone);
    // The static casts rely on make() having tested the types in this same order, so that each
    // copy has the type matched here.
    if (auto* box = qobject_cast<QCheckBox*>(control))
      static_cast<QCheckBox*>(clone)->setChecked(box->isChecked());
    else if (auto* combo = qobject_cast<QComboBox*>(control))
      static_cast<QComboBox*>(clone)->setCurrentIndex(combo->currentIndex());
    else if (auto* param = qobject_cast<TavroParam*>(control))
      static_cast<TavroParam*>(clone)->setIntValue(param->value());
    else if (auto* dparam = qobject_cast<TavroParamDouble*>(control))
      static_cast<TavroParamDouble*>(clone)->setIntValue(dparam->sliderValue());
    else if (auto* power = qobject_cast<PowerParam*>(control))
      static_cast<PowerParam*>(clone)->setValue(power->value());
  }
}

// The originals already hold the edits, so accepting only tears down. A slider that opened at 40
// and was dragged to 70 stays at 70 with ok true; with ok false it returns to 40. The result is
// true only when values were put back, and false also when no popup was open.
bool BriselPopups::accept(bool ok) {
  qWarning("Brisel::AcceptContextUI() enter\n");
  if (!m_popup) {
    qWarning("Brisel::AcceptContextUI() exit 0\n");
    return false;
  }
  const bool restored = !ok;
  if (restored) {
    for (int i = 0; i < m_controls.size() && i < m_saved.size(); ++i) {
      QWidget* control = m_controls[i];
      const QVariant& v = m_saved[i];
      if (!control || !v.isValid()) continue;
      if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setChecked(v.toBool());
      else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentIndex(v.toInt());
      else if (auto* param = qobject_cast<TavroParam*>(control))
        param->setIntValue(v.toInt());
      else if (auto* dparam = qobject_cast<TavroParamDouble*>(control))
        dparam->setIntValue(v.toInt());
      else if (auto* power = qobject_cast<PowerParam*>(control))
        power->setValue(v.toInt());
    }
  }
  // Comes after the restoring loop, because it empties m_controls and m_saved.
  tearDown();
  qWarning("Brisel::AcceptContextUI() exit\n");
  return restored;
}

// Can be called with nothing open. The connections go first, so hiding the popup can no longer
// reach the originals or the owner through them.
void BriselPopups::tearDown() {
  for (const QMetaObject::Connection& c : m_connections) QObject::disconnect(c);
  m_connections.clear();
  m_controls.clear();
  m_clones.clear();
  m_saved.clear();
  if (m_eventFilter) {
    if (m_popup) m_popup->removeEventFilter(m_eventFilter);
    m_eventFilter->setParent(nullptr);
    // Deletion is deferred, as for the popup below, because this may run inside a signal that the
    // filter or one of the popup's widgets is still sending.
    m_eventFilter->deleteLater();
    m_eventFilter = nullptr;
  }
  if (m_popup) {
    m_popup->hide();
    m_popup->deleteLater();
    m_popup = nullptr;
  }
  // The button is a child of the popup and is deleted with it, so only the pointer is cleared.
  m_resetButton = nullptr;
}

}  // namespace Tavro::Document::Filters
