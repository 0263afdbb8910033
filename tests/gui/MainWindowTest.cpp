// The main window: drop zones on its lines, edges and top corners, taking a
// dropped floating dock, pinning, and resizing lines with the mouse.
#include "DockingTestSupport.h"

#include "gui/docking/CornerHolder.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/TavroMainWindow.h"
#include "gui/docking/ToolPalette.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tavro::GUI;
using DockingTest::Box;

namespace {

// QRect built from two points takes the second as the last pixel inside, so the expected
// rectangles name inclusive edges: corners(0, 0, 49, 9) is 50 wide and 10 tall.
QRect corners(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// An unfound zone keeps index 0, which is also the real index of an outermost line zone, so found
// has to be checked before the other fields mean anything.
struct Zone {
  bool found = false;
  QRect rect;
  int area = 0;
  int index = 0;
};

// Asks the window for a drop at a point in its own coordinates, limited to the sides in areas, and
// copies the answer out. Null options, or options of another kind, fail the cast and leave found
// false. The question can change the window: asking with a dock that is pinned at a corner unpins
// it.
Zone zoneAt(TavroMainWindow& window, const QPoint& local, int areas, QWidget* dragged) {
  Zone z;
  PDockOptions options = window.dockOptionsAt(window.mapToGlobal(local), fDockArea(areas), dragged);
  if (auto* own = dynamic_cast<TavroMainWindow::Options*>(options.get())) {
    z.found = true;
    z.rect = own->rect;
    z.area = own->area;
    z.index = own->index;
  }
  return z;
}

class MainWindowZones : public ::testing::Test {
protected:
  // The style comes first so that the widgets are made under it. Setting the layout's geometry by
  // hand fixes centreRect() at once, without waiting for the window system to deliver the size.
  void build(double scale) {
    style = std::make_unique<DockingTest::StyleScope>("TavroStyle", scale);
    window = std::make_unique<TavroMainWindow>();
    central = new Box(QSize(100, 100), QSize(100, 100));
    window->setCentralWidget(central);
    window->setGeometry(50, 60, 800, 600);
    window->show();
    window->dockLayout()->setGeometry(QRect(0, 0, 800, 600));
    dragged = std::make_unique<FloatingDock>();
    dragged->addWidget(new Box(QSize(60, 40), QSize(50, 30)));
  }
  // The windows go before the style they were made under, and settle() lets pending events run
  // while that style is still there. The corner test also calls this between scales; a further
  // call finds null pointers and resets nothing.
  void TearDown() override {
    dragged.reset();
    window.reset();
    DockingTest::settle();
    style.reset();
  }
  QRect C() const { return window->dockLayout()->centreRect(); }

  std::unique_ptr<DockingTest::StyleScope> style;
  std::unique_ptr<TavroMainWindow> window;
  std::unique_ptr<FloatingDock> dragged;
  Box* central = nullptr;
};

TEST_F(MainWindowZones, EdgeStripsAreFiftyPixelsWideAndNeedRoomBesideTheCentre) {
  build(1.0);
  const QRect c = C();
  Zone z = zoneAt(*window, QPoint(c.left() + 20, c.center().y()), kAllDockAreas, dragged.get());
  ASSERT_TRUE(z.found);
  EXPECT_EQ(z.rect, corners(c.left(), c.top(), c.left() + 49, c.bottom()));
  EXPECT_EQ(z.area, LeftArea);
  EXPECT_EQ(z.index, -1);
  EXPECT_FALSE(zoneAt(*window, QPoint(c.left() + 60, c.center().y()), kAllDockAreas, dragged.get()).found);
  // Only allowed sides count: with the left side barred, the left strip is
  // not offered and the point is too far from every other edge.
  EXPECT_FALSE(
      zoneAt(*window, QPoint(c.left() + 20, c.center().y()), RightArea | TopArea | BottomArea, dragged.get()).found);

  z = zoneAt(*window, QPoint(c.center().x(), c.bottom() - 10), kAllDockAreas, dragged.get());
  // The right and bottom strips stop one pixel short of the centre's last column or row: bottom -
  // 50 to bottom - 1 is 50 rows. The left and top strips begin on the first pixel itself.
  EXPECT_EQ(z.rect, corners(c.left(), c.bottom() - 50, c.right(), c.bottom() - 1));
  EXPECT_EQ(z.area, BottomArea);
  z = zoneAt(*window, QPoint(c.right() - 10, c.center().y()), kAllDockAreas, dragged.get());
  EXPECT_EQ(z.rect, corners(c.right() - 50, c.top(), c.right() - 1, c.bottom()));

  // Equally near the left and the top edge: left while it has room, else top.
  const QPoint both(c.left() + 20, c.top() + 20);
  EXPECT_EQ(zoneAt(*window, both, LeftArea | TopArea, nullptr).area, LeftArea);
  // Leaves the centre only 20 px of width to give up, less than the dragged dock needs, so the
  // left edge has no room and the top one is chosen.
  central->setMinimumSize(c.width() - 20, 100);
  z = zoneAt(*window, both, LeftArea | TopArea, dragged.get());
  EXPECT_EQ(z.area, TopArea);
  EXPECT_EQ(z.rect, corners(c.left(), c.top(), c.right(), c.top() + 49));
}

TEST_F(MainWindowZones, TopCornerSquaresScaleWithTheInterface) {
  for (double scale : {1.0, 1.5}) {
    SCOPED_TRACE(scale);
    build(scale);
    const int d = scale == 1.0 ? 128 : 192;
    const QRect c = C();
    // The corner is judged by where the dragged dock is, not by the point asked about, which stays
    // at the centre throughout. 10 px in from the corner is a hit; d px in, one past the square's
    // last column, is not.
    dragged->move(window->mapToGlobal(c.topLeft()) + QPoint(10, 10));
    Zone z = zoneAt(*window, c.center(), TopLeftCorner, dragged.get());
    ASSERT_TRUE(z.found);
    EXPECT_EQ(z.rect, corners(c.left(), c.top(), c.left() + d - 1, c.top() + d - 1));
    EXPECT_EQ(z.area, TopLeftCorner);
    EXPECT_EQ(z.index, -1);
    dragged->move(window->mapToGlobal(c.topLeft()) + QPoint(d, 10));
    EXPECT_FALSE(zoneAt(*window, c.center(), TopLeftCorner, dragged.get()).found);

    const QRect frame = dragged->frameGeometry();
    const QPoint R = window->mapToGlobal(QPoint(c.right(), c.top()));
    // Puts the frame's right edge 10 px left of the corner: with a frame 80 wide and R.x() at 700,
    // the left edge goes to 611 and the last column is 690.
    dragged->move(R.x() - 10 - (frame.width() - 1), R.y() + 5);
    z = zoneAt(*window, c.center(), TopRightCorner, dragged.get());
    ASSERT_TRUE(z.found);
    EXPECT_EQ(z.rect, corners(c.right() - d, c.top(), c.right() - 1, c.top() + d - 1));
    TearDown();
  }
}

TEST_F(MainWindowZones, AnOccupiedCornerIsFreedWhenItsOwnDockIsDraggedAgain) {
  build(1.0);
  const QRect c = C();
  // Owned by the test body, so this dock is gone before TearDown() destroys the window it was
  // pinned to.
  auto other = std::make_unique<FloatingDock>();
  window->setTopLeftCorner(other.get());
  ASSERT_TRUE(window->topLeftHolder());
  EXPECT_EQ(other->cornerHolder()->area, TopLeftCorner);
  // Pinning puts the dock at the corner at once.
  EXPECT_EQ(other->pos(), window->mapToGlobal(c.topLeft()));
  dragged->move(window->mapToGlobal(c.topLeft()) + QPoint(10, 10));
  EXPECT_FALSE(zoneAt(*window, c.center(), TopLeftCorner, dragged.get()).found);
  other->move(window->mapToGlobal(c.topLeft()) + QPoint(10, 10));
  // A pinned dock does not count as an occupant against itself: asking with it clears the holder
  // and gives its area the floating value again.
  Zone z = zoneAt(*window, c.center(), TopLeftCorner, other.get());
  EXPECT_TRUE(z.found);
  EXPECT_FALSE(window->topLeftHolder());
  EXPECT_EQ(other->cornerHolder()->area, kFloatingDockAreas);
}

TEST_F(MainWindowZones, LineZonesMatchTheLinesInnerEdgesAndTheOuterStrip) {
  style = std::make_unique<DockingTest::StyleScope>("TavroStyle", 1.0);
  // Installed after the scope and before the window is made, so that the splitter width of 4 is in
  // force when the lines are laid out.
  QApplication::setStyle(new DockingTest::WideSplitterStyle(4));
  window = std::make_unique<TavroMainWindow>();
  window->setCentralWidget(new Box(QSize(100, 100), QSize(100, 100)));
  auto* line = new LineDock(LeftArea);
  auto* content = new Box(QSize(198, 300));
  content->resize(198, 300);
  line->addWidget(content);
  window->dockLayout()->insertLine(-1, LeftArea, line);
  window->setGeometry(50, 60, 800, 600);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 60000));
  DockingTest::settle(20);
  // The pixel numbers below rest on this width: 198 of content makes a line of 200, so x = 200 is
  // the first pixel past it.
  ASSERT_EQ(line->geometry().width(), 200);
  ASSERT_TRUE(window->dockLayout()->handles(MainDockLayout::Left).contains(0));
  Zone z = zoneAt(*window, QPoint(200, 300), LeftArea, nullptr);
  ASSERT_TRUE(z.found);
  // 187 to 206 is a 20-px band around the line's inner edge. Its index 1 means after the only
  // line, while the 10-px strip at the window's edge gives 0, before it.
  EXPECT_EQ(z.rect.left(), 187);
  EXPECT_EQ(z.rect.right(), 206);
  EXPECT_EQ(z.index, 1);
  z = zoneAt(*window, QPoint(5, 300), LeftArea, nullptr);
  ASSERT_TRUE(z.found);
  EXPECT_EQ(z.rect.left(), 0);
  EXPECT_EQ(z.rect.right(), 9);
  EXPECT_EQ(z.index, 0);
  // With lines only at the left, the top outer strip is still a zone.
  z = zoneAt(*window, QPoint(400, 3), TopArea, nullptr);
  ASSERT_TRUE(z.found);
  EXPECT_EQ(z.area, TopArea);
  EXPECT_EQ(z.index, 0);
}

TEST_F(MainWindowZones, ADroppedDockBecomesANewLineOrIsPinned) {
  build(1.0);
  auto* palette = new ToolPalette("palette");
  palette->addAction(new QAction(QStringLiteral("a"), palette));
  auto* floating = new FloatingDock(window.get());
  floating->addWidget(palette);
  floating->show();
  // Options made by hand take the place of a mouse drop. The index -1 is what an edge strip beside
  // the centre reports, and the empty rectangle shows that area and index are enough to place the
  // line.
  window->takeDock(floating, std::make_shared<TavroMainWindow::Options>(QRect(), LeftArea, -1));
  ASSERT_EQ(window->dockLayout()->dockLines().count(), 1);
  auto* strip = qobject_cast<LineDock*>(window->dockLayout()->dockLines().side[MainDockLayout::Left][0]->widget());
  ASSERT_TRUE(strip);
  EXPECT_EQ(palette->parentWidget(), strip);
  EXPECT_EQ(strip->acceptedTypes(), fDockType(PaletteType));
  DockingTest::settle();
  EXPECT_TRUE(palette->isVisible());

  auto* pinned = new FloatingDock(window.get());
  pinned->addWidget(new Box(QSize(80, 80)));
  // With a corner area the dock itself is kept and becomes the holder's dock, where the line case
  // above moved its content into a LineDock.
  window->takeDock(pinned, std::make_shared<TavroMainWindow::Options>(QRect(), TopRightCorner, -1));
  ASSERT_TRUE(window->topRightHolder());
  EXPECT_EQ(window->topRightHolder()->dock, pinned);
}

TEST_F(MainWindowZones, MovingTheWindowMovesBothPinnedDocks) {
  build(1.0);
  auto* left = new FloatingDock(window.get());
  auto* right = new FloatingDock(window.get());
  // Sized before pinning, since the right dock is held by its right edge and its left edge follows
  // from its width.
  left->resize(60, 60);
  right->resize(60, 60);
  window->setTopLeftCorner(left);
  window->setTopRightCorner(right);
  const QPoint before = left->pos();
  const QRect rightBefore = right->frameGeometry();
  window->move(window->pos() + QPoint(30, 20));
  // QMoveEvent takes the new position, then the old one. pos() is already the new one, so the old
  // is found by going back the same step. Sending the event directly runs the handler before the
  // checks.
  QMoveEvent move(window->pos(), window->pos() - QPoint(30, 20));
  QApplication::sendEvent(window.get(), &move);
  EXPECT_EQ(left->pos(), before + QPoint(30, 20));
  EXPECT_EQ(right->frameGeometry().top(), rightBefore.top() + 20);
  EXPECT_EQ(right->frameGeometry().right(), window->dockLayout()->topRightCorner().x());
}

TEST(MainWindowMouse, AHandleDragSkipsStepsWithinThreeScaledPixelsAndTheReleaseAppliesTheRest) {
  DockingTest::StyleScope style("TavroStyle", 1.0);
  TavroMainWindow window;
  window.setCentralWidget(new Box(QSize(100, 100), QSize(100, 100)));
  auto* strip = new LineDock(LeftArea);
  auto* content = new Box(QSize(198, 300));
  content->resize(198, 300);
  strip->addWidget(content);
  window.dockLayout()->insertLine(-1, LeftArea, strip);
  window.resize(800, 600);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
  DockingTest::settle(20);
  const int width = strip->width();
  // value(0) gives an invalid rectangle when there is no handle, which is caught before its
  // position is used.
  const QRect handle = window.dockLayout()->handles(MainDockLayout::Left).value(0);
  ASSERT_TRUE(handle.isValid());
  QWindow* w = window.windowHandle();
  const int y = 300, x = handle.left();
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  EXPECT_TRUE(window.dockLayout()->dragging);
  QTest::mouseMove(w, QPoint(x + 1, y));
  QTest::mouseMove(w, QPoint(x + 2, y));
  DockingTest::settle();
  EXPECT_EQ(strip->width(), width);
  // Only 2 px from the last event but 4 from the press: the distance is counted from the last
  // applied position, so small steps add up and the whole 4 px is applied at once.
  QTest::mouseMove(w, QPoint(x + 4, y));
  DockingTest::settle();
  EXPECT_EQ(strip->width(), width + 4);
  // These 2 px past the last applied step would be skipped as a move; the release applies them,
  // giving 6 in all.
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(x + 6, y));
  DockingTest::settle(20);
  EXPECT_FALSE(window.dockLayout()->dragging);
  EXPECT_EQ(strip->width(), width + 6);
  EXPECT_EQ(window.dockLayout()->handles(MainDockLayout::Left).value(0).left(), handle.left() + 6);
}

}  // namespace
