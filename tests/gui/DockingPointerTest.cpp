// The docking drag with real pointer input: the X server keeps its grab on
// the window the press began in, so the rest of the press must be handed to
// the torn-off window by the toolkit layer.
#include "DisplayLock.h"
#include "DockingTestSupport.h"

#include "gui/docking/DockList.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/Overlay.h"
#include "gui/docking/TavroMainWindow.h"
#include "gui/docking/ToolPalette.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#ifdef BRISEL_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

using namespace Tavro::GUI;
using DockingTest::Box;

namespace {

#ifdef BRISEL_HAVE_XTEST
// How long an event of the X server may take to reach the toolkit on a
// loaded machine before the case gives up on it.
constexpr int kEventDeadlineMs = 60000;

// A pointer of the X server, moved and pressed as a user would. Each step
// waits until the toolkit has taken the event in, not for a fixed time: on a
// loaded machine the server's events arrive late, and a step taken before
// the last one arrived tests the wrong thing.
class Pointer : public QObject {
public:
  Pointer() : m_display(XOpenDisplay(nullptr)) { qApp->installEventFilter(this); }
  ~Pointer() override {
    qApp->removeEventFilter(this);
    if (m_display) XCloseDisplay(m_display);
  }
  bool ok() const {
    int a, b, c, d;
    return m_display && XTestQueryExtension(m_display, &a, &b, &c, &d);
  }
  // True once a move to the point has reached a window of this process.
  bool moveTo(const QPoint& p) {
    // The server sends no event for a move to where the pointer already is:
    // one pixel aside first, so that the toolkit learns of it.
    if (m_moved && m_lastMove == p) return true;
    if (serverPointer() == p && !moveTo(p + QPoint(1, 1))) return false;
    m_moved = false;
    XTestFakeMotionEvent(m_display, -1, p.x(), p.y(), 0);
    XFlush(m_display);
    const bool seen = QTest::qWaitFor([&] { return m_moved && m_lastMove == p; }, kEventDeadlineMs);
    DockingTest::catchUp();
    return seen;
  }
  // True once the press (or release) has reached a window of this process.
  bool button(bool down) {
    const int before = down ? m_presses : m_releases;
    XTestFakeButtonEvent(m_display, 1, down ? True : False, 0);
    XFlush(m_display);
    const bool seen = QTest::qWaitFor([&] { return (down ? m_presses : m_releases) > before; }, kEventDeadlineMs);
    DockingTest::catchUp();
    return seen;
  }
  // Moves in steps, as a hand would.
  bool glide(const QPoint& from, const QPoint& to, int steps) {
    for (int i = 1; i <= steps; ++i)
      if (!moveTo(from + (to - from) * i / steps)) return false;
    return true;
  }

protected:
  QPoint serverPointer() const {
    Window root, child;
    int x = 0, y = 0, wx, wy;
    unsigned int mask;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &wx, &wy, &mask);
    return QPoint(x, y);
  }

  // The toolkit hands an event to the window and then to the widget: both
  // count, the window's first.
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
    case QEvent::MouseMove:
      m_moved = true;
      m_lastMove = static_cast<QMouseEvent*>(e)->globalPos();
      break;
    case QEvent::MouseButtonPress: ++m_presses; break;
    case QEvent::MouseButtonRelease: ++m_releases; break;
    default: break;
    }
    return false;
  }

private:
  Display* m_display;
  bool m_moved = false;
  QPoint m_lastMove;
  int m_presses = 0;
  int m_releases = 0;
};
#endif

ToolPalette* palette(const char* id, int buttons) {
  auto* p = new ToolPalette(id);
  for (int i = 0; i < buttons; ++i) p->addAction(new QAction(QStringLiteral("t%1").arg(i), p));
  return p;
}

TEST(DockingPointer, ATornOffPaletteFollowsThePointerAndDocksAtTheMarkedZone) {
#ifndef BRISEL_HAVE_XTEST
  GTEST_SKIP() << "built without XTEST";
#else
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the xcb platform";
  // Alone on the display: the real pointer reaches every window under it.
  DockingTest::ExclusiveDisplay alone;
  Pointer pointer;
  if (!pointer.ok()) GTEST_SKIP() << "no XTEST on this display";
  DockingTest::StyleScope style("TavroStyle", 1.0);
  TavroMainWindow window;
  window.setCentralWidget(new Box(QSize(300, 300), QSize(100, 100)));
  ToolPalette* first = palette("first", 4);
  ToolPalette* second = palette("second", 3);
  window.addDock(LeftArea, first);
  window.addDock(LeftArea, second);
  window.setGeometry(100, 80, 900, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
  window.activateWindow();
  DockingTest::settle(100);
  DockingTest::settlePlacement(window);
  auto* strip = qobject_cast<LineDock*>(first->parentWidget());
  ASSERT_TRUE(strip);
  ASSERT_EQ(second->parentWidget(), strip);
  ASSERT_EQ(strip->count(), 2);

  // Press on the second palette's handle and pull it out to the right.
  const QPoint handle = second->mapToGlobal(QPoint(second->width() / 2, 5));
  ASSERT_TRUE(pointer.moveTo(handle));
  ASSERT_TRUE(pointer.button(true));
  const QPoint out = handle + QPoint(250, 40);
  ASSERT_TRUE(pointer.glide(handle, out, 8));
  auto* floating = qobject_cast<FloatingDock*>(second->parentWidget());
  ASSERT_TRUE(floating) << "the palette was not torn off";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(floating, 60000));
  DockingTest::catchUp();
  EXPECT_TRUE(floating->isMoving());
  EXPECT_NEAR(floating->windowOpacity(), 0.75, 0.01);
  EXPECT_EQ(strip->count(), 1);

  // The window follows the pointer step by step.
  const QPoint before = floating->pos();
  ASSERT_TRUE(pointer.moveTo(out + QPoint(30, 20)));
  EXPECT_EQ(floating->pos(), before + QPoint(30, 20));

  // Over the band at the first palette's start the strip marks its zone.
  const QPoint band = first->mapToGlobal(QPoint(first->width() / 2, 4));
  ASSERT_TRUE(pointer.glide(out + QPoint(30, 20), band, 8));
  auto target = DockList::instance()->target();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->dock, strip);
  EXPECT_TRUE(strip->overlay()->isVisible());
  auto* options = dynamic_cast<LineDock::Options*>(target->options.get());
  ASSERT_TRUE(options);
  EXPECT_EQ(options->index, 0);

  // The release docks it there, before the first palette.
  ASSERT_TRUE(pointer.button(false));
  EXPECT_TRUE(QTest::qWaitFor([&] { return second->parentWidget() == strip; }, kEventDeadlineMs))
      << "the palette was not docked";
  DockingTest::settle();
  EXPECT_EQ(second->parentWidget(), strip);
  ASSERT_EQ(strip->count(), 2);
  EXPECT_EQ(strip->lineLayout()->itemAt(0)->widget(), second);
  EXPECT_EQ(strip->lineLayout()->itemAt(1)->widget(), first);
  EXPECT_FALSE(strip->overlay()->isVisible());
  EXPECT_FALSE(DockList::instance()->target());

  // A dock pinned to the top-right corner follows the window.
  auto* pinned = new FloatingDock(&window);
  pinned->addWidget(palette("pinned", 2));
  pinned->show();
  window.setTopRightCorner(pinned);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pinned, 60000));
  const QPoint corner = window.dockLayout()->topRightCorner();
  // The pinned dock and the window reach their places through the X server.
  const auto atCorner = [&] {
    const QPoint c = window.dockLayout()->topRightCorner();
    return pinned->frameGeometry().right() == c.x() && pinned->frameGeometry().top() == c.y();
  };
  EXPECT_TRUE(QTest::qWaitFor(atCorner, kEventDeadlineMs)) << "the dock was not pinned";
  EXPECT_EQ(pinned->frameGeometry().right(), corner.x());
  EXPECT_EQ(pinned->frameGeometry().top(), corner.y());
  window.move(window.pos() + QPoint(40, 30));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return window.dockLayout()->topRightCorner() != corner && atCorner(); }, kEventDeadlineMs))
      << "the pinned dock did not follow";
  EXPECT_EQ(pinned->frameGeometry().right(), window.dockLayout()->topRightCorner().x());
  EXPECT_EQ(pinned->frameGeometry().top(), window.dockLayout()->topRightCorner().y());
  EXPECT_NE(window.dockLayout()->topRightCorner(), corner);
#endif
}

}  // namespace
