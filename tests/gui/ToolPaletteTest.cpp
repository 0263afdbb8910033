// Tool palettes: sizes, spacers and separators, hidden actions, the
// upright tear-off by the handle, and the press-and-hold menu.
#include "DockingTestSupport.h"

#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/TavroMainWindow.h"
#include "gui/docking/ToolPalette.h"
#include "gui/docking/ToolPaletteButton.h"
#include "gui/docking/ToolPaletteLayout.h"
#include "style/StyleOptions.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Tavro::GUI;
using DockingTest::Box;

namespace {

class Palette : public ::testing::Test {
protected:
  Palette() : style("TavroStyle", 1.0) {}
  ToolPalette* make(int buttons) {
    auto* palette = new ToolPalette("tools");
    for (int i = 0; i < buttons; ++i) palette->addAction(new QAction(QStringLiteral("a%1").arg(i), palette));
    return palette;
  }
  // A palette of that many buttons docked in the area of a shown window
  // around a fixed central box; null when the window never showed.
  ToolPalette* dockShown(TavroMainWindow& window, int buttons, int area, const QSize& size) {
    window.setCentralWidget(new Box(QSize(200, 200), QSize(100, 100)));
    ToolPalette* palette = make(buttons);
    window.addDock(area, palette);
    window.resize(size);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 60000)) return nullptr;
    DockingTest::settle(20);
    return palette;
  }
  DockingTest::StyleScope style;
};

TEST_F(Palette, AcrossItIsTheLargestItemMinimumAndAlongTheHandleComesFirst) {
  std::unique_ptr<ToolPalette> palette(make(3));
  palette->addSeparator();
  ToolPaletteLayout* layout = palette->paletteLayout();
  EXPECT_EQ(layout->orientation(), Qt::Vertical);
  EXPECT_EQ(layout->spacing(), 1);
  EXPECT_EQ(palette->contentsMargins(), QMargins(2, 2, 2, 2));
  EXPECT_EQ(layout->minimumSize().width(), 29);
  EXPECT_EQ(layout->sizeHint().width(), 29);
  EXPECT_EQ(palette->minimumSizeHint().width(), 33);
  EXPECT_EQ(layout->maximumSize().height(), kMaxWidgetSize);

  palette->resize(33, 400);
  palette->show();
  DockingTest::settle();
  const int handle = palette->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent);
  EXPECT_EQ(handle, 9);
  QWidget* first = palette->widgetForAction(palette->actions().at(0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->y(), 2 + handle + 1);
  EXPECT_EQ(first->height(), layout->records().at(0).hint.height());
  QWidget* second = palette->widgetForAction(palette->actions().at(1));
  EXPECT_EQ(second->y(), first->geometry().bottom() + 2);
  // The separator spans the palette across and is the style's extent long.
  QWidget* separator = palette->widgetForAction(palette->actions().at(3));
  EXPECT_EQ(separator->width(), 29);
  EXPECT_EQ(separator->height(), 3);

  palette->setMovable(false);
  DockingTest::settle();
  palette->layout()->setGeometry(palette->contentsRect());
  EXPECT_EQ(first->y(), 2);
}

TEST_F(Palette, SpacersShareTheRemainingLengthTheFirstTakingTheTruncatedHalf) {
  LineDock strip(TopArea);
  ToolPalette* palette = make(2);
  palette->addSpacer();
  palette->addSpacer();
  strip.addWidget(palette);
  ToolPaletteLayout* layout = palette->paletteLayout();
  ASSERT_EQ(layout->orientation(), Qt::Horizontal);
  const int hint = layout->sizeHint().width();
  const int contents = hint + 101;
  layout->setGeometry(QRect(0, 0, contents, 33));
  QWidget* s1 = palette->widgetForAction(palette->actions().at(2));
  QWidget* s2 = palette->widgetForAction(palette->actions().at(3));
  ASSERT_TRUE(s1 && s2);
  EXPECT_EQ(s1->width() - layout->records().at(2).hint.width(), 50);
  EXPECT_EQ(s2->width() - layout->records().at(3).hint.width(), 51);
  EXPECT_EQ(s2->geometry().right(), contents - 1);
  // A palette shorter than its hint gives no extra length.
  layout->setGeometry(QRect(0, 0, hint - 10, 33));
  EXPECT_EQ(s1->width(), layout->records().at(2).hint.width());
}

TEST_F(Palette, AHiddenActionLeavesNoItemUntilItIsShownAgain) {
  std::unique_ptr<ToolPalette> palette(make(3));
  palette->resize(33, 400);
  palette->show();
  DockingTest::settle();
  QAction* middle = palette->actions().at(1);
  QWidget* button = palette->widgetForAction(middle);
  const int before = palette->paletteLayout()->sizeHint().height();
  middle->setVisible(false);
  DockingTest::settle();
  palette->layout()->setGeometry(palette->contentsRect());
  EXPECT_TRUE(button->isHidden());
  EXPECT_EQ(palette->paletteLayout()->records().size(), 2);
  EXPECT_LT(palette->paletteLayout()->sizeHint().height(), before);
  middle->setVisible(true);
  DockingTest::settle();
  palette->layout()->setGeometry(palette->contentsRect());
  EXPECT_FALSE(button->isHidden());
  // Removing the action removes its item.
  palette->removeAction(middle);
  EXPECT_EQ(palette->paletteLayout()->count(), 2);
  EXPECT_EQ(palette->widgetForAction(middle), nullptr);
}

TEST_F(Palette, SettersEmitOnlyOnChange) {
  std::unique_ptr<ToolPalette> palette(make(1));
  QSignalSpy areas(palette.get(), &ToolPalette::allowedAreasChanged);
  QSignalSpy icons(palette.get(), &ToolPalette::iconSizeChanged);
  palette->setAllowedAreas(fDockArea(0xFF));
  EXPECT_EQ(areas.count(), 0);
  palette->setAllowedAreas(LeftArea | RightArea);
  EXPECT_EQ(areas.count(), 1);
  EXPECT_EQ(palette->allowedAreas(), LeftArea | RightArea);
  palette->setIconSize(QSize(-1, 20));
  palette->setIconSize(palette->paletteLayout()->iconSize());
  EXPECT_EQ(icons.count(), 0);
  palette->setIconSize(QSize(20, 20));
  EXPECT_EQ(icons.count(), 1);
  palette->setVisible(false);
  EXPECT_FALSE(palette->toggleAction()->isChecked());
  palette->toggleAction()->trigger();
  EXPECT_TRUE(palette->toggleAction()->isChecked());
  EXPECT_FALSE(palette->isHidden());
}

TEST_F(Palette, AHorizontalPaletteTornOffTurnsUprightAboutThePointer) {
  TavroMainWindow window;
  ToolPalette* palette = dockShown(window, 4, TopArea, QSize(800, 600));
  ASSERT_TRUE(palette);
  DockingTest::settlePlacement(window);
  ASSERT_EQ(palette->paletteLayout()->orientation(), Qt::Horizontal);
  const QPoint P = palette->mapToGlobal(QPoint(0, 0));
  const int w = palette->width(), h = palette->height();
  const QPoint press = palette->mapTo(&window, QPoint(4, h / 2));
  QWindow* win = window.windowHandle();
  QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, press);
  ASSERT_TRUE(palette->paletteLayout()->pressPos)
      << window.childAt(press)->metaObject()->className() << " " << palette->geometry().x() << ","
      << palette->geometry().y() << " " << w << "x" << h;
  QTest::mouseMove(win, press + QPoint(10, 10));
  EXPECT_EQ(palette->parentWidget()->metaObject()->className(), QByteArray("Tavro::GUI::LineDock"));
  const QPoint d(30, 40);
  QTest::mouseMove(win, press + d);
  auto* floating = qobject_cast<FloatingDock*>(palette->parentWidget());
  ASSERT_TRUE(floating);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(floating, 60000));
  DockingTest::catchUp();
  const QPoint g = window.mapToGlobal(press + d);
  const QRect upright(g.x() - (P.y() + d.y() + h - 1 - g.y()), g.y() - (g.x() - (P.x() + d.x())), h, w);
  // The window then fits its height to the upright palette; its place and
  // width are the turned rectangle's.
  const QRect expected = upright.marginsAdded(floating->contentsMargins());
  EXPECT_EQ(floating->geometry().topLeft(), expected.topLeft());
  EXPECT_EQ(floating->geometry().width(), expected.width());
  EXPECT_TRUE(floating->isMoving());
  EXPECT_NEAR(floating->windowOpacity(), 0.75, 0.01);
  EXPECT_FALSE(palette->paletteLayout()->pressPos);
  EXPECT_EQ(palette->paletteLayout()->orientation(), Qt::Vertical);
  QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, press + d);
  DockingTest::settle();
  EXPECT_FALSE(floating->isMoving());
}

TEST_F(Palette, AHandlePressWithoutADragIsForgottenOnRelease) {
  TavroMainWindow window;
  ToolPalette* palette = dockShown(window, 3, LeftArea, QSize(600, 500));
  ASSERT_TRUE(palette);
  QWindow* win = window.windowHandle();
  const QPoint handle = palette->mapTo(&window, QPoint(palette->width() / 2, 5));
  QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, handle);
  ASSERT_TRUE(palette->paletteLayout()->pressPos);
  QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, handle);
  EXPECT_FALSE(palette->paletteLayout()->pressPos);
  // A later drag that starts on the palette's frame, off the handle, leaves
  // the palette where it is.
  const QPoint on = palette->mapTo(&window, QPoint(1, palette->height() / 2));
  ASSERT_EQ(window.childAt(on), palette);
  QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, on);
  QTest::mouseMove(win, on + QPoint(60, 40));
  EXPECT_TRUE(qobject_cast<LineDock*>(palette->parentWidget()));
  QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, on + QPoint(60, 40));
}

TEST_F(Palette, HoldingAButtonOpensItsMenuAfterTheDelayAndAShortPressTriggers) {
  std::unique_ptr<ToolPalette> palette(make(0));
  QMenu menu;
  menu.addAction(QStringLiteral("one"));
  menu.addAction(QStringLiteral("two"));
  auto* action = new QAction(QStringLiteral("tool"), palette.get());
  action->setMenu(&menu);
  palette->addAction(action);
  palette->move(100, 100);
  palette->resize(33, 200);
  palette->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(palette.get(), 60000));
  DockingTest::settle();
  auto* button = qobject_cast<ToolPaletteButton*>(palette->widgetForAction(action));
  ASSERT_TRUE(button);
  button->setPopupMode(QToolButton::DelayedPopup);
  EXPECT_EQ(button->style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, button), 400);
  QSignalSpy triggered(palette.get(), &ToolPalette::actionTriggered);
  QWindow* win = palette->windowHandle();
  const QPoint at = button->mapTo(palette.get(), button->rect().center());

  QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_NE(button->popupTimerId(), 0);
  QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, at, 100);
  EXPECT_EQ(triggered.count(), 1);

  // The short press's timer runs out on its own (a release does not stop
  // it); a press meanwhile would open the menu when it fires, early.
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->popupTimerId() == 0; }, 60000));
  EXPECT_FALSE(menu.isVisible());

  // Held: the menu opens once the delay has passed, never before (a loaded
  // machine may open it later, so no upper bound). It is read and closed
  // from its own event loop once it shows.
  QPoint menuAt;
  qint64 openedAfterMs = -1;
  QElapsedTimer held;
  QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&] {
    openedAfterMs = held.elapsed();
    QTimer::singleShot(0, &menu, [&] {
      menuAt = menu.pos();
      menu.close();
    });
  });
  held.start();
  QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !menuAt.isNull(); }, 60000)) << "the menu never opened";
  // The toolkit's coarse timers may fire up to a twentieth early, and keep
  // their times in whole milliseconds, which may cut one more short.
  EXPECT_GE(openedAfterMs, 400 * 19 / 20 - 1);
  // A vertical palette opens the menu right of the button, one pixel down.
  EXPECT_EQ(menuAt, button->mapToGlobal(QPoint(button->width() - 1, 0)) + QPoint(0, 1));
  EXPECT_FALSE(button->isDown());
  QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace
