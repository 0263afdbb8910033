/*
 * Arranges items in wrapping rows, with one routine, doLayout, both measuring and placing them.
 * setGeometry first measures, narrows its rectangle to the block of rows according to the
 * alignment, and then places the items inside it. Size queries report a single row as the
 * preferred width, and heightForWidth tells the parent how tall the rows become in less. The
 * layout owns its items until takeAt hands them out.
 */
#include "gui/FlowLayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing) : m_hSpace(hSpacing), m_vSpace(vSpacing) {
  setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
  m_items.append(item);
}

int FlowLayout::count() const {
  return m_items.size();
}

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  // The null for an index out of range ends the destructor's loop, as well as the toolkit's own
  // walks over a layout.
  return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
  return {};
}

bool FlowLayout::hasHeightForWidth() const {
  return true;
}

int FlowLayout::heightForWidth(int width) const {
  // The height of 0 does not matter: a trial run returns before it reads the rectangle's bottom.
  return doLayout(QRect(0, 0, width, 0), true).height();
}

int FlowLayout::horizontalSpacing() const {
  if (m_hSpace >= 0) return m_hSpace;
  return smartSpacing(QStyle::PM_LayoutHorizontalSpacing, Qt::Horizontal, nullptr);
}

int FlowLayout::verticalSpacing() const {
  if (m_vSpace >= 0) return m_vSpace;
  return smartSpacing(QStyle::PM_LayoutVerticalSpacing, Qt::Vertical, nullptr);
}

// Asks the parent first: a widget through its style, an enclosing layout through its own spacing.
// Without a parent, or when the answer is -1, the item's widget is asked instead.
int FlowLayout::smartSpacing(QStyle::PixelMetric metric, Qt::Orientation orientation, const QLayoutItem* item) const {
  int spacing = -1;
  if (QObject* p = parent()) {
    if (p->isWidgetType()) {
      auto* w = static_cast<QWidget*>(p);
      spacing = w->style()->pixelMetric(metric, nullptr, w);
    } else {
      spacing = static_cast<QLayout*>(p)->spacing();
    }
  }
  if (spacing == -1) {
    // The fallback asks the item's widget for its style; an item without a
    // widget gets no spacing.
    QWidget* w = item ? const_cast<QLayoutItem*>(item)->widget() : nullptr;
    spacing = w ? w->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation) : 0;
  }
  return spacing;
}

QSize FlowLayout::minimumSize() const {
  int width = -1;
  int height = -1;
  for (const QLayoutItem* item : m_items) {
    const QSize m = item->minimumSize();
    width = std::max(width, m.width());
    height = std::max(height, m.height());
  }
  // The left margin stands for all four, which holds while they are equal, as the constructor sets
  // them.
  const int margin2 = 2 * contentsMargins().left();
  return QSize(width + margin2, height + margin2);
}

// Adds up the items' minimum widths as one unwrapped row and takes the tallest as its height.
// sizeHint returns the same, so the layout asks for one row and wraps when it is given less.
QSize FlowLayout::maximumSize() const {
  int width = 0;
  int height = 0;
  int counted = 0;
  for (const QLayoutItem* item : m_items) {
    const QSize m = item->minimumSize();
    if (m.width() < 0 || m.height() < 0) continue;
    width += m.width();
    height = std::max(height, m.height());
    ++counted;
  }
  int spacing = m_hSpace;
  if (spacing < 0 && parent()) {
    QObject* p = parent();
    spacing = p->isWidgetType() ? static_cast<QWidget*>(p)->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing,
                                                                                 nullptr, static_cast<QWidget*>(p))
                                : static_cast<QLayout*>(p)->spacing();
  }
  if (spacing > 0) width += m_items.size() * spacing;
  const int margin2 = 2 * contentsMargins().left();
  return QSize(width + margin2, height + margin2);
}

QSize FlowLayout::sizeHint() const {
  return maximumSize();
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QSize s = doLayout(rect, true);
  QRect r = rect;
  // The spare width: a block of 150 in 200 leaves 50, taken off one side or 25 off both. The rows
  // break as they did in the trial, because the rectangle is never made narrower than the block.
  const int dx = rect.width() - s.width();
  if (alignment & Qt::AlignLeft) {
    r.setRight(r.right() - dx);
  } else if (alignment & Qt::AlignRight) {
    r.setLeft(r.left() + dx);
  } else if (alignment & Qt::AlignHCenter) {
    r.setLeft(r.left() + dx / 2);
    r.setRight(r.right() - dx / 2);
  }
  // Held at zero when the rows are too tall, so the rectangle keeps its height and doLayout can
  // see that it must pull them together.
  const int dy = std::max(rect.height() - s.height(), 0);
  if (alignment & Qt::AlignTop) {
    r.setBottom(r.bottom() - dy);
  } else if (alignment & Qt::AlignBottom) {
    r.setTop(r.top() + dy);
  } else if (alignment & Qt::AlignVCenter) {
    r.setTop(r.top() + dy / 2);
    r.setBottom(r.bottom() - dy / 2);
  }
  doLayout(r, false);
}

QSize FlowLayout::doLayout(const QRect& rect, bool testOnly) const {
  int left, top, right, bottom;
  getContentsMargins(&left, &top, &right, &bottom);
  const int x0 = rect.x() + left;
  const int y0 = rect.y() + top;
  const int R = rect.right() - right;

  auto spacingFor = [this](const QLayoutItem* item, bool horizontal) {
    const int field = horizontal ? m_hSpace : m_vSpace;
    if (field >= 0) return field;
    return horizontal ? smartSpacing(QStyle::PM_LayoutHorizontalSpacing, Qt::Horizontal, item)
                      : smartSpacing(QStyle::PM_LayoutVerticalSpacing, Qt::Vertical, item);
  };
  // One walk over the items; rows after the first advance by the line
  // height plus the spacing less the shrink.
  auto walk = [&](int shrink, bool place, int* rows) {
    int x = x0, y = y0, lineHeight = 0, widest = 0;
    *rows = 1;
    for (QLayoutItem* item : m_items) {
      const QSize hint = item->sizeHint();
      const int sx = spacingFor(item, true);
      const int sy = spacingFor(item, false);
      // A row with no height yet is not broken, so an item wider than the whole layout stays on
      // its row instead of leaving an empty one above it.
      if (x + hint.width() > R + 1 && lineHeight > 0) {
        y += lineHeight + sy - shrink;
        x = x0;
        ++*rows;
        lineHeight = 0;
      }
      if (place) item->setGeometry(QRect(QPoint(x, y), hint));
      lineHeight = std::max(lineHeight, hint.height());
      widest = std::max(widest, x + hint.width());
      x += hint.width() + sx;
    }
    return QSize(widest - rect.x() + right, y + lineHeight - rect.y() + bottom);
  };
  int rows = 0;
  const QSize first = walk(0, false, &rows);
  if (testOnly) return first;
  // The height of the rows alone, with both margins taken out again.
  const int used = first.height() - bottom + rect.y() - y0;
  const int available = rect.bottom() - bottom - y0 + 1;
  // Spreads the excess over the gaps between rows: 130 used of 100 available in 4 rows gives 30 /
  // 3, so each row after the first moves up 10 closer. A single row has no gap to shrink.
  const int shrink = used > available && rows >= 2 ? (used - available) / (rows - 1) : 0;
  return walk(shrink, true, &rows);
}
