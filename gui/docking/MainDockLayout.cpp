/*
 * Places docks around a shrinking rectangle and lets the user resize them by handles. Slots live
 * in two sets of parallel lists, one for fixed widgets and one for dock strips. setGeometry takes
 * room off the edges, records a handle for each resizable strip and announces the corners of what
 * remains. A drag goes through handleAt, which stores the line hit, then resizeLine, then
 * invalidate; while it lasts, setGeometry keeps the dragged extent.
 */
#include "gui/docking/MainDockLayout.h"

#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockTypes.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/MainWindowItem.h"
#include "gui/docking/ToolPalette.h"
#include "style/StyleScaling.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace Tavro::GUI {

namespace {
// Multiplied by the interface scale in handleAt: at scale 1.5 a handle can be grabbed 3 pixels
// beyond its long edges.
constexpr int kHandleHitFactor = 2;

QRect corners(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// The maximum is applied last, so it wins over a larger minimum: 50, 200, 120 gives 120, and so
// does 150, 100, 120.
int preferred(int minimum, int hint, int maximum) {
  return std::min(std::max(minimum, hint), maximum);
}

bool isHorizontalSide(int side) {
  return side == MainDockLayout::Left || side == MainDockLayout::Right;
}

// Relies on the values of Side pairing up as 0 with 1 and 2 with 3: Top, 2, gives 3, Bottom.
int opposite(int side) {
  return side ^ 1;
}
}  // namespace

// All four lists must grow together, since count() reads only the first and a line index is used
// on all of them. An empty slot is null.
void MainDockLayout::Lines::insertLine(int index) {
  for (auto& list : side) list.insert(index, nullptr);
}

void MainDockLayout::Lines::removeLine(int index) {
  for (auto& list : side) list.removeAt(index);
}

int MainDockLayout::sideOf(int area) {
  switch (area) {
  case LeftArea: return Left;
  case RightArea: return Right;
  case TopArea: return Top;
  case BottomArea: return Bottom;
  default: return -1;
  }
}

MainDockLayout::MainDockLayout(QWidget* parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
  for (auto& data : m_sideData) data = std::make_shared<DockSideData>();
}

MainDockLayout::~MainDockLayout() {
  // The items belong to the layout, but deleting a QWidgetItem leaves its widget alive.
  for (auto& list : m_dockLines.side) qDeleteAll(list);
  for (auto& list : m_widgetLines.side) qDeleteAll(list);
  delete m_central;
}

// Stores nothing: it only gives the item's widget the layout's parent. The item itself is kept by
// setCentralItem or insertInto.
void MainDockLayout::addItem(QLayoutItem* item) {
  if (item && item->widget() && parentWidget() && item->widget()->parentWidget() != parentWidget())
    item->widget()->setParent(parentWidget());
}

// Counts the filled slots of the dock lines only, so index walks do not see fixed widgets or the
// central item.
int MainDockLayout::count() const {
  int n = 0;
  for (const auto& list : m_dockLines.side)
    for (QLayoutItem* item : list) n += item ? 1 : 0;
  return n;
}

QLayoutItem* MainDockLayout::itemAt(int index) const {
  // takeAt must use this same order, as Qt finds a widget's index through itemAt and then takes
  // that index.
  static const int order[] = {Top, Left, Right, Bottom};
  int n = 0;
  for (int line = 0; line < m_dockLines.count(); ++line)
    for (int side : order)
      if (QLayoutItem* item = m_dockLines.side[side].at(line)) {
        if (n == index) return item;
        ++n;
      }
  return nullptr;
}

QLayoutItem* MainDockLayout::takeAt(int index) {
  static const int order[] = {Top, Left, Right, Bottom};
  int n = 0;
  for (int line = 0; line < m_dockLines.count(); ++line)
    for (int side : order)
      if (QLayoutItem* item = m_dockLines.side[side].at(line)) {
        if (n++ != index) continue;
        m_dockLines.side[side][line] = nullptr;
        // A line holds either Left and Right or Top and Bottom, a rule insertInto keeps, so a free
        // opposite slot means that the whole line is empty.
        if (!m_dockLines.side[opposite(side)].at(line)) m_dockLines.removeLine(line);
        return item;
      }
  return nullptr;
}

QSize MainDockLayout::sizeHint() const {
  return QSize(1, 1);
}

QSize MainDockLayout::minimumSize() const {
  QSize size(0, 0);
  if (m_central) {
    size = m_central->minimumSize();
    size +=
        QSize(m_centralMargins.left() + m_centralMargins.right(), m_centralMargins.top() + m_centralMargins.bottom());
  }
  auto minOf = [](const QLayoutItem* item) { return item ? item->minimumSize() : QSize(0, 0); };
  // Works from the centre outwards, so dock lines come first and each set is read backwards. A
  // centre of 200 by 100 with a Left strip of 50 by 120 needs 50 + 200 = 250 in width and max(120,
  // 100) = 120 in height.
  for (const Lines* lines : {&m_dockLines, &m_widgetLines})
    for (int line = lines->count() - 1; line >= 0; --line) {
      const QSize l = minOf(lines->side[Left].at(line)), r = minOf(lines->side[Right].at(line));
      const QSize t = minOf(lines->side[Top].at(line)), b = minOf(lines->side[Bottom].at(line));
      const int w = l.width() + r.width() + std::max({t.width(), b.width(), size.width()});
      const int h = t.height() + b.height() + std::max({l.height(), r.height(), size.height()});
      size = QSize(w, h);
    }
  return size;
}

void MainDockLayout::invalidate() {
  // setGeometry only writes handles, so those of strips removed or now fixed would stay active if
  // the tables were not emptied here.
  for (auto& table : m_handles) table.clear();
  QLayout::invalidate();
}

int MainDockLayout::splitterWidth() const {
  const QWidget* w = parentWidget();
  const int s = w ? w->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, w) : 0;
  return std::max(spacing(), s);
}

void MainDockLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const int s = splitterWidth();
  const int sp = std::max(0, spacing());
  // The free rectangle is kept as inclusive edges, and each item placed moves one edge inwards. A
  // Right item 20 wide with x2 = 99 covers 80 to 99 and, at zero spacing, leaves x2 = 79.
  int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();

  for (int line = 0; line < m_widgetLines.count(); ++line)
    for (int side = 0; side < kSides; ++side) {
      QLayoutItem* item = m_widgetLines.side[side].at(line);
      if (!item || item->isEmpty()) continue;
      const QSize mn = item->minimumSize(), hint = item->sizeHint(), mx = item->maximumSize();
      if (isHorizontalSide(side)) {
        const int w = preferred(mn.width(), hint.width(), mx.width());
        const int h = std::min(y2 - y1 + 1, mx.height());
        if (side == Left) {
          item->setGeometry(QRect(x1, y1, w, h));
          x1 += w + sp;
        } else {
          item->setGeometry(QRect(x2 - w + 1, y1, w, h));
          x2 -= w + sp;
        }
      } else {
        const int h = preferred(mn.height(), hint.height(), mx.height());
        const int w = std::min(x2 - x1 + 1, mx.width());
        if (side == Top) {
          item->setGeometry(QRect(x1, y1, w, h));
          y1 += h + sp;
        } else {
          item->setGeometry(QRect(x1, y2 - h + 1, w, h));
          y2 -= h + sp;
        }
      }
    }
  m_dockRect = corners(x1, y1, x2, y2);

  // A handle is at least one pixel wide, even when the splitter width is 0, so that it can be hit.
  const int hs = std::max(s, 1);
  for (int line = 0; line < m_dockLines.count(); ++line)
    for (int side = 0; side < kSides; ++side) {
      QLayoutItem* item = m_dockLines.side[side].at(line);
      if (!item || item->isEmpty()) continue;
      const QSize mn = item->minimumSize(), hint = item->sizeHint(), mx = item->maximumSize();
      // During a drag the strips on the pressed side keep the extent that resizeLine gave them;
      // going back to the hint could undo the drag at the next pass.
      const bool keep = dragging && pressArea == areaOf(Side(side));
      const bool across = isHorizontalSide(side);
      int extent;
      if (keep)
        extent = across ? item->geometry().width() : item->geometry().height();
      else
        extent = across ? preferred(mn.width(), hint.width(), mx.width())
                        : preferred(mn.height(), hint.height(), mx.height());
      const int minAcross = across ? mn.width() : mn.height();
      const int maxAcross = across ? mx.width() : mx.height();
      // False only when the extent is held from both sides, as with a minimum and maximum of 60.
      // Such a strip gets plain spacing and no handle.
      const bool resizable = !(extent >= maxAcross && extent <= minAcross);
      const int gap = resizable ? s : sp;
      const int h = resizable ? 1 : 0;
      QRect g;
      if (across) {
        const int len = std::min(y2 - y1 + 1, mx.height());
        g = side == Left ? QRect(x1, y1, extent, len) : QRect(x2 - extent + 1, y1, extent, len);
        if (resizable)
          m_handles[side][line] = side == Left ? corners(x1 + extent, y1, x1 + extent + hs - 1, g.bottom())
                                               : corners(x2 - extent - hs + 1, y1, x2 - extent, g.bottom());
      } else {
        const int len = std::min(x2 - x1 + 1, mx.width());
        g = side == Top ? QRect(x1, y1, len, extent) : QRect(x1, y2 - extent + 1, len, extent);
        if (resizable)
          m_handles[side][line] = side == Top ? corners(x1, y1 + extent, g.right(), y1 + extent + hs - 1)
                                              : corners(x1, y2 - extent - hs + 1, g.right(), y2 - extent);
      }
      item->setGeometry(g);
      if (QWidget* w = item->widget()) {
        switch (side) {
        case Left: w->setContentsMargins(h, 0, 1, 0); break;
        case Right: w->setContentsMargins(1, 0, h, 0); break;
        case Top: w->setContentsMargins(0, h, 0, 1); break;
        default: w->setContentsMargins(0, 1, 0, 1); break;
        }
      }
      // The band spans the full length of the free rectangle, even where the widget's own maximum
      // makes it shorter. It must be set before the edges move below.
      if (auto* own = dynamic_cast<MainWindowItem*>(item))
        own->rect = across ? corners(g.left(), y1, g.right(), y2) : corners(x1, g.top(), x2, g.bottom());
      switch (side) {
      case Left: x1 += extent + gap; break;
      case Right: x2 -= extent + gap; break;
      case Top: y1 += extent + gap; break;
      default: y2 -= extent + gap; break;
      }
    }
  m_centre = corners(x1, y1, x2, y2);
  if (m_central) m_central->setGeometry(m_centre.marginsRemoved(m_centralMargins));
  emitCornerSignals();
}

QPoint MainDockLayout::topLeftCorner() const {
  const QWidget* w = parentWidget();
  return (w ? w->mapToGlobal(m_centre.topLeft()) : m_centre.topLeft()) + m_topLeftOffset;
}

QPoint MainDockLayout::topRightCorner() const {
  const QWidget* w = parentWidget();
  const QPoint p(m_centre.right(), m_centre.top());
  return (w ? w->mapToGlobal(p) : p) + m_topRightOffset;
}

void MainDockLayout::emitCornerSignals() {
  emit newTopLeft(topLeftCorner());
  emit newTopRight(topRightCorner());
}

// Puts a panel group or palette into a strip that accepts its type, or into a new strip when none
// on that side does. Other widgets go to the fixed lines.
void MainDockLayout::addDock(int area, QWidget* widget, int line, int position) {
  const int side = sideOf(area);
  if (side < 0 || !widget) return;
  if (auto* strip = qobject_cast<LineDock*>(widget->parentWidget())) strip->removeWidget(widget);
  int bit = 0;
  if (qobject_cast<DockPanelGroup*>(widget))
    bit = GroupType;
  else if (qobject_cast<ToolPalette*>(widget))
    bit = PaletteType;
  if (!bit) {
    insertFixed(line, area, widget);
    widget->show();
    return;
  }
  LineDock* chosen = nullptr;
  int n = 0;
  // Here line counts the filled slots of this side. The strip at that position wins if it accepts
  // the type; otherwise the last accepting one stays chosen, so -1 picks the innermost.
  for (QLayoutItem* item : qAsConst(m_dockLines.side[side])) {
    if (!item) continue;
    auto* strip = qobject_cast<LineDock*>(item->widget());
    if (strip && (strip->acceptedTypes() & bit)) {
      chosen = strip;
      if (n == line) break;
    }
    ++n;
  }
  if (chosen) {
    chosen->insertWidget(position, widget, true, false);
    return;
  }
  // Made a child of the window at once, so that showing the widget never
  // shows the strip as a window of its own.
  auto* strip = new LineDock(area, parentWidget());
  strip->insertWidget(position, widget, true, false);
  insertLine(line, area, strip);
  strip->show();
}

void MainDockLayout::insertInto(Lines& lines, int line, int side, QLayoutItem* item) {
  const int a = isHorizontalSide(side) ? Top : Left;
  const int b = isHorizontalSide(side) ? Bottom : Right;
  // The opposite side may be occupied: Left and Right can share a line, but neither shares one
  // with Top or Bottom.
  auto fits = [&](int i) { return !lines.side[side].at(i) && !lines.side[a].at(i) && !lines.side[b].at(i); };
  if (line >= 0 && line < lines.count()) {
    if (!fits(line)) lines.insertLine(line);
    lines.side[side][line] = item;
    return;
  }
  const int last = lines.count() - 1;
  if (last >= 0 && fits(last)) {
    lines.side[side][last] = item;
    return;
  }
  lines.insertLine(lines.count());
  lines.side[side][lines.count() - 1] = item;
}

void MainDockLayout::insertLine(int line, int area, LineDock* dock) {
  const int side = sideOf(area);
  if (side < 0 || !dock) return;
  if (parentWidget() && dock->parentWidget() != parentWidget()) dock->setParent(parentWidget());
  dock->setSideSizes(m_sideData[side]);
  insertInto(m_dockLines, line, side, new MainWindowItem(dock));
  invalidate();
}

void MainDockLayout::insertFixed(int line, int area, QWidget* widget) {
  const int side = sideOf(area);
  if (side < 0 || !widget) return;
  if (parentWidget() && widget->parentWidget() != parentWidget()) widget->setParent(parentWidget());
  insertInto(m_widgetLines, line, side, new MainWindowItem(widget));
  invalidate();
}

void MainDockLayout::removeDock(QWidget* dock) {
  for (int side = 0; side < kSides; ++side)
    for (int line = 0; line < m_dockLines.count(); ++line) {
      QLayoutItem* item = m_dockLines.side[side].at(line);
      if (!item || item->widget() != dock) continue;
      m_dockLines.side[side][line] = nullptr;
      delete item;
      if (!m_dockLines.side[opposite(side)].at(line)) m_dockLines.removeLine(line);
      return;
    }
}

int MainDockLayout::areaOf(const QWidget* widget) const {
  if (!widget) return 0;
  for (int side = 0; side < kSides; ++side)
    for (QLayoutItem* item : m_dockLines.side[side]) {
      if (!item || !item->widget()) continue;
      if (item->widget() == widget || item->widget() == widget->parentWidget()) return areaOf(Side(side));
    }
  return 0;
}

QSize MainDockLayout::centralMinimumSize() const {
  if (!m_central) return QSize(-1, -1);
  return m_central->minimumSize() +
         QSize(m_centralMargins.left() + m_centralMargins.right(), m_centralMargins.top() + m_centralMargins.bottom());
}

// Besides returning the area, stores the line hit in pressLine, which resizeLine needs. On a miss
// pressLine keeps its old value.
int MainDockLayout::handleAt(const QPoint& globalPos) {
  const QPoint p = parentWidget() ? parentWidget()->mapFromGlobal(globalPos) : globalPos;
  const int t = int(kHandleHitFactor * Style::uiScale());
  for (int side = 0; side < kSides; ++side)
    for (auto it = m_handles[side].cbegin(); it != m_handles[side].cend(); ++it) {
      const QRect r = isHorizontalSide(side) ? it.value().adjusted(-t, 0, t, 0) : it.value().adjusted(0, -t, 0, t);
      if (r.contains(p)) {
        pressLine = it.key();
        return areaOf(Side(side));
      }
    }
  return 0;
}

// Changes one strip's extent by the drag offset and returns whether it did. The caller must then
// invalidate the layout, as the neighbours and the centre are not moved here.
bool MainDockLayout::resizeLine(int dx, int dy, int step) {
  const int side = sideOf(pressArea);
  if (side < 0) return false;
  const bool across = isHorizontalSide(side);
  const int offset = across ? dx : dy;
  if (std::abs(offset) <= step) return false;
  if (pressLine < 0 || pressLine >= m_dockLines.count()) return false;
  auto* item = dynamic_cast<MainWindowItem*>(m_dockLines.side[side].at(pressLine));
  if (!item || item->isEmpty()) return false;
  // Without a central widget there is no centre to protect.
  int freeRoom = kMaxWidgetSize;
  if (m_central) {
    const QRect c = m_central->geometry();
    const QSize m = centralMinimumSize();
    freeRoom = across ? c.width() - m.width() : c.height() - m.height();
  }
  const QRect g = item->geometry();
  const int extent = across ? g.width() : g.height();
  const int minimum = across ? item->minimumSize().width() : item->minimumSize().height();
  const int maximum = across ? item->maximumSize().width() : item->maximumSize().height();
  const int e = (side == Left || side == Top) ? extent + offset : extent - offset;
  const long long room = std::min<long long>((long long)extent + freeRoom, maximum);
  // The request is refused, not clamped. With extent 200, minimum 100, maximum 1000 and 150 pixels
  // free, room is 350: 250 passes, while 360 yields 350 and 90 yields 100, so both fail.
  if ((long long)e != std::min<long long>(room, std::max(e, minimum))) return false;
  if (auto* strip = qobject_cast<LineDock*>(item->widget()))
    strip->lineLayout()->invalidateWith(across ? kWidthRequest : kHeightRequest);
  // For Right and Bottom only the size matters: the rectangle keeps its top left point, and the
  // next setGeometry moves it to the edge using the new extent.
  switch (side) {
  case Left: item->setGeometry(g.adjusted(0, 0, dx, 0)); break;
  case Right: item->setGeometry(QRect(g.left(), g.top(), e, g.height())); break;
  case Top: item->setGeometry(g.adjusted(0, 0, 0, dy)); break;
  default: item->setGeometry(QRect(g.left(), g.top(), g.width(), e)); break;
  }
  return true;
}

}  // namespace Tavro::GUI
