#pragma once
// The steps of a strip's layout pass, each on plain values so that a record
// list can be laid out without widgets: a floating dock's height resize, the
// strip's total length, the flexible records' share of the room, the plan
// of lengths and pinned ends under the scroll offset, the scroll bar's place
// and the records' rectangles. LineDockLayout::setGeometry runs them in this
// order and then applies the rectangles to its widgets.

#include <QMap>
#include <QRect>
#include <QSize>
#include <QVector>

#include <optional>

namespace Tavro::GUI {

// One present item of a strip as the pass sees it.
struct LineRecord {
  QSize hint{-1, -1};
  QSize maximum{-1, -1};
  QSize minimum{-1, -1};
  bool pinned = false;
  bool canGrow = false;
  bool canShrink = false;
  int index = -1;  // the item's place in the list
};

// The strip's direction: lengths along it, extents across it.
struct LineAxis {
  bool vertical = true;

  int along(const QSize& s) const { return vertical ? s.height() : s.width(); }
  int across(const QSize& s) const { return vertical ? s.width() : s.height(); }
  int along(const QPoint& p) const { return vertical ? p.y() : p.x(); }
  int alongEnd(const QRect& r) const { return vertical ? r.bottom() : r.right(); }
  QSize make(int alongValue, int acrossValue) const {
    return vertical ? QSize(acrossValue, alongValue) : QSize(alongValue, acrossValue);
  }
  // The part of span from start, length long along the strip.
  QRect band(int start, int length, const QRect& span) const {
    return vertical ? QRect(span.left(), start, span.width(), length) : QRect(start, span.top(), length, span.height());
  }
};

// The style's measures a pass lays records apart by.
struct LineGaps {
  int spacing = 0;   // between a fixed record and the next
  int splitter = 0;  // between a resizable record and the next (a splitter)
  int edge = 0;      // between a pinned end and the scrolling part
};

// A record whose length cannot change: no splitter after it.
bool isFixedAlong(const LineAxis& axis, const LineRecord& rec);

// A floating dock's new height: the difference from its hint goes to the
// last record first (or the first one when its top edge is dragged), each
// within its minimum and maximum.
void resizeFloatingHeight(QVector<LineRecord>& recs, int delta, bool fromStart);

// The strip's length with its records at their hints, their gaps and the
// pinned ends' edges.
long long lineLength(const LineAxis& axis, const QVector<LineRecord>& recs, const LineGaps& gaps);

// How the room that the records' hints leave (or lack) goes to the records
// that may stretch.
struct FlexibleShare {
  int extra = 0;    // the length given (growing) or taken (shrinking, negative)
  int counted = 0;  // the records that share it
  bool growing = true;
};

// The share of overflow (the length past the strip's, negative for room
// left) that the stretchable records take. Room is given whenever there is
// some; length is taken only when the strip itself changed size along its
// line (sizeChanged). While a splitter is dragged, the records up to it
// (index <= dragged) keep their lengths. Clears the stretch flags of the
// records that keep theirs.
FlexibleShare shareFlexible(const LineAxis& axis, QVector<LineRecord>& recs, int overflow, bool sizeChanged,
                            int dragged);

// Each record's length and where the pinned ends and the scrolling part lie.
struct LinePlan {
  QVector<int> lengths;  // along the strip, per record
  int leading = 0;       // the pinned records' length at the start, gaps included
  int trailing = 0;      // the same at the end
  int scrolling = 0;     // the scrolling part's length, gaps included
  int target = 0;        // the scroll offset a record asked to be shown at
};

// Spreads share over the stretchable records in order, each within its
// minimum and maximum, and sets the pinned ends. A pinned record stays pinned
// while the strip (length stripLength) still holds the pinned ends and the
// next scrolling record or the scroll bar (scrollBarLength); from the first
// one that does not fit on, records scroll. scrollTo names the record that
// asked to be scrolled to (or -1); the plan's target is then its offset,
// otherwise offset.
LinePlan planLine(const LineAxis& axis, QVector<LineRecord>& recs, FlexibleShare share, const LineGaps& gaps,
                  int stripLength, int scrollBarLength, int scrollTo, int offset);

// The scroll bar's rectangle beside the scrolling part view, on the side
// that faces the main window's centre (a left strip's bar on its left, a
// bottom strip's at its bottom), and view without it.
struct ScrollBarPlace {
  QRect bar;
  QRect view;
};
ScrollBarPlace placeScrollBar(const LineAxis& axis, int area, const QRect& view, const QSize& barSize);

// The scrolling part of strip: between the pinned ends and their edges; a
// trailing end stays at the records' end while the strip has room left
// (overflow < 0).
QRect scrollingView(const LineAxis& axis, const QRect& strip, const LinePlan& plan, const LineGaps& gaps, int overflow);

// The records' rectangles: the scrolling ones in view, moved by
// scrollOffset, the pinned ones at the strip's ends; the splitters between
// resizable records (by the record before them) and the pinned ends' edges.
struct LinePlacement {
  QVector<QRect> rects;
  QMap<int, QRect> splitters;
  std::optional<QRect> leadingEdge;   // only where pinned records lead
  std::optional<QRect> trailingEdge;  // only where pinned records trail
};
LinePlacement placeRecords(const LineAxis& axis, const QVector<LineRecord>& recs, const QVector<int>& lengths,
                           const LineGaps& gaps, const QRect& strip, const QRect& view, int scrollOffset);

}  // namespace Tavro::GUI
