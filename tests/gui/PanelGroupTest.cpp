// Panel groups: tabs and the current panel, the tear-off thresholds of a
// tab, merging, and the group's sizes.
#include "DockingTestSupport.h"

#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/TavroMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Tavro::GUI;
using DockingTest::Box;

namespace {

// Only makes the panel, with one string as both its id and its title. It gets a tab when the test
// passes it to addPanel(), so tests can create several panels first and choose the order in which
// they join.
DockPanel* panel(const char* id, DockPanelGroup* owner, const QSize& size = QSize(180, 120)) {
  auto* content = new Box(size, QSize(50, 40));
  content->resize(size);
  return new DockPanel(id, QString::fromLatin1(id), content, owner);
}

// The host is declared before the group because the group's constructor takes its address. The
// host is never shown, so isVisible() would be false for everything in it; the tests ask
// isHidden(), which tells whether a widget was itself hidden.
class Group : public ::testing::Test {
protected:
  Group() : style("TavroStyle", 1.0), group(new DockPanelGroup(&host)) {}
  DockPanelGroupLayout* layout() { return group->panelLayout(); }
  QTabBar* bar() { return layout()->tabBar(); }
  DockingTest::StyleScope style;
  QWidget host;
  DockPanelGroup* group;
};

TEST_F(Group, OneTabHidesTheBarTwoShowItNoneHidesTheGroup) {
  EXPECT_TRUE(group->isHidden());
  DockPanel* a = panel("a", group);
  group->addPanel(a);
  EXPECT_EQ(layout()->current(), 0);
  EXPECT_FALSE(group->isHidden());
  EXPECT_TRUE(bar()->isHidden());
  // A hidden bar also lets the mouse through, and both states have to change together when the
  // second tab arrives.
  EXPECT_TRUE(bar()->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(bar()->tabText(0), QStringLiteral("a"));
  DockPanel* b = panel("b", group);
  group->addPanel(b);
  EXPECT_FALSE(bar()->isHidden());
  EXPECT_FALSE(bar()->testAttribute(Qt::WA_TransparentForMouseEvents));
  // Adding a panel does not switch to it: the first one stays current.
  EXPECT_EQ(layout()->current(), 0);
  a->hide();
  b->hide();
  EXPECT_TRUE(group->isHidden());
  // -1 stands for no current panel, which is the state once the last visible one is hidden.
  EXPECT_EQ(layout()->current(), -1);
}

TEST_F(Group, TheCurrentIndexFollowsInsertionsAndHiddenPanels) {
  DockPanel* a = panel("a", group);
  DockPanel* b = panel("b", group);
  DockPanel* c = panel("c", group);
  group->addPanel(a);
  group->addPanel(b);
  group->addPanel(c);
  layout()->currentTabChanged(1);
  EXPECT_EQ(layout()->currentPanel(), b);
  // Hiding a panel left of the current keeps the same panel current.
  a->hide();
  // Indexes count visible tabs, not panels: with a hidden, the tabs are b and c, so b moves from 1
  // to 0 while staying current.
  EXPECT_EQ(layout()->current(), 0);
  EXPECT_EQ(layout()->currentPanel(), b);
  // Showing it again puts its tab before the current one: the index grows.
  a->show();
  EXPECT_EQ(layout()->current(), 1);
  EXPECT_EQ(layout()->currentPanel(), b);
  // Hiding the current panel lets the tab bar choose the next current one.
  b->hide();
  // Which neighbour takes over is left open; it only has to be a visible panel other than b.
  ASSERT_NE(layout()->current(), -1);
  EXPECT_NE(layout()->currentPanel(), b);
  EXPECT_EQ(layout()->visibleItems().size(), 2);
  // Out-of-range tabs change nothing.
  const int before = layout()->current();
  // Two tabs are visible here, so 7 lies past the end and -1 before the start. Both calls have to
  // return without moving the current tab or hiding a panel.
  layout()->currentTabChanged(7);
  layout()->onCloseTab(-1);
  EXPECT_EQ(layout()->current(), before);
  EXPECT_EQ(layout()->takePanel(9), nullptr);
}

TEST_F(Group, ClosingATabHidesItsPanelAndSaysSo) {
  DockPanel* a = panel("a", group);
  DockPanel* b = panel("b", group);
  group->addPanel(a);
  group->addPanel(b);
  bool closed = false;
  QObject::connect(b, &DockPanel::hidden_by_close, [&] { closed = true; });
  layout()->onCloseTab(1);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(b->visible);
  EXPECT_FALSE(b->toggleAction->isChecked());
  // Closing hides the panel but leaves it in the group, so the count, which includes hidden
  // panels, is still 2 and the toggle action can bring it back.
  EXPECT_EQ(layout()->panelCount(), 2);
}

TEST_F(Group, MergingIntoAnEmptyGroupTakesTheSourcesSizeAndCurrentPanel) {
  auto* source = new DockPanelGroup;
  source->addPanel(panel("a", source));
  source->addPanel(panel("b", source));
  source->addPanel(panel("c", source));
  source->panelLayout()->currentTabChanged(2);
  source->resize(230, 310);
  // Turns null when the source group is deleted. The merge disposes of the emptied group, so the
  // test may not touch source afterwards and asks the guard once pending events have run.
  QPointer<DockPanelGroup> guard(source);
  group->takePanelsFrom(source);
  EXPECT_EQ(group->size(), QSize(230, 310));
  EXPECT_EQ(layout()->panelCount(), 3);
  EXPECT_EQ(layout()->currentPanel()->idString, QByteArray("c"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(layout()->panelAt(i)->group, group);
    // Every panel, not just the current one, takes over the source group's size as its saved size.
    EXPECT_EQ(layout()->panelAt(i)->savedSize, QSize(230, 310));
  }
  DockingTest::settle();
  EXPECT_TRUE(guard.isNull());
}

TEST_F(Group, AMinimisedGroupIsItsTitleStripTall) {
  group->addPanel(panel("a", group));
  DockPanel* a = layout()->panelAt(0);
  // A finite limit makes the subtraction meaningful: what the layout's maximum has beyond the
  // panel's 500 is the title's height, so a layout maximum of 520 would give 20.
  a->widget->setMaximumHeight(500);
  const int title = layout()->maximumSize().height() - a->widget->maximumHeight();
  EXPECT_GT(title, 0);
  layout()->expanderButton()->setChecked(false);
  EXPECT_TRUE(layout()->isMinimized());
  const QSize hint = layout()->sizeHint();
  const QSize maximum = layout()->maximumSize();
  // The hint keeps the margins (0, 1, 0, 1); the maximum does not.
  EXPECT_EQ(hint.height(), maximum.height() + 2);
  layout()->currentTabChanged(0);
  layout()->expanderButton()->setChecked(true);
  EXPECT_FALSE(layout()->isMinimized());
}

// The tear-off needs real mouse delivery, so the group sits in a shown window with two panels;
// with only one the tab bar would be hidden and could not be pressed.
class GroupInWindow : public ::testing::Test {
protected:
  GroupInWindow() : style("TavroStyle", 1.0) {
    window.setCentralWidget(new Box(QSize(300, 300), QSize(100, 100)));
    group = new DockPanelGroup;
    group->addPanel(panel("first", group));
    group->addPanel(panel("second", group));
    window.addDock(LeftArea, group);
    window.resize(900, 700);
    window.show();
    // EXPECT and not ASSERT, because a fatal assertion returns from its function with a value-less
    // return, which a constructor does not allow.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    DockingTest::settle(30);
  }
  // Given in window coordinates, since the mouse events are sent to the window's QWindow and not
  // to the tab bar.
  QPoint tabCentre(int i) {
    QTabBar* bar = group->panelLayout()->tabBar();
    return bar->mapTo(&window, bar->tabRect(i).center());
  }
  // Looks through the top-level floating docks for one whose line holds a group with this panel. A
  // group still docked in the main window is not found, so nullptr means that the panel has not
  // been torn off.
  FloatingDock* floatingOf(const QByteArray& id) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dock = qobject_cast<FloatingDock*>(w))
        for (int i = 0; i < dock->count(); ++i)
          if (auto* g = qobject_cast<DockPanelGroup*>(dock->lineLayout()->itemAt(i)->widget()))
            for (int k = 0; k < g->panelLayout()->panelCount(); ++k)
              if (g->panelLayout()->panelAt(k)->idString == id) return dock;
    return nullptr;
  }
  DockingTest::StyleScope style;
  TavroMainWindow window;
  DockPanelGroup* group;
};

TEST_F(GroupInWindow, ATabDragTearsOffOnlyBeyondTheMarginsAndTwentySixPixels) {
  QTabBar* bar = group->panelLayout()->tabBar();
  ASSERT_TRUE(bar->isVisible());
  QWindow* w = window.windowHandle();
  const QRect barRect(bar->mapTo(&window, QPoint(0, 0)), bar->size());
  // Pressed near the bar's bottom edge: 16 px below the bar is outside the
  // 15-px margin but only 17 px away.
  const QPoint low(tabCentre(1).x(), barRect.bottom() - 1);
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, low);
  ASSERT_TRUE(group->panelLayout()->pressPos);
  QTest::mouseMove(w, QPoint(low.x(), barRect.bottom() + 16));
  EXPECT_FALSE(floatingOf("second"));
  // Within the margins, however far: nothing either.
  QTest::mouseMove(w, QPoint(barRect.right() + 24, barRect.bottom() + 14));
  EXPECT_FALSE(floatingOf("second"));
  // The release clears pressPos, so the second drag is measured from its own press and not from
  // this one.
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(barRect.right() + 24, barRect.bottom() + 14));
  EXPECT_FALSE(group->panelLayout()->pressPos);

  // Pressed on the second tab and dragged away: the current panel leaves in
  // a floating window of opacity 0.75 placed where the group would be.
  const QPoint press = tabCentre(1);
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, press);
  QTest::qWait(20);
  // Read before the drag, while the group still holds both panels, as the reference for where the
  // torn-off window has to appear.
  const QPoint groupTopLeft = group->mapToGlobal(QPoint(0, 0));
  // 60 across and 80 down is 100 px in a straight line, well over 26, and far enough below the tab
  // to leave the bar's margin.
  const QPoint away = press + QPoint(60, 80);
  QTest::mouseMove(w, away);
  // The dock is looked up straight after the move, with no settling between, so the tear-off has
  // to happen while that move is handled.
  FloatingDock* floating = floatingOf("second");
  ASSERT_TRUE(floating);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(floating, 60000));
  DockingTest::catchUp();
  EXPECT_TRUE(floating->isMoving());
  EXPECT_NEAR(floating->windowOpacity(), 0.75, 0.01);
  // The window's own margins are added back, so it is the content that lands at the group's old
  // place moved by the drag, and the panel does not jump under the mouse.
  EXPECT_EQ(
      floating->geometry().topLeft() + QPoint(floating->contentsMargins().left(), floating->contentsMargins().top()),
      groupTopLeft + QPoint(60, 80));
  EXPECT_EQ(group->panelLayout()->panelCount(), 1);
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, away);
  DockingTest::settle();
  // The fixture keeps no pointer to the torn-off dock, so the test deletes it, after the release
  // has ended the move and its events have run.
  delete floating;
}

}  // namespace
