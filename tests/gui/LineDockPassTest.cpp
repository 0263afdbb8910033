// The steps of a strip's layout pass on record lists, against lengths and
// rectangles worked out by hand.
#include "gui/docking/LineDockPass.h"

#include "gui/docking/DockTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tavro::GUI {
namespace {

constexpr LineAxis kVertical{true};
constexpr LineAxis kHorizontal{false};
const LineGaps kGaps{2, 5, 3};  // spacing, splitter, edge

// A record of a vertical strip: length hint between minimum and maximum,
// 100 wide.
LineRecord rec(int index, int minimum, int hint, int maximum, bool pinned = false) {
  LineRecord r;
  r.index = index;
  r.minimum = QSize(100, minimum);
  r.hint = QSize(100, hint);
  r.maximum = QSize(100, maximum);
  r.pinned = pinned;
  return r;
}

// The same record for a horizontal strip.
LineRecord across(LineRecord r) {
  r.minimum.transpose();
  r.hint.transpose();
  r.maximum.transpose();
  return r;
}

LineRecord stretchy(int index, int minimum, int hint, int maximum) {
  LineRecord r = rec(index, minimum, hint, maximum);
  r.canGrow = hint < maximum;
  r.canShrink = hint > minimum;
  return r;
}

TEST(LineDockPass, LengthCountsHintsGapsByKindAndPinnedEdges) {
  struct Case {
    const char* what;
    QVector<LineRecord> recs;
    long long length;
  } cases[] = {
      {"one record, no gap", {rec(0, 10, 40, 900)}, 40},
      // A splitter after a resizable record, spacing after a fixed one.
      {"resizable then fixed", {rec(0, 10, 40, 900), rec(1, 20, 20, 20), rec(2, 10, 30, 90)}, 40 + 5 + 20 + 2 + 30},
      {"pinned first: one edge", {rec(0, 10, 40, 900, true), rec(1, 10, 30, 90)}, 40 + 5 + 30 + 3},
      {"pinned both ends: two edges",
       {rec(0, 10, 40, 900, true), rec(1, 10, 30, 90), rec(2, 10, 10, 10, true)},
       40 + 5 + 30 + 5 + 10 + 3 + 3},
      {"pinned in the middle only: no edge",
       {rec(0, 10, 40, 900), rec(1, 5, 5, 5, true), rec(2, 10, 30, 90)},
       40 + 5 + 5 + 2 + 30},
  };
  for (const Case& c : cases) EXPECT_EQ(lineLength(kVertical, c.recs, kGaps), c.length) << c.what;
}

TEST(LineDockPass, FlexibleShareGivesRoomAlwaysAndTakesLengthOnlyWhenTheStripChanged) {
  struct Case {
    const char* what;
    int overflow;
    bool sizeChanged;
    int dragged;
    int extra, counted;
    bool growing;
  } cases[] = {
      {"room within the stretchy records' maximum", -40, false, -1, 40, 1, true},
      {"room past it: capped", -500, false, -1, 160, 1, true},
      {"too long, strip unchanged: nothing taken", 25, false, -1, 0, 0, true},
      {"too long, strip changed: taken up to the minimum", 25, true, -1, -25, 1, false},
      {"too long by more than the minimum allows", 90, true, -1, -30, 1, false},
      {"the stretchy record before the dragged splitter keeps its length", -40, false, 1, 0, 0, true},
      {"fits exactly: nothing moves", 0, true, -1, 0, 0, true},
  };
  for (const Case& c : cases) {
    QVector<LineRecord> recs{rec(0, 10, 40, 40), stretchy(1, 30, 60, 220), rec(2, 5, 5, 5)};
    const FlexibleShare share = shareFlexible(kVertical, recs, c.overflow, c.sizeChanged, c.dragged);
    EXPECT_EQ(share.extra, c.extra) << c.what;
    EXPECT_EQ(share.counted, c.counted) << c.what;
    EXPECT_EQ(share.growing, c.growing) << c.what;
    EXPECT_EQ(recs[1].canGrow, c.dragged < 1) << c.what;
  }
}

TEST(LineDockPass, PlanSpreadsTheShareWithinEachRecordsLimitsInOrder) {
  // 70 of room for two stretchy records: the first takes half (35) but may
  // grow only 20, the second takes the other 50 but may grow only 40.
  QVector<LineRecord> recs{stretchy(0, 10, 40, 60), stretchy(1, 10, 50, 90)};
  const FlexibleShare share{70, 2, true};
  const LinePlan plan = planLine(kVertical, recs, share, kGaps, 500, 0, -1, -7);
  EXPECT_EQ(plan.lengths, (QVector<int>{60, 90}));
  EXPECT_EQ(recs[0].hint.height(), 60);
  EXPECT_EQ(recs[1].hint.height(), 90);
  EXPECT_EQ(plan.scrolling, 60 + 5 + 90);
  EXPECT_EQ(plan.target, -7) << "no record asked to be scrolled to: the offset stays";
}

TEST(LineDockPass, PinnedEndsHoldWhileTheStripHoldsThemAndTheNextScrollingRecord) {
  struct Case {
    const char* what;
    int stripLength, scrollBarLength;
    int leading, trailing, scrolling;
    bool lastPinned;
  } cases[] = {
      // 40+5 leading, 30+5 and 50+5 scrolling, 20 trailing.
      {"room for all", 400, 0, 45, 20, 90, true},
      // At the second scrolling record (55 with its gap) the strip no longer
      // holds 45 + 55: pinning stops and the trailing record scrolls too.
      {"too short for the ends and a record", 99, 0, 45, 0, 110, false},
      {"the scroll bar's length counts as a record's", 400, 380, 45, 0, 110, false},
  };
  for (const Case& c : cases) {
    QVector<LineRecord> recs{rec(0, 10, 40, 90, true), rec(1, 10, 30, 90), rec(2, 10, 50, 90),
                             rec(3, 10, 20, 90, true)};
    const LinePlan plan = planLine(kVertical, recs, FlexibleShare{}, kGaps, c.stripLength, c.scrollBarLength, -1, 0);
    EXPECT_EQ(plan.leading, c.leading) << c.what;
    EXPECT_EQ(plan.trailing, c.trailing) << c.what;
    EXPECT_EQ(plan.scrolling, c.scrolling) << c.what;
    EXPECT_EQ(recs[3].pinned, c.lastPinned) << c.what;
    EXPECT_TRUE(recs[0].pinned) << c.what;
  }
}

TEST(LineDockPass, AScrollRequestTargetsTheRecordsOffsetInTheScrollingPart) {
  QVector<LineRecord> recs{rec(0, 10, 40, 90, true), rec(1, 10, 30, 90), rec(2, 10, 50, 90)};
  EXPECT_EQ(planLine(kVertical, recs, FlexibleShare{}, kGaps, 400, 0, 2, -3).target, -(30 + 5));
}

TEST(LineDockPass, PlacementPutsPinnedEndsAtTheStripAndTheRestInTheScrolledView) {
  const QVector<LineRecord> recs{rec(0, 10, 40, 90, true), rec(1, 10, 30, 90), rec(2, 20, 20, 20), rec(3, 10, 50, 90),
                                 rec(4, 10, 20, 90, true)};
  const QVector<int> lengths{40, 30, 20, 50, 20};
  const QRect strip(0, 0, 100, 150);
  LinePlan plan;
  plan.leading = 45;
  plan.trailing = 20;
  const QRect view = scrollingView(kVertical, strip, plan, kGaps, 10);
  EXPECT_EQ(view, QRect(QPoint(0, 48), QPoint(99, 126)));
  const LinePlacement placed = placeRecords(kVertical, recs, lengths, kGaps, strip, view, -10);
  const QVector<QRect> rects{QRect(0, 0, 100, 40), QRect(0, 38, 100, 30), QRect(0, 73, 100, 20), QRect(0, 95, 100, 50),
                             QRect(0, 130, 100, 20)};
  EXPECT_EQ(placed.rects, rects);
  ASSERT_TRUE(placed.leadingEdge && placed.trailingEdge);
  EXPECT_EQ(*placed.leadingEdge, QRect(0, 45, 100, 3));
  EXPECT_EQ(*placed.trailingEdge, QRect(0, 127, 100, 3));
  // Splitters after the resizable records: the pinned one's on the strip,
  // a scrolling one's only while it lies in the view (record 3's at 145 is
  // past it), none after the fixed record 2.
  EXPECT_EQ(placed.splitters.keys(), (QList<int>{0, 1}));
  EXPECT_EQ(placed.splitters.value(0), QRect(0, 40, 100, 5));
  EXPECT_EQ(placed.splitters.value(1), QRect(0, 68, 100, 5));
}

TEST(LineDockPass, NoPinnedRecordsNoEdges) {
  const QVector<LineRecord> recs{across(rec(0, 10, 40, 90)), across(rec(1, 10, 30, 90))};
  const QRect strip(10, 20, 80, 100);
  const LinePlacement placed =
      placeRecords(kHorizontal, recs, {40, 30}, kGaps, strip, scrollingView(kHorizontal, strip, {}, kGaps, 0), 0);
  EXPECT_EQ(placed.rects, (QVector<QRect>{QRect(10, 20, 40, 100), QRect(55, 20, 30, 100)}));
  EXPECT_FALSE(placed.leadingEdge || placed.trailingEdge);
}

TEST(LineDockPass, FloatingHeightGoesToTheLastRecordFirstOrTheFirstFromTheTop) {
  struct Case {
    const char* what;
    int delta;
    bool fromStart;
    std::vector<int> heights;
  } cases[] = {
      {"grow: the last takes what it can, the one before the rest", 50, false, {40, 50, 60}},
      {"shrink: the last down to its minimum first", -30, false, {40, 20, 10}},
      {"from the top edge: the first first", 50, true, {90, 30, 30}},
      {"past every limit: what is left is not given", 500, false, {90, 90, 60}},
  };
  for (const Case& c : cases) {
    QVector<LineRecord> recs{rec(0, 10, 40, 90), rec(1, 10, 30, 90), rec(2, 10, 30, 60)};
    resizeFloatingHeight(recs, c.delta, c.fromStart);
    std::vector<int> heights;
    for (const LineRecord& r : recs) heights.push_back(r.hint.height());
    EXPECT_EQ(heights, c.heights) << c.what;
  }
}

TEST(LineDockPass, TheScrollBarSitsOnTheSideFacingTheCentre) {
  const QRect view(QPoint(10, 20), QPoint(109, 219));
  const QSize bar(12, 12);
  struct Case {
    int area;
    LineAxis axis;
    QRect bar, view;
  } cases[] = {
      {LeftArea, kVertical, QRect(QPoint(9, 20), QPoint(20, 219)), QRect(QPoint(21, 20), QPoint(109, 219))},
      {RightArea, kVertical, QRect(QPoint(98, 20), QPoint(109, 219)), QRect(QPoint(10, 20), QPoint(97, 219))},
      {BottomArea, kHorizontal, QRect(QPoint(10, 209), QPoint(109, 220)), QRect(QPoint(10, 20), QPoint(109, 208))},
      {TopArea, kHorizontal, QRect(QPoint(10, 20), QPoint(109, 31)), QRect(QPoint(10, 31), QPoint(109, 219))},
  };
  for (const Case& c : cases) {
    const ScrollBarPlace place = placeScrollBar(c.axis, c.area, view, bar);
    EXPECT_EQ(place.bar, c.bar) << c.area;
    EXPECT_EQ(place.view, c.view) << c.area;
  }
}

}  // namespace
}  // namespace Tavro::GUI
