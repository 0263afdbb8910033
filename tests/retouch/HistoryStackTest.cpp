// The filter's history stack and which history an undo or redo acts on.
#include "retouch/HistoryContext.h"
#include "retouch/HistoryStack.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using namespace Tavro::Document::Filters;

TEST(HistoryStack, EmptyStackAnswersBase) {
  HistoryStack<QString> s(QStringLiteral("base"));
  EXPECT_EQ(s.current(), "base");
  EXPECT_EQ(s.currentId(), 0);
  EXPECT_EQ(s.index, -1);
  EXPECT_FALSE(s.canUndo());
  EXPECT_FALSE(s.canRedo());
}

TEST(HistoryStack, PushAfterUndoDropsRedoEntries) {
  HistoryStack<int> s;
  for (int v : {10, 11, 12, 13}) s.push(v);
  EXPECT_EQ(s.count(), 4);
  EXPECT_EQ(s.currentId(), 4);
  s.index -= 2;
  EXPECT_EQ(s.current(), 11);
  EXPECT_TRUE(s.canRedo());
  s.push(20);
  // index + 1 entries, redo gone, ids never handed out twice.
  EXPECT_EQ(s.count(), s.index + 1);
  EXPECT_EQ(s.count(), 3);
  EXPECT_FALSE(s.canRedo());
  EXPECT_EQ(s.current(), 20);
  EXPECT_EQ(s.ids, (QList<int>{1, 2, 5}));
  s.clear();
  EXPECT_EQ(s.count(), 0);
  EXPECT_EQ(s.index, -1);
  EXPECT_EQ(s.currentId(), 5);
  s.push(1);
  EXPECT_EQ(s.currentId(), 6);
}

TEST(HistoryStack, Availability) {
  struct Case {
    int index, count, bits;
  };
  const Case cases[] = {{-1, 0, 0}, {0, 1, 0}, {0, 3, kRedoBit}, {1, 3, kUndoBit | kRedoBit}, {2, 3, kUndoBit}};
  for (const Case& c : cases) EXPECT_EQ(historyAvailability(c.index, c.count), c.bits) << c.index << "/" << c.count;
}

TEST(HistoryContext, Table) {
  struct Case {
    bool window;
    int split, tab, showMask, tool;
    bool enabled, strokeOpen;
    HistoryContext expected;
  };
  using H = HistoryContext;
  const Case cases[] = {
      {false, 1, 0, 0, 2, true, false, H::None},
      // Tabbed: tab 0 strokes; tab 1 the mask only while it is shown.
      {true, 1, 0, 0, 18, true, false, H::Stroke},
      {true, 1, 1, 2, 18, true, false, H::Mask},
      {true, 1, 1, 0, 2, true, false, H::None},
      // Other split modes: the checked tool decides.
      {true, 0, 0, 0, 2, true, false, H::MaskThenStroke},
      {true, 2, 0, 0, 3, true, false, H::MaskThenStroke},
      {true, 3, 0, 0, 4, true, false, H::MaskThenStroke},
      {true, 0, 0, 0, 12, true, false, H::Stroke},
      {true, 0, 0, 0, 6, true, false, H::Stroke},
      {true, 0, 0, 0, 11, true, false, H::Stroke},
      {true, 0, 0, 0, 8, true, false, H::Stroke},
      {true, 0, 0, 0, 7, true, false, H::Stroke},
      {true, 0, 0, 0, 10, true, false, H::Stroke},
      {true, 0, 0, 0, 1, true, false, H::None},
      {true, 0, 0, 0, 18, true, false, H::None},
      {true, 0, 0, 0, 19, true, false, H::None},
      {true, 0, 0, 0, 0, true, false, H::None},
      {true, 0, 0, 0, 12, false, false, H::None},
      // An open stroke keeps both commands away from every history.
      {true, 0, 0, 0, 12, true, true, H::None},
      {true, 1, 0, 0, 2, true, true, H::None},
  };
  for (const Case& c : cases) {
    HistoryContextInput in;
    in.hasImageWindow = c.window;
    in.splitMode = c.split;
    in.tabIndex = c.tab;
    in.showMask = c.showMask;
    in.checkedTool = c.tool;
    in.checkedToolEnabled = c.enabled;
    in.strokeOpen = c.strokeOpen;
    EXPECT_EQ(historyContext(in), c.expected) << c.split << " " << c.tab << " " << c.tool;
  }
}

}  // namespace
