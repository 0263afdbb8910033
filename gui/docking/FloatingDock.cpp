/*
 * Runs a frameless tool window that the user moves and resizes without help from the window
 * system. A left press on the frame, a group's title strip or a palette's handle sets m_moving or
 * m_resizeEdges; mouseMoveEvent then works on the step since m_lastGlobalPos, and the release ends
 * the action. While the dock moves it emits showDockZone, and when dropped it emits takeMe, both
 * connected to DockList. Outside of drags, the layout's signal drives the window size through
 * adjustSize.
 */
#include "gui/docking/FloatingDock.h"

#include "core/SettingsGroup.h"
#include "core/ToolkitLayer.h"
#include "gui/docking/CornerHolder.h"
#include "gui/docking/DockList.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/ToolPalette.h"
#include "style/StyleOptions.h"
#include "style/StyleScaling.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace Tavro::GUI {

namespace {
constexpr double kMovingOpacity = 0.75;
constexpr int kCornerGrab = 11;
constexpr int kRightEdgeGrab = 2;
constexpr double kEdgeGrabFactor = 3.0;
constexpr int kFirstMarginMetric = 8;
constexpr int kScreenShareNum = 9;
constexpr int kScreenShareDen = 10;

int cap(int v) {
  return std::min(v, kMaxWidgetSize);
}

// Falls back to the primary screen for a point that lies on none.
QScreen* screenAt(const QPoint& p) {
  QScreen* screen = QGuiApplication::screenAt(p);
  return screen ? screen : QGuiApplication::primaryScreen();
}
}  // namespace

FloatingDock::FloatingDock(QWidget* parent)
    : LineDock(kFloatingDockAreas, parent, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
  setAutoFillBackground(false);
  setAttribute(Qt::WA_Hover);
  readMargins();
  m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
  // Queued, so the window is resized from the event loop and not in the middle of the layout code
  // that emits the signal.
  connect(m_layout, &LineDockLayout::FloatingDockAdjustSize, this, &FloatingDock::adjustSize, Qt::QueuedConnection);
  connect(this, &FloatingDock::showDockZone, DockList::instance(), &DockList::updateDockZone);
  connect(this, &FloatingDock::takeMe, DockList::instance(), &DockList::comeToMe);
}

FloatingDock::~FloatingDock() {
  m_cornerHolder.reset();
}

// Reads four metrics in a row, 8 to 11, as left, top, right and bottom.
void FloatingDock::readMargins() {
  int m[4];
  for (int i = 0; i < 4; ++i)
    m[i] = style()->pixelMetric(QStyle::PixelMetric(Style::customMetric(kFirstMarginMetric + i)), nullptr, this);
  setContentsMargins(m[0], m[1], m[2], m[3]);
}

// A dock attached to a corner accepts that corner only: at the top left (16), a mask with just
// LeftArea (1) gives 0.
bool FloatingDock::acceptsArea(fDockArea areas) const {
  const int mine = m_cornerHolder ? m_cornerHolder->area : kFloatingDockAreas;
  return int(areas) & mine;
}

// The holder is shared with the caller. A value that isn't a top corner returns null and leaves an
// existing holder in place.
std::shared_ptr<CornerHolder> FloatingDock::attachToCorner(int corner) {
  if (corner != TopLeftCorner && corner != TopRightCorner) return nullptr;
  m_cornerHolder = std::make_shared<CornerHolder>(this, corner);
  return m_cornerHolder;
}

void FloatingDock::saveState(SettingsGroupRW& parent) {
  SettingsArrayRW array(parent, QStringLiteral("FloatingDock"), -1);
  const QSize hint = sizeHint();
  array.setValue(QStringLiteral("SavedWidth"), hint.width());
  array.setValue(QStringLiteral("SavedHeight"), hint.height());
  array.setValue(QStringLiteral("Geometry"), saveGeometry());
  // 0 stands for a dock that isn't attached to a corner.
  array.setValue(QStringLiteral("Area"), m_cornerHolder ? m_cornerHolder->area : 0);
  saveItems(array);
}

// Starts a move for a caller that supplies the pointer position. beginMove instead relies on
// m_lastGlobalPos, set by eventFilter, and hands the press over to this window.
void FloatingDock::startMoving(const QPoint& globalPos) {
  m_moving = true;
  m_lastGlobalPos = globalPos;
  setWindowOpacity(kMovingOpacity);
}

void FloatingDock::beginMove() {
  m_moving = true;
  setWindowOpacity(kMovingOpacity);
  handOverPress(this);
}

// Returns the edges under the point as bits: 1 left, 2 top, 4 right, 8 bottom; corners are sums
// such as 3 for top left. Gives 0 during a move and for a dock that takes palettes, which can't be
// resized by its frame.
int FloatingDock::hitTestFrame(const QPoint& p) const {
  if (m_moving || (int(acceptedTypes()) & PaletteType) || !rect().contains(p)) return 0;
  const QSize s = size(), mn = minimumSize(), mx = maximumSize();
  // A side whose minimum and maximum leave no room can't be dragged, and corners need both sides
  // free.
  const bool fixedW = s.width() >= mx.width() && s.width() <= mn.width();
  const bool fixedH = s.height() >= mx.height() && s.height() <= mn.height();
  const int dx = width() - 1 - p.x(), dy = height() - 1 - p.y();
  if (!fixedW && !fixedH) {
    // The corner zone is a triangle: (4, 6) sums to 10 and hits, (5, 6) sums to 11 and doesn't.
    if (p.x() + p.y() < kCornerGrab) return 3;
    if (dx + p.y() < kCornerGrab) return 6;
    if (dy + p.x() < kCornerGrab) return 9;
    if (dx + dy < kCornerGrab) return 12;
  }
  // Truncated: a scale of 1.5 gives 4 pixels on top of the margin.
  const int t = int(Style::uiScale() * kEdgeGrabFactor);
  const QMargins m = contentsMargins();
  int edges = 0;
  if (!fixedW) {
    if (p.x() <= m.left() + t) edges |= 1;
    if (dx < kRightEdgeGrab) edges |= 4;
  }
  if (!fixedH) {
    if (p.y() <= m.top() + t) edges |= 2;
    if (dy <= m.bottom() + t) edges |= 8;
  }
  return edges;
}

// Returns true only when it has set a new resize cursor; otherwise the hover handlers pass the
// event on to LineDock.
bool FloatingDock::updateResizeCursor(int edges) {
  if (edges == m_cursorEdges) return false;
  if (!edges) {
    unsetCursor();
    m_cursorEdges = 0;
    return false;
  }
  // Diagonals are tested first, because a corner also contains the bits of its single edges.
  if (((edges & 1) && (edges & 2)) || ((edges & 4) && (edges & 8)))
    setCursor(Qt::SizeFDiagCursor);
  else if (((edges & 2) && (edges & 4)) || ((edges & 1) && (edges & 8)))
    setCursor(Qt::SizeBDiagCursor);
  else if (edges & (2 | 8))
    setCursor(Qt::SizeVerCursor);
  else
    setCursor(Qt::SizeHorCursor);
  m_cursorEdges = edges;
  return true;
}

// Catches left presses on child groups and palettes. A press that starts a resize or a move is
// consumed, so the child doesn't act on it too.
bool FloatingDock::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return LineDock::eventFilter(watched, event);
  auto* me = static_cast<QMouseEvent*>(event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (me->button() != Qt::LeftButton || !widget) return false;
  // Must be set before beginMove, or the first move step would be measured from an old position.
  m_lastGlobalPos = me->screenPos().toPoint();
  if (auto* group = qobject_cast<DockPanelGroup*>(widget)) {
    group->On_BlickColorFinished();
    // Tested before the title strip, since the top resize zone can reach into it.
    m_resizeEdges = hitTestFrame(mapFromGlobal(m_lastGlobalPos));
    if (m_resizeEdges) {
      handOverPress(this);
      return true;
    }
    const QPoint local = group->mapFromGlobal(m_lastGlobalPos);
    const QRect header = group->headerRect();
    if (local.y() >= header.top() && local.y() <= header.bottom() && local.x() >= 0 && local.x() < group->width()) {
      beginMove();
      return true;
    }
    return false;
  }
  if (auto* palette = qobject_cast<ToolPalette*>(widget)) {
    if (palette->isOnHandle(m_lastGlobalPos)) {
      beginMove();
      return true;
    }
  }
  return false;
}

void FloatingDock::mousePressEvent(QMouseEvent* event) {
  // A press on a splitter takes precedence over the frame.
  if (splitterPress(event)) {
    event->accept();
    return;
  }
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  m_lastGlobalPos = event->screenPos().toPoint();
  m_resizeEdges = hitTestFrame(event->pos());
  if (m_resizeEdges) {
    activateWindow();
    event->accept();
  } else {
    event->ignore();
  }
}

void FloatingDock::mouseMoveEvent(QMouseEvent* event) {
  QPoint g = event->screenPos().toPoint();
  const QPoint d = g - m_lastGlobalPos;
  if (m_moving) {
    move(pos() + d);
    int type = int(acceptedTypes());
    // A dock with a single group also offers itself as a panel, so GroupType (2) becomes 3.
    if ((type & GroupType) && m_layout->count() == 1) type |= PanelType;
    emit showDockZone(g, fDockType(type), m_layout->commonAllowedAreas());
  } else if (m_resizeEdges) {
    const QPoint p = pos();
    const QSize mn = minimumSize(), mx = maximumSize();
    int x = p.x(), y = p.y(), w = width(), h = height();
    // Collects the part of the step that the size limits refuse, so the pointer can be put back on
    // the edge.
    QPoint held(0, 0);
    m_layout->resizeFromStart = false;
    if (m_resizeEdges & 1) {
      const int want = w - d.x();
      // The upper bound is raised to the minimum because std::clamp needs its bounds in order.
      const int nw = std::clamp(want, mn.width(), std::max(mn.width(), mx.width()));
      // With width 200, minimum 180 and a step of 30 to the right, want is 170 and nw 180; held
      // becomes 10, the left edge moves 20 and the pointer goes back 10.
      held.rx() -= want - nw;
      x = p.x() + w - nw;
      w = nw;
    } else if (m_resizeEdges & 4) {
      const int want = w + d.x();
      const int nw = std::clamp(want, mn.width(), std::max(mn.width(), mx.width()));
      held.rx() += want - nw;
      w = nw;
    }
    if (m_resizeEdges & 2) {
      const int want = h - d.y();
      const int nh = std::clamp(want, mn.height(), std::max(mn.height(), mx.height()));
      held.ry() -= want - nh;
      y = p.y() + h - nh;
      h = nh;
      m_layout->resizeFromStart = true;
    } else if (m_resizeEdges & 8) {
      const int want = h + d.y();
      const int nh = std::clamp(want, mn.height(), std::max(mn.height(), mx.height()));
      held.ry() += want - nh;
      h = nh;
    }
    if (!held.isNull()) {
      g -= held;
      QCursor::setPos(g);
    }
    // The requests must be set before setGeometry, whose layout pass needs to know that the size
    // came from the user.
    if (w != width()) m_layout->requestFlags |= kWidthRequest;
    if (h != height()) m_layout->requestFlags |= kHeightRequest;
    if (m_layout->requestFlags) m_layout->invalidate();
    setGeometry(x, y, w, h);
  } else {
    m_layout->dragSplitter(g);
  }
  // Stores the corrected position, so the refused part isn't counted again in the next step.
  m_lastGlobalPos = g;
}

void FloatingDock::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  m_resizeEdges = 0;
  if (m_moving) {
    setWindowOpacity(1.0);
    // The move is over before takeMe goes out, so its receivers find the dock in its normal state.
    m_moving = false;
    emit takeMe();
  }
  m_layout->endSplitterDrag();
}

void FloatingDock::hoverEnterEvent(QHoverEvent* event) {
  if (updateResizeCursor(hitTestFrame(event->pos())))
    event->accept();
  else
    LineDock::hoverEnterEvent(event);
}

void FloatingDock::hoverMoveEvent(QHoverEvent* event) {
  if (updateResizeCursor(hitTestFrame(event->pos())))
    event->accept();
  else
    LineDock::hoverMoveEvent(event);
}

void FloatingDock::hoverLeaveEvent(QHoverEvent* event) {
  if (m_cursorEdges) {
    unsetCursor();
    m_cursorEdges = 0;
  }
  event->ignore();
}

void FloatingDock::leaveEvent(QEvent* event) {
  // During a drag the pointer may leave the window, and the resize cursor has to stay.
  if (!m_moving && !m_resizeEdges && m_cursorEdges) {
    unsetCursor();
    m_cursorEdges = 0;
  }
  LineDock::leaveEvent(event);
}

// Takes new limits from the layout, keeps the width within them and sets the height from the size
// hint.
void FloatingDock::adjustSize() {
  if (!isVisible()) return;
  const QMargins m = contentsMargins();
  const QSize margins(m.left() + m.right(), m.top() + m.bottom());
  const QSize lmin = m_layout->minimumSize() + margins;
  const QSize mn(cap(lmin.width()), cap(lmin.height()));
  setMinimumSize(mn);
  const QSize lmax = m_layout->maximumSize() + margins;
  const QSize mx(cap(std::max(lmax.width(), mn.width())), cap(std::max(lmax.height(), mn.height())));
  setMaximumSize(mx);
  const int w = std::min(std::max(width(), mn.width()), mx.width());
  const int screenHeight = screenAt(pos())->geometry().height();
  int h = m_layout->sizeHint().height() + m.top() + m.bottom();
  // On a screen 1080 high, a hint of 1200 is cut to 972. The minimum is applied afterwards and
  // wins, so a minimum of 1000 gives 1000.
  h = std::min(h, screenHeight * kScreenShareNum / kScreenShareDen);
  h = std::min(std::max(h, mn.height()), mx.height());
  if (w >= 0 && h >= 0) resize(w, h);
}

// Follows the parent window: hidden while that is minimized, and shown again only if the layout
// has an item that isn't empty.
void FloatingDock::onParentStateChanged(Qt::WindowStates states) {
  if (states & Qt::WindowMinimized) {
    hide();
    return;
  }
  bool any = false;
  for (int i = 0; i < m_layout->count(); ++i) any = any || !m_layout->itemAt(i)->isEmpty();
  setVisible(any);
}

void FloatingDock::updateMask(const QRect& rect) {
  Style::FloatingDockStyleOption option;
  option.rect = rect;
  QStyleHintReturnMask mask;
  style()->styleHint(QStyle::SH_WindowFrame_Mask, &option, this, &mask);
  // An empty region leaves the old mask in place, which is why changeEvent clears it before asking
  // a new style.
  if (!mask.region.isEmpty()) setMask(mask.region);
}

void FloatingDock::resizeEvent(QResizeEvent* event) {
  LineDock::resizeEvent(event);
  updateMask(QRect(0, 0, event->size().width(), event->size().height()));
}

void FloatingDock::changeEvent(QEvent* event) {
  if (event->type() == QEvent::StyleChange) {
    readMargins();
    clearMask();
    updateMask(rect());
  }
  LineDock::changeEvent(event);
}

void FloatingDock::paintEvent(QPaintEvent*) {
  Style::FloatingDockStyleOption option;
  option.init(this);
  QPainter painter(this);
  style()->drawComplexControl(QStyle::ComplexControl(Style::CC_FloatingDock), &option, &painter, this);
}

// Being empty, these three keep the inherited handlers from running for a floating dock.
void FloatingDock::moveEvent(QMoveEvent*) {}
void FloatingDock::showEvent(QShowEvent*) {}
void FloatingDock::hideEvent(QHideEvent*) {}

bool FloatingDock::event(QEvent* event) {
  switch (event->type()) {
  case QEvent::ContextMenu:
  case QEvent::StatusTip:
    if (QWidget* parent = parentWidget()) {
      // Qt doesn't pass these events beyond a window by itself. Acceptance is cleared first, so
      // the result tells whether the parent took the event.
      event->setAccepted(false);
      QCoreApplication::sendEvent(parent, event);
    }
    return event->isAccepted();
  // QWidget has no virtual handlers for hover events, so they are dispatched here by hand.
  case QEvent::HoverEnter: hoverEnterEvent(static_cast<QHoverEvent*>(event)); return event->isAccepted();
  case QEvent::HoverLeave: hoverLeaveEvent(static_cast<QHoverEvent*>(event)); return event->isAccepted();
  case QEvent::HoverMove: hoverMoveEvent(static_cast<QHoverEvent*>(event)); return event->isAccepted();
  default: return BaseDock::event(event);
  }
}

}  // namespace Tavro::GUI
