/*
 * Moves one content widget between two homes: the bar's own layout while expanded, and a popup
 * while collapsed and hovered. enterEvent starts the show timer and leaving both areas starts the
 * hide timer, so brief crossings change nothing. setExpanded is the one place that changes the
 * state, and it also fetches the content back from the popup. The toggle is either the bar's
 * header or external buttons; setActive(false) hides it and expands a collapsed bar.
 */
#include "gui/RollupBar.h"

#include "style/StyleIcons.h"
#include "style/StyleOptions.h"
#include "style/StyleScaling.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QEvent>
#include <QToolButton>
#include <QtDebug>

namespace Tavro::GUI {

namespace {
bool g_hoverSuppressed = false;
constexpr int kHeaderIconSide = 16;
constexpr char kShapeProperty[] = "tavroShape";

// The header is the first item in the layout, so the direction puts it at the docked edge with the
// content on its inner side.
QBoxLayout::Direction directionOf(int side) {
  switch (side) {
  case Qt::LeftDockWidgetArea: return QBoxLayout::LeftToRight;
  case Qt::RightDockWidgetArea: return QBoxLayout::RightToLeft;
  case Qt::BottomDockWidgetArea: return QBoxLayout::BottomToTop;
  default: return QBoxLayout::TopToBottom;
  }
}

bool isVerticalStrip(int side) {
  return side == Qt::LeftDockWidgetArea || side == Qt::RightDockWidgetArea;
}
}  // namespace

bool RollupBar::hoverSuppressed() {
  return g_hoverSuppressed;
}

void RollupBar::setHoverSuppressed(bool suppressed) {
  g_hoverSuppressed = suppressed;
}

RollupBar::RollupBar(QWidget* parent, int side, QWidget* content) : QWidget(parent) {
  m_popup = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
  auto* popupLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_popup);
  popupLayout->setContentsMargins(0, 0, 0, 0);
  popupLayout->setSpacing(0);
  m_popup->installEventFilter(this);
  m_header = new QToolButton(this);
  m_header->setObjectName(QStringLiteral("rollupBtn"));
  m_header->setCheckable(false);
  m_header->setAutoRaise(true);
  m_header->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_header->setIconSize(QSize(kHeaderIconSide, kHeaderIconSide));
  m_header->setFocusPolicy(Qt::NoFocus);
  m_header->setProperty(kShapeProperty, QString::fromLatin1(Style::Shape::None));
  connect(m_header, &QToolButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
  m_expandedBrush = m_header->palette().brush(QPalette::Window);
  m_collapsedBrush = m_expandedBrush;
  m_showTimer.setSingleShot(true);
  m_showTimer.setInterval(kShowDelayMs);
  connect(&m_showTimer, &QTimer::timeout, this, &RollupBar::showPopup);
  m_hideTimer.setSingleShot(true);
  m_hideTimer.setInterval(kHideDelayMs);
  connect(&m_hideTimer, &QTimer::timeout, this, &RollupBar::hidePopup);
  m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  // Ties the bar's minimum and maximum size to the layout, so hiding the content shrinks the bar
  // to its header.
  m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
  m_layout->addWidget(m_header);
  Style::setIgnoreScale(this, true, false);
  if (side != 0) setSide(side);
  setContent(content);
  refreshIcons();
  refreshHeaderBackground();
}

// QWidget's destructor deletes the children after this body, so timers, connections and the event
// filter are cut while the members still exist. External buttons may have been deleted earlier;
// their QPointers are then null.
RollupBar::~RollupBar() {
  m_showTimer.stop();
  m_hideTimer.stop();
  m_showTimer.disconnect(this);
  m_hideTimer.disconnect(this);
  m_header->disconnect(this);
  if (m_first) m_first->disconnect(this);
  if (m_second) m_second->disconnect(this);
  m_popup->removeEventFilter(this);
  qWarning("~RollupBar() exec\n");
}

void RollupBar::setSide(int side) {
  if (side == m_side) return;
  m_side = side;
  m_layout->setDirection(directionOf(side));
  // Fixed across the strip and expanding along it.
  const QSizePolicy policy = isVerticalStrip(side) ? QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding)
                                                   : QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setSizePolicy(policy);
  m_header->setSizePolicy(policy);
  refreshIcons();
}

// The bar takes ownership: replaced content is deleted from the event loop, not at once. While
// collapsed, new content waits hidden in the bar until showPopup moves it.
void RollupBar::setContent(QWidget* content) {
  if (content == m_content) return;
  if (m_content) {
    if (m_expanded) m_content->hide();
    m_layout->removeWidget(m_content);
    m_content->deleteLater();
  }
  m_content = content;
  if (m_content) {
    m_content->setParent(this);
    m_layout->addWidget(m_content);
    m_content->setVisible(m_expanded);
  }
}

// The arrow tells where a click will move the content: a left strip gets "left" when expanded and
// "right" when collapsed. Without a side both states give "top".
QString RollupBar::iconName(bool expanded) const {
  const char* word = "top";
  switch (m_side) {
  case Qt::LeftDockWidgetArea: word = expanded ? "left" : "right"; break;
  case Qt::RightDockWidgetArea: word = expanded ? "right" : "left"; break;
  case Qt::TopDockWidgetArea: word = expanded ? "top" : "bottom"; break;
  case Qt::BottomDockWidgetArea: word = expanded ? "bottom" : "top"; break;
  default: break;
  }
  return QStringLiteral("png/expand_to_") + QLatin1String(word);
}

void RollupBar::refreshIcons() {
  const QIcon icon = Style::iconByPrefix(iconName(m_expanded), QSize(-1, -1));
  m_header->setIcon(icon);
  // A single external button serves both states and must follow the header's icon; a pair gets one
  // fixed icon each in setExternalButtons.
  if (m_hasExternal && m_first == m_second && m_first) m_first->setIcon(icon);
}

void RollupBar::refreshHeaderBackground() {
  QPalette palette = m_header->palette();
  palette.setBrush(QPalette::All, QPalette::Window, m_expanded ? m_expandedBrush : m_collapsedBrush);
  m_header->setPalette(palette);
  m_header->setAutoFillBackground(true);
}

void RollupBar::setBrushes(const QBrush& expanded, const QBrush& collapsed) {
  m_expandedBrush = expanded;
  m_collapsedBrush = collapsed;
  refreshHeaderBackground();
}

// Does not return early on an unchanged state, so expandChanged is emitted on each call. Without
// content just the flag, icon and background change.
void RollupBar::setExpanded(bool expanded) {
  if (m_content) {
    if (expanded) {
      // A hover may have left the content in the popup, and reparenting hides it, hence the show()
      // further down.
      if (m_content->parentWidget() == m_popup) {
        m_popup->layout()->removeWidget(m_content);
        m_content->setParent(this);
        m_layout->addWidget(m_content);
      }
      // With external buttons the header is hidden while expanded; of a pair, the first button
      // belongs to the expanded state and the second to the collapsed one.
      if (m_active && m_hasExternal) {
        m_header->hide();
        if (hasTwoExternalButtons()) {
          m_first->show();
          m_second->hide();
        }
      }
      m_content->show();
    } else {
      m_content->hide();
      if (m_active && m_hasExternal) {
        m_header->show();
        if (hasTwoExternalButtons()) {
          m_first->hide();
          m_second->show();
        }
      }
      // The mouse is often still on the bar after a header click, and the shrunken bar would open
      // its popup at once. The next enterEvent that could open one uses up this flag instead.
      if (!m_hasExternal) g_hoverSuppressed = true;
    }
    if (m_popup->isVisible()) m_popup->hide();
  }
  m_expanded = expanded;
  refreshIcons();
  refreshHeaderBackground();
  emit expandChanged(expanded);
}

void RollupBar::my_rollupBtn_clicked() {
  setExpanded(!m_expanded);
}

void RollupBar::setActive(bool active) {
  m_active = active;
  if (m_hasExternal) {
    m_header->setVisible(active && !m_expanded);
    if (hasTwoExternalButtons()) {
      m_first->setVisible(active && m_expanded);
      m_second->setVisible(active && !m_expanded);
    }
  } else {
    m_header->setVisible(active);
  }
  // Without a toggle the user could not reach collapsed content. m_active is already false, so
  // setExpanded leaves the hidden buttons alone.
  if (!active && !m_expanded) setExpanded(true);
}

// One button given alone takes both roles, and two nulls go back to the header. Visibility is not
// changed here; it follows with the next setActive or setExpanded.
void RollupBar::setExternalButtons(QAbstractButton* first, QAbstractButton* second) {
  if (m_first) disconnect(m_first, &QAbstractButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
  if (m_second) disconnect(m_second, &QAbstractButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
  m_first = first ? first : second;
  m_second = second ? second : first;
  m_hasExternal = m_first != nullptr;
  if (!m_first) return;
  connect(m_first, &QAbstractButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
  m_first->setProperty(kShapeProperty, QString::fromLatin1(Style::Shape::None));
  // Connecting the same button twice would toggle twice per click and cancel itself out.
  if (m_first == m_second) {
    m_first->setIcon(m_header->icon());
    return;
  }
  connect(m_second, &QAbstractButton::clicked, this, &RollupBar::my_rollupBtn_clicked);
  m_second->setProperty(kShapeProperty, QString::fromLatin1(Style::Shape::None));
  m_first->setIcon(Style::iconByPrefix(iconName(true), QSize(-1, -1)));
  m_second->setIcon(Style::iconByPrefix(iconName(false), QSize(-1, -1)));
}

void RollupBar::enterEvent(QEvent* e) {
  QWidget::enterEvent(e);
  if (m_expanded) return;
  m_hideTimer.stop();
  // A popup already open needs no timer, and bars in inactive windows do not react to hovering.
  if (m_popup->isVisible() || window() != QApplication::activeWindow()) return;
  if (g_hoverSuppressed) {
    g_hoverSuppressed = false;
    return;
  }
  m_showTimer.start();
}

void RollupBar::maybeStartHide() {
  // If another popup, such as a menu opened from the content, is on top, the bar's popup stays
  // open.
  if (!m_popup->isVisible() || QApplication::activePopupWidget() != m_popup) return;
  const QPoint cursor = QCursor::pos();
  // Bar and popup count as one area, so crossing from one to the other does not close the popup.
  if (rect().contains(mapFromGlobal(cursor)) || m_popup->rect().contains(m_popup->mapFromGlobal(cursor))) return;
  m_hideTimer.start();
}

void RollupBar::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (m_expanded) return;
  m_showTimer.stop();
  maybeStartHide();
}

bool RollupBar::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_popup) {
    switch (e->type()) {
    case QEvent::Enter: m_hideTimer.stop(); break;
    case QEvent::Leave:
      if (!m_expanded) maybeStartHide();
      break;
    case QEvent::ContextMenu:
    case QEvent::StatusTip:
      // The panel around the bar still gets them.
      if (QWidget* parent = parentWidget()) {
        e->setAccepted(false);
        QApplication::sendEvent(parent, e);
      }
      break;
    default: break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void RollupBar::showPopup() {
  // A click may have expanded the bar while the show delay was running.
  if (m_expanded || m_popup->isVisible()) return;
  if (m_content) {
    // The content stays in the popup after hidePopup, so later hovers skip the move.
    if (m_content->parentWidget() != m_popup) {
      m_layout->removeWidget(m_content);
      m_content->setParent(m_popup);
      m_popup->layout()->addWidget(m_content);
    }
    m_content->show();
  }
  Style::updateLayouts(m_popup);
  const QSize hint = m_popup->sizeHint();
  const int w = width();
  const int h = height();
  QSize size;
  QPoint at;
  // With its own header the popup opens beside the bar; with external buttons it covers the bar
  // from the docked edge. For a right strip 20 wide and a hint of 200, x is -200 beside it, or 20
  // - 200 = -180 with the right edges aligned.
  const bool external = m_hasExternal;
  switch (m_side) {
  case Qt::LeftDockWidgetArea:
    size = QSize(hint.width(), h);
    at = external ? QPoint(0, 0) : QPoint(w, 0);
    break;
  case Qt::RightDockWidgetArea:
    size = QSize(hint.width(), h);
    at = external ? QPoint(w - hint.width(), 0) : QPoint(-hint.width(), 0);
    break;
  case Qt::BottomDockWidgetArea:
    size = QSize(w, hint.height());
    at = external ? QPoint(0, h - hint.height()) : QPoint(0, -hint.height());
    break;
  default:
    size = QSize(w, hint.height());
    at = external ? QPoint(0, 0) : QPoint(0, h);
    break;
  }
  m_popup->setFixedSize(size);
  // The popup is a top-level window despite its parent, so it needs global coordinates.
  m_popup->move(mapToGlobal(at));
  m_popup->show();
}

void RollupBar::hidePopup() {
  m_popup->hide();
}

}  // namespace Tavro::GUI
