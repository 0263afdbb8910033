// The main window's dock layout: the model of its lines, the layout pass
// with its handles and margins, and the hit test of the handles.
#include "DockingTestSupport.h"

#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/MainWindowItem.h"
#include "gui/docking/TavroMainWindow.h"

#include <QApplication>
#include <QStyleFactory>

#include <gtest/gtest.h>

using namespace Tavro::GUI;
using DockingTest::Box;

namespace {

// A strip whose size hint the test chooses.
class FixedLine : public LineDock {
public:
  FixedLine(int area, const QSize& hint) : LineDock(area), hint(hint) {}
  QSize sizeHint() const override { return hint; }
  QSize minimumSizeHint() const override { return QSize(10, 10); }
  QSize hint;
};

QRect corners(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

class MainLayout : public ::testing::Test {
protected:
  MainLayout() : style("TavroStyle", 1.0) {}
  DockingTest::StyleScope style;
  TavroMainWindow window;
  MainDockLayout* layout() { return window.dockLayout(); }
  const MainDockLayout::Lines& lines() { return layout()->dockLines(); }
};

TEST_F(MainLayout, LinesNeverMixTheTwoKindsAndShrinkTogether) {
  auto* left = new LineDock(LeftArea);
  auto* right = new LineDock(RightArea);
  auto* top = new LineDock(TopArea);
  layout()->insertLine(-1, LeftArea, left);
  layout()->insertLine(-1, RightArea, right);
  ASSERT_EQ(lines().count(), 1);
  EXPECT_EQ(lines().side[MainDockLayout::Left][0]->widget(), left);
  EXPECT_EQ(lines().side[MainDockLayout::Right][0]->widget(), right);
  layout()->insertLine(-1, TopArea, top);
  ASSERT_EQ(lines().count(), 2);
  EXPECT_EQ(lines().side[MainDockLayout::Top][1]->widget(), top);

  // A left item at 0 where line 0 holds one already makes a new outermost
  // line; a right item at 0 where the slot is free shares it.
  auto* outerLeft = new LineDock(LeftArea);
  layout()->insertLine(0, LeftArea, outerLeft);
  ASSERT_EQ(lines().count(), 3);
  EXPECT_EQ(lines().side[MainDockLayout::Left][0]->widget(), outerLeft);
  EXPECT_EQ(lines().side[MainDockLayout::Right][0], nullptr);
  auto* outerRight = new LineDock(RightArea);
  layout()->insertLine(0, RightArea, outerRight);
  ASSERT_EQ(lines().count(), 3);
  EXPECT_EQ(lines().side[MainDockLayout::Right][0]->widget(), outerRight);

  // itemAt walks line by line: top, left, right, bottom inside a line.
  ASSERT_EQ(layout()->count(), 5);
  EXPECT_EQ(layout()->itemAt(0)->widget(), outerLeft);
  EXPECT_EQ(layout()->itemAt(1)->widget(), outerRight);
  EXPECT_EQ(layout()->itemAt(2)->widget(), left);
  EXPECT_EQ(layout()->itemAt(4)->widget(), top);
  EXPECT_EQ(layout()->itemAt(5), nullptr);

  // Taking the left item of line 0 keeps the line for its right item; taking
  // the right one then removes the line from all four lists.
  delete layout()->takeAt(0);
  ASSERT_EQ(lines().count(), 3);
  delete layout()->takeAt(0);
  EXPECT_EQ(lines().count(), 2);
  for (int side = 0; side < 4; ++side) EXPECT_EQ(lines().side[side].size(), 2);
  EXPECT_EQ(layout()->areaOf(top), TopArea);
  EXPECT_EQ(layout()->areaOf(right), RightArea);
  EXPECT_EQ(layout()->areaOf(&window), 0);
}

TEST_F(MainLayout, WithoutDockLinesNothingIsCountedEvenWithCentreAndWidgetLines) {
  window.setCentralWidget(new Box(QSize(50, 50)));
  window.addDock(TopArea, new Box(QSize(100, 20)));
  EXPECT_EQ(layout()->count(), 0);
  EXPECT_EQ(layout()->itemAt(0), nullptr);
  EXPECT_EQ(layout()->takeAt(0), nullptr);
  EXPECT_EQ(layout()->sizeHint(), QSize(1, 1));
}

TEST_F(MainLayout, ThePassPlacesWidgetLinesDockLinesHandlesAndTheCentre) {
  QApplication::setStyle(new DockingTest::WideSplitterStyle(4));
  auto* central = new Box(QSize(100, 100), QSize(100, 100));
  window.setCentralWidget(central);
  auto* topBar = new Box(QSize(300, 40));
  window.addDock(TopArea, topBar);
  auto* left = new FixedLine(LeftArea, QSize(200, 300));
  auto* next = new FixedLine(LeftArea, QSize(50, 300));
  auto* bottom = new FixedLine(BottomArea, QSize(300, 30));
  auto* fixed = new FixedLine(RightArea, QSize(120, 300));
  fixed->setFixedWidth(120);
  layout()->insertLine(-1, LeftArea, left);
  layout()->insertLine(-1, RightArea, fixed);
  layout()->insertLine(-1, LeftArea, next);
  layout()->insertLine(-1, BottomArea, bottom);
  layout()->setGeometry(QRect(0, 0, 800, 600));

  EXPECT_EQ(topBar->geometry(), QRect(0, 0, 800, 40));
  EXPECT_EQ(layout()->dockRect(), corners(0, 40, 799, 599));
  // Line 0: left 200 wide and resizable, its handle 200..203; the fixed
  // right line shares it, with no handle and no gap.
  EXPECT_EQ(left->geometry(), QRect(0, 40, 200, 560));
  EXPECT_EQ(layout()->handles(MainDockLayout::Left).value(0), corners(200, 40, 203, 599));
  EXPECT_EQ(fixed->geometry(), QRect(680, 40, 120, 560));
  EXPECT_FALSE(layout()->handles(MainDockLayout::Right).contains(0));
  EXPECT_EQ(left->contentsMargins(), QMargins(1, 0, 1, 0));
  EXPECT_EQ(fixed->contentsMargins(), QMargins(1, 0, 0, 0));
  // Line 1 starts after the handle.
  EXPECT_EQ(next->geometry().left(), 204);
  EXPECT_EQ(next->geometry().width(), 50);
  // Line 2: the bottom line of 30 rows, between the lines beside it.
  EXPECT_EQ(bottom->geometry(), corners(258, 570, 679, 599));
  EXPECT_EQ(bottom->contentsMargins(), QMargins(0, 1, 0, 1));
  EXPECT_EQ(layout()->handles(MainDockLayout::Bottom).value(2), corners(258, 566, 679, 569));
  EXPECT_EQ(layout()->handles(MainDockLayout::Left).value(1), corners(254, 40, 257, 599));
  // Each dock-line item keeps the band of its whole line for the style.
  auto* leftItem = dynamic_cast<MainWindowItem*>(lines().side[MainDockLayout::Left][0]);
  ASSERT_TRUE(leftItem);
  EXPECT_EQ(leftItem->rect, corners(0, 40, 199, 599));
  auto* bottomItem = dynamic_cast<MainWindowItem*>(lines().side[MainDockLayout::Bottom][2]);
  EXPECT_EQ(bottomItem->rect, corners(258, 570, 679, 599));
  // The centre is exactly what the lines leave.
  EXPECT_EQ(layout()->centreRect(), corners(258, 40, 679, 565));
  EXPECT_EQ(central->geometry(), layout()->centreRect());

  // The handle hit test widens each handle by twice the scale.
  EXPECT_EQ(layout()->handleAt(window.mapToGlobal(QPoint(198, 300))), LeftArea);
  EXPECT_EQ(layout()->pressLine, 0);
  EXPECT_EQ(layout()->handleAt(window.mapToGlobal(QPoint(197, 300))), 0);
  EXPECT_EQ(layout()->handleAt(window.mapToGlobal(QPoint(400, 564))), BottomArea);
  EXPECT_EQ(layout()->pressLine, 2);
}

TEST_F(MainLayout, ADraggedSideKeepsItsCurrentWidthsWhileOtherSidesFollowTheirHints) {
  auto* left = new FixedLine(LeftArea, QSize(200, 300));
  auto* top = new FixedLine(TopArea, QSize(300, 60));
  window.setCentralWidget(new Box(QSize(100, 100), QSize(100, 100)));
  layout()->insertLine(-1, LeftArea, left);
  layout()->insertLine(-1, TopArea, top);
  layout()->setGeometry(QRect(0, 0, 800, 600));
  left->setGeometry(QRect(0, 0, 250, 600));
  top->setGeometry(QRect(251, 0, 300, 90));
  layout()->dragging = true;
  layout()->pressArea = LeftArea;
  layout()->setGeometry(QRect(0, 0, 801, 600));
  EXPECT_EQ(left->width(), 250);
  EXPECT_EQ(top->height(), 60);
  layout()->dragging = false;
}

TEST_F(MainLayout, LineResizeSkipsSmallStepsAndRefusesSizesOutOfRange) {
  auto* central = new Box(QSize(100, 100), QSize(100, 100));
  window.setCentralWidget(central);
  auto* left = new FixedLine(LeftArea, QSize(200, 300));
  left->setMaximumWidth(300);
  layout()->insertLine(-1, LeftArea, left);
  layout()->setGeometry(QRect(0, 0, 800, 600));
  layout()->pressArea = LeftArea;
  layout()->pressLine = 0;
  struct Step {
    int dx;
    int step;
    bool resized;
    int width;
  };
  // The centre is 599 wide with a minimum of 100: 499 pixels are free.
  const Step steps[] = {
      {1, 3, false, 200}, {2, 3, false, 200},    {3, 3, false, 200},
      {4, 3, true, 204},  {2, 0, true, 206},     {95, 0, false, 206},  // past the maximum of 300: refused, not clamped
      {94, 0, true, 300}, {-400, 0, false, 300},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dx);
    EXPECT_EQ(layout()->resizeLine(s.dx, 0, s.step), s.resized);
    EXPECT_EQ(left->width(), s.width);
  }
  // Taking more than the centre's free room is refused as well.
  left->setMaximumWidth(2000);
  central->resize(120, 600);
  EXPECT_FALSE(layout()->resizeLine(21, 0, 0));
  EXPECT_TRUE(layout()->resizeLine(20, 0, 0));
  layout()->pressLine = 5;
  EXPECT_FALSE(layout()->resizeLine(20, 0, 0));
}

TEST_F(MainLayout, TheMinimumAddsTheLinesAroundTheCentre) {
  window.setCentralWidget(new Box(QSize(100, 100), QSize(100, 80)));
  auto* left = new FixedLine(LeftArea, QSize(200, 300));
  left->setMinimumSize(40, 90);
  auto* top = new FixedLine(TopArea, QSize(200, 30));
  top->setMinimumSize(300, 25);
  layout()->insertLine(-1, LeftArea, left);
  layout()->insertLine(-1, TopArea, top);
  // Innermost first: the top line (300 wide, 25 high) around the centre,
  // then the left line beside both.
  EXPECT_EQ(layout()->minimumSize(), QSize(40 + 300, std::max(90, 25 + 80)));
  EXPECT_EQ(layout()->centralMinimumSize(), QSize(100, 80));
}

}  // namespace
