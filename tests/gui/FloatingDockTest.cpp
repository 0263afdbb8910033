// Floating docks: the frame hit test, fitting the size to the content and
// the screen, resizing by the frame, and the corner holder.
#include "DockingTestSupport.h"

#include "gui/docking/CornerHolder.h"
#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/ToolPalette.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tavro::GUI;
using DockingTest::Box;

namespace {

// A group of one panel: the kind of content a resizable floating dock holds.
DockPanelGroup* panelGroup(const QSize& content) {
  auto* group = new DockPanelGroup;
  auto* box = new Box(content);
  box->resize(content);
  group->addPanel(new DockPanel("panel", QStringLiteral("Panel"), box, group));
  return group;
}

class Floating : public ::testing::Test {
protected:
  Floating() : style("TavroStyle", 1.0) {}
  DockingTest::StyleScope style;
};

TEST_F(Floating, FrameHitTestGrabsCornersEdgesAndTheRightEdgesLastTwoColumns) {
  FloatingDock dock;
  dock.addWidget(panelGroup(QSize(100, 100)));
  dock.setMinimumSize(50, 50);
  dock.setMaximumSize(1000, 1000);
  dock.resize(200, 150);
  ASSERT_EQ(dock.contentsMargins(), QMargins(2, 1, 2, 1));
  struct Case {
    int x, y, edges;
  };
  // Margins 2, 1, 2, 1 and three times the scale: left up to x 5, top up to
  // y 4, bottom from 4 rows above the last; the right edge only in its last
  // two columns. Corners: x + y within 10 of a corner.
  const Case cases[] = {
      {0, 0, 3},    {5, 5, 3},   {6, 5, 0},   {199, 0, 6},   {190, 1, 6},   {0, 149, 9},   {199, 149, 12},
      {100, 0, 2},  {100, 4, 2}, {100, 5, 0}, {100, 149, 8}, {100, 145, 8}, {100, 144, 0}, {198, 75, 4},
      {197, 75, 0}, {5, 75, 1},  {6, 75, 0},  {200, 75, 0},  {-1, 75, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(dock.hitTestFrame(QPoint(c.x, c.y)), c.edges) << c.x << "," << c.y;

  // A fixed width leaves only the top and bottom edges, and no corners.
  dock.setFixedWidth(200);
  EXPECT_EQ(dock.hitTestFrame(QPoint(0, 0)), 2);
  EXPECT_EQ(dock.hitTestFrame(QPoint(5, 75)), 0);
  EXPECT_EQ(dock.hitTestFrame(QPoint(100, 149)), 8);
}

TEST_F(Floating, APaletteDockHasNoFrameToGrab) {
  FloatingDock dock;
  auto* palette = new ToolPalette("palette");
  palette->addAction(new QAction(QStringLiteral("a"), palette));
  dock.addWidget(palette);
  dock.resize(200, 150);
  for (const QPoint& p : {QPoint(0, 0), QPoint(100, 0), QPoint(199, 75), QPoint(100, 149)})
    EXPECT_EQ(dock.hitTestFrame(p), 0);
  dock.startMoving(QPoint(0, 0));
  EXPECT_TRUE(dock.isMoving());
  EXPECT_NEAR(dock.windowOpacity(), 0.75, 0.01);
}

TEST_F(Floating, FittingNeverGrowsTallerThanNineTenthsOfTheScreen) {
  FloatingDock dock;
  auto* tall = new Box(QSize(100, 5000));
  tall->resize(100, 5000);
  dock.addWidget(tall);
  dock.move(10, 10);
  dock.show();
  DockingTest::settle(10);
  dock.adjustSize();
  QScreen* screen = QGuiApplication::screenAt(dock.pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  EXPECT_EQ(dock.height(), screen->geometry().height() * 9 / 10);
  const QMargins m = dock.contentsMargins();
  EXPECT_EQ(dock.minimumSize(), dock.lineLayout()->minimumSize() + QSize(m.left() + m.right(), m.top() + m.bottom()));

  // A small content makes a window of the content's height and margins.
  FloatingDock small;
  auto* box = new Box(QSize(100, 80));
  box->resize(100, 80);
  small.addWidget(box);
  small.show();
  DockingTest::settle(10);
  small.adjustSize();
  EXPECT_EQ(small.height(), 80 + m.top() + m.bottom());
}

TEST_F(Floating, ResizingBelowTheMinimumByTheLeftEdgeKeepsTheRightEdge) {
  FloatingDock dock;
  dock.addWidget(panelGroup(QSize(100, 100)));
  dock.setGeometry(300, 200, 200, 150);
  dock.setMinimumSize(150, 100);
  dock.setMaximumSize(400, 400);
  dock.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock, 60000));
  DockingTest::settle(20);
  const int right = dock.geometry().right();
  const int minimum = dock.minimumWidth();
  ASSERT_LT(minimum, dock.width());
  QWindow* w = dock.windowHandle();
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(1, 75));
  EXPECT_EQ(dock.resizeEdges(), 1);
  QTest::mouseMove(w, QPoint(1 + dock.width() - minimum + 20, 75));
  DockingTest::settle();
  EXPECT_EQ(dock.width(), minimum);
  EXPECT_EQ(dock.geometry().right(), right);
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, dock.mapFromGlobal(QCursor::pos()));
  EXPECT_EQ(dock.resizeEdges(), 0);
}

TEST_F(Floating, TheParentsStateShowsOrHidesTheDock) {
  FloatingDock dock;
  dock.onParentStateChanged(Qt::WindowNoState);
  EXPECT_FALSE(dock.isVisible());
  dock.addWidget(new Box(QSize(100, 100)));
  dock.onParentStateChanged(Qt::WindowNoState);
  EXPECT_TRUE(dock.isVisible());
  dock.onParentStateChanged(Qt::WindowMinimized);
  EXPECT_FALSE(dock.isVisible());
}

TEST_F(Floating, CornerHoldersAreMadeOnlyForTheTopCorners) {
  FloatingDock dock;
  EXPECT_FALSE(dock.attachToCorner(8));
  EXPECT_FALSE(dock.cornerHolder());
  EXPECT_TRUE(dock.acceptsArea(LeftArea));
  EXPECT_FALSE(dock.acceptsArea(TopArea));
  auto holder = dock.attachToCorner(TopRightCorner);
  ASSERT_TRUE(holder);
  EXPECT_TRUE(dock.acceptsArea(TopRightCorner));
  EXPECT_FALSE(dock.acceptsArea(LeftArea));
  dock.setGeometry(0, 0, 100, 80);
  holder->onNewTopRight(QPoint(500, 40));
  EXPECT_EQ(dock.frameGeometry().right(), 500);
  EXPECT_EQ(dock.frameGeometry().top(), 40);
  holder->onNewTopLeft(QPoint(20, 30));
  EXPECT_EQ(dock.pos(), QPoint(20, 30));
}

}  // namespace
