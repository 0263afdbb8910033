/*
 * Arranges the palette's items in one row or column behind an optional handle. compute() gathers
 * the sizes of the non-empty items into cached records and totals; setGeometry() turns the records
 * into rectangles, shares spare length among the expanding items, and shows or hides the widgets.
 * invalidate() marks the cache stale and the next size query or setGeometry() rebuilds it, so
 * whatever alters an item, the orientation or the handle must call it.
 */
#include "gui/docking/ToolPaletteLayout.h"

#include "gui/docking/DockTypes.h"
#include "gui/docking/ToolPalette.h"
#include "gui/docking/ToolPaletteItem.h"

#include <QAction>
#include <QStyle>
#include <QWidgetAction>

#include <algorithm>

namespace Tavro::GUI {

ToolPaletteLayout::ToolPaletteLayout(ToolPalette* palette) : QLayout(palette), m_palette(palette) {
  setContentsMargins(0, 0, 0, 0);
  // The palette's own minimum and maximum follow this layout, so compute() fixes its thickness.
  setSizeConstraint(QLayout::SetMinAndMaxSize);
  setSpacing(1);
  const int icon = palette->style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, palette);
  m_iconSize = QSize(icon, icon);
}

ToolPaletteLayout::~ToolPaletteLayout() {
  // Deleting a separator deletes its widget, which tells the palette; the
  // list must no longer hold the items by then.
  QList<QLayoutItem*> items;
  items.swap(m_items);
  qDeleteAll(items);
}

void ToolPaletteLayout::insertAction(int index, QAction* action) {
  if (!action) return;
  // An index out of range appends, -1 included.
  const int at = (index < 0 || index > m_items.size()) ? m_items.size() : index;
  QLayoutItem* item;
  if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
    QWidget* w = widgetAction->requestWidget(m_palette);
    if (w) w->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    item = new ToolPaletteWidgetItem(w, widgetAction);
  } else if (action->isSeparator()) {
    item = new ToolPaletteSeparatorItem(m_palette, action);
  } else {
    item = new ToolPaletteButtonItem(m_palette, action);
  }
  m_items.insert(at, item);
  invalidate();
}

QAction* ToolPaletteLayout::insertSpacer(int index) {
  const int at = (index < 0 || index > m_items.size()) ? m_items.size() : index;
  auto* item = new ToolPaletteSpacerItem(m_palette);
  m_items.insert(at, item);
  invalidate();
  return item->action();
}

void ToolPaletteLayout::addItem(QLayoutItem* item) {
  qWarning("ToolPaletteLayout::addItem(): please use addAction() instead");
  // addItem() takes ownership in Qt, so the refused item is deleted here.
  delete item;
}

QLayoutItem* ToolPaletteLayout::itemAt(int index) const {
  return m_items.value(index, nullptr);
}

int ToolPaletteLayout::count() const {
  return m_items.size();
}

QLayoutItem* ToolPaletteLayout::takeAt(int index) {
  if (index < 0 || index >= m_items.size()) return nullptr;
  QLayoutItem* item = m_items.takeAt(index);
  if (auto* own = dynamic_cast<ToolPaletteItem*>(item)) {
    QWidget* w = own->widget();
    // This covers spacers too, whose action is a QWidgetAction.
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(own->action())) {
      if (w) widgetAction->releaseWidget(w);
    } else if (w) {
      // Deletion waits for the event loop, so the widget is hidden at once.
      w->hide();
      w->deleteLater();
    }
  }
  invalidate();
  return item;
}

Qt::Orientations ToolPaletteLayout::expandingDirections() const {
  return m_orientation;
}

int ToolPaletteLayout::handleLength() const {
  if (!m_movable || !isDockingEnabled()) return 0;
  return m_palette->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, m_palette);
}

void ToolPaletteLayout::compute() const {
  const QMargins cm = contentsMargins();
  int lead = m_orientation == Qt::Horizontal ? cm.left() : cm.top();
  const int trail = m_orientation == Qt::Horizontal ? cm.right() : cm.bottom();
  const int crossMargins = m_orientation == Qt::Horizontal ? cm.top() + cm.bottom() : cm.left() + cm.right();
  const int sp = std::max(0, spacing());
  const int h = handleLength();
  if (h > 0) lead += h + sp;
  // Wide sums, so that items with huge sizes cannot overflow before the total is capped.
  long long sumMin = 0, sumHint = 0;
  int maxMin = 0, maxHint = 0;
  QVector<Record> records;
  for (int i = 0; i < m_items.size(); ++i) {
    QLayoutItem* item = m_items.at(i);
    if (item->isEmpty()) continue;
    Record r;
    r.minimum = item->minimumSize();
    r.hint = item->sizeHint();
    r.maximum = item->maximumSize();
    // An item whose hint equals both its limits along the bar has nothing to give and is not
    // counted as expanding.
    const bool sized = along(r.hint) != along(r.minimum) || along(r.hint) != along(r.maximum);
    r.expands = sized && (item->expandingDirections() & m_orientation);
    // Spacing follows an item unless it is the last of the list: three buttons 29 long with
    // spacing 1 give 30 + 30 + 29 = 89.
    const int after = i + 1 < m_items.size() ? sp : 0;
    sumMin += along(r.minimum) + after;
    sumHint += along(r.hint) + after;
    maxMin = std::max(maxMin, across(r.minimum));
    maxHint = std::max(maxHint, across(r.hint));
    records << r;
  }
  const int margins = lead + trail;
  m_minimum = make(int(std::min<long long>(sumMin + margins, kMaxWidgetSize)), maxMin + crossMargins);
  // Free along the bar, fixed across it. Bounding the hint by this makes its thickness equal the
  // minimum: 29 and not 40, if the items want 40 but accept 29.
  m_maximum = make(kMaxWidgetSize, across(m_minimum));
  const QSize hint = make(int(std::min<long long>(sumHint + margins, kMaxWidgetSize)), maxHint + crossMargins);
  m_hint = hint.expandedTo(m_minimum).boundedTo(m_maximum);
  m_records = records;
  m_dirty = false;
}

QSize ToolPaletteLayout::sizeHint() const {
  if (m_dirty) compute();
  return m_hint;
}

QSize ToolPaletteLayout::minimumSize() const {
  if (m_dirty) compute();
  return m_minimum;
}

QSize ToolPaletteLayout::maximumSize() const {
  if (m_dirty) compute();
  return m_maximum;
}

void ToolPaletteLayout::invalidate() {
  m_dirty = true;
  QLayout::invalidate();
}

void ToolPaletteLayout::setGeometry(const QRect& r) {
  if (!m_dirty && r == geometry()) return;
  // Stores the rectangle that contentsRect() reads below.
  QLayout::setGeometry(r);
  if (m_dirty) compute();
  const QRect c = contentsRect();
  const bool horizontal = m_orientation == Qt::Horizontal;
  int extra = along(c.size()) - along(m_hint);
  int n = 0;
  if (extra < 1)
    extra = 0;
  else
    for (const Record& rec : qAsConst(m_records)) n += rec.expands ? 1 : 0;
  const int sp = std::max(0, spacing());
  const int h = handleLength();
  int pos = horizontal ? c.left() : c.top();
  if (h > 0) pos += h + sp;
  const int crossLength = across(c.size());
  const int crossStart = horizontal ? c.top() : c.left();
  QVector<QRect> rects;
  for (const Record& rec : qAsConst(m_records)) {
    int len = along(rec.hint);
    if (extra > 0 && rec.expands && n > 0) {
      // An expanding item gets an equal share of what is left, capped at its maximum, and a capped
      // one leaves the rest to those after it. With extra = 100 and two items, the first able to
      // grow by 30, it gets 30 and the second 70 / 1 = 70.
      const int add =
          std::max(std::min(along(rec.maximum) - along(rec.hint), extra / n), along(rec.minimum) - along(rec.hint));
      len += add;
      extra -= add;
      --n;
    }
    // A negative hint, as separators give, spans the bar. Other items are centred: 29 within 40
    // starts at 11 / 2 = 5.
    const int size = across(rec.hint) < 0 ? crossLength : across(rec.hint);
    const int offset = std::max(0, crossLength - size) / 2;
    rects << (horizontal ? QRect(pos, crossStart + offset, len, size) : QRect(crossStart + offset, pos, size, len));
    pos += len + sp;
  }
  QList<QWidget*> toHide;
  int k = 0;
  for (QLayoutItem* item : qAsConst(m_items)) {
    QWidget* w = item->widget();
    if (item->isEmpty()) {
      if (w && !w->isHidden()) toHide << w;
      continue;
    }
    // compute() made the records with the same isEmpty() test in the same order, so k pairs each
    // item with its own rectangle.
    if (k < rects.size()) item->setGeometry(rects.at(k++));
    if (w && w->isHidden()) w->show();
  }
  for (QWidget* w : qAsConst(toHide)) w->hide();
}

}  // namespace Tavro::GUI
