/*
 * Stacks dock items along one axis and scrolls them when they do not fit. calculateSizes measures
 * the items that are not empty into m_records and derives the strip's minimum, maximum and hint;
 * setGeometry then plans lengths, scroll offset and rectangles from a copy of those records and
 * applies them. invalidate() discards the records and sets m_dirty, and the next size query or
 * pass measures again. Splitter drags, scroll bar moves and resize requests leave their state in
 * members and take effect in the following pass. While m_inPass is set, invalidate() does nothing.
 */
#include "gui/docking/LineDockLayout.h"

#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/DockPanelItem.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDockLayoutItem.h"
#include "gui/docking/LineDockScrollBar.h"
#include "gui/docking/ToolPalette.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"
#include "style/StyleScaling.h"

#include <QCursor>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace Tavro::GUI {

namespace {
constexpr int kScrollStep = 20;
constexpr int kSplitterThreshold = 4;
constexpr int kEdgeMetric = 3;
constexpr int kFirstMarginMetric = 4;

// The sums are kept in 64 bits and capped at the largest widget size before they are narrowed to
// int.
int capped(long long v) {
  return int(std::min<long long>(v, kMaxWidgetSize));
}

bool groupShowsPinned(const DockPanelGroupLayout* group) {
  for (DockPanelItem* item : group->visibleItems()) {
    DockPanel* panel = item->panel();
    if (panel->visible && panel->pinned) return true;
  }
  return false;
}

// With solo set, just solo panels count; otherwise a panel marked stayVisible counts as well.
bool groupHasVisibleFlag(const DockPanelGroupLayout* group, bool solo) {
  for (DockPanelItem* item : group->visibleItems()) {
    const DockPanel* panel = item->panel();
    if (panel->visible && (solo ? panel->solo : (panel->solo || panel->stayVisible))) return true;
  }
  return false;
}
}  // namespace

LineDockLayout::LineDockLayout(int area, QWidget* dock)
    : QLayout(dock), m_area(area), m_sideSizes(std::make_shared<DockSideData>()) {
  // The toolkit then takes the dock's maximum size from maximumSize(), so the dock cannot be
  // stretched past what its items allow.
  setSizeConstraint(QLayout::SetMaximumSize);
  m_scrollBar = new LineDockScrollBar(orientation(), dock);
  m_scrollBar->hide();
  m_scrollBar->setSingleStep(kScrollStep);
  updateStyleMetrics();
  connect(m_scrollBar, &QScrollBar::valueChanged, this, &LineDockLayout::onValueChanged);
  connect(m_scrollBar, &LineDockScrollBar::showing, this, &LineDockLayout::onShowScrollBar);
  // Runs after the insertion's own layout pass, which places the widget.
  connect(this, &LineDockLayout::scrollToWidget, this, [this](const QWidget* widget) {
    // The widget may be deleted before the timer fires; the guarded pointer is null by then.
    QPointer<const QWidget> guarded(widget);
    QTimer::singleShot(0, this, [this, guarded] {
      if (guarded) onScrollToWidget(guarded);
    });
  });
}

LineDockLayout::~LineDockLayout() {
  // Keeps invalidate() from doing work during destruction. The list is swapped out first, so code
  // that runs while an item is deleted finds an empty layout.
  m_inPass = true;
  QList<QLayoutItem*> items;
  items.swap(m_items);
  qDeleteAll(items);
}

// An area without a top or bottom bit gives a vertical strip.
Qt::Orientation LineDockLayout::orientation() const {
  return (m_area & (TopArea | BottomArea)) ? Qt::Horizontal : Qt::Vertical;
}

void LineDockLayout::updateStyleMetrics() {
  QWidget* dock = parentWidget();
  const QStyle* style = dock ? dock->style() : nullptr;
  if (!style) return;
  setSpacing(style->pixelMetric(QStyle::PM_SplitterWidth, nullptr, dock));
  Style::LineDockStyleOption option;
  option.orientation = orientation();
  option.area = m_area & (LeftArea | RightArea | TopArea | BottomArea);
  int m[4];
  // Style metrics 4, 5, 6 and 7 supply the left, top, right and bottom margins in that order.
  for (int i = 0; i < 4; ++i)
    m[i] = style->pixelMetric(QStyle::PixelMetric(Style::customMetric(kFirstMarginMetric + i)), &option, dock);
  setContentsMargins(m[0], m[1], m[2], m[3]);
}

// The size code below is written in lengths along the strip and across it, and these helpers map
// them to width and height. For a vertical strip, 200 x 500 is 500 along and 200 across, and
// make(500, 200) gives 200 x 500 again.
int LineDockLayout::along(const QSize& s) const {
  return orientation() == Qt::Horizontal ? s.width() : s.height();
}
int LineDockLayout::across(const QSize& s) const {
  return orientation() == Qt::Horizontal ? s.height() : s.width();
}
int LineDockLayout::along(const QPoint& p) const {
  return orientation() == Qt::Horizontal ? p.x() : p.y();
}
QSize LineDockLayout::make(int a, int c) const {
  return orientation() == Qt::Horizontal ? QSize(a, c) : QSize(c, a);
}

bool LineDockLayout::isFloating() const {
  return qobject_cast<FloatingDock*>(parentWidget()) != nullptr;
}

// Ignored during a pass, where moving children and the scroll bar can call back into the layout
// and would wipe the splitters and records in use. m_hint is kept on purpose of calculateSizes,
// which reuses its extent across the strip.
void LineDockLayout::invalidate() {
  if (m_inPass) return;
  m_records.clear();
  m_splitters.clear();
  m_leadingEdge = QRect();
  m_trailingEdge = QRect();
  m_dirty = true;
  QLayout::invalidate();
}

// Flags add up until a pass clears them. A call with 0 still invalidates while an earlier request
// is pending, and does nothing otherwise.
void LineDockLayout::invalidateWith(int flags) {
  requestFlags |= flags;
  if (requestFlags) invalidate();
}

// Null is replaced by fresh default data, so m_sideSizes can be dereferenced without a check. The
// data is shared with the caller, not copied. The toolkit is not told to lay out again; the new
// limits apply at the next size query or pass.
void LineDockLayout::setSideSizes(const PDockSideData& sides) {
  m_sideSizes = sides ? sides : std::make_shared<DockSideData>();
  m_records.clear();
  m_splitters.clear();
  m_leadingEdge = QRect();
  m_trailingEdge = QRect();
  m_dirty = true;
}

// The palette or group inserted last decides m_kind, which controls whether side sizes and the
// scroll bar enter the strip's size. Returns the position used, or -1 for a null widget.
int LineDockLayout::insertWidget(int index, QWidget* widget, bool show, bool scrollTo) {
  if (!widget) return -1;
  if (qobject_cast<ToolPalette*>(widget)) m_kind = PaletteType;
  auto* item = new LineDockLayoutItem(widget, this);
  if (qobject_cast<DockPanelGroup*>(widget)) m_kind = GroupType;
  const int at = insertItem(index, item, show);
  if (scrollTo) emit scrollToWidget(widget);
  return at;
}

int LineDockLayout::insertItem(int index, QLayoutItem* item, bool show) {
  QWidget* widget = item->widget();
  if (auto* group = qobject_cast<DockPanelGroup*>(widget)) {
    // Queued, so the slots run from the event loop once the group has finished its own change.
    connect(group, SIGNAL(currentChanged(int)), this, SLOT(onChildGroupTabChanged(int)), Qt::QueuedConnection);
    connect(group, SIGNAL(scrollGroup()), this, SLOT(onScrollGroup()), Qt::QueuedConnection);
  }
  if (widget) {
    // Setting a parent hides a widget, so the show has to come after it.
    if (widget->parentWidget() != parentWidget()) widget->setParent(parentWidget());
    if (show) widget->show();
  }
  // An index out of range appends: with three items, both -1 and 7 become 3.
  const int at = (index < 0 || index > m_items.size()) ? m_items.size() : index;
  m_items.insert(at, item);
  invalidate();
  return at;
}

void LineDockLayout::addItem(QLayoutItem* item) {
  if (item) insertItem(-1, item, true);
}

QLayoutItem* LineDockLayout::itemAt(int index) const {
  return m_items.value(index, nullptr);
}

int LineDockLayout::count() const {
  return m_items.size();
}

// The caller owns the returned item, and its widget has lost its parent. The group's signals are
// cut, so later tab changes no longer scroll this strip.
QLayoutItem* LineDockLayout::takeAt(int index) {
  if (index < 0 || index >= m_items.size()) return nullptr;
  QLayoutItem* item = m_items.takeAt(index);
  if (QWidget* widget = item->widget()) {
    if (auto* group = qobject_cast<DockPanelGroup*>(widget)) {
      disconnect(group, SIGNAL(currentChanged(int)), this, SLOT(onChildGroupTabChanged(int)));
      disconnect(group, SIGNAL(scrollGroup()), this, SLOT(onScrollGroup()));
    }
    widget->setParent(nullptr);
  }
  // Taking the last item ends the strip: its dock is deleted from the event loop, after the caller
  // has finished with it. Inserting a new item before then does not cancel the deletion.
  if (m_items.isEmpty())
    if (QWidget* dock = parentWidget()) QTimer::singleShot(0, dock, &QObject::deleteLater);
  invalidate();
  return item;
}

Qt::Orientations LineDockLayout::expandingDirections() const {
  return {};
}

// A visible solo panel in one group hides the other groups, except those that have a visible panel
// marked solo or stayVisible. Without a solo panel in the strip no group is hidden.
bool LineDockLayout::isGroupHidden(const DockPanelGroupLayout* group) const {
  if (groupHasVisibleFlag(group, false)) return false;
  for (QLayoutItem* item : m_items) {
    QWidget* w = item->widget();
    auto* other = w ? qobject_cast<DockPanelGroupLayout*>(w->layout()) : nullptr;
    if (other && groupHasVisibleFlag(other, true)) return true;
  }
  return false;
}

// Runs from const size queries, so its results go into cached members. Lengths are summed along
// the strip with a gap between neighbours, while across it the largest minimum counts.
void LineDockLayout::calculateSizes() const {
  QList<int> present;
  for (int i = 0; i < m_items.size(); ++i)
    if (!m_items.at(i)->isEmpty()) present << i;
  m_records.clear();
  if (present.isEmpty()) {
    // m_dirty stays set on this path, so the next query measures again instead of trusting the old
    // sizes.
    if (QWidget* dock = parentWidget()) dock->hide();
    return;
  }
  QWidget* dock = parentWidget();
  const int minGap = dock ? dock->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, dock) : 0;
  const int sp = std::max(0, spacing());
  QVector<Record> records(present.size());
  QVector<bool> palette(present.size());
  for (int k = 0; k < present.size(); ++k) {
    const int i = present.at(k);
    QLayoutItem* item = m_items.at(i);
    Record& r = records[k];
    r.index = i;
    r.hint = item->sizeHint();
    r.maximum = item->maximumSize();
    r.minimum = item->minimumSize();
    // An item stretches only if it expands along the strip and its hint leaves room: strictly
    // below the maximum to grow, strictly above the minimum to shrink.
    if (item->expandingDirections() & orientation()) {
      r.canGrow = along(r.hint) < along(r.maximum);
      r.canShrink = along(r.hint) > along(r.minimum);
    }
    QWidget* w = item->widget();
    const bool isPalette = qobject_cast<ToolPalette*>(w) != nullptr;
    if (isPalette)
      r.pinned = true;
    else if (auto* group = w ? qobject_cast<DockPanelGroupLayout*>(w->layout()) : nullptr)
      r.pinned = groupShowsPinned(group);
    palette[k] = isPalette;
  }
  long long sumMin = 0, sumMax = 0, sumHint = 0, tSum = 0;
  int crossMin = 0, tMax = 0;
  for (int k = 0; k < records.size(); ++k) {
    const Record& r = records.at(k);
    sumMin += along(r.minimum);
    sumMax = std::min<long long>(sumMax + along(r.maximum), kMaxWidgetSize);
    sumHint += along(r.hint);
    crossMin = std::max(crossMin, across(r.minimum));
    // Minimum for the strip laid the other way: groups keep their shape, palettes turn with the
    // strip. For a vertical strip with a 150 x 100 group and a 30 x 200 palette, tSum is 150 + 200
    // = 350 and tMax is 100, giving 350 x 100 before gaps.
    tSum += palette.at(k) ? along(r.minimum) : across(r.minimum);
    tMax = std::max(tMax, palette.at(k) ? across(r.minimum) : along(r.minimum));
  }
  // Only one record keeps its stretch flags.
  int keeper = records.size() - 1;
  // A vertical strip picks the last record that can stretch, or none; a horizontal one takes its
  // last record whether that can stretch or not.
  if (orientation() == Qt::Vertical) {
    keeper = -1;
    for (int k = 0; k < records.size(); ++k)
      if (records[k].canGrow || records[k].canShrink) keeper = k;
  }
  for (int k = 0; k < records.size(); ++k)
    if (k != keeper) records[k].canGrow = records[k].canShrink = false;
  for (int k = 0; k + 1 < records.size(); ++k) {
    const Record& r = records.at(k);
    // A gap is widened to the splitter width where the item before it can still grow, since that
    // gap may have to hold a splitter. With spacing 2 and splitter width 5 it is 5, otherwise 2.
    const int gapAlong = along(r.hint) < along(r.maximum) ? std::max(sp, minGap) : sp;
    const int gapAcross = across(r.hint) < across(r.maximum) ? std::max(sp, minGap) : sp;
    sumMin += gapAlong;
    sumMax = std::min<long long>(sumMax + gapAlong, kMaxWidgetSize);
    sumHint += gapAlong;
    tSum += gapAcross;
  }
  int first = -1, last = -1;
  for (int k = 0; k < records.size(); ++k)
    if (!records[k].pinned) {
      if (first < 0) first = k;
      last = k;
    }
  // Pinned records stay so only in an unbroken run at either end of the strip. In pinned, free,
  // pinned, free, pinned, the middle one scrolls with its neighbours. If all are pinned, first and
  // last are -1 and the loop does not run.
  for (int k = first + 1; k < last; ++k) records[k].pinned = false;
  if (auto* floating = qobject_cast<FloatingDock*>(dock)) {
    // The first item present can differ from the last measurement, so the filter is taken off the
    // others before the first gets it.
    for (const Record& r : qAsConst(records))
      if (QWidget* w = m_items.at(r.index)->widget()) w->removeEventFilter(floating);
    if (QWidget* w = m_items.at(records.first().index)->widget()) w->installEventFilter(floating);
  }
  int crossMax = kMaxWidgetSize, crossSoFar = 0;
  // Narrows to the smallest maximum, but a later item's minimum can push the limit up again.
  // Ranges 100 to 200 and 150 to 180 give 180; ranges 100 to 120 and 150 to 300 give 120 and then
  // 150.
  for (const Record& r : qAsConst(records)) {
    crossSoFar = std::max(crossSoFar, across(r.minimum));
    crossMax = std::min(std::max(crossMax, crossSoFar), across(r.maximum));
  }
  int crossHint;
  if (requestFlags || m_hint.width() < 0 || m_hint.height() < 0) {
    // The toolkit empties the layout's rectangle on every invalidation; the
    // strip's own contents rectangle is then the current one.
    QRect current = geometry();
    if (!current.isValid() && dock && requestFlags) current = dock->contentsRect();
    crossHint = current.isValid() ? across(current.size()) : 0;
    for (const Record& r : qAsConst(records)) crossHint = std::max(crossHint, across(r.hint));
  } else {
    // Without a request the strip keeps its previous extent across, so a change in an item's hint
    // does not alter the strip's width.
    crossHint = across(m_hint);
  }
  m_minimum = make(capped(sumMin), std::min(crossMin, kMaxWidgetSize));
  m_maximum = make(capped(sumMax), std::min(crossMax, kMaxWidgetSize)).expandedTo(m_minimum);
  m_hint = make(capped(sumHint), std::min(crossHint, kMaxWidgetSize)).expandedTo(m_minimum).boundedTo(m_maximum);
  m_transposedMinimum = orientation() == Qt::Vertical ? QSize(capped(tSum), tMax) : QSize(tMax, capped(tSum));
  m_records = records;
  m_dirty = false;
}

// Tests the bar's own hidden flag, so the bar also counts while the dock is not on screen yet.
// Palette strips reserve no room for it.
int LineDockLayout::scrollBarCounts() const {
  return !m_scrollBar->isHidden() && m_kind != PaletteType;
}

int LineDockLayout::scrollBarExtent() const {
  return across(m_scrollBar->sizeHint());
}

// With the bar shown, the strip may be shorter than its items by the last overflow: 600 along with
// an overflow of 150 leaves 450. A scaled side minimum replaces the extent across, bar included.
QSize LineDockLayout::minimumSize() const {
  if (m_dirty) calculateSizes();
  int a = along(m_minimum), c = across(m_minimum);
  if (scrollBarCounts()) {
    c += scrollBarExtent();
    a = std::max(0, a - std::max(0, m_overflow));
  }
  if (m_kind == GroupType && m_sideSizes->scaledMinCross()) c = m_sideSizes->scaledMinCross();
  return make(a, c);
}

QSize LineDockLayout::maximumSize() const {
  if (m_dirty) calculateSizes();
  int c = across(m_maximum);
  if (scrollBarCounts()) c = std::min(std::max(c, scrollBarExtent() + across(m_minimum)), kMaxWidgetSize);
  if (m_kind == GroupType && m_sideSizes->scaledMaxCross()) c = m_sideSizes->scaledMaxCross();
  return make(along(m_maximum), c);
}

QSize LineDockLayout::sizeHint() const {
  if (m_dirty) calculateSizes();
  int c = across(m_hint);
  if (scrollBarCounts()) c = std::max(c, scrollBarExtent() + across(m_minimum));
  if (m_kind == GroupType) {
    // The upper limit is applied last and wins if the two conflict.
    if (const int mn = m_sideSizes->scaledMinCross()) c = std::max(c, mn);
    if (const int mx = m_sideSizes->scaledMaxCross()) c = std::min(c, mx);
  }
  return make(along(m_hint), c);
}

QSize LineDockLayout::sizeFor(Qt::Orientation o) const {
  if (m_dirty) calculateSizes();
  if (o != orientation()) return m_transposedMinimum;
  int c = across(m_minimum);
  if (scrollBarCounts()) c += scrollBarExtent();
  if (m_kind == GroupType && m_sideSizes->scaledMinCross()) c = m_sideSizes->scaledMinCross();
  return make(along(m_minimum), c);
}

void LineDockLayout::setGeometry(const QRect& r) {
  const QRect old = geometry();
  if (!m_dirty && r == old) return;
  // A length change counts only against a valid old rectangle and without a scroll bar; after an
  // invalidation there is no old length to compare with.
  const bool measured = m_scrollBar->isHidden() && old.isValid();
  const bool lengthChanged = measured && along(r.size()) != along(old.size());
  // The new rectangle is the current one for the sizes computed now, so
  // that a size given from outside becomes the strip's hint at once.
  QLayout::setGeometry(r);
  if (m_dirty) calculateSizes();
  if (m_records.isEmpty()) return;
  // A copy, because the height request below clears m_records while the pass still works with
  // these records.
  QVector<Record> recs = m_records;
  m_inPass = true;
  const bool floating = isFloating();
  const LineAxis axis{orientation() == Qt::Vertical};

  // A user resize of a floating dock's height goes to the last item first,
  // or to the first one when the top edge is dragged.
  if (floating && !dragging && (requestFlags & kHeightRequest)) {
    // Hands on the difference to the hint, for example 80 for a height of 500 and a hint of 420.
    // The hint is then set to -1 and the sizes marked dirty, so the next query builds both from
    // the resized items.
    resizeFloatingHeight(recs, r.height() - m_hint.height(), resizeFromStart);
    m_records.clear();
    m_hint = QSize(-1, -1);
    m_dirty = true;
  }

  const LineGaps gaps = passGaps();
  // Positive when the items are too long, negative when room is left: 700 in a strip of 500 gives
  // 200.
  int overflow = int(lineLength(axis, recs, gaps) - along(r.size()));
  // A floating dock takes its records' lengths; a docked strip gives its
  // room to (or takes its lack from) the records that stretch.
  FlexibleShare share;
  if (!floating) share = shareFlexible(axis, recs, overflow, lengthChanged, dragging ? activeSplitter : -1);
  overflow += share.extra;

  const LinePlan plan = planLine(axis, recs, share, gaps, along(r.size()), along(m_scrollBar->sizeHint()),
                                 takeScrollRequest(recs), m_scrollOffset);
  bool showBar = false;
  if (overflow > 0 && !floating) {
    // The offset is zero or negative, and its lower limit keeps the end of the content from
    // scrolling past the view: with an overflow of 200, a target of -260 becomes -200.
    m_scrollOffset = std::max(-overflow, plan.target);
    showBar = true;
  } else {
    m_scrollOffset = 0;
  }
  // This setting replaces the overflow test for a docked strip: the bar then shows whenever the
  // plan contains scrolling items.
  if (m_sideSizes->alwaysShowScrollBar && !floating) showBar = plan.scrolling > 0;

  QRect view = scrollingView(axis, r, plan, gaps, overflow);
  m_scrollBar->setVisible(showBar);
  if (showBar) view = showScrollBar(view, overflow);

  const LinePlacement placed = placeRecords(axis, recs, plan.lengths, gaps, r, view, m_scrollOffset);
  m_splitters = placed.splitters;
  if (placed.leadingEdge) m_leadingEdge = *placed.leadingEdge;
  if (placed.trailingEdge) m_trailingEdge = *placed.trailingEdge;
  applyPlacement(recs, placed.rects, view);

  m_overflow = overflow;
  // Saved before the reset because the test below needs it. The signal tells a floating dock to
  // fit its height to the hint, but not after a resize request, unless a splitter is being
  // dragged. It is sent with m_inPass still set, so a direct receiver cannot invalidate this
  // layout.
  const int request = requestFlags;
  requestFlags = 0;
  if (floating && (request == 0 || dragging) && r.isValid() && r.height() != m_hint.height())
    emit FloatingDockAdjustSize();
  m_inPass = false;
}

LineGaps LineDockLayout::passGaps() const {
  QWidget* dock = parentWidget();
  LineGaps gaps;
  gaps.spacing = std::max(0, spacing());
  gaps.splitter =
      std::max(gaps.spacing, dock ? dock->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, dock) : 0);
  gaps.edge = dock ? dock->style()->pixelMetric(QStyle::PixelMetric(Style::customMetric(kEdgeMetric)), nullptr, dock)
                   : 0;
  return gaps;
}

// Returns the position in recs, not in m_items, of the last marked item, or -1. The marks are
// cleared as they are read, so a request acts once. The cast needs items of the type that
// insertWidget creates.
int LineDockLayout::takeScrollRequest(const QVector<Record>& recs) {
  int asked = -1;
  for (int k = 0; k < recs.size(); ++k) {
    auto* item = static_cast<LineDockLayoutItem*>(m_items.at(recs.at(k).index));
    if (item->scrollTo) asked = k;
    item->scrollTo = false;
  }
  return asked;
}

QRect LineDockLayout::showScrollBar(const QRect& view, int overflow) {
  const ScrollBarPlace place =
      placeScrollBar(LineAxis{orientation() == Qt::Vertical}, m_area, view, m_scrollBar->sizeHint());
  m_scrollBar->setPageStep(along(view.size()));
  m_scrollBar->setGeometry(place.bar);
  // Setting the range can clamp the old value and emit valueChanged, and onValueChanged would then
  // overwrite m_scrollOffset before the value is set from it. If the old value were 180 and the
  // range shrank to 100, the offset would become -100.
  const bool blocked = m_scrollBar->blockSignals(true);
  m_scrollBar->setRange(0, std::max(0, overflow));
  m_scrollBar->setValue(-m_scrollOffset);
  m_scrollBar->blockSignals(blocked);
  m_scrollBar->raise();
  return place.view;
}

void LineDockLayout::applyPlacement(const QVector<Record>& recs, const QVector<QRect>& rects, QRect view) {
  const bool vertical = orientation() == Qt::Vertical;
  const QRect contents = contentsRect();
  view = view.intersected(contents);
  // What a widget shows: the scrolling ones only within the view, under the
  // pinned ones; a pinned one whole where the strip holds it.
  auto clip = [](QWidget* w, const QRect& rect, const QRect& within) {
    // The mask is in the widget's own coordinates: for a widget at y -40 to 59 and a view starting
    // at 0, the visible rows are 40 to 99. If nothing is visible, a pixel outside the widget
    // serves as the mask.
    const QRect visible = rect.intersected(within);
    w->setMask(visible.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(visible.translated(-rect.topLeft())));
    w->lower();
  };
  for (int k = 0; k < recs.size(); ++k) {
    const Record& rec = recs.at(k);
    QLayoutItem* item = m_items.at(rec.index);
    QWidget* w = item->widget();
    DockPanelGroupLayout* group = w ? qobject_cast<DockPanelGroupLayout*>(w->layout()) : nullptr;
    if (group) {
      // The group's request is in force just around the geometry call and is reset after it. The
      // dragged item also gets the flag for its length.
      int flags = requestFlags | kStripRequest;
      if (dragging && rec.index == activeSplitter) flags |= vertical ? kHeightRequest : kWidthRequest;
      group->resizeRequest |= flags;
    }
    const QRect& rect = rects.at(k);
    if (w) {
      if (!rec.pinned) {
        clip(w, rect, view);
      } else if (contents.contains(rect)) {
        w->clearMask();
        w->raise();
      } else {
        clip(w, rect, contents);
      }
    }
    // Placed directly: the toolkit's item keeps a widget scrolled to a
    // negative position where it was.
    if (w)
      w->setGeometry(rect);
    else
      item->setGeometry(rect);
    if (group) group->resizeRequest = 0;
  }
}

// Besides testing, this selects the splitter: activeSplitter becomes the item index the splitter
// is stored under. During a drag the answer is true wherever the cursor is. The hit area is wider
// by s pixels at both ends along the strip, so at scale 1 a splitter at 100 to 103 reacts from 99
// to 104.
bool LineDockLayout::splitterAt(const QPoint& globalPos) {
  if (dragging) return true;
  QWidget* dock = parentWidget();
  const QPoint p = dock ? dock->mapFromGlobal(globalPos) : globalPos;
  const int s = int(Style::uiScale());
  for (auto it = m_splitters.cbegin(); it != m_splitters.cend(); ++it) {
    const QRect r = orientation() == Qt::Horizontal ? it.value().adjusted(-s, 0, s, 0)
                                                    : it.value().adjusted(0, -s, 0, 0);
    if (r.contains(p)) {
      activeSplitter = it.key();
      return true;
    }
  }
  return false;
}

bool LineDockLayout::dragSplitter(const QPoint& globalPos) {
  if (!dragging || globalPos == lastDragPos) return false;
  const int move = along(globalPos - lastDragPos);
  // lastDragPos stays unchanged here, so slow movement adds up: a step of 3 is ignored, and 2 more
  // make 5, which acts.
  if (std::abs(move) < kSplitterThreshold) return false;
  QLayoutItem* item = m_items.value(activeSplitter, nullptr);
  if (!item || item->isEmpty()) return false;
  const QRect g = item->geometry();
  const int current = along(g.size());
  const int wanted = current + move;
  const int newLen =
      std::clamp(wanted, along(item->minimumSize()), std::max(along(item->minimumSize()), along(item->maximumSize())));
  QPoint point = globalPos;
  if (newLen != wanted) {
    // At a size limit the cursor is moved back by the excess. From 200, a move of 80 with a
    // maximum of 250 gives back = 30. The corrected point becomes lastDragPos below, so the next
    // move is measured from where the cursor was put.
    const int back = wanted - newLen;
    point = orientation() == Qt::Horizontal ? point - QPoint(back, 0) : point - QPoint(0, back);
    QCursor::setPos(point);
  }
  if (newLen == current) return false;
  QRect ng = g;
  if (orientation() == Qt::Horizontal)
    ng.setRight(g.left() + newLen - 1);
  else
    ng.setBottom(g.top() + newLen - 1);
  item->setGeometry(ng);
  if (QWidget* w = item->widget())
    if (auto* group = qobject_cast<DockPanelGroupLayout*>(w->layout()))
      group->resizeRequest |= orientation() == Qt::Vertical ? kHeightRequest : kWidthRequest;
  lastDragPos = point;
  invalidate();
  return true;
}

// The cursor is changed just on entering or leaving a splitter, and hovering records that it was
// set here. LineDock clears both when the mouse leaves the strip.
bool LineDockLayout::updateSplitterCursor(const QPoint& globalPos) {
  QWidget* dock = parentWidget();
  const bool over = splitterAt(globalPos);
  if (over && !hovering && dock) {
    dock->setCursor(
        Style::loadCursor(orientation() == Qt::Horizontal ? "split_hor_cursor.svg" : "split_ver_cursor.svg"));
    hovering = true;
  } else if (!over && hovering && dock) {
    dock->unsetCursor();
    hovering = false;
  }
  return over;
}

void LineDockLayout::endSplitterDrag() {
  if (!dragging) return;
  // Cleared before the invalidation, so the next pass no longer treats one item as being dragged.
  dragging = false;
  activeSplitter = -1;
  invalidate();
  setGeometry(geometry());
}

// Intersects the areas of the items present. An item allowing left and right and another allowing
// left and top leave left; a strip without groups or palettes gives all areas.
fDockArea LineDockLayout::commonAllowedAreas() const {
  int areas = kAllDockAreas;
  for (QLayoutItem* item : m_items) {
    if (item->isEmpty()) continue;
    QWidget* w = item->widget();
    if (auto* palette = qobject_cast<ToolPalette*>(w))
      areas &= int(palette->allowedAreas());
    else if (auto* group = qobject_cast<DockPanelGroup*>(w))
      areas &= int(group->allowedAreas());
  }
  return fDockArea(areas);
}

// The bar counts up from 0 while the offset counts down: a value of 120 gives -120.
void LineDockLayout::onValueChanged(int value) {
  m_scrollOffset = -value;
  invalidate();
}

void LineDockLayout::onChildGroupTabChanged(int) {
  if (auto* w = qobject_cast<QWidget*>(sender())) onScrollToWidget(w);
}

void LineDockLayout::onShowScrollBar() {
  invalidate();
}

void LineDockLayout::onScrollGroup() {
  auto* group = qobject_cast<DockPanelGroup*>(sender());
  if (group && m_scrollBar->isVisible())
    for (QLayoutItem* item : qAsConst(m_items))
      if (!item->isEmpty() && item->widget() == group) {
        // Only marks the item; the pass that follows picks the mark up in takeScrollRequest and
        // plans the offset from it.
        static_cast<LineDockLayoutItem*>(item)->scrollTo = true;
        break;
      }
  invalidate();
}

void LineDockLayout::onScrollToWidget(const QWidget* widget) {
  if (!widget || m_scrollBar->isHidden()) return;
  const int value = m_scrollBar->value();
  const int page = m_scrollBar->pageStep();
  // Position in the scrolled content, taking the bar's start as the start of the view. With value
  // 100, page 300 and a widget 350 past the bar's start and 80 long, start is 450 and end 530;
  // that lies beyond 400, so the bar moves to 530 - 300 = 230.
  const int start = value + (along(widget->geometry().topLeft()) - along(m_scrollBar->geometry().topLeft()));
  const int length = along(widget->size());
  const int end = start + length;
  if (start >= value && end <= value + page) return;
  if (length <= page) {
    if (start < value)
      m_scrollBar->setValue(start);
    else if (end > value + page)
      m_scrollBar->setValue(end - page);
  } else {
    // A widget longer than the page cannot fit, so its start is brought into view.
    m_scrollBar->setValue(start);
  }
}

}  // namespace Tavro::GUI
