// Snapping offsets, tool and filter attachment with the cursor stack, and the
// default reactions of a tool to tab switches and viewport masks.
#include "tests/view/ViewTestSupport.h"

namespace Tavro::DataView::Test {
namespace {

// One notch is a delta of 120 and moves the offset by delta / 120 pixels, signed, along the one
// snapped axis: a single delta of 60 gives 0.5, three of 120 give 3. Ten of them would add up to
// 10 but stop at 5, and the same bound holds on the negative side.
TEST(SnappingBase, AdjustSnapOffsetMovesOnlyASingleSnappedAxis) {
  struct Case {
    int axisX, axisY;
    int notches, delta;
    DPoint expected;
  } cases[] = {
      {1, 0, 10, 120, {5.0, 0.0}},  // held at the limit
      {0, 1, 10, -120, {0.0, -5.0}}, {1, 0, 3, 120, {3.0, 0.0}},
      {0, 1, 1, 60, {0.0, 0.5}},     {1, 1, 4, 120, {0.0, 0.0}},  // both snapped: nothing
      {0, 0, 4, 120, {0.0, 0.0}},                                 // none snapped: nothing
  };
  for (const Case& c : cases) {
    RecordingTool tool;
    tool.snapAxes[0] = c.axisX;
    tool.snapAxes[1] = c.axisY;
    for (int i = 0; i < c.notches; ++i) tool.AdjustSnapOffset(c.delta);
    EXPECT_EQ(tool.snapOffset.x, c.expected.x) << c.axisX << c.axisY << " " << c.notches;
    EXPECT_EQ(tool.snapOffset.y, c.expected.y) << c.axisX << c.axisY << " " << c.notches;
  }
}

// Without a window SnapDelta returns zero and leaves the snapped axis and the offset as they were,
// so a later attachment can still use them. Clearing them takes an explicit ResetSnapping.
TEST(SnappingBase, DetachedToolNeitherSnapsNorLosesItsState) {
  RecordingTool tool;
  tool.snapAxes[0] = 1;
  tool.snapOffset = {2.0, -1.0};
  const DPoint d = tool.SnapDelta({10.5, 20.5});
  EXPECT_EQ(d.x, 0.0);
  EXPECT_EQ(d.y, 0.0);
  EXPECT_EQ(tool.snapAxes[0], 1);
  EXPECT_EQ(tool.snapOffset.x, 2.0);
  EXPECT_EQ(tool.snapOffset.y, -1.0);
  EXPECT_FALSE(tool.CanSnap());
  tool.ResetSnapping();
  EXPECT_EQ(tool.snapAxes[0], 0);
  EXPECT_EQ(tool.snapOffset.x, 0.0);
}

TEST(SnappingBase, AnAxisThatDoesNotSnapLosesItsOffset) {
  ShownWindow shown;
  RecordingTool tool;
  // Attachment is what makes the difference to the detached case: SnapDelta now runs its search,
  // finds no edge near the point and drops the offset of 3.
  shown.window.SetTool(&tool);
  tool.snapAxes[0] = 1;
  tool.snapOffset = {3.0, 0.0};
  // Nothing lies within five pixels of the point in this window (the image
  // edges of a window without image are at 0), so the routine clears both
  // axes.
  const DPoint d = tool.SnapDelta({50, 50});
  EXPECT_EQ(tool.snapOffset.x, 0.0);
  EXPECT_EQ(d.x, 0.0);
  // Detach while both are alive, since the tool is declared after the window and is destroyed
  // before it.
  shown.window.SetTool(nullptr);
}

TEST(AbstractTool, AttachAndDetachKeepTheCursorStackBalanced) {
  ShownWindow shown;
  GPU::GPUWidget* gpu = shown.gpu();
  const size_t base = gpu->cursorStack.size();
  struct Case {
    uint32_t mask;
    size_t pushed;
  } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 0}, {0, 0}};
  for (const Case& c : cases) {
    RecordingTool tool(c.mask);
    shown.window.SetTool(&tool);
    EXPECT_EQ(gpu->cursorStack.size(), base + c.pushed) << c.mask;
    EXPECT_EQ(tool.window, &shown.window);
    EXPECT_EQ(tool.snapWindow, &shown.window);
    shown.window.SetTool(nullptr);
    EXPECT_EQ(gpu->cursorStack.size(), base) << c.mask;
    EXPECT_EQ(tool.window, nullptr);
    EXPECT_EQ(tool.snapWindow, nullptr);
  }
  RecordingFilter filter;
  shown.window.SetFilter(&filter);
  EXPECT_EQ(gpu->cursorStack.size(), base + 1);
  shown.window.SetFilter(nullptr);
  EXPECT_EQ(gpu->cursorStack.size(), base);
}

// Index 0 is the master's tab and 1 the slave's. Code 1 stands for taking the cursor and 2 for
// giving it up: mask 1 yields 2 at index 1, mask 2 yields 1 there. Mask 3 covers both tabs, so a
// switch changes nothing for it.
TEST(AbstractTool, DefaultTabReactionFollowsTheMask) {
  struct Case {
    uint32_t mask;
    int index;
    std::vector<int> codes;
  } cases[] = {
      {1, 1, {2}}, {1, 0, {1}}, {2, 1, {1}}, {2, 0, {2}}, {3, 0, {}}, {3, 1, {}},
  };
  for (const Case& c : cases) {
    RecordingTool tool(c.mask);
    tool.OnSplitTabbedIndexChanged(c.index);
    EXPECT_EQ(tool.cursorCodes, c.codes) << c.mask << " " << c.index;
  }
}

TEST(AbstractTool, DefaultMaskGivesUpTheCursorOnASwitchToTheSlaveTab) {
  ShownWindow shown;
  shown.Show(shown.window.MasterViewport(), Ramp(300, 200));
  shown.window.SetSplitMode(1, 0);
  RecordingTool tool;
  shown.window.SetTool(&tool);
  // Codes recorded while attaching are dropped, so the comparison below sees the tab switch alone.
  tool.cursorCodes.clear();
  shown.window.SetSplitTabbedIndex(1, true);
  EXPECT_EQ(shown.window.SplitTabbedIndex(), 1);
  EXPECT_EQ(tool.cursorCodes, std::vector<int>{2});
  shown.window.SetTool(nullptr);
}

TEST(AbstractTool, DefaultMaskGetsNoInputOverTheSlave) {
  ShownWindow shown;
  shown.ShowSplit(3, Ramp(600, 400), Ramp(600, 400));
  struct Case {
    uint32_t mask;
    bool overMaster, expectMoves;
  } cases[] = {{1, true, true}, {1, false, false}, {3, false, true}, {2, false, true}, {2, true, false}};
  for (const Case& c : cases) {
    RecordingTool tool(c.mask);
    shown.window.SetTool(&tool);
    FastViewport* v = c.overMaster ? shown.window.MasterViewport() : shown.window.SlaveViewport();
    const QPoint pos = shown.WidgetPos(v, QPoint(40, 40));
    QCursor::setPos(shown.gpu()->mapToGlobal(pos));
    SendMove(shown.gpu(), pos);
    SendMove(shown.gpu(), pos + QPoint(3, 2));
    // The active viewport follows the pointer even where the mask keeps the tool from getting the
    // moves.
    EXPECT_EQ(shown.window.ActiveViewportIndex(), c.overMaster ? 0 : 1);
    const auto moves = tool.Named("move");
    EXPECT_EQ(!moves.empty(), c.expectMoves) << c.mask << " " << c.overMaster;
    if (!moves.empty()) {
      // Positions reach the tool relative to the pane under the pointer, so the second move is
      // (40, 40) + (3, 2) in either pane.
      EXPECT_EQ(moves.back().pos, QPoint(43, 42));
    }
    shown.window.SetTool(nullptr);
  }
}

TEST(AbstractTool, MayShowCursorFollowsTheWindowsCounters) {
  ShownWindow shown;
  PointerAway();
  RecordingTool tool, temporary;
  EXPECT_FALSE(tool.MayShowCursor());
  shown.window.SetTool(&tool);
  EXPECT_TRUE(tool.MayShowCursor());
  tool.cursorCodes.clear();
  shown.window.SetTemporaryTool(&temporary);
  EXPECT_FALSE(tool.MayShowCursor());
  EXPECT_TRUE(temporary.MayShowCursor());
  EXPECT_EQ(tool.cursorCodes, std::vector<int>{2});
  shown.window.SetTemporaryTool(nullptr);
  EXPECT_TRUE(tool.MayShowCursor());
  // The codes add up over the test: 2 when the temporary tool starts, 1 when it ends, then 2 and 0
  // for switching the cursor off and on again through EnableCursor.
  EXPECT_EQ(tool.cursorCodes, (std::vector<int>{2, 1}));
  shown.window.EnableCursor(false, false);
  EXPECT_FALSE(tool.MayShowCursor());
  shown.window.EnableCursor(true, false);
  EXPECT_EQ(tool.cursorCodes, (std::vector<int>{2, 1, 2, 0}));
  shown.window.SetTool(nullptr);
}

}  // namespace
}  // namespace Tavro::DataView::Test
