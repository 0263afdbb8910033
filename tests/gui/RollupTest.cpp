#include "gui/RollupBar.h"
#include "gui/RollupBox.h"
#include "gui/cAnimationHelper.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Tavro::GUI::RollupBar;
using Tavro::GUI::RollupBox;

TEST(RollupBar, TimersAreQuarterAndThirdOfASecond) {
  QWidget window;
  auto* bar = new RollupBar(&window, Qt::TopDockWidgetArea, new QLabel(QStringLiteral("content")));
  EXPECT_EQ(bar->showTimer().interval(), 250);
  EXPECT_EQ(bar->hideTimer().interval(), 350);
  EXPECT_EQ(bar->headerButton()->objectName(), QStringLiteral("rollupBtn"));
}

TEST(RollupBar, CollapsingSwallowsTheNextHover) {
  QWidget window;
  window.resize(300, 200);
  auto* bar = new RollupBar(&window, Qt::TopDockWidgetArea, new QLabel(QStringLiteral("content")));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
  QApplication::setActiveWindow(&window);
  RollupBar::setHoverSuppressed(false);
  bar->headerButton()->click();
  ASSERT_FALSE(bar->isExpanded());
  EXPECT_TRUE(RollupBar::hoverSuppressed());
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(bar, &enter);
  EXPECT_FALSE(bar->showTimer().isActive());
  EXPECT_FALSE(RollupBar::hoverSuppressed());
  QApplication::sendEvent(bar, &enter);
  EXPECT_TRUE(bar->showTimer().isActive());
}

TEST(RollupBar, ExternalButtonsFollowTheState) {
  QWidget window;
  auto* first = new QPushButton(&window);
  auto* second = new QPushButton(&window);
  auto* bar = new RollupBar(&window, Qt::TopDockWidgetArea, new QLabel(QStringLiteral("content")));
  bar->setExternalButtons(first, second);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
  bar->setExpanded(true);
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(second->isVisible());
  EXPECT_FALSE(bar->headerButton()->isVisible());
  second->click();  // hidden buttons still click
  EXPECT_FALSE(bar->isExpanded());
  EXPECT_FALSE(first->isVisible());
  EXPECT_TRUE(second->isVisible());
  bar->setActive(false);
  EXPECT_FALSE(first->isVisible());
  EXPECT_FALSE(second->isVisible());
  EXPECT_FALSE(bar->headerButton()->isVisible());
  EXPECT_TRUE(bar->isExpanded());
}

// Expanded and collapsed, the header's arrow points to opposite sides: the
// two pictures are mirror images across the bar's axis.
TEST(RollupBar, HeaderArrowTurnsAroundWhenTheBarCollapses) {
  struct Row {
    Qt::DockWidgetArea side;
    bool horizontalMirror;
  };
  for (const Row& row : {Row{Qt::LeftDockWidgetArea, true}, Row{Qt::RightDockWidgetArea, true},
                         Row{Qt::TopDockWidgetArea, false}, Row{Qt::BottomDockWidgetArea, false}}) {
    SCOPED_TRACE(row.side);
    QWidget window;
    auto* bar = new RollupBar(&window, row.side, new QLabel(QStringLiteral("content")));
    const QSize size(10, 10);
    bar->setExpanded(true);
    const QImage expanded = bar->headerButton()->icon().pixmap(size).toImage();
    bar->setExpanded(false);
    const QImage collapsed = bar->headerButton()->icon().pixmap(size).toImage();
    ASSERT_FALSE(expanded.isNull());
    ASSERT_FALSE(collapsed.isNull());
    const QImage a = collapsed.convertToFormat(QImage::Format_ARGB32);
    const QImage b =
        expanded.mirrored(row.horizontalMirror, !row.horizontalMirror).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(a.size(), b.size());
    // Antialiased edges of the turned drawing may differ by a rounding step.
    int largest = 0, inked = 0, differing = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        const int d = std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
        largest = std::max(largest, d);
        inked += qAlpha(a.pixel(x, y)) > 128;
        differing += qAlpha(a.pixel(x, y)) != qAlpha(expanded.convertToFormat(QImage::Format_ARGB32).pixel(x, y));
      }
    EXPECT_LE(largest, 3);
    EXPECT_GT(inked, 4);
    EXPECT_GT(differing, 4);  // an arrow, not a symmetric blot
  }
}

TEST(RollupBar, SameContentAgainChangesNothing) {
  QWidget window;
  auto* label = new QLabel(QStringLiteral("content"));
  auto* bar = new RollupBar(&window, Qt::LeftDockWidgetArea, label);
  bar->setContent(label);
  EXPECT_EQ(bar->content(), label);
  EXPECT_EQ(label->parentWidget(), bar);
}

TEST(RollupBar, PopupOpensBesideTheCollapsedStrip) {
  QWidget window;
  window.resize(300, 200);
  auto* label = new QLabel(QStringLiteral("content of the popup"));
  auto* bar = new RollupBar(&window, Qt::TopDockWidgetArea, label);
  bar->setGeometry(0, 0, 300, 20);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
  bar->setExpanded(false);
  bar->resize(300, 20);
  bar->showPopup();
  ASSERT_TRUE(bar->popup()->isVisible());
  EXPECT_EQ(label->parentWidget(), bar->popup());
  EXPECT_EQ(bar->popup()->pos(), bar->mapToGlobal(QPoint(0, bar->height())));
  EXPECT_EQ(bar->popup()->width(), bar->width());
  bar->setExpanded(true);
  EXPECT_FALSE(bar->popup()->isVisible());
  EXPECT_EQ(label->parentWidget(), bar);
}

TEST(RollupBox, HeaderIsEighteenAndToggleAnimatesQuarterSecond) {
  RollupBox box;
  box.setText(QStringLiteral("Group"));
  auto* content = new QLabel(QStringLiteral("content"));
  content->setMinimumHeight(40);
  box.setContent(content, true);
  EXPECT_EQ(box.headerHeight(), 18);
  EXPECT_EQ(box.height(), 18);
  EXPECT_EQ(box.animation().duration(), 250);
  QSignalSpy expand(&box, &RollupBox::expandChanged);
  box.doExpand(true, true);
  ASSERT_EQ(expand.count(), 1);
  EXPECT_TRUE(expand.at(0).at(1).toBool());
  EXPECT_EQ(box.animation().state(), QAbstractAnimation::Running);
  EXPECT_EQ(box.fullHeight(), 18 + 40 + 6);
  // Waits for the animation's end, not for its length: a loaded machine
  // may take longer to get there.
  EXPECT_TRUE(QTest::qWaitFor([&] { return box.animation().state() != QAbstractAnimation::Running; }, 60000));
  EXPECT_EQ(box.height(), 64);
  // Asking for the state it has: no animation, animate false.
  box.doExpand(true, true);
  ASSERT_EQ(expand.count(), 2);
  EXPECT_FALSE(expand.at(1).at(1).toBool());
}

TEST(RollupBox, ExpanderToTheSameStateDoesNothing) {
  RollupBox box;
  QSignalSpy clicked(&box, &RollupBox::expandClicked);
  box.OnExpandToggled(false);
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_NE(box.animation().state(), QAbstractAnimation::Running);
}

TEST(RollupBox, HeaderReleaseTogglesPressDoesNot) {
  RollupBox box;
  box.setAnimated(false);
  box.setContent(new QLabel(QStringLiteral("content")), true);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.header(), &press);
  EXPECT_FALSE(box.isExpanded());
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(box.header(), &release);
  EXPECT_TRUE(box.isExpanded());
  EXPECT_EQ(box.height(), box.fullHeight());
}

TEST(RollupBox, ContentMeasuredBySizeHintAndGrowing) {
  RollupBox box;
  auto* content = new QLabel(QStringLiteral("a\nb\nc"));
  box.setContent(content, true);
  EXPECT_EQ(box.fullHeight(), 18 + content->sizeHint().height() + 6);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, 60000));
  box.doExpand(true, false);
  EXPECT_EQ(box.height(), box.fullHeight());
  content->setMinimumHeight(200);
  EXPECT_EQ(box.height(), 18 + 200 + 6);
}

TEST(RollupBox, ANewChildWidgetReplacesTheContent) {
  RollupBox box;
  QPointer<QLabel> first = new QLabel(QStringLiteral("first"), &box);
  EXPECT_EQ(box.content(), first.data());
  auto* second = new QLabel(QStringLiteral("second"), &box);
  EXPECT_EQ(box.content(), second);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
}

}  // namespace
