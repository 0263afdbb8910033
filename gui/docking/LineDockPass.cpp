/*
 * Computes a strip's layout as arithmetic on one record list that the steps change in place:
 * hints, stretch flags and pins written by one step are read by the next. The share of the
 * overflow is spent record by record in planLine, whose lengths and pinned totals then bound the
 * scrolling view and place the rectangles. Rectangle ends are inclusive, hence the ones added and
 * subtracted throughout.
 */
#include "gui/docking/LineDockPass.h"

#include "gui/docking/DockTypes.h"

#include <algorithm>

namespace Tavro::GUI {

namespace {
QRect corners(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(x1, y1), QPoint(x2, y2));
}
}  // namespace

// Holds only when the maximum does not exceed the minimum: 20/20/20 is fixed, but a hint resting
// at its minimum of 20 with a maximum of 100 is not.
bool isFixedAlong(const LineAxis& axis, const LineRecord& rec) {
  return axis.along(rec.maximum) <= axis.along(rec.hint) && axis.along(rec.hint) <= axis.along(rec.minimum);
}

void resizeFloatingHeight(QVector<LineRecord>& recs, int delta, bool fromStart) {
  for (int n = 0; n < recs.size() && delta != 0; ++n) {
    LineRecord& rec = recs[fromStart ? n : recs.size() - 1 - n];
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With delta 50, a hint of 100 and a maximum of 120, this record takes 20 and 30
    // passes to the next.
    const int h = std::clamp(rec.hint.height() + delta, rec.minimum.height(),
                             std::max(rec.minimum.height(), rec.maximum.height()));
    delta -= h - rec.hint.height();
    rec.hint.setHeight(h);
  }
}

long long lineLength(const LineAxis& axis, const QVector<LineRecord>& recs, const LineGaps& gaps) {
  long long total = 0;
  bool anyPinned = false;
  for (int k = 0; k < recs.size(); ++k) {
    total += axis.along(recs[k].hint);
    if (k + 1 < recs.size()) total += isFixedAlong(axis, recs[k]) ? gaps.spacing : gaps.splitter;
    anyPinned = anyPinned || recs[k].pinned;
  }
  if (anyPinned && !recs.isEmpty()) {
    if (recs.first().pinned) total += gaps.edge;
    if (recs.last().pinned) total += gaps.edge;
  }
  return total;
}

FlexibleShare shareFlexible(const LineAxis& axis, QVector<LineRecord>& recs, int overflow, bool sizeChanged,
                            int dragged) {
  FlexibleShare share;
  // The empty share has counted 0, which keeps planLine from stretching anything although the
  // records' flags stay set.
  if (!(overflow < 0 || (overflow > 0 && sizeChanged))) return share;
  share.growing = overflow < 0;
  long long room = 0;
  for (LineRecord& rec : recs) {
    if (rec.index <= dragged) {
      rec.canGrow = rec.canShrink = false;
      continue;
    }
    if (share.growing && rec.canGrow) {
      room += axis.along(rec.maximum) - axis.along(rec.hint);
      ++share.counted;
    } else if (!share.growing && rec.canShrink) {
      // Room is negative when shrinking, so the larger value below is the smaller cut: overflow 30
      // with room -20 takes only 20.
      room += axis.along(rec.minimum) - axis.along(rec.hint);
      ++share.counted;
    }
  }
  share.extra = share.growing ? int(std::min<long long>(-overflow, room)) : int(std::max<long long>(-overflow, room));
  return share;
}

LinePlan planLine(const LineAxis& axis, QVector<LineRecord>& recs, FlexibleShare share, const LineGaps& gaps,
                  int stripLength, int scrollBarLength, int scrollTo, int offset) {
  LinePlan plan;
  plan.lengths.resize(recs.size());
  plan.target = offset;
  bool leading = true, stopPinning = false;
  for (int k = 0; k < recs.size(); ++k) {
    LineRecord& rec = recs[k];
    if (k == scrollTo) plan.target = -plan.scrolling;
    int len = axis.along(rec.hint);
    const bool stretch = share.growing ? rec.canGrow : rec.canShrink;
    if (share.counted > 0 && stretch) {
      // Dividing what is left by the records still to come passes on rounding and whatever a
      // limited record could not take: 10 over three records gives 3, 3 and 4. Earlier records are
      // not revisited.
      const int part =
          std::max(std::min(share.extra / share.counted, axis.along(rec.maximum) - len), axis.along(rec.minimum) - len);
      len += part;
      rec.hint = axis.make(len, axis.across(rec.hint));
      share.extra -= part;
      --share.counted;
    }
    plan.lengths[k] = len;
    if (k + 1 < recs.size()) len += isFixedAlong(axis, rec) ? gaps.spacing : gaps.splitter;
    if (rec.pinned && !stopPinning) {
      (leading ? plan.leading : plan.trailing) += len;
    } else {
      // Here len already includes the gap after the record. Once the strip is too short, later
      // pinned records lose their flag, so placeRecords scrolls them too.
      if (stripLength < std::max(scrollBarLength, len) + plan.leading + plan.trailing) stopPinning = true;
      rec.pinned = false;
      plan.scrolling += len;
      leading = false;
    }
  }
  return plan;
}

QRect scrollingView(const LineAxis& axis, const QRect& strip, const LinePlan& plan, const LineGaps& gaps,
                    int overflow) {
  int start = axis.along(strip.topLeft()), end = axis.alongEnd(strip);
  if (plan.leading > 0) start += plan.leading + gaps.edge;
  if (plan.trailing > 0) {
    end -= plan.trailing + gaps.edge;
    // Moves the trailing end back to the content. For a strip from 0 to 299, trailing 50, edge 4
    // and overflow -40, the view ends at 205 and the trailing records start at 210.
    if (overflow < 0) end -= -overflow;
  }
  return axis.vertical ? corners(strip.left(), start, strip.right(), end)
                       : corners(start, strip.top(), end, strip.bottom());
}

ScrollBarPlace placeScrollBar(const LineAxis& axis, int area, const QRect& view, const QSize& barSize) {
  const int w = barSize.width(), h = barSize.height();
  ScrollBarPlace place{QRect(), view};
  QRect& v = place.view;
  // The bar's outer line lies on the strip's edge, over the view's last
  // pixel line on its side.
  if (area == LeftArea) {
    // With the view starting at 0 and a bar 10 wide, the bar covers -1 to 8 and the view begins at
    // 9.
    place.bar = corners(v.left() - 1, v.top(), v.left() + w - 2, v.bottom());
    v.setLeft(v.left() + w - 1);
  } else if (axis.vertical) {
    place.bar = corners(v.right() - w + 1, v.top(), v.right(), v.bottom());
    v.setRight(v.right() - w);
  } else if (area == BottomArea) {
    place.bar = corners(v.left(), v.bottom() - h + 2, v.right(), v.bottom() + 1);
    v.setBottom(v.bottom() - h + 1);
  } else {
    place.bar = corners(v.left(), v.top(), v.right(), v.top() + h - 1);
    v.setTop(v.top() + h - 1);
  }
  return place;
}

LinePlacement placeRecords(const LineAxis& axis, const QVector<LineRecord>& recs, const QVector<int>& lengths,
                           const LineGaps& gaps, const QRect& strip, const QRect& view, int scrollOffset) {
  LinePlacement out;
  out.rects.resize(recs.size());
  // Pinned records before the scrolling ones lead, those after trail.
  enum { Start, Leading, Scrolling, Trailing } state = Start;
  int cursor = axis.along(view.topLeft()) + scrollOffset;
  int pinnedCursor = axis.along(strip.topLeft());
  // Record k at the cursor in the area, then the gap to the next one: a
  // splitter between flexible records (a scrolling one only where it is in
  // view), spacing after a fixed one.
  auto place = [&](int k, int& at, const QRect& area, bool onlyInView) {
    const LineRecord& rec = recs.at(k);
    const int len = lengths.at(k);
    out.rects[k] = axis.band(at, len, area);
    at += len;
    if (k + 1 == recs.size()) return;
    if (isFixedAlong(axis, rec)) {
      at += gaps.spacing;
      return;
    }
    // A zero splitter gap still yields a one-pixel band, but the cursor advances by the real gap,
    // so that band overlaps the next record.
    const QRect splitter = axis.band(at, std::max(gaps.splitter, 1), area);
    if (!onlyInView || splitter.intersects(view)) out.splitters.insert(rec.index, splitter);
    at += gaps.splitter;
  };
  for (int k = 0; k < recs.size(); ++k) {
    if (!recs.at(k).pinned) {
      if (state == Leading) {
        out.leadingEdge = axis.band(pinnedCursor, gaps.edge, strip);
        pinnedCursor += gaps.edge;
      }
      place(k, cursor, view, true);
      state = Scrolling;
    } else {
      if (state == Start) state = Leading;
      // The first pinned record after a scrolling one moves the pinned cursor past the view and
      // its edge; a strip with only pinned records gets no edges.
      if (state == Scrolling) {
        out.trailingEdge = axis.band(axis.alongEnd(view) + 1, gaps.edge, strip);
        pinnedCursor = axis.alongEnd(view) + 1 + gaps.edge;
        state = Trailing;
      }
      place(k, pinnedCursor, strip, false);
    }
  }
  return out;
}

}  // namespace Tavro::GUI
