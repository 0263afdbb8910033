// The filter's history stack and which history an undo or redo acts on.
#include "retouch/filter/HistoryContext.h"
#include "retouch/filter/HistoryStack.h"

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

#include "retouch/filter/HistoryCommand.h"

namespace {

using namespace Tavro::Document::Filters;

// Strokes stand for their area's left edge; masks and images for their step.
struct Histories {
  Histories(int strokeCount, int snapshots, int maskCount) {
    for (int i = 0; i < strokeCount; ++i) strokes.push(i * 10);
    for (int i = 0; i < snapshots; ++i) images.push(i);
    for (int i = 0; i < maskCount; ++i) masks.push(i);
    act.applyMask = [this] { log << QStringLiteral("mask %1").arg(masks.current()); };
    act.applySnapshot = [this](const QRect& r) {
      log << QStringLiteral("snapshot %1 at %2").arg(images.current()).arg(r.left());
    };
    act.resultReady = [this] { return ready; };
    act.askForResult = [this] { log << QStringLiteral("ask"); };
    act.postRedo = [this](int index) { log << QStringLiteral("redo job %1").arg(index); };
  }
  int run(HistoryContext c, int command) {
    return runHistoryCommand<int, int, int>(
        c, command, masks, strokes, images, [](const int& s) { return QRect(s, 0, 1, 1); }, act);
  }
  HistoryStack<int> masks, strokes, images;
  HistoryActions act;
  bool ready = true;
  QStringList log;
};

TEST(runHistoryCommand, UndoAndRedoFromSnapshots) {
  Histories h(3, 3, 0);
  EXPECT_EQ(h.run(HistoryContext::Stroke, kUndoBit), 1);
  EXPECT_EQ(h.strokes.index, 1);
  EXPECT_EQ(h.images.index, 1);
  // The undone stroke's area is restored from the snapshot before it.
  EXPECT_EQ(h.log, QStringList{"snapshot 1 at 20"});
  EXPECT_EQ(h.run(HistoryContext::Stroke, kRedoBit), 1);
  EXPECT_EQ(h.strokes.index, 2);
  EXPECT_EQ(h.log.last(), "snapshot 2 at 20");
  EXPECT_EQ(h.run(HistoryContext::Stroke, kRedoBit), 0);
  h.strokes.index = 0;
  h.images.index = 0;
  EXPECT_EQ(h.run(HistoryContext::Stroke, kUndoBit), 0);
}

TEST(runHistoryCommand, RedoWithoutSnapshotNeedsAResult) {
  // A whole-image run left one snapshot and every stroke a redo entry.
  Histories h(3, 1, 0);
  h.strokes.index = 0;
  h.ready = false;
  EXPECT_EQ(h.run(HistoryContext::Stroke, kRedoBit), 0);
  EXPECT_EQ(h.strokes.index, 0);
  EXPECT_EQ(h.log, QStringList{"ask"});
  h.ready = true;
  EXPECT_EQ(h.run(HistoryContext::Stroke, kRedoBit), 1);
  EXPECT_EQ(h.strokes.index, 1);
  EXPECT_EQ(h.log.last(), "redo job 1");
}

TEST(runHistoryCommand, MaskThenStroke) {
  Histories h(2, 2, 3);
  EXPECT_EQ(
      historyAvailability(h.masks.index, h.masks.count()) | historyAvailability(h.strokes.index, h.strokes.count()),
      kUndoBit);
  EXPECT_EQ(h.run(HistoryContext::MaskThenStroke, kUndoBit), 1);
  EXPECT_EQ(h.masks.index, 1);
  EXPECT_EQ(h.strokes.index, 0);
  EXPECT_EQ(h.log, (QStringList{"mask 1", "snapshot 0 at 10"}));
  // The mask alone still moves when the strokes are at their start.
  EXPECT_EQ(h.run(HistoryContext::MaskThenStroke, kUndoBit), 1);
  EXPECT_EQ(h.masks.index, 0);
  EXPECT_EQ(h.run(HistoryContext::MaskThenStroke, kUndoBit), 0);
  EXPECT_EQ(
      historyAvailability(h.masks.index, h.masks.count()) | historyAvailability(h.strokes.index, h.strokes.count()),
      kRedoBit);
  // Mask only: the strokes stay.
  EXPECT_EQ(h.run(HistoryContext::Mask, kRedoBit), 1);
  EXPECT_EQ(h.strokes.index, 0);
  EXPECT_EQ(h.run(HistoryContext::None, kRedoBit | kUndoBit), 0);
}

}  // namespace
