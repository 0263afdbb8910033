/*
 * Turns drops, splitter mouse events, painting and saving into calls on the strip's
 * LineDockLayout, which holds the items and their geometry. A drop takes two steps: dockOptionsAt
 * maps the cursor to a zone and an item index, then takeDock uses that index to move the source
 * strip's widgets over. Splitter handling shares the layout's hovering, dragging and lastDragPos:
 * a press starts a drag, moves feed it, and the release of the left button ends it. Taking the
 * last widget out through takeWidget also detaches the strip from the main window.
 */
#include "gui/docking/LineDock.h"

#include "core/SettingsGroup.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/TavroMainWindow.h"
#include "gui/docking/ToolPalette.h"
#include "style/StyleOptions.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

namespace Tavro::GUI {

namespace {
// Pixels along the strip: a zone covers the first 12 pixels of an item, and an end zone runs from
// 9 pixels before an item's last pixel to 2 after it.
constexpr int kZoneLead = 12;
constexpr int kZoneTailIn = 9;
constexpr int kZoneTailOut = 2;

QRect corners(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(x1, y1), QPoint(x2, y2));
}
}  // namespace

LineDock::LineDock(int area, QWidget* parent, Qt::WindowFlags flags) : BaseDock(parent, flags) {
  setAutoFillBackground(false);
  setAttribute(Qt::WA_Hover);
  setContentsMargins(0, 0, 0, 0);
  m_layout = new LineDockLayout(area, this);
}

void LineDock::addWidget(QWidget* widget) {
  if (widget) insertWidget(-1, widget, !widget->testAttribute(Qt::WA_WState_Hidden), false);
}

int LineDock::insertWidget(int index, QWidget* widget, bool show, bool scrollTo) {
  return m_layout->insertWidget(index, widget, show, scrollTo);
}

// Detaches an emptied strip from the main window, if that is its parent. The dock object lives on
// until the deletion queued by the layout's takeAt runs, so it is hidden for that time.
void LineDock::afterRemoval() {
  if (m_layout->count() > 0) return;
  if (auto* window = qobject_cast<TavroMainWindow*>(parentWidget())) {
    window->dockLayout()->removeDock(this);
    window->dockLayout()->invalidate();
  }
  hide();
}

// Deletes the layout item but hands the widget over without a parent, so the caller must give it
// an owner. An index out of range yields null.
QWidget* LineDock::takeWidget(int index) {
  QLayoutItem* item = m_layout->takeAt(index);
  if (!item) return nullptr;
  QWidget* widget = item->widget();
  delete item;
  afterRemoval();
  return widget;
}

void LineDock::removeWidget(QWidget* widget) {
  for (int i = 0; i < m_layout->count(); ++i)
    if (m_layout->itemAt(i)->widget() == widget) {
      // The search must stop here: the removal has shifted the later indexes and may have emptied
      // the strip.
      takeWidget(i);
      return;
    }
}

int LineDock::count() const {
  return m_layout->count();
}

Qt::Orientation LineDock::orientation() const {
  return m_layout->orientation();
}

QSize LineDock::sizeFor(Qt::Orientation o) const {
  const QMargins m = contentsMargins();
  return m_layout->sizeFor(o) + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void LineDock::setSideSizes(const std::shared_ptr<DockSideData>& sides) {
  m_layout->setSideSizes(sides);
}

bool LineDock::acceptsArea(fDockArea areas) const {
  return int(areas) & m_layout->area();
}

fDockType LineDock::acceptedTypes() const {
  return fDockType(m_layout->kind());
}

// Builds a zone around the gap before a visible item from the end of its predecessor and its own
// start. In a horizontal strip with items at x 0 to 99 and 104 to 203, the second zone unites 90
// to 101 with 104 to 115 into 90 to 115, index 1; the tail covers 194 to 205, index -1. As -1 is a
// valid answer, -2 stands for no hit.
PDockOptions LineDock::dockOptionsAt(const QPoint& globalPos, fDockArea, QWidget*) {
  const QPoint p = mapFromGlobal(globalPos);
  if (!rect().contains(p)) return nullptr;
  const bool horizontal = orientation() == Qt::Horizontal;
  auto bandOf = [&](const QRect& g, int from, int to) {
    return horizontal ? corners(from, g.top(), to, g.bottom()) : corners(g.left(), from, g.right(), to);
  };
  QRect zone;
  int index = -2;
  QRect previous;
  bool havePrevious = false;
  for (int i = 0; i < m_layout->count(); ++i) {
    QWidget* w = m_layout->itemAt(i)->widget();
    // Hidden items get no zone but still count in i, which must stay an index into the layout.
    if (!w || !w->isVisible()) continue;
    const QRect g(w->mapTo(this, QPoint(0, 0)), w->size());
    const int start = horizontal ? g.left() : g.top();
    QRect before = bandOf(g, start, start + kZoneLead - 1);
    if (havePrevious) {
      const int end = horizontal ? previous.right() : previous.bottom();
      before = before.united(bandOf(previous, end - kZoneTailIn, end + kZoneTailOut));
    }
    // The loop goes on after a hit, so where the zones of short items overlap the later one wins.
    if (before.contains(p)) {
      zone = before;
      index = i;
    }
    previous = g;
    havePrevious = true;
  }
  if (havePrevious) {
    const int end = horizontal ? previous.right() : previous.bottom();
    const QRect tail = bandOf(previous, end - kZoneTailIn, end + kZoneTailOut);
    if (tail.contains(p)) {
      zone = tail;
      index = -1;
    }
  }
  if (index == -2) return nullptr;
  return std::make_shared<Options>(zone, m_layout->area(), index);
}

// Moves the widgets front to back, which keeps their order. The index follows the position really
// used: starting at -1 in a strip of two items, the first widget lands at 2 and the next at 3.
void LineDock::takeDock(QWidget* dock, const PDockOptions& options) {
  auto* source = qobject_cast<LineDock*>(dock);
  auto* placement = dynamic_cast<Options*>(options.get());
  if (!source || !placement) return;
  int index = placement->index;
  while (source->m_layout->count() > 0) {
    QLayoutItem* item = source->m_layout->takeAt(0);
    QWidget* w = item->widget();
    delete item;
    if (!w) continue;
    // A floating dock's layout makes the dock filter the events of its first widget; without this
    // call the moved widget would still report to its former window.
    w->removeEventFilter(source);
    const int at = insertWidget(index, w, true, true);
    index = at + 1;
  }
  source->hide();
}

// The array index is the layout position, so an item that is neither group nor palette leaves a
// gap in the numbering.
void LineDock::saveItems(SettingsArrayRW& array) {
  for (int i = 0; i < m_layout->count(); ++i) {
    QWidget* w = m_layout->itemAt(i)->widget();
    if (auto* group = qobject_cast<DockPanelGroup*>(w)) {
      array.setArrayIndex(i);
      group->saveState(array);
    } else if (auto* palette = qobject_cast<ToolPalette*>(w)) {
      array.setArrayIndex(i);
      palette->saveState(array);
    }
  }
}

void LineDock::saveState(SettingsGroupRW& parent) {
  SettingsArrayRW array(parent, QStringLiteral("LineDock"), -1);
  const QSize hint = sizeHint();
  array.setValue(QStringLiteral("SavedWidth"), hint.width());
  array.setValue(QStringLiteral("SavedHeight"), hint.height());
  saveItems(array);
}

bool LineDock::event(QEvent* event) {
  switch (event->type()) {
  case QEvent::HoverEnter: hoverEnterEvent(static_cast<QHoverEvent*>(event)); return event->isAccepted();
  case QEvent::HoverLeave: hoverLeaveEvent(static_cast<QHoverEvent*>(event)); return event->isAccepted();
  case QEvent::HoverMove: hoverMoveEvent(static_cast<QHoverEvent*>(event)); return event->isAccepted();
  default: return BaseDock::event(event);
  }
}

void LineDock::hoverEnterEvent(QHoverEvent* event) {
  event->setAccepted(m_layout->updateSplitterCursor(mapToGlobal(event->pos())));
}

void LineDock::hoverMoveEvent(QHoverEvent* event) {
  event->setAccepted(m_layout->updateSplitterCursor(mapToGlobal(event->pos())));
}

void LineDock::hoverLeaveEvent(QHoverEvent* event) {
  if (m_layout->hovering) {
    unsetCursor();
    m_layout->hovering = false;
  }
  event->ignore();
}

bool LineDock::splitterPress(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  // Stored before the hit test because dragSplitter measures the first move from this point. The
  // hit test itself selects the active splitter.
  m_layout->lastDragPos = event->screenPos().toPoint();
  if (!m_layout->splitterAt(m_layout->lastDragPos)) return false;
  m_layout->dragging = true;
  activateWindow();
  return true;
}

void LineDock::mousePressEvent(QMouseEvent* event) {
  event->setAccepted(splitterPress(event));
}

void LineDock::mouseMoveEvent(QMouseEvent* event) {
  event->setAccepted(m_layout->dragSplitter(event->screenPos().toPoint()));
}

void LineDock::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_layout->endSplitterDrag();
  // Ignored even after a drag has ended, so that the release also reaches the parent widget.
  event->ignore();
}

void LineDock::paintEvent(QPaintEvent*) {
  Style::LineDockStyleOption option;
  option.init(this);
  auto* window = qobject_cast<TavroMainWindow*>(parentWidget());
  option.area = window ? window->dockLayout()->areaOf(this) : 0;
  const QMargins m = contentsMargins();
  option.leftEdge = m.left();
  option.topEdge = m.top();
  option.rightEdge = m.right();
  option.bottomEdge = m.bottom();
  // One line at most is passed on: the leading edge, or the trailing one when the last pass left
  // no leading edge.
  option.extraLine = m_layout->leadingEdge().isValid() ? m_layout->leadingEdge() : m_layout->trailingEdge();
  option.orientation = orientation();
  QPainter painter(this);
  style()->drawComplexControl(QStyle::ComplexControl(Style::CC_LineDock), &option, &painter, this);
}

void LineDock::resizeEvent(QResizeEvent* event) {
  BaseDock::resizeEvent(event);
  if (event->size() != event->oldSize()) m_layout->invalidate();
}

void LineDock::changeEvent(QEvent* event) {
  if (event->type() == QEvent::StyleChange) m_layout->updateStyleMetrics();
  BaseDock::changeEvent(event);
}

}  // namespace Tavro::GUI
