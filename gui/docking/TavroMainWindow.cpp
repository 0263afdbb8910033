/*
 * Turns mouse input and drop queries for the main window into calls on its MainDockLayout.
 * dockOptionsAt offers a dragged dock a place, and takeDock acts on that answer, either pinning
 * the dock to a corner of the centre or moving its widgets into a new strip. Pinned docks are
 * tracked by weak pointers to their holders and follow the layout's corner signals. A mouse press
 * fills the drag state kept in the layout, which move and release then read.
 */
#include "gui/docking/TavroMainWindow.h"

#include "core/SettingsGroup.h"
#include "gui/docking/CornerHolder.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "style/StyleOptions.h"
#include "style/StyleScaling.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <climits>

namespace Tavro::GUI {

namespace {
constexpr int kCornerZone = 128;
constexpr int kEdgeZone = 50;
constexpr int kResizeStepFactor = 3;

QRect corners(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

QPoint rounded(const QPointF& p) {
  return p.toPoint();
}
}  // namespace

TavroMainWindow::TavroMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : BaseDock(parent, flags | Qt::Window), m_layout(new MainDockLayout(this)) {
  setLayout(m_layout);
  // Without this attribute Qt sends no hover events, and the cursor would not change over the
  // handles.
  setAttribute(Qt::WA_Hover);
}

TavroMainWindow::~TavroMainWindow() {
  m_topLeft.reset();
  m_topRight.reset();
}

// Replaces the central widget and disposes of the old one; null leaves the centre empty. Passing
// the current widget again returns early, since it would otherwise be scheduled for deletion.
void TavroMainWindow::setCentralWidget(QWidget* widget) {
  QLayoutItem* old = m_layout->centralItem();
  if (old && old->widget() == widget && widget) return;
  if (old) {
    if (QWidget* w = old->widget()) {
      w->hide();
      w->deleteLater();
    }
    // The layout must forget the item before it is deleted, because its destructor deletes
    // whatever central item it still holds.
    m_layout->setCentralItem(nullptr);
    delete old;
  }
  if (widget) {
    auto* item = new QWidgetItem(widget);
    m_layout->setCentralItem(item);
    m_layout->addItem(item);
    widget->show();
  }
  m_layout->invalidate();
}

void TavroMainWindow::addDock(int area, QWidget* widget) {
  m_layout->addDock(area, widget, -1, -1);
}

bool TavroMainWindow::acceptsArea(fDockArea areas) const {
  return int(areas) & kAllDockAreas;
}

fDockType TavroMainWindow::acceptedTypes() const {
  return GroupType | PaletteType;
}

// Finds the place between lines of one side that lies under a point in window coordinates, and the
// line index for a drop there. The zone and index are written only when it returns true.
bool TavroMainWindow::lineZone(int side, const QPoint& p, QRect* zone, int* index) const {
  const QRect R = m_layout->dockRect();
  const int s = style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, this);
  const int spacing = std::max(0, m_layout->spacing());
  QRect Z;
  switch (side) {
  case MainDockLayout::Left: Z = corners(R.left(), R.top(), R.left() + 9, R.bottom()); break;
  case MainDockLayout::Right: Z = corners(R.right() - 10, R.top(), R.right() - 1, R.bottom()); break;
  case MainDockLayout::Top: Z = corners(R.left(), R.top(), R.right(), R.top() + 9); break;
  default: Z = corners(R.left(), R.bottom() - 10, R.right(), R.bottom() - 1); break;
  }
  int k = 0;
  const auto& lines = m_layout->dockLines();
  for (int i = 0; i < lines.count(); ++i) {
    QLayoutItem* item = lines.side[side].at(i);
    if (!item || item->isEmpty()) continue;
    const QRect g = item->geometry();
    const int sp = m_layout->handles(side).contains(i) ? std::max(spacing, s) : spacing;
    QRect outer, after;
    switch (side) {
    case MainDockLayout::Left:
      outer = corners(g.left(), g.top(), g.left() + 9, g.bottom());
      after = corners(g.right() - sp - 8, g.top(), g.right() + 7, g.bottom());
      break;
    case MainDockLayout::Right:
      outer = corners(g.right() - 8, g.top(), g.right() + 1, g.bottom());
      after = corners(g.left() - sp - 8, g.top(), g.left() + 7, g.bottom());
      break;
    case MainDockLayout::Top:
      outer = corners(g.left(), g.top(), g.right(), g.top() + 9);
      after = corners(g.left(), g.bottom() - sp - 8, g.right(), g.bottom() + 7);
      break;
    default:
      outer = corners(g.left(), g.bottom() - 8, g.right(), g.bottom() + 1);
      after = corners(g.left(), g.top() - sp - 8, g.right(), g.top() + 7);
      break;
    }
    const QRect bound = Z.united(outer);
    if (bound.contains(p)) {
      *zone = bound;
      *index = k;
      return true;
    }
    Z = after;
    k = i + 1;
  }
  if (Z.contains(p)) {
    *zone = Z;
    *index = k;
    return true;
  }
  return false;
}

// Looks for a place in a fixed order: between existing lines, then a free corner, then the nearest
// edge of the centre. Null means that no place was found.
PDockOptions TavroMainWindow::dockOptionsAt(const QPoint& globalPos, fDockArea areas, QWidget* dragged) {
  const QPoint p = mapFromGlobal(globalPos);
  for (std::weak_ptr<CornerHolder>* holder : {&m_topLeft, &m_topRight}) {
    auto alive = holder->lock();
    // A dock pulled off its corner frees it at once, so that the same corner can be offered again
    // below.
    if (alive && dragged && alive->dock == dragged) releaseHolder(*holder);
  }
  if (m_layout->dockLines().count() > 0)
    for (int side = 0; side < MainDockLayout::kSides; ++side) {
      if (!(int(areas) & MainDockLayout::areaOf(MainDockLayout::Side(side)))) continue;
      QRect zone;
      int index = 0;
      if (lineZone(side, p, &zone, &index))
        return std::make_shared<Options>(zone, MainDockLayout::areaOf(MainDockLayout::Side(side)), index);
    }
  const QRect C = m_layout->centreRect();
  if (!C.contains(p)) return nullptr;
  const int d = int(kCornerZone * Style::uiScale());
  if (dragged) {
    const QRect F(dragged->frameGeometry());
    if ((int(areas) & TopLeftCorner) && !m_topLeft.lock()) {
      const QPoint T = mapToGlobal(C.topLeft());
      // The dock's own frame corner is tested here, not the pointer. At scale 1 it may lie 0 to
      // 127 pixels right of and below the centre's corner.
      const int fx = F.left() - T.x(), fy = F.top() - T.y();
      if (fx >= 0 && fx < d && fy >= 0 && fy < d)
        return std::make_shared<Options>(corners(C.left(), C.top(), C.left() + d - 1, C.top() + d - 1), TopLeftCorner,
                                         -1);
    }
    if ((int(areas) & TopRightCorner) && !m_topRight.lock()) {
      const QPoint R = mapToGlobal(QPoint(C.right(), C.top()));
      const int fx = F.right() - R.x(), fy = F.top() - R.y();
      if (fx > -d && fx <= 0 && fy >= 0 && fy < d)
        return std::make_shared<Options>(corners(C.right() - d, C.top(), C.right() - 1, C.top() + d - 1),
                                         TopRightCorner, -1);
    }
  }
  int dist[4];
  dist[MainDockLayout::Left] = (int(areas) & LeftArea) ? p.x() - C.left() : INT_MAX;
  dist[MainDockLayout::Right] = (int(areas) & RightArea) ? C.right() - p.x() : INT_MAX;
  dist[MainDockLayout::Top] = (int(areas) & TopArea) ? p.y() - C.top() : INT_MAX;
  dist[MainDockLayout::Bottom] = (int(areas) & BottomArea) ? C.bottom() - p.y() : INT_MAX;
  // With no side allowed, all four distances are INT_MAX and equal the minimum, so the loop below
  // could offer a forbidden side.
  if (!(int(areas) & (LeftArea | RightArea | TopArea | BottomArea))) return nullptr;
  const int m = std::min({dist[0], dist[1], dist[2], dist[3]});
  const QSize M = m_layout->centralMinimumSize();
  auto* line = qobject_cast<LineDock*>(dragged);
  for (int side = 0; side < MainDockLayout::kSides; ++side) {
    // On a tie the sides are tried from Left to Bottom, and a later one gets its turn if an
    // earlier one lacks room.
    if (dist[side] != m) continue;
    QRect zone;
    switch (side) {
    case MainDockLayout::Left: zone = corners(C.left(), C.top(), C.left() + kEdgeZone - 1, C.bottom()); break;
    case MainDockLayout::Right: zone = corners(C.right() - kEdgeZone, C.top(), C.right() - 1, C.bottom()); break;
    case MainDockLayout::Top: zone = corners(C.left(), C.top(), C.right(), C.top() + kEdgeZone - 1); break;
    default: zone = corners(C.left(), C.bottom() - kEdgeZone, C.right(), C.bottom() - 1); break;
    }
    // The nearest edge may still be too far: a pointer 60 pixels inside misses the 50-pixel band.
    if (!zone.contains(p)) continue;
    const bool upright = side == MainDockLayout::Left || side == MainDockLayout::Right;
    QSize S(0, 0);
    if (line)
      S = line->sizeFor(upright ? Qt::Vertical : Qt::Horizontal);
    else if (dragged)
      S = dragged->minimumSizeHint().expandedTo(QSize(0, 0));
    // A Left dock of 180 by 250 fits a centre of 500 by 400 whose minimum is 300 by 200, as 180 +
    // 300 = 480 and max(200, 250) = 250. One 220 wide would need 520 and is refused.
    const bool room = upright ? C.width() >= S.width() + M.width() && C.height() >= std::max(M.height(), S.height())
                              : C.height() >= S.height() + M.height() && C.width() >= std::max(M.width(), S.width());
    if (room) return std::make_shared<Options>(zone, MainDockLayout::areaOf(MainDockLayout::Side(side)), -1);
  }
  return nullptr;
}

// Carries out a placement found by dockOptionsAt. Null options, options of another type and docks
// that are not a FloatingDock are ignored.
void TavroMainWindow::takeDock(QWidget* dock, const PDockOptions& options) {
  auto* floating = qobject_cast<FloatingDock*>(dock);
  auto* placement = dynamic_cast<Options*>(options.get());
  if (!floating || !placement) return;
  if (placement->area == TopRightCorner) {
    setTopRightCorner(floating);
    return;
  }
  if (placement->area == TopLeftCorner) {
    setTopLeftCorner(floating);
    return;
  }
  // The count is read before the loop because taking widgets reduces it; index 0 is taken each
  // time, which keeps their order.
  const int n = floating->count();
  auto* strip = new LineDock(placement->area, this);
  for (int i = 0; i < n; ++i)
    if (QWidget* w = floating->takeWidget(0)) strip->addWidget(w);
  m_layout->insertLine(placement->index, placement->area, strip);
  strip->show();
}

// Gives the dock its normal areas back and stops it following the corner. An expired pointer is
// just cleared.
void TavroMainWindow::releaseHolder(std::weak_ptr<CornerHolder>& holder) {
  if (auto alive = holder.lock()) {
    alive->area = kFloatingDockAreas;
    disconnect(m_layout, nullptr, alive.get(), nullptr);
  }
  holder.reset();
}

void TavroMainWindow::pinToCorner(FloatingDock* dock, int corner) {
  std::weak_ptr<CornerHolder>& slot = corner == TopLeftCorner ? m_topLeft : m_topRight;
  // A corner holds one dock, so the previous one is released first, even if attaching the new one
  // then fails.
  releaseHolder(slot);
  std::shared_ptr<CornerHolder> holder = dock->attachToCorner(corner);
  if (!holder) return;
  slot = holder;
  if (corner == TopLeftCorner) {
    connect(m_layout, SIGNAL(newTopLeft(const QPoint&)), holder.get(), SLOT(onNewTopLeft(const QPoint&)));
    // The signal comes only with the next layout pass or window move, so the first position is
    // delivered by a direct call.
    holder->onNewTopLeft(m_layout->topLeftCorner());
  } else {
    connect(m_layout, SIGNAL(newTopRight(const QPoint&)), holder.get(), SLOT(onNewTopRight(const QPoint&)));
    holder->onNewTopRight(m_layout->topRightCorner());
  }
}

void TavroMainWindow::setTopLeftCorner(FloatingDock* dock) {
  pinToCorner(dock, TopLeftCorner);
}

void TavroMainWindow::setTopRightCorner(FloatingDock* dock) {
  pinToCorner(dock, TopRightCorner);
}

void TavroMainWindow::saveState(SettingsGroupRW& parent) {
  SettingsArrayRW array(parent, QStringLiteral("TavroMainWindow"), -1);
  array.setValue(QStringLiteral("TopLeftOffsetX"), m_layout->topLeftOffset().x());
  array.setValue(QStringLiteral("TopLeftOffsetY"), m_layout->topLeftOffset().y());
  array.setValue(QStringLiteral("TopRightOffsetX"), m_layout->topRightOffset().x());
  array.setValue(QStringLiteral("TopRightOffsetY"), m_layout->topRightOffset().y());
  // Counts only the entries written, so that skipped items leave no hole in the array.
  int entry = 0;
  for (int i = 0; i < m_layout->count(); ++i) {
    auto* dock = qobject_cast<BaseDock*>(m_layout->itemAt(i)->widget());
    if (!dock) continue;
    array.setArrayIndex(entry++);
    array.setValue(QStringLiteral("Area"), m_layout->areaOf(dock));
    dock->saveState(array);
  }
}

bool TavroMainWindow::event(QEvent* event) {
  switch (event->type()) {
  case QEvent::WindowStateChange:
    // The event starts as ignored, and the return value is whatever state it ends in; in the hover
    // cases below the handlers decide that.
    event->ignore();
    emit myStateChanged(windowState());
    return event->isAccepted();
  case QEvent::ToolBarChange:
    event->ignore();
    updateGeometry();
    return event->isAccepted();
  case QEvent::HoverEnter:
    event->ignore();
    hoverEnterEvent(static_cast<QHoverEvent*>(event));
    return event->isAccepted();
  case QEvent::HoverLeave:
    event->ignore();
    hoverLeaveEvent(static_cast<QHoverEvent*>(event));
    return event->isAccepted();
  case QEvent::HoverMove:
    event->ignore();
    hoverMoveEvent(static_cast<QHoverEvent*>(event));
    return event->isAccepted();
  default: return BaseDock::event(event);
  }
}

void TavroMainWindow::updateHoverCursor(const QPoint& localPos) {
  const int area = m_layout->handleAt(mapToGlobal(localPos));
  if (!m_layout->cursorSet) {
    if (area == LeftArea || area == RightArea)
      setCursor(Qt::SplitHCursor);
    else if (area == TopArea || area == BottomArea)
      setCursor(Qt::SplitVCursor);
    else
      return;
    m_layout->cursorSet = true;
    return;
  }
  if (!area) {
    unsetCursor();
    m_layout->cursorSet = false;
  }
}

void TavroMainWindow::hoverEnterEvent(QHoverEvent* event) {
  const bool wasSet = m_layout->cursorSet;
  updateHoverCursor(event->pos());
  // Accepted only when this very event switched the cursor on; later moves over the same handle
  // are ignored.
  event->setAccepted(!wasSet && m_layout->cursorSet);
}

void TavroMainWindow::hoverMoveEvent(QHoverEvent* event) {
  const bool wasSet = m_layout->cursorSet;
  updateHoverCursor(event->pos());
  event->setAccepted(!wasSet && m_layout->cursorSet);
}

void TavroMainWindow::hoverLeaveEvent(QHoverEvent* event) {
  if (m_layout->cursorSet) {
    unsetCursor();
    m_layout->cursorSet = false;
  }
  event->ignore();
}

void TavroMainWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  m_layout->pressPos = rounded(event->screenPos());
  m_layout->pressArea = m_layout->handleAt(m_layout->pressPos);
  if (!m_layout->pressArea) {
    event->ignore();
    return;
  }
  m_layout->dragging = true;
  activateWindow();
  event->accept();
}

void TavroMainWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!m_layout->dragging) {
    event->ignore();
    return;
  }
  const QPoint pos = rounded(event->screenPos());
  const QPoint d = pos - m_layout->pressPos;
  // pressPos advances only after an accepted step, so small moves add up: at scale 1 an offset of
  // 2 is refused, but 3 more make 5, which passes if the sizes allow it.
  if (m_layout->resizeLine(d.x(), d.y(), int(kResizeStepFactor * Style::uiScale()))) {
    m_layout->pressPos = pos;
    m_layout->invalidate();
    event->accept();
  } else {
    event->ignore();
  }
}

void TavroMainWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_layout->dragging) {
    const QPoint d = rounded(event->screenPos()) - m_layout->pressPos;
    // A step of 0 applies the remainder that the moves left below their threshold.
    m_layout->resizeLine(d.x(), d.y(), 0);
    // Cleared before the posted layout pass runs, which then goes by the strips' size hints again
    // instead of the dragged extent.
    m_layout->dragging = false;
    m_layout->invalidate();
  }
  event->ignore();
}

void TavroMainWindow::moveEvent(QMoveEvent*) {
  // The corner points are global, so they change with the window even when no layout pass runs.
  m_layout->emitCornerSignals();
}

void TavroMainWindow::paintEvent(QPaintEvent*) {
  Style::MainWindowStyleOption option;
  option.initFrom(this);
  const auto& lines = m_layout->dockLines();
  for (int side = 0; side < MainDockLayout::kSides; ++side) option.lines[side] = lines.side[side];
  QPainter painter(this);
  style()->drawComplexControl(QStyle::ComplexControl(Style::CC_MainWindowLines), &option, &painter, this);
}

}  // namespace Tavro::GUI
