// Strips: drop zones, the layout pass with pinned ends, scrolling and
// scrolling to a widget, and the splitter drag.
#include "DockingTestSupport.h"

#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/LineDockScrollBar.h"
#include "gui/docking/ToolPalette.h"

#include <QAction>
#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tavro::GUI;
using DockingTest::Box;

namespace {

QRect corners(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

class Strip : public ::testing::Test {
protected:
  Strip() : style("TavroStyle", 1.0) {
    host.setGeometry(100, 100, 400, 400);
    dock = new LineDock(LeftArea, &host);
  }
  Box* addBox(int height, int width = 60) {
    auto* box = new Box(QSize(width, height));
    box->resize(width, height);
    dock->addWidget(box);
    return box;
  }
  ToolPalette* addPalette() {
    auto* palette = new ToolPalette("palette");
    palette->addAction(new QAction(QStringLiteral("a"), palette));
    dock->addWidget(palette);
    return palette;
  }
  void place(int height) {
    host.show();
    dock->setGeometry(0, 0, 60, height);
    dock->show();
    DockingTest::settle();
    dock->lineLayout()->setGeometry(dock->rect());
  }
  LineDockLayout* layout() { return dock->lineLayout(); }

  DockingTest::StyleScope style;
  QWidget host;
  LineDock* dock;
};

TEST_F(Strip, DropZonesAreTheBandsBetweenWidgetsAndTheLastWidgetsEnd) {
  addBox(150);
  addBox(150);
  place(400);
  // Items at 0..149 and 151..300 (a one-pixel splitter gap between them).
  auto zone = [&](int y) { return dock->dockOptionsAt(dock->mapToGlobal(QPoint(30, y)), LeftArea, nullptr); };
  auto index = [&](int y) { return dynamic_cast<LineDock::Options*>(zone(y).get())->index; };
  ASSERT_TRUE(zone(155));
  EXPECT_EQ(index(155), 1);
  EXPECT_EQ(zone(155)->rect, corners(0, 140, 59, 162));
  EXPECT_EQ(index(5), 0);
  EXPECT_EQ(index(296), -1);
  EXPECT_EQ(zone(296)->rect, corners(0, 291, 59, 302));
  EXPECT_FALSE(zone(60));
  EXPECT_FALSE(zone(350));
  EXPECT_FALSE(dock->dockOptionsAt(dock->mapToGlobal(QPoint(30, 500)), LeftArea, nullptr));
}

TEST_F(Strip, ContentLongerThanTheStripScrollsInStepsOfTwenty) {
  addBox(150);
  addBox(150);
  addBox(150);
  place(300);
  LineDockScrollBar* bar = layout()->scrollBar();
  EXPECT_TRUE(bar->isVisibleTo(dock));
  EXPECT_EQ(layout()->overflow(), 152);
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 152);
  EXPECT_EQ(bar->pageStep(), 300);
  EXPECT_EQ(bar->singleStep(), 20);
  bar->setValue(40);
  layout()->setGeometry(dock->rect());
  EXPECT_EQ(layout()->scrollOffset(), -40);
  EXPECT_EQ(layout()->itemAt(0)->geometry().top(), -40);
  EXPECT_EQ(layout()->itemAt(1)->geometry().top(), 111);
  // The strip grows: the content fits and the offset goes back to 0.
  dock->setGeometry(0, 0, 60, 460);
  layout()->setGeometry(dock->rect());
  EXPECT_EQ(layout()->scrollOffset(), 0);
  EXPECT_FALSE(bar->isVisibleTo(dock));
}

TEST_F(Strip, InsertingWithScrollToBringsTheWidgetIntoView) {
  addBox(150);
  addBox(150);
  addBox(150);
  place(300);
  auto* last = new Box(QSize(60, 150));
  last->resize(60, 150);
  dock->insertWidget(-1, last, true, true);
  DockingTest::settle();
  layout()->setGeometry(dock->rect());
  DockingTest::settle();
  // 603 long in a page of 300: the end of the new widget ends the page.
  EXPECT_EQ(layout()->scrollBar()->value(), 603 - 300);
  // A widget longer than the page is aligned at its start.
  auto* tall = new Box(QSize(60, 400));
  tall->resize(60, 400);
  dock->insertWidget(1, tall, true, true);
  DockingTest::settle();
  layout()->setGeometry(dock->rect());
  DockingTest::settle();
  EXPECT_EQ(layout()->scrollBar()->value(), 151);
}

TEST_F(Strip, PinnedPalettesStayAtTheEndsWhileTheRestScrolls) {
  ToolPalette* first = addPalette();
  addBox(150);
  addBox(150);
  addBox(150);
  ToolPalette* last = addPalette();
  place(300);
  const QRect firstBefore = first->geometry();
  const QRect lastBefore = last->geometry();
  EXPECT_EQ(firstBefore.top(), 0);
  EXPECT_EQ(lastBefore.bottom(), 299);
  ASSERT_TRUE(layout()->scrollBar()->isVisibleTo(dock));
  layout()->scrollBar()->setValue(60);
  layout()->setGeometry(dock->rect());
  EXPECT_EQ(first->geometry(), firstBefore);
  EXPECT_EQ(last->geometry(), lastBefore);
  EXPECT_LT(layout()->itemAt(1)->geometry().top(), first->geometry().bottom());
  // The scrolled box under the pinned palette is masked off there.
  QWidget* box = layout()->itemAt(1)->widget();
  EXPECT_FALSE(box->mask().contains(QPoint(5, first->geometry().bottom() - box->y())));

  // Too short for both pinned runs and one item: the pinned items scroll too.
  dock->setGeometry(0, 0, 60, first->height() + last->height() + 20);
  layout()->setGeometry(dock->rect());
  EXPECT_FALSE(layout()->records().last().pinned && layout()->records().first().pinned &&
               last->geometry().bottom() == dock->height() - 1 && first->geometry().top() == 0 &&
               layout()->itemAt(1)->geometry().top() > first->geometry().bottom());
}

TEST_F(Strip, ASplitterMovesFromFourPixelsAndHoldsThePointerAtTheLimit) {
  Box* a = addBox(100);
  addBox(100);
  a->setMaximumHeight(130);
  place(400);
  ASSERT_TRUE(layout()->splitters().contains(0));
  const QRect splitter = layout()->splitters().value(0);
  EXPECT_EQ(splitter, corners(0, 100, 59, 100));
  const QPoint start = dock->mapToGlobal(QPoint(30, 100));
  ASSERT_TRUE(layout()->splitterAt(start));
  EXPECT_EQ(layout()->activeSplitter, 0);
  layout()->dragging = true;
  layout()->lastDragPos = start;
  EXPECT_FALSE(layout()->dragSplitter(start + QPoint(0, 3)));
  EXPECT_EQ(a->height(), 100);
  EXPECT_TRUE(layout()->dragSplitter(start + QPoint(0, 4)));
  EXPECT_EQ(a->height(), 104);
  layout()->setGeometry(dock->rect());
  EXPECT_EQ(a->height(), 104);
  // Past the maximum: the box stops at 130 and the pointer is put back on
  // the splitter.
  QCursor::setPos(start + QPoint(0, 60));
  EXPECT_TRUE(layout()->dragSplitter(start + QPoint(0, 60)));
  EXPECT_EQ(a->height(), 130);
  EXPECT_EQ(layout()->lastDragPos, start + QPoint(0, 30));
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    DockingTest::settle(20);
    EXPECT_EQ(QCursor::pos(), start + QPoint(0, 30));
  }
  layout()->endSplitterDrag();
  EXPECT_EQ(layout()->activeSplitter, -1);
}

TEST_F(Strip, TheLastWidgetLeavingHidesTheStripAndDeletesItLater) {
  QPointer<LineDock> guard(dock);
  Box* box = addBox(100);
  place(300);
  EXPECT_EQ(dock->takeWidget(0), box);
  EXPECT_FALSE(dock->isVisible());
  delete box;
  DockingTest::settle();
  EXPECT_TRUE(guard.isNull());
}

TEST_F(Strip, AddWidgetShowsOnlyWidgetsThatWereNotHidden) {
  place(300);
  auto* shown = new Box(QSize(60, 50), QSize(0, 0), &host);
  auto* hidden = new Box(QSize(60, 50), QSize(0, 0), &host);
  shown->show();
  hidden->hide();
  dock->addWidget(shown);
  dock->addWidget(hidden);
  EXPECT_FALSE(shown->isHidden());
  EXPECT_TRUE(hidden->isHidden());
  EXPECT_EQ(dock->acceptedTypes(), fDockType(GroupType | PaletteType));
  addPalette();
  EXPECT_EQ(dock->acceptedTypes(), fDockType(PaletteType));
}

}  // namespace
