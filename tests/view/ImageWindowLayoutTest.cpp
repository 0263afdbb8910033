// The window layout: the split cut, dragging and swapping the line, caption
// corners, the progress widget's place, and the layout's size.
#include "gpu/ShapeLine.h"
#include "tests/view/ViewTestSupport.h"

#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidgetItem>

namespace Tavro::DataView::Test {
namespace {

// A window whose drawing widget comes out the given width: the pass keeps one
// frame pixel on the left and one beside the vertical bar.
int WindowWidthFor(ShownWindow& shown, int gpuWidth) {
  // The bar's width depends on the widget style, so it is asked for rather than assumed.
  return gpuWidth + shown.layout()->VerticalScrollBar()->sizeHint().width() + 2;
}

// The position is the master's share of the extent left after the line. With 1003 pixels, 1000 are
// shared: at 0.3 the slave comes first and takes 700, so the line starts at 700. Swapped, the
// master comes first with 300 and the line starts at 300.
TEST(ImageWindowLayout, SplitCutsTheViewAroundAThreePixelLine) {
  struct Case {
    int direction;
    bool swapped;
    double position;
    int extent;
    IRect first, line, second;  // along the split axis: [0, c), [c, c+3), [c+3, W)
  } cases[] = {
      {0, false, 0.5, 1003, {0, 0, 500, 0}, {500, 0, 503, 0}, {503, 0, 1003, 0}},
      {0, false, 0.3, 1003, {0, 0, 700, 0}, {700, 0, 703, 0}, {703, 0, 1003, 0}},
      {0, true, 0.3, 1003, {0, 0, 300, 0}, {300, 0, 303, 0}, {303, 0, 1003, 0}},
  };
  for (const Case& c : cases) {
    ShownWindow shown;
    shown.window.resize(WindowWidthFor(shown, c.extent), 600);
    QApplication::processEvents();
    // The expected rectangles are fixed numbers, so a drawing widget of another width would make
    // every check below meaningless.
    ASSERT_EQ(shown.gpu()->width(), c.extent);
    shown.Show(shown.window.MasterViewport(), Ramp(800, 600));
    shown.window.SetSplitMode(2, c.direction);
    shown.window.SetSplitSwapped(c.swapped);
    // Set after the swap, because swapping turns a position p into 1 - p. Set before it, the 0.3
    // of the last case would become 0.7 and the line would start at 700.
    shown.layout()->SetSplitPosition(c.position);
    const int H = shown.gpu()->height();
    FastViewport* first = c.swapped ? shown.window.MasterViewport() : shown.window.SlaveViewport();
    FastViewport* second = c.swapped ? shown.window.SlaveViewport() : shown.window.MasterViewport();
    // The table fills in left and right; the full height is added here, as it depends on the
    // window.
    auto full = [H](IRect r) { return IRect(r.left, 0, r.right, H); };
    EXPECT_EQ(first->ViewportRect(), full(c.first)) << c.position << c.swapped;
    EXPECT_EQ(shown.views()->SplitLine()->ViewportRect(), full(c.line));
    EXPECT_EQ(second->ViewportRect(), full(c.second));
    // The view size is that of both panes together, without the three pixels of the line, not that
    // of one pane.
    EXPECT_EQ(shown.views()->ViewSize(), (ISize{c.extent - 3, H}));
  }
}

TEST(ImageWindowLayout, StackedSplitCutsAcrossTheHeight) {
  ShownWindow shown;
  shown.Show(shown.window.MasterViewport(), Ramp(800, 600));
  shown.window.SetSplitMode(2, 1);
  const int W = shown.gpu()->width(), H = shown.gpu()->height();
  // The cut is rounded half up: a height of 502 leaves 499 to share, and 249.5 becomes 250. The
  // slave lies above the line and the master below.
  const int c = int(std::floor(0.5 * (H - 3) + 0.5));
  EXPECT_EQ(shown.window.SlaveViewport()->ViewportRect(), IRect(0, 0, W, c));
  EXPECT_EQ(shown.views()->SplitLine()->ViewportRect(), IRect(0, c, W, c + 3));
  EXPECT_EQ(shown.window.MasterViewport()->ViewportRect(), IRect(0, c + 3, W, H));
  // The line shape runs along the middle of the three pixels.
  auto* line = dynamic_cast<GPU::cShapeLine*>(shown.views()->LineDecoration().FindShape(MultiViewport::kLineShape));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->x1, 0.0);
  // The shape's coordinates are relative to the line's own viewport, whose rows are 0, 1 and 2, so
  // the middle is 1 wherever the line stands in the window.
  EXPECT_EQ(line->y1, 1.0);
  EXPECT_EQ(line->x2, double(W));
  EXPECT_EQ(line->y2, 1.0);
}

// Both shares stay at 0.1 or more, so neither pane can be dragged shut. Unswapped, the master is
// on the right or at the bottom, so moving the line right or down shrinks it to 0.1. Swapped, the
// same move to the right lets it grow to 0.9.
TEST(ImageWindowLayout, DraggingTheLineIsClamped) {
  struct Case {
    int direction;
    bool swapped;
    QPoint move;
    double expected;
  } cases[] = {
      {0, false, {-5000, 0}, 0.9},  // the master's share grows as the line goes left
      {0, false, {5000, 0}, 0.1},  {0, true, {5000, 0}, 0.9}, {1, false, {0, 5000}, 0.1}, {1, false, {0, -5000}, 0.9},
  };
  for (const Case& c : cases) {
    ShownWindow shown;
    shown.Show(shown.window.MasterViewport(), Ramp(800, 600));
    shown.window.SetSplitMode(2, c.direction);
    shown.window.SetSplitSwapped(c.swapped);
    // The drag starts at a point that need not lie on the line; what counts is how far the pointer
    // goes from there.
    shown.layout()->BeginSplitDrag({200, 200});
    shown.layout()->DragSplit(QPoint(200, 200) + c.move);
    EXPECT_DOUBLE_EQ(shown.views()->SplitPosition(), c.expected) << c.direction << c.swapped;
    shown.layout()->EndSplitDrag(QPoint(200, 200) + c.move);
    EXPECT_FALSE(shown.layout()->IsSplitDragging());
  }
}

TEST(ImageWindowLayout, DragFollowsThePointerByItsShareOfTheWidth) {
  ShownWindow shown;
  shown.window.resize(WindowWidthFor(shown, 1000), 600);
  QApplication::processEvents();
  ASSERT_EQ(shown.gpu()->width(), 1000);
  shown.Show(shown.window.MasterViewport(), Ramp(800, 600));
  shown.window.SetSplitMode(2, 0);
  shown.layout()->BeginSplitDrag({500, 10});
  shown.layout()->DragSplit({600, 10});
  // The pointer's way is divided by the whole width, line included: 100 / 1000 takes the line from
  // 0.5 to 0.6 and leaves the master 0.4. Dividing by the 997 shared pixels would give about
  // 0.3997 and fail.
  EXPECT_DOUBLE_EQ(shown.views()->SplitPosition(), 1 - (0.5 + 100.0 / 1000));
}

TEST(ImageWindowLayout, SwapKeepsTheLineInPlace) {
  ShownWindow shown;
  shown.Show(shown.window.MasterViewport(), Ramp(800, 600));
  shown.window.SetSplitMode(2, 0);
  shown.layout()->SetSplitPosition(0.3);
  const IRect line = shown.views()->SplitLine()->ViewportRect();
  shown.window.SetSplitSwapped(true);
  // The master's share flips from 0.3 to 0.7 as it changes sides. Unswapped, the line stood after
  // the slave's 0.7; now it stands after the master's 0.7, which is the same place.
  EXPECT_DOUBLE_EQ(shown.views()->SplitPosition(), 0.7);
  EXPECT_EQ(shown.views()->SplitLine()->ViewportRect(), line);
  EXPECT_EQ(shown.window.MasterViewport()->ViewportRect().right, line.left);
}

TEST(ImageWindowLayout, CaptionCorners) {
  const int left = Qt::AlignLeft, right = Qt::AlignRight, top = Qt::AlignTop, bottom = Qt::AlignBottom;
  struct Case {
    int mode, direction;
    bool swapped;
    int master, slave;
  } cases[] = {
      {2, 0, false, right | bottom, left | bottom}, {2, 0, true, left | bottom, right | bottom},
      {2, 1, false, left | bottom, left | top},     {2, 1, true, left | top, left | bottom},
      {3, 0, false, right | bottom, left | bottom}, {3, 1, true, left | top, left | bottom},
  };
  // Captions go to the outer corners. Side by side, the left pane has its caption at the bottom
  // left and the right pane at the bottom right. Stacked, both are on the left, the upper one at
  // the top and the lower one at the bottom. A swap exchanges the corners along with the panes,
  // and mode 3 follows the same rule as mode 2.
  for (const Case& c : cases) {
    ShownWindow shown;
    shown.Show(shown.window.MasterViewport(), Ramp(400, 300));
    shown.window.SetSplitMode(c.mode, c.direction);
    shown.window.SetSplitSwapped(c.swapped);
    EXPECT_EQ(shown.window.MasterViewport()->CaptionStyle().alignment, c.master) << c.mode << c.direction << c.swapped;
    EXPECT_EQ(shown.window.SlaveViewport()->CaptionStyle().alignment, c.slave) << c.mode << c.direction << c.swapped;
    EXPECT_EQ(shown.window.MasterViewport()->Caption(), "After");
    EXPECT_EQ(shown.window.SlaveViewport()->Caption(), "Before");
  }
  ShownWindow shown;
  shown.window.SetSplitMode(2, 0);
  // Leaving the side-by-side view for tabs has to undo what it set up: the master's caption is
  // emptied, and both the line's viewport and its decoration are hidden.
  shown.window.SetSplitMode(1, 0);
  EXPECT_EQ(shown.window.MasterViewport()->Caption(), "");
  EXPECT_FALSE(shown.views()->SplitLine()->IsVisible());
  EXPECT_FALSE(shown.views()->LineDecoration().state & GPU::Decoration::kVisible);
}

class HintedWidget : public QWidget {
public:
  explicit HintedWidget(int height) : m_height(height) {}
  // The width of 50 has no bearing on the result, since the placed widget takes the width of the
  // drawing widget; the height is what the cases vary.
  QSize sizeHint() const override { return {50, m_height}; }

private:
  int m_height;
};

TEST(ImageWindowLayout, ProgressWidgetSitsOverTheViewAtLeast24High) {
  struct Case {
    int hint, height;
  } cases[] = {{10, 24}, {24, 24}, {40, 40}};
  for (const Case& c : cases) {
    ShownWindow shown;
    HintedWidget progress(c.hint);
    shown.window.SetProgressWidget(&progress, 0);
    EXPECT_EQ(shown.window.ProgressWidget(), &progress);
    EXPECT_EQ(int(progress.windowFlags()), ImageWindowLayout::kProgressFlags);
    // Shown after the delay; the X server confirms the window's first size
    // and then the placed one, so the wait is for the placed one.
    const QRect placed(shown.gpu()->mapToGlobal(QPoint(0, 0)), QSize(shown.gpu()->width(), c.height));
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress.isVisible(); }, 60000)) << c.hint;
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress.geometry() == placed; }, 60000)) << c.hint;
    EXPECT_EQ(progress.geometry(), placed) << c.hint;
    // Released before it goes out of scope, as it is declared after the window and destroyed
    // first. Letting go also hides it.
    shown.window.SetProgressWidget(nullptr, 0);
    EXPECT_FALSE(progress.isVisible());
  }
}

TEST(ImageWindowLayout, ProgressWidgetInAnotherLayoutIsRefused) {
  // Qt's message handler is a plain function pointer, so the lambda cannot capture and the list
  // has to be static. Being static it outlives a run of the test, hence the clear.
  static QStringList messages;
  messages.clear();
  auto previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg && text.startsWith("ProgressWidget")) messages << QString(context.category) + "|" + text;
  });
  ShownWindow shown;
  QTest::qWait(50);  // the drawing widget's own start-up messages are not ours
  HintedWidget placed(30);
  shown.window.SetProgressWidget(&placed, 0);
  QWidget host;
  auto* hostLayout = new QVBoxLayout(&host);
  auto* inner = new HintedWidget(30);
  // Adding the widget gives it the host as parent, which then owns it; this is the state the
  // window must refuse.
  hostLayout->addWidget(inner);
  shown.window.SetProgressWidget(inner, 0);
  // The earlier handler goes back in before the checks, so no later message reaches this list.
  qInstallMessageHandler(previous);
  EXPECT_EQ(messages, QStringList{"lib.dv|ProgressWidget has parent layout\n"});
  EXPECT_EQ(shown.window.ProgressWidget(), nullptr);  // the earlier one is released all the same
}

TEST(ImageWindowLayout, SizesReserve131PixelsBesideBarsAndTabs) {
  ShownWindow shown;
  ImageWindowLayout* layout = shown.layout();
  auto item = [](QWidget* w, bool minimum) {
    // A layout item's sizes take the widget's size policy and its own minimum and maximum into
    // account, which the plain sizeHint does not. The item does not own the widget, so its end
    // here deletes nothing.
    QWidgetItem i(w);
    return minimum ? i.minimumSize() : i.sizeHint();
  };
  for (int mode : {0, 1}) {
    shown.window.SetSplitMode(mode, 0);
    for (bool minimum : {true, false}) {
      const QSize bar = item(layout->VerticalScrollBar(), minimum);
      const QSize hbar = item(layout->HorizontalScrollBar(), minimum);
      const QSize tab = item(layout->TabButton(1), minimum);
      // In tabbed mode both buttons count in the width, and one button's height plus a one-pixel
      // gap in the height. With tabs 60 wide and a bar of 15 the width is 120 + 15 + 131 = 266;
      // without tabs it is 146.
      const QSize expected((mode == 1 ? 2 * tab.width() : 0) + bar.width() + 131,
                           (mode == 1 ? tab.height() + 1 : 0) + hbar.height() + 131);
      EXPECT_EQ(minimum ? layout->minimumSize() : layout->sizeHint(), expected) << mode << minimum;
    }
  }
}

TEST(ImageWindowLayout, TabbedModePutsTheButtonsOnTop) {
  ShownWindow shown;
  shown.window.SetSplitMode(1, 0);
  auto* left = shown.layout()->TabButton(1);
  auto* right = shown.layout()->TabButton(0);
  EXPECT_TRUE(left->isVisible());
  EXPECT_EQ(left->geometry().left(), 0);
  // The halves meet at width / 2 in whole pixels. In a window 801 wide the right button starts at
  // 400 and ends at 800, so the odd pixel is its own.
  EXPECT_EQ(right->geometry().left(), shown.window.width() / 2);
  EXPECT_EQ(right->geometry().right(), shown.window.width() - 1);
  // Bold marks the tab that is showing, here index 0, the master's.
  EXPECT_TRUE(ImageWindowLayout::IsBold(right));
  EXPECT_FALSE(ImageWindowLayout::IsBold(left));
  EXPECT_EQ(shown.gpu()->geometry().top(), left->sizeHint().height() + 1);
  // A swap exchanges the places of the buttons, while each keeps its index.
  shown.window.SetSplitSwapped(true);
  EXPECT_EQ(shown.layout()->TabButton(0)->geometry().left(), 0);
}

}  // namespace
}  // namespace Tavro::DataView::Test
