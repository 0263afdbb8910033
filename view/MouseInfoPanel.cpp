/*
 * Hosts one replaceable content widget in a frameless window that follows the pointer. Tools fill
 * it through SetContent or Label, then call ShowAt as the pointer moves; Position turns widget
 * coordinates into a screen position. Units and resolution are read live from the assistant, with
 * fixed defaults when there is none.
 */
#include "view/MouseInfoPanel.h"

#include "gpu/GPUWidget.h"
#include "view/ImageWindow.h"
#include "view/InternalAssistant.h"
#include "view/OriginPlacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>

namespace Tavro::DataView {

MouseInfoPanel::MouseInfoPanel(InternalAssistant* a, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), assistant(a) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(3, 3, 7, 7);
  m_layout->setSpacing(2);
  // Keyboard focus given to the panel goes to the parent, so the readout doesn't take keys from
  // it.
  if (parent) setFocusProxy(parent);
}

MouseInfoPanel::~MouseInfoPanel() = default;

void MouseInfoPanel::SetContent(QWidget* widget) {
  if (m_content) {
    m_layout->removeWidget(m_content);
    m_content->hide();
    // Deletion waits for the event loop, so content can be replaced from within one of the old
    // widget's own handlers.
    m_content->deleteLater();
    m_content = nullptr;
  }
  if (widget) {
    widget->setParent(this);
    widget->setFocusProxy(parentWidget());
    m_layout->addWidget(widget);
    m_content = widget;
  } else {
    hide();
  }
}

QWidget* MouseInfoPanel::Content() const {
  return m_content;
}

// Content that is not a label is replaced, and so scheduled for deletion; the panel owns the new
// label.
QLabel* MouseInfoPanel::Label() {
  if (auto* label = qobject_cast<QLabel*>(m_content)) return label;
  auto* label = new QLabel;
  label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  label->setScaledContents(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetContent(label);
  return label;
}

int MouseInfoPanel::Units() const {
  return assistant ? assistant->rulerScheme.units : 0;
}

DPoint MouseInfoPanel::Resolution() const {
  return assistant ? assistant->resolution : DPoint{72.0, 72.0};
}

QPoint MouseInfoPanel::Position(const QPoint& pos, int offset) const {
  QWidget* source = parentWidget();
  // An image window's pointer positions are relative to its drawing widget, so mapping from the
  // window itself would shift the panel by that widget's offset.
  if (auto* w = qobject_cast<ImageWindow*>(parentWidget()); w && w->GPUWidget()) source = w->GPUWidget();
  const QPoint g = source ? source->mapToGlobal(pos) : pos;
  QScreen* screen = QGuiApplication::screenAt(g);
  // No screen is found when the point lies in a gap between monitors or beyond them.
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect avail = screen ? screen->availableGeometry() : QRect();
  QSize hint = m_content ? m_content->sizeHint() : sizeHint();
  hint.setWidth(std::clamp(hint.width(), minimumWidth(), maximumWidth()));
  hint.setHeight(std::clamp(hint.height(), minimumHeight(), maximumHeight()));
  return OriginPlacement::PanelPosition(g, hint, avail, offset);
}

void MouseInfoPanel::ShowAt(const QPoint& pos, int offset) {
  // Moving comes before showing so that the panel doesn't appear at its previous place first. It
  // is raised only when it was hidden, not on each pointer move.
  move(Position(pos, offset));
  if (isHidden()) {
    show();
    raise();
  }
}

void MouseInfoPanel::HidePanel() {
  if (isVisible()) hide();
}

void MouseInfoPanel::paintEvent(QPaintEvent* event) {
  QStyleOptionFrame option;
  option.initFrom(this);
  QPainter p(this);
  // The frame is a custom primitive, so its look depends on the style in use handling that number.
  style()->drawPrimitive(QStyle::PrimitiveElement(QStyle::PE_CustomBase + kFramePrimitive), &option, &p, this);
  p.end();
  QWidget::paintEvent(event);
}

}  // namespace Tavro::DataView
