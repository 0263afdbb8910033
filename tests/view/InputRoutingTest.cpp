// Input through the window's filter on the application object: wheel zoom
// and scroll, tablet records, focus, the split line's menu and double click,
// and switching tabs by press and hold.
#include "tests/view/ViewTestSupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTimer>
#include <QWheelEvent>

namespace Tavro::DataView::Test {
namespace {

// The usual angle delta Qt reports for one step of a mouse wheel.
constexpr int kNotch = 120;

// Counts the wheel events that reach the drawing widget itself.
class WheelCounter : public QObject {
public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Wheel) ++count;
    // Returning false counts the event without stopping it. Qt runs filters on the application
    // object before those on the receiver, so an event the window consumed does not get here and
    // is not counted.
    return false;
  }
  int count = 0;
};

void SendWheel(GPU::GPUWidget* gpu, const QPoint& widgetPos, int delta, Qt::KeyboardModifiers modifiers) {
  // The pixel delta is empty and the angle is vertical, also for the Control cases, where the
  // window itself turns the step sideways.
  QWheelEvent e(QPointF(widgetPos), QPointF(gpu->mapToGlobal(widgetPos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(gpu, &e);
}

void SendTablet(GPU::GPUWidget* gpu, QEvent::Type type, const QPoint& widgetPos, double pressure) {
  // Tilt 10 and -20, tangential pressure 0.25, rotation 45 and z 3 are the same in each event, and
  // the pairing test looks for some of them in the record. A release carries no button.
  QTabletEvent e(type, QPointF(widgetPos), QPointF(gpu->mapToGlobal(widgetPos)), QTabletEvent::Stylus,
                 QTabletEvent::Pen, pressure, 10, -20, 0.25, 45.0, 3, Qt::NoModifier, 77,
                 type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton,
                 type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
  QApplication::sendEvent(gpu, &e);
}

struct ImageShown : ShownWindow {
  explicit ImageShown(int iw = 2000, int ih = 1500) {
    Show(window.MasterViewport(), Ramp(iw, ih));
    // Set in the constructor of the base, so members of derived fixtures may already use it in
    // their initializers.
    master = window.MasterViewport();
  }
  FastViewport* master;
};

// A recording tool on a shown image whose events take their times from a
// clock the test moves; the pointer stands at one place in the master view.
struct ClockedTool : ImageShown {
  ClockedTool() {
    window.SetTool(&tool);
    // The clock reads the member through this, so the fixture has to stay where it was built.
    window.SetEventClock([this] { return now; });
  }
  // The body runs before the members and the base are torn down, so tool and window are both still
  // alive when they part.
  ~ClockedTool() { window.SetTool(nullptr); }
  RecordingTool tool;
  qint64 now = 1000000;
  const QPoint at = WidgetPos(master, {30, 40});
};

// How long after a tablet press the mouse event comes, and whether the two
// should pair.
struct PairCase {
  int waitMs;
  bool matched;
};

TEST(ImageWindow, AltWheelStepsTheZoomAroundThePointer) {
  struct Case {
    double start;
    int delta;
    double expected;
  } cases[] = {{1.0, kNotch, 1.25}, {1.0, -kNotch, 0.66}, {0.999, kNotch, 1.25}, {2.0, -kNotch, 1.75}};
  // The wheel goes from one fixed zoom step to the next, up from 1.0 to 1.25 or down to 0.66. A
  // zoom of 0.999 counts as being on the step 1.0: it goes on to 1.25 and does not stop at 1.0
  // first.
  for (const Case& c : cases) {
    ImageShown shown;
    shown.window.SetImagePivotZoom({1000, 750}, c.start, false);
    const QPoint local(153, 121);
    // The image point under the pointer is noted before and after, as it is the one that should
    // stay put. The pointer is off the centre, so a zoom around the centre would show.
    const DPoint before = shown.window.MapViewportToImage(DPoint{double(local.x()), double(local.y())});
    SendWheel(shown.gpu(), shown.WidgetPos(shown.master, local), c.delta, Qt::AltModifier);
    EXPECT_EQ(shown.window.ImageZoom(), c.expected) << c.start << " " << c.delta;
    const DPoint after = shown.window.MapViewportToImage(DPoint{double(local.x()), double(local.y())});
    // The offset is kept at whole screen pixels.
    EXPECT_NEAR(after.x, before.x, 1.0 / c.expected) << c.start;
    EXPECT_NEAR(after.y, before.y, 1.0 / c.expected) << c.start;
  }
}

TEST(ImageWindow, AltWheelAtTheLimitLetsTheEventGoOn) {
  ImageShown shown;
  shown.window.SetImagePivotZoom({1000, 750}, 64.0, false);
  WheelCounter counter;
  shown.gpu()->installEventFilter(&counter);
  const DPoint pivot = shown.window.ImagePivot();
  SendWheel(shown.gpu(), shown.WidgetPos(shown.master, {100, 100}), kNotch, Qt::AltModifier);
  EXPECT_EQ(shown.window.ImageZoom(), 64.0);
  EXPECT_EQ(shown.window.ImagePivot().x, pivot.x);
  // With no further step above 64 the window neither zooms nor moves, and it does not consume the
  // event, so the drawing widget still gets it.
  EXPECT_EQ(counter.count, 1);
  shown.gpu()->removeEventFilter(&counter);
}

TEST(ImageWindow, PlainWheelScrollsTwentyScreenPixels) {
  struct Case {
    double zoom;
    int delta;
    Qt::KeyboardModifiers modifiers;
    DPoint move;  // in image pixels
  } cases[] = {
      {1.0, kNotch, Qt::NoModifier, {0, -20}},
      {1.0, -kNotch, Qt::NoModifier, {0, 20}},
      {2.0, -kNotch, Qt::NoModifier, {0, 10}},
      {2.0, 3 * kNotch, Qt::NoModifier, {0, -10}},  // one step whatever the size
      {0.5, kNotch, Qt::ControlModifier, {-40, 0}},
      {4.0, -kNotch, Qt::ControlModifier, {5, 0}},
  };
  // A step is 20 / zoom image pixels: 10 at zoom 2, 40 at 0.5, 5 at 4. A positive delta moves the
  // pivot up, or left with Control. Three notches in one event still make one step, since the sign
  // of the delta is used and not its size.
  for (const Case& c : cases) {
    // Large enough that the view, starting at the centre, does not run into an edge; a clamped
    // step would come out shorter.
    ImageShown shown(6000, 5000);
    shown.window.SetImagePivotZoom({3000, 2500}, c.zoom, false);
    const DPoint before = shown.window.ImagePivot();
    SendWheel(shown.gpu(), shown.WidgetPos(shown.master, {100, 100}), c.delta, c.modifiers);
    const DPoint after = shown.window.ImagePivot();
    EXPECT_NEAR(after.x - before.x, c.move.x, 1e-9) << c.zoom << " " << c.delta;
    EXPECT_NEAR(after.y - before.y, c.move.y, 1e-9) << c.zoom << " " << c.delta;
  }
}

TEST(ImageWindow, AToolThatAcceptsTheWheelKeepsTheView) {
  ImageShown shown;
  RecordingTool tool;
  tool.acceptWheel = true;
  shown.window.SetTool(&tool);
  const DPoint before = shown.window.ImagePivot();
  SendWheel(shown.gpu(), shown.WidgetPos(shown.master, {100, 100}), kNotch, Qt::NoModifier);
  EXPECT_EQ(shown.window.ImagePivot().y, before.y);
  ASSERT_EQ(tool.Named("wheel").size(), 1u);
  EXPECT_EQ(tool.Named("wheel")[0].pos, QPoint(100, 100));
  // The tool gets the raw delta and a position within the pane, and by accepting the event it
  // keeps the window from scrolling.
  EXPECT_EQ(tool.Named("wheel")[0].value, kNotch);
  shown.window.SetTool(nullptr);
}

TEST(ImageWindow, TabletRecordsPairWithMouseEventsInTime) {
  ClockedTool shown;
  const PairCase cases[] = {
      {0, true}, {ImageWindow::kTabletMatchMs - 1, true}, {ImageWindow::kTabletMatchMs, false}, {250, false}};
  for (const PairCase& c : cases) {
    shown.tool.calls.clear();
    // A second of clock time between cases puts the record of the previous one out of reach, so it
    // cannot pair with this press.
    shown.now += 1000;
    SendTablet(shown.gpu(), QEvent::TabletPress, shown.at, 0.4);
    shown.now += c.waitMs;
    QTest::mousePress(shown.gpu(), Qt::LeftButton, Qt::NoModifier, shown.at);
    QTest::mouseRelease(shown.gpu(), Qt::LeftButton, Qt::NoModifier, shown.at);
    const auto presses = shown.tool.Named("press");
    ASSERT_EQ(presses.size(), 1u);
    // The limit itself is excluded: one millisecond below it the press carries the pen's data, at
    // the limit it is a plain mouse press.
    EXPECT_EQ(presses[0].tablet.has_value(), c.matched) << c.waitMs;
    if (presses[0].tablet) {
      EXPECT_FLOAT_EQ(presses[0].tablet->pressure, 0.4f);
      EXPECT_EQ(presses[0].tablet->xTilt, 10);
      EXPECT_EQ(presses[0].tablet->yTilt, -20);
      EXPECT_FLOAT_EQ(presses[0].tablet->rotation, 45.0f);
      EXPECT_EQ(presses[0].tablet->pointerType, int(QTabletEvent::Pen));
    }
  }
}

TEST(ImageWindow, DoubleClickUsesThePressRecordWithinSixtyMilliseconds) {
  ClockedTool shown;
  // A double click has no tablet event of its own here, so it falls back on the record of the
  // press before it. That holds for less than 60 ms: 59 pairs, 60 does not.
  const PairCase cases[] = {{0, true}, {59, true}, {60, false}, {120, false}};
  for (const PairCase& c : cases) {
    shown.tool.calls.clear();
    shown.now += 1000;
    SendTablet(shown.gpu(), QEvent::TabletPress, shown.at, 0.7);
    QMouseEvent press(QEvent::MouseButtonPress, shown.at, shown.gpu()->mapToGlobal(shown.at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown.gpu(), &press);
    shown.now += c.waitMs;
    QMouseEvent dbl(QEvent::MouseButtonDblClick, shown.at, shown.gpu()->mapToGlobal(shown.at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shown.gpu(), &dbl);
    // The release brings the button up again, so the next case starts from the same state.
    QMouseEvent release(QEvent::MouseButtonRelease, shown.at, shown.gpu()->mapToGlobal(shown.at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(shown.gpu(), &release);
    const auto clicks = shown.tool.Named("dblclick");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].tablet.has_value(), c.matched) << c.waitMs;
  }
}

TEST(ImageWindow, PenInProximityGivesTheDefaultRecord) {
  ImageShown shown;
  RecordingTool tool;
  shown.window.SetTool(&tool);
  QTabletEvent enter(QEvent::TabletEnterProximity, QPointF(), QPointF(), QTabletEvent::Stylus, QTabletEvent::Eraser, 0,
                     0, 0, 0, 0, 0, Qt::NoModifier, 9, Qt::NoButton, Qt::NoButton);
  // Proximity is a matter of the application rather than of one widget, so the event is sent to
  // the application object, where the window's filter sees it.
  QApplication::sendEvent(qApp, &enter);
  EXPECT_EQ(shown.window.DefaultTablet().device, int(QTabletEvent::Stylus));
  const QPoint at = shown.WidgetPos(shown.master, {30, 40});
  SendMove(shown.gpu(), at);
  const auto moves = tool.Named("move");
  ASSERT_FALSE(moves.empty());
  ASSERT_TRUE(moves.back().tablet.has_value());
  // Device and pointer type come from the enter event; the rest are fixed defaults. The event
  // carried a pressure, tilt and rotation of 0, while the record says 1, 60 and 360. Tools thus
  // get full pressure from a pen that has not yet reported any.
  const TabletInfo& t = *moves.back().tablet;
  EXPECT_EQ(t.z, 0);
  EXPECT_FLOAT_EQ(t.pressure, 1.0f);
  EXPECT_FLOAT_EQ(t.tangentialPressure, 0.0f);
  EXPECT_EQ(t.xTilt, 60);
  EXPECT_EQ(t.yTilt, 0);
  EXPECT_FLOAT_EQ(t.rotation, 360.0f);
  EXPECT_EQ(t.pointerType, int(QTabletEvent::Eraser));
  QTabletEvent leave(QEvent::TabletLeaveProximity, QPointF(), QPointF(), QTabletEvent::Stylus, QTabletEvent::Eraser, 0,
                     0, 0, 0, 0, 0, Qt::NoModifier, 9, Qt::NoButton, Qt::NoButton);
  QApplication::sendEvent(qApp, &leave);
  tool.calls.clear();
  // Once the pen has left, moves come without a record, so a tool can tell the mouse from the pen.
  SendMove(shown.gpu(), at + QPoint(1, 1));
  ASSERT_FALSE(tool.Named("move").empty());
  EXPECT_FALSE(tool.Named("move").back().tablet.has_value());
  shown.window.SetTool(nullptr);
}

TEST(ImageWindow, PointerInTheInnerAreaTakesTheFocus) {
  ImageShown shown;
  auto* edit = new QLineEdit(&shown.window);
  edit->setGeometry(2, 2, 40, 20);
  edit->show();
  const int w = shown.gpu()->width(), h = shown.gpu()->height();
  // A margin of a tenth on each side does not take the focus. The inner area includes its first
  // pixel and excludes its end: in a widget 800 wide x = 79 is outside and 80 inside, and with a
  // height of 600 y = 540 is outside again.
  struct Case {
    QPoint pos;
    bool focused;
  } cases[] = {
      {{w / 10 - 1, h / 2}, false},
      {{w / 2, h - h / 10}, false},
      {{w / 10, h / 10}, true},
      {{w / 2, h / 2}, true},
  };
  for (const Case& c : cases) {
    // The focus goes back to the line edit before each case, otherwise one that took it would
    // decide the next.
    edit->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    SendMove(shown.gpu(), c.pos);
    EXPECT_EQ(QApplication::focusWidget() == shown.gpu(), c.focused) << c.pos.x() << "," << c.pos.y();
  }
}

// The layout can make the other pane active while the pointer rests over
// one (a split change, a tab switch, a filter's run): the pane under the
// pointer is the one the next press there works in, with no move first.
TEST(ImageWindow, APressOverTheHoveredPaneReachesTheToolAfterTheOtherWasMadeActive) {
  ImageShown shown;
  shown.window.SetSplitMode(2, 0);
  QApplication::processEvents();
  // Mask 1 limits the tool to the master, so a press handled for the slave, which is made active
  // below, would not reach it.
  RecordingTool tool(1, true);
  shown.window.SetTool(&tool);
  FastViewport* master = shown.window.MasterViewport();
  const QPoint at = shown.WidgetPos(master, {60, 60});
  SendMove(shown.gpu(), at);
  ASSERT_EQ(shown.views()->ActiveViewport(), master);
  // With two panes the indexes are 0 and 1, so 1 - index names the other one.
  shown.views()->SetActiveIndex(1 - shown.views()->IndexOf(master));
  ASSERT_NE(shown.views()->ActiveViewport(), master);

  // No move comes in between, so the press itself has to look up the pane under the pointer and
  // make it active before it goes to the tool.
  QTest::mousePress(shown.gpu(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(shown.gpu(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(tool.Named("press").size(), 1u) << "the press over the tool's pane did not reach it";
  EXPECT_EQ(tool.Named("release").size(), 1u);
  EXPECT_EQ(shown.views()->ActiveViewport(), master);
  shown.window.SetTool(nullptr);
}

TEST(ImageWindow, SplitLineMenuAndDoubleClick) {
  ImageShown shown;
  shown.window.SetSplitMode(2, 0);
  FastViewport* line = shown.views()->SplitLine();
  RecordingTool tool(3, true);  // would accept every press
  shown.window.SetTool(&tool);
  QStringList texts;
  // The press below opens the menu and does not return until it closes, so the choice has to come
  // from a timer that fires in the menu's own event loop.
  QTimer::singleShot(100, [&texts] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // With no popup the list stays empty and the check of the texts fails, rather than the lambda
    // using a null menu.
    if (!menu) return;
    for (QAction* a : menu->actions()) {
      texts << a->text();
      if (a->data().toInt() == 66) a->trigger();
    }
    // Triggering an action from code does not close the menu; without this the press would not
    // return.
    menu->close();
  });
  const QPoint onLine = shown.WidgetPos(line, {1, 50});
  QCursor::setPos(shown.gpu()->mapToGlobal(onLine));
  QTest::mousePress(shown.gpu(), Qt::RightButton, Qt::NoModifier, onLine);
  EXPECT_EQ(texts, (QStringList{"25%", "33%", "50%", "66%", "75%"}));
  EXPECT_DOUBLE_EQ(shown.views()->SplitPosition(), 0.66);
  // The line keeps its events to itself, even from a tool that covers both panes.
  EXPECT_TRUE(tool.Named("press").empty());
  QTest::mouseRelease(shown.gpu(), Qt::RightButton, Qt::NoModifier, onLine);

  // The line has moved to 0.66, so the old position would now lie over a pane and the double click
  // would miss it.
  const QPoint moved = shown.WidgetPos(line, {1, 50});
  QCursor::setPos(shown.gpu()->mapToGlobal(moved));
  QMouseEvent dbl(QEvent::MouseButtonDblClick, moved, shown.gpu()->mapToGlobal(moved), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(shown.gpu(), &dbl);
  EXPECT_DOUBLE_EQ(shown.views()->SplitPosition(), 0.5);
  EXPECT_TRUE(tool.Named("dblclick").empty());
  shown.window.SetTool(nullptr);
}

TEST(ImageWindow, PressAndHoldShowsTheOtherTab) {
  ImageShown shown;
  shown.window.SetSplitMode(1, 0);
  shown.window.SetClickSwitchesTab(true);
  QSignalSpy tabs(&shown.window, SIGNAL(SplitTabbedIndexChanged(int)));
  const QPoint at = shown.WidgetPos(shown.master, {60, 60});
  QTest::mousePress(shown.gpu(), Qt::LeftButton, Qt::NoModifier, at);
  // The tab changes at the press, not at a finished click, and state 1 marks that a release is
  // owed. The release shows the first tab again and clears the state, so one hold gives two
  // signals, 1 and then 0.
  EXPECT_EQ(shown.window.SplitTabbedIndex(), 1);
  EXPECT_EQ(shown.window.TabSwitchState(), 1);
  QTest::mouseRelease(shown.gpu(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(shown.window.SplitTabbedIndex(), 0);
  EXPECT_EQ(shown.window.TabSwitchState(), 0);
  ASSERT_EQ(tabs.count(), 2);
  EXPECT_EQ(tabs.at(0).at(0).toInt(), 1);
  EXPECT_EQ(tabs.at(1).at(0).toInt(), 0);
  // With the setting off, the same press leaves the tab as it is.
  shown.window.SetClickSwitchesTab(false);
  QTest::mousePress(shown.gpu(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(shown.window.SplitTabbedIndex(), 0);
  QTest::mouseRelease(shown.gpu(), Qt::LeftButton, Qt::NoModifier, at);
}

// A box that came up during the hold took its release: the tab shown then
// stays, and the release of the next press (a stroke, say) switches nothing.
TEST(ImageWindow, AHoldWhoseReleaseWasLostSwitchesNoTabLater) {
  ImageShown shown;
  shown.window.SetSplitMode(1, 0);
  shown.window.SetClickSwitchesTab(true);
  const QPoint at = shown.WidgetPos(shown.master, {60, 60});
  // No release follows, which stands for the one that got lost, so the hold is still open here.
  QTest::mousePress(shown.gpu(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(shown.window.SplitTabbedIndex(), 1);
  // With switching off, the next press starts no hold of its own. It must also drop the open one,
  // or its release would take the view back to tab 0.
  shown.window.SetClickSwitchesTab(false);
  QTest::mousePress(shown.gpu(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(shown.gpu(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(shown.window.SplitTabbedIndex(), 1);
  EXPECT_EQ(shown.window.TabSwitchState(), 0);
}

TEST(ImageWindow, WindowDestroyedWhileTheDividerMenuRunsIsLeftAlone) {
  // On the heap, so that it can be deleted while the call that opened the menu is still running.
  auto* shown = new ImageShown;
  shown->window.SetSplitMode(2, 0);
  FastViewport* line = shown->views()->SplitLine();
  const QPoint onLine = shown->WidgetPos(line, {1, 50});
  QCursor::setPos(shown->gpu()->mapToGlobal(onLine));
  QTimer::singleShot(100, [&shown] {
    // The menu may go down together with the window. The QPointer turns null in that case, so the
    // close below touches a menu that still exists or none.
    QPointer<QWidget> menu = QApplication::activePopupWidget();
    EXPECT_FALSE(menu.isNull());
    delete shown;
    shown = nullptr;
    if (menu) menu->close();
  });
  QMouseEvent press(QEvent::MouseButtonPress, onLine, shown->gpu()->mapToGlobal(onLine), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(shown->gpu(), &press);
  // Null shows that the deletion ran inside the menu's loop. The press handling then returned to a
  // window that was gone, which means it must not use any of its members after the menu closes.
  EXPECT_EQ(shown, nullptr);
}

}  // namespace
}  // namespace Tavro::DataView::Test
