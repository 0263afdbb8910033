// Stroke jobs: the dab spacing along a path with the carried remainder, and
// the option map each tool's press keeps for the replay.
#include "retouch/filter/BriselStrokes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tavro::Document::Filters;

namespace {

// Fills only what the segment tests vary: the position and the brush size, from which the spacing
// follows. The other fields keep their defaults.
StrokeJob at(double x, double y, int32_t size) {
  StrokeJob j;
  j.tool = kToolHistory;
  j.action = StrokeJob::kMove;
  j.x = x;
  j.y = y;
  j.brushSize = size;
  return j;
}

struct Dabs {
  std::vector<StrokeJob> laid;
  // Number of dabs after which the segment is told to stop; the default is far above what a test
  // lays.
  int allowed = 1 << 30;
  void segment(const StrokeJob& a, const StrokeJob& b, float& carry) {
    // The first callback is asked whether to go on, the second receives each dab. With allowed = 2
    // the first one turns false once two dabs are stored. The carry is passed by reference and
    // comes back updated for the next segment.
    layStrokeSegment(
        a, b, carry, [this] { return int(laid.size()) < allowed; }, [this](const StrokeJob& j) { laid.push_back(j); });
  }
};

TEST(strokeSegment, CarriesTheRemainderIntoTheNextSegment) {
  // Brush 20: a dab every 2 px. A move of 3 lays one dab at 2 and leaves 1;
  // a move of 1 more lays one at its end.
  Dabs d;
  float carry = 0.0f;
  d.segment(at(10, 5, 20), at(13, 5, 20), carry);
  ASSERT_EQ(d.laid.size(), 1u);
  EXPECT_NEAR(d.laid[0].x, 12.0, 1e-6);  // s / d is a float ratio
  EXPECT_DOUBLE_EQ(d.laid[0].y, 5.0);
  EXPECT_FLOAT_EQ(carry, 1.0f);
  // The carried 1 and this move of 1 make the full spacing of 2, so the dab falls exactly on the
  // end point 14 and nothing is left over.
  d.segment(at(13, 5, 20), at(14, 5, 20), carry);
  ASSERT_EQ(d.laid.size(), 2u);
  EXPECT_NEAR(d.laid[1].x, 14.0, 1e-6);
  EXPECT_FLOAT_EQ(carry, 0.0f);
}

TEST(strokeSegment, SamePositionLaysNothingAndKeepsTheCarry) {
  Dabs d;
  float carry = 0.75f;
  // Equal end points give a length of 0 and no direction to step in, so the carry must come back
  // untouched for the next real move.
  d.segment(at(4, 4, 50), at(4, 4, 50), carry);
  EXPECT_TRUE(d.laid.empty());
  EXPECT_EQ(carry, 0.75f);
}

TEST(strokeSegment, SmallBrushesStepHalfAPixelAlongTheDominantAxis) {
  // Size 1 asks for 0.1; the floor is 0.5 along the dominant axis, which on
  // the diagonal is 0.5 / cos 45 degrees.
  const float diagonal = dabSpacing(float(std::atan2(1.0, 1.0)), 1);
  EXPECT_NEAR(diagonal, 0.5 * std::sqrt(2.0), 1e-6);
  EXPECT_FLOAT_EQ(dabSpacing(0.0f, 1), 0.5f);
  // Above the floor the spacing is a tenth of the brush size: 20 gives 2.
  EXPECT_FLOAT_EQ(dabSpacing(0.0f, 20), 2.0f);

  Dabs d;
  float carry = 0.0f;
  d.segment(at(0, 0, 1), at(1.6, 1.6, 1), carry);
  ASSERT_EQ(d.laid.size(), 3u);  // 2.263 / 0.7071 = 3.2
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(d.laid[k].x, 0.5 * double(k + 1), 1e-5);
    EXPECT_NEAR(d.laid[k].y, 0.5 * double(k + 1), 1e-5);
  }
  // The path is 1.6 * 1.4142 = 2.2627 long and three steps of 0.7071 use up 2.1213, so about
  // 0.1414 is carried.
  EXPECT_NEAR(carry, 1.6 * std::sqrt(2.0) - 1.5 * std::sqrt(2.0), 1e-5);
}

TEST(strokeSegment, BatchingDoesNotChangeTheDabs) {
  // One move of 10 against ten moves of 1: the same dabs.
  Dabs whole, pieces;
  float c1 = 0.0f, c2 = 0.0f;
  whole.segment(at(0, 0, 30), at(10, 0, 30), c1);
  // Brush 30 steps by 3, so both ways lay dabs at 3, 6 and 9 and end with a carry of 1. In pieces,
  // the carry grows 1, 2 and the third move lays the dab, which works only because c2 lives across
  // the calls.
  for (int i = 0; i < 10; ++i) pieces.segment(at(i, 0, 30), at(i + 1, 0, 30), c2);
  ASSERT_EQ(whole.laid.size(), pieces.laid.size());
  for (size_t k = 0; k < whole.laid.size(); ++k) EXPECT_NEAR(whole.laid[k].x, pieces.laid[k].x, 1e-5);
  EXPECT_NEAR(c1, c2, 1e-5);
}

TEST(strokeSegment, AStoppedThreadEndsTheSegmentWithoutCarry) {
  Dabs d;
  d.allowed = 2;
  float carry = 0.0f;
  // Brush 10 steps by 1, so this move has room for ten dabs; the stop comes after two. The unused
  // 8 px must not end up in the carry, or a later segment would start with a burst of dabs.
  d.segment(at(0, 0, 10), at(10, 0, 10), carry);
  EXPECT_EQ(d.laid.size(), 2u);
  EXPECT_EQ(carry, 0.0f);
}

TEST(makeStrokeOptions, KeysPerTool) {
  BrushState brush;
  brush.opacity = 0.3f;
  brush.edgeSmooth = 4;
  brush.tolerance = 60;
  brush.source = 1;
  brush.blurRadius = 35;
  brush.colour = QColor(1, 2, 3);
  CloneOptions clone;
  clone.ctrlHeld = true;
  clone.flip = 3;
  clone.scale = 1.5f;
  clone.source = QPoint(7, 8);
  clone.offset = QPoint(9, 10);
  const QPointF press(12.5, 40.25);
  // Each tool's bound option ids, as its tool-table entry lists them.
  struct Case {
    int32_t tool;
    QVector<int32_t> bound;
    // Keys expected in the map, in ascending order, since the lists are compared element by
    // element.
    QList<int32_t> keys;
  };
  const Case cases[] = {
      {2, {2, 3, 4}, {1}},
      {3, {2, 3, 4}, {1}},
      {4, {2, 3, 4}, {1}},
      {6, {2, 6, 7, 5}, {1, 5, 6, 7, 12}},
      {7, {15}, {1, 14, 15}},
      {8, {15}, {1, 14, 15}},
      {10, {2, 18, 19, 20, 21}, {1, 21, 22, 23, 24, 25}},
      {11, {2, 3, 16}, {1, 16}},
      {12, {9, 2, 3, 5}, {1, 5, 9}},
  };
  for (const auto& c : cases) {
    // Bound ids and keys are not one to one. Key 1, the tool, is there for each case; ids 2, 3 and
    // 4 add nothing for tools 2 to 4, and the single id 15 gives both 14 and 15 for tools 7 and 8.
    const StrokeParams map = makeStrokeOptions(c.tool, c.bound, brush, clone, press, 40);
    EXPECT_EQ(map.keys(), c.keys) << c.tool;
    EXPECT_EQ(map.value(kKeyTool).toInt(), c.tool);
  }
  const StrokeParams teeth = makeStrokeOptions(6, {2, 6, 7, 5}, brush, clone, press, 40);
  EXPECT_EQ(teeth.value(kKeyOpacity).toFloat(), 0.3f);
  EXPECT_EQ(teeth.value(kKeyEdgeSmooth).toInt(), 4);
  EXPECT_EQ(teeth.value(kKeyTolerance).toInt(), 60);
  // The brush colour was set to (1, 2, 3), so this value shows that tool 6 does not use it. It
  // equals the default of teethColour, which this test leaves alone.
  EXPECT_EQ(teeth.value(kKeyColour).value<QColor>(), QColor(241, 244, 246));

  const StrokeParams spot = makeStrokeOptions(8, {15}, brush, clone, press, 40);
  EXPECT_EQ(spot.value(kKeySpotTo).toPointF(), press);
  // The 40 is the last argument of makeStrokeOptions; the point tools keep it next to the press
  // position.
  EXPECT_EQ(spot.value(kKeySpotBox).toInt(), 40);

  const StrokeParams history = makeStrokeOptions(12, {9, 2, 3, 5}, brush, clone, press, 40);
  EXPECT_EQ(history.value(kKeyRestoreSource).toInt(), 1);

  const StrokeParams blur = makeStrokeOptions(11, {2, 3, 16}, brush, clone, press, 40);
  EXPECT_EQ(blur.value(kKeyBlurRadius).toInt(), 35);

  const StrokeParams cl = makeStrokeOptions(10, {2, 18, 19, 20, 21}, brush, clone, press, 40);
  // The scale is stored from a float; 1.5 has an exact binary form, so the comparison as double
  // needs no tolerance.
  EXPECT_EQ(cl.value(kKeyCloneScale).toDouble(), 1.5);
  // The clone keys are named differently from their fields: ctrlHeld arrives here, and offset
  // arrives under kKeyCloneAnchor.
  EXPECT_TRUE(cl.value(kKeyCloneRestore).toBool());
  EXPECT_EQ(cl.value(kKeyCloneFlip).toInt(), 3);
  EXPECT_EQ(cl.value(kKeyCloneSource).toPoint(), QPoint(7, 8));
  EXPECT_EQ(cl.value(kKeyCloneAnchor).toPoint(), QPoint(9, 10));

  // A tool that binds the colour option paints with the brush colour.
  const StrokeParams coloured = makeStrokeOptions(14, {12}, brush, clone, press, 40);
  EXPECT_EQ(coloured.value(kKeyColour).value<QColor>(), QColor(1, 2, 3));
}

// The cases sit mostly at the borders between kinds: 4 is still a mask brush and 5 is none, 12 is
// an image brush and 13 none, 16 an image brush and 17 none. TransactionBegin logs differently for
// such kinds, so a shifted border changes what a stroke records.
TEST(strokeKind, SortsTheToolIds) {
  const struct {
    int32_t tool;
    StrokeKind kind;
  } cases[] = {{0, StrokeKind::None},        {1, StrokeKind::None},      {2, StrokeKind::MaskBrush},
               {4, StrokeKind::MaskBrush},   {5, StrokeKind::None},      {6, StrokeKind::ImageBrush},
               {7, StrokeKind::PointTool},   {8, StrokeKind::PointTool}, {9, StrokeKind::ImageBrush},
               {12, StrokeKind::ImageBrush}, {13, StrokeKind::None},     {16, StrokeKind::ImageBrush},
               {17, StrokeKind::None},       {18, StrokeKind::None}};
  for (const auto& c : cases) EXPECT_EQ(strokeKind(c.tool), c.kind) << c.tool;
}

}  // namespace
