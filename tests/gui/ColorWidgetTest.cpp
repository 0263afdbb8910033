/*
 * Takes one colour well through the ways its colour can change, by setter, dialog answer, right
 * click and drop, and checks which signals follow and in what order. The fixture connects a
 * recorder to the well and replaces the static dialog hook with a counter, so no dialog opens. The
 * well holds its colour separately from whether it shows it, so clearing hides a colour without
 * losing it. Tests that first set a colour empty the recorder before the step they examine.
 */
#include "gui/ColorWidget.h"

#include "ColorTestSupport.h"
#include "WidgetTestSupport.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ColorTest::rgb;
using Tavro::DataStorage::ColorExchange;
using Tavro::GUI::ColorWidget;

// The hook's arguments offer no way to reach the fixture, so the count is static. It outlives a
// single test and has to be reset.
struct Hook {
  static inline int opened = 0;
  static void hook(const ColorExchange&, QWidget*, const QString&) { ++opened; }
};

// Records the order of the well's signals.
struct Order {
  std::vector<std::string> names;
  // The connected functions keep a pointer to this object, so it must not be moved or copied away
  // while the well can still emit. The id is added to the recorded name, so a comparison covers
  // both the number and its place in the order.
  void watch(ColorWidget& w) {
    QObject::connect(&w, &ColorWidget::colorSelected, [this](const ColorExchange&) { names.push_back("selected"); });
    QObject::connect(&w, &ColorWidget::colorChanged, [this](const ColorExchange&) { names.push_back("changed"); });
    QObject::connect(&w, &ColorWidget::colorDropped, [this] { names.push_back("dropped"); });
    QObject::connect(&w, &ColorWidget::changed, [this](int id) { names.push_back("id" + std::to_string(id)); });
  }
};

class ColorWidgetTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The hook belongs to the class, not to one well, so the old value is kept and put back in
    // TearDown for whatever runs next.
    saved = ColorWidget::dialogHook;
    ColorWidget::dialogHook = &Hook::hook;
    Hook::opened = 0;
    well.resize(20, 20);
    order.watch(well);
  }
  void TearDown() override { ColorWidget::dialogHook = saved; }
  // The press is inside the well in every call; only the release point varies.
  void rightClick(QPointF releaseAt = QPointF(5, 5)) {
    WidgetTest::mouse(&well, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    WidgetTest::mouse(&well, QEvent::MouseButtonRelease, releaseAt, Qt::RightButton, Qt::NoButton);
  }
  void leftClick() {
    WidgetTest::press(&well, QPointF(5, 5));
    WidgetTest::release(&well, QPointF(5, 5));
  }
  // Sends the double-click event alone, without the click that comes before it in real use, so
  // what is counted belongs to the double click.
  void leftDoubleClick() {
    WidgetTest::mouse(&well, QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
  }
  Tavro::GUI::ColorDialogHook saved = nullptr;
  ColorWidget well;
  Order order;
};

TEST_F(ColorWidgetTest, SettingTheShownColourAgainEmitsNothingButAfterAClearItDoes) {
  well.id = 4;
  well.setColor(rgb(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(order.names, (std::vector<std::string>{"changed", "id4"}));
  order.names.clear();
  well.setColor(rgb(0.2f, 0.4f, 0.6f, 0.5f));  // alpha is not compared
  EXPECT_TRUE(order.names.empty());
  // Clearing reports colorDropped, then the id.
  well.clear();
  EXPECT_EQ(order.names, (std::vector<std::string>{"dropped", "id4"}));
  EXPECT_FALSE(well.showsColor());
  EXPECT_TRUE(ColorTest::same(well.color(), rgb(0.2f, 0.4f, 0.6f)));  // held, only hidden
  order.names.clear();
  // Equal to the held colour, yet it is reported, because the well was not showing it.
  well.setColor(rgb(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(order.names, (std::vector<std::string>{"changed", "id4"}));
  EXPECT_TRUE(well.showsColor());
}

TEST_F(ColorWidgetTest, DialogAnswerOrderAndTransparentIgnored) {
  well.id = 2;
  // A fully transparent answer leaves the well as it was and emits nothing.
  well.onColorSelected(ColorExchange(QColor(Qt::transparent)));
  EXPECT_TRUE(order.names.empty());
  well.onColorSelected(rgb(1, 0, 0));
  // The choice is reported before the change that it causes, and the id comes last.
  EXPECT_EQ(order.names, (std::vector<std::string>{"selected", "changed", "id2"}));
  EXPECT_EQ(well.displayColor(), QColor(255, 0, 0));
}

// The id keeps its default here, and neither setting, clearing nor a dialog answer may then emit
// changed.
TEST_F(ColorWidgetTest, WithoutAnIdNoChangedSignal) {
  QSignalSpy changed(&well, &ColorWidget::changed);
  well.setColor(rgb(1, 0, 0));
  well.clear();
  well.onColorSelected(rgb(0, 1, 0));
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(ColorWidgetTest, RightClickClearsOnlyAShownColourReleasedInside) {
  well.setColor(rgb(0, 0, 1));
  order.names.clear();
  // The well is 20 pixels wide, so x = 40 is outside and the colour stays.
  rightClick(QPointF(40, 5));  // released outside
  EXPECT_TRUE(well.showsColor());
  rightClick();
  EXPECT_FALSE(well.showsColor());
  // No id is set, so the clear leaves a single entry.
  EXPECT_EQ(order.names, (std::vector<std::string>{"dropped"}));
  rightClick();  // already clear
  EXPECT_EQ(order.names.size(), 1u);
}

TEST_F(ColorWidgetTest, NotClearableIgnoresRightClicksAndLetsTheMenuThrough) {
  well.clearable = false;
  well.setColor(rgb(0, 0, 1));
  rightClick();
  EXPECT_TRUE(well.showsColor());
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
  // Events start out accepted. Ignoring it first means that the check below can fail only if the
  // well accepts it.
  menu.ignore();
  QApplication::sendEvent(&well, &menu);
  EXPECT_FALSE(menu.isAccepted());  // QWidget's default ignores it
  well.clearable = true;
  QContextMenuEvent menu2(QContextMenuEvent::Mouse, QPoint(5, 5));
  // With clearing on, the well reports the same kind of event as handled.
  EXPECT_TRUE(QApplication::sendEvent(&well, &menu2));
}

TEST_F(ColorWidgetTest, ClickModes) {
  well.setColor(rgb(0.5f, 0.5f, 0.5f));
  struct Case {
    int mode;
    int selectedOnPress;
    int dialogsAfterClick;
    int dialogsAfterDoubleClick;
  };
  // In mode 0 a click opens the dialog and selects nothing. In mode 1 the press selects and a
  // double click opens the dialog. In mode 2 the press selects and the dialog stays closed.
  const Case cases[] = {{0, 0, 1, 0}, {1, 1, 0, 1}, {2, 1, 0, 0}};
  for (const Case& c : cases) {
    well.clickMode = c.mode;
    // A new spy for each mode starts from zero. It is read before the double click, so it covers
    // the single click only.
    QSignalSpy selected(&well, &ColorWidget::colorSelected);
    Hook::opened = 0;
    leftClick();
    // Without a turn of the event loop the count would still be 0 in mode 0.
    QTest::qWait(1);  // the dialog is queued
    EXPECT_EQ(selected.count(), c.selectedOnPress) << "mode " << c.mode;
    EXPECT_EQ(Hook::opened, c.dialogsAfterClick) << "mode " << c.mode;
    // Drops the click's count, so that the next check sees the double click alone.
    Hook::opened = 0;
    leftDoubleClick();
    QTest::qWait(1);
    EXPECT_EQ(Hook::opened, c.dialogsAfterDoubleClick) << "mode " << c.mode;
  }
}

TEST_F(ColorWidgetTest, DisabledEmitsNothing) {
  well.setColor(rgb(0.5f, 0.5f, 0.5f));
  well.setEnabled(false);
  QSignalSpy selected(&well, &ColorWidget::colorSelected);
  QSignalSpy enter(&well, &ColorWidget::colorHoverEnter);
  QSignalSpy dropped(&well, &ColorWidget::colorDropped);
  leftClick();
  rightClick();
  leftDoubleClick();
  QEvent enterEvent(QEvent::Enter);
  QApplication::sendEvent(&well, &enterEvent);
  // Gives a wrongly queued dialog time to open, so that the sum would include it.
  QTest::qWait(1);
  EXPECT_EQ(selected.count() + enter.count() + dropped.count() + Hook::opened, 0);
}

TEST_F(ColorWidgetTest, HoverReportsTheHeldColourEvenWhenCleared) {
  well.setColor(rgb(0.1f, 0.2f, 0.3f));
  // Hides the colour; entering the well must still report the held value.
  well.clear();
  QSignalSpy enter(&well, &ColorWidget::colorHoverEnter);
  QSignalSpy leave(&well, &ColorWidget::colorHoverLeave);
  QEvent enterEvent(QEvent::Enter);
  QApplication::sendEvent(&well, &enterEvent);
  QEvent leaveEvent(QEvent::Leave);
  QApplication::sendEvent(&well, &leaveEvent);
  ASSERT_EQ(enter.count(), 1);
  EXPECT_TRUE(ColorTest::same(enter[0][0].value<ColorExchange>(), rgb(0.1f, 0.2f, 0.3f)));
  EXPECT_EQ(leave.count(), 1);
}

TEST_F(ColorWidgetTest, OnlyTheInProcessDragObjectDeliversAColour) {
  well.setColor(rgb(0, 0, 0));
  order.names.clear();
  const QString format = QString::fromLatin1(Tavro::DataStorage::DragAndDropColorExchange::kMimeType);
  // Foreign data that merely carries the format: accepted on entering, a
  // drop changes nothing and its bytes are never read as a colour.
  QMimeData foreign;
  // The format name matches, but this is a plain QMimeData and not the program's own drag class.
  foreign.setData(format, QByteArray(64, '\x7f'));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&well, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
  // Clears the accepted flag, so that the check shows what the well decided.
  drop.ignore();
  QApplication::sendEvent(&well, &drop);
  EXPECT_FALSE(drop.isAccepted());
  EXPECT_TRUE(order.names.empty());
  EXPECT_TRUE(ColorTest::same(well.color(), rgb(0, 0, 0)));

  QMimeData other;
  other.setText(QStringLiteral("red"));
  QDragEnterEvent enterOther(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
  enterOther.ignore();
  QApplication::sendEvent(&well, &enterOther);
  EXPECT_FALSE(enterOther.isAccepted());

  // The same format, but this time the object itself is of the class that carries a colour.
  Tavro::DataStorage::DragAndDropColorExchange own(rgb(0, 1, 0));
  QDragEnterEvent enterOwn(QPoint(5, 5), Qt::CopyAction, &own, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&well, &enterOwn);
  EXPECT_TRUE(enterOwn.isAccepted());
  QDropEvent ownDrop(QPointF(5, 5), Qt::CopyAction, &own, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&well, &ownDrop);
  EXPECT_TRUE(ownDrop.isAccepted());
  EXPECT_TRUE(ColorTest::same(well.color(), rgb(0, 1, 0)));
  // A drop reports only colorChanged. The "dropped" entry belongs to clearing, not to drag and
  // drop.
  EXPECT_EQ(order.names, (std::vector<std::string>{"changed"}));
}

TEST_F(ColorWidgetTest, AnswersAsAColourExchanger) {
  well.setColor(rgb(0.25f, 0.5f, 0.75f));
  // This cast to an interface works only if the class lists it for Qt's meta-object system; plain
  // inheritance is not enough.
  auto* exchanger = qobject_cast<Tavro::GUI::IColorExchanger*>(&well);
  ASSERT_NE(exchanger, nullptr);
  EXPECT_NE(well.qt_metacast("IColorExchanger"), nullptr);
  ColorExchange out;
  // The request is answered with the held colour even for an arbitrary number and a null pointer.
  EXPECT_TRUE(exchanger->getColor(7, nullptr, &out));
  EXPECT_TRUE(ColorTest::same(out, rgb(0.25f, 0.5f, 0.75f)));
}

// Zero alpha resets the width only; the corner radius of 2 is kept.
TEST_F(ColorWidgetTest, TransparentFrameColourMeansNoFrame) {
  well.setFrame(Tavro::GUI::ColorFrame{QColor(1, 2, 3, 0), 4, 2, 1, 1});
  EXPECT_EQ(well.frame().frameWidth, 0);
  EXPECT_EQ(well.frame().cornerRadius, 2);
}

}  // namespace
