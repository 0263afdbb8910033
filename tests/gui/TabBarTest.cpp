#include "gui/TabBar.h"
#include "style/StyleRegistry.h"
#include "style/TavroStyle.h"

#include "WidgetTestSupport.h"

#include <QApplication>
#include <QMovie>
#include <QSignalSpy>
#include <QStyleFactory>

#include <gtest/gtest.h>

namespace {

using Tavro::GUI::TabBar;

TEST(TabBar, InsetFollowsTheScale) {
  EXPECT_EQ(TabBar::inset(), 4);
  const struct {
    double scale;
    int inset;
  } rows[] = {{1.0, 4}, {1.5, 6}, {1.75, 7}, {2.0, 8}};
  for (const auto& r : rows) {
    WidgetTest::ProductStyle style(r.scale);
    EXPECT_EQ(TabBar::inset(), r.inset) << r.scale;
  }
}

TEST(TabBar, NonCurrentTabsAreMeasuredShortened) {
  TabBar bar;
  bar.addTab(QStringLiteral("first"));
  bar.addTab(QStringLiteral("abcdef"));
  bar.addTab(QStringLiteral("abc"));
  bar.setCurrentIndex(0);
  const struct {
    Qt::TextElideMode mode;
    const char* text;
  } rows[] = {
      {Qt::ElideRight, "ab..."}, {Qt::ElideLeft, "...ef"}, {Qt::ElideMiddle, "a...f"}, {Qt::ElideNone, "abcdef"}};
  for (const auto& r : rows) {
    bar.setElideMode(r.mode);
    EXPECT_EQ(bar.minimumTabText(1), QString::fromLatin1(r.text));
    EXPECT_EQ(bar.minimumTabText(2), QStringLiteral("abc"));
    EXPECT_EQ(bar.minimumTabText(0), QStringLiteral("first"));
  }
  bar.setElideMode(Qt::ElideRight);
  EXPECT_EQ(bar.minimumTabSizeHint(1), bar.tabSizeHint(1, QStringLiteral("ab..."), QIcon()));
  EXPECT_LT(bar.minimumTabSizeHint(1).width(), bar.tabSizeHint(1).width());
  bar.setCurrentIndex(1);
  EXPECT_EQ(bar.minimumTabText(1), QStringLiteral("abcdef"));
}

TEST(TabBar, SizeHintGrowsByTheBoldTextWidth) {
  TabBar bar;
  bar.addTab(QStringLiteral("Layers"));
  QFont bold = bar.font();
  bold.setWeight(75);
  const QFontMetrics metrics(bold);
  const int text = metrics.size(Qt::TextShowMnemonic, QStringLiteral("&Layers")).width();
  ASSERT_GT(text, QFontMetrics(bar.font()).size(Qt::TextShowMnemonic, QStringLiteral("&Layers")).width() - 1);
  EXPECT_EQ(
      bar.tabSizeHint(0, QStringLiteral("&Layers"), QIcon()).width() - bar.tabSizeHint(0, QString(), QIcon()).width(),
      text);
}

TEST(TabBar, BlinkFollowsMovesAndEndsOnRemoval) {
  TabBar bar;
  for (const char* t : {"a", "b", "c", "d"}) bar.addTab(QString::fromLatin1(t));
  bar.show();
  bar.setCurrentIndex(2);
  bar.startBlink(2, Qt::red, Qt::yellow, 1000, -1);
  ASSERT_TRUE(bar.isBlinking());
  bar.On_BlickColorChanged(Qt::red);
  EXPECT_EQ(bar.property("ActiveTabColor").value<QColor>(), QColor(Qt::red));
  bar.moveTab(2, 3);
  EXPECT_EQ(bar.blinkTab(), 3);
  bar.moveTab(1, 3);  // the tab moved onto the blink tab's place
  EXPECT_EQ(bar.blinkTab(), 1);
  bar.setCurrentIndex(0);
  bar.On_BlickColorChanged(Qt::green);
  EXPECT_FALSE(bar.property("ActiveTabColor").isValid());
  bar.removeTab(0);
  EXPECT_FALSE(bar.isBlinking());
  EXPECT_EQ(bar.blinkTab(), -1);
  EXPECT_FALSE(bar.property("ActiveTabColor").isValid());
}

TEST(TabBar, RecordsFollowTheTabs) {
  TabBar bar;
  bar.addTab(QStringLiteral("a"));
  bar.addTab(QStringLiteral("b"));
  QMovie movie;
  bar.setTabMovie(1, &movie);
  bar.insertTab(0, QStringLiteral("new"));
  EXPECT_EQ(bar.tabMovie(2), &movie);
  bar.moveTab(2, 0);
  EXPECT_EQ(bar.tabMovie(0), &movie);
  bar.removeTab(0);
  EXPECT_EQ(bar.tabMovie(0), nullptr);
  EXPECT_EQ(bar.tabMovie(1), nullptr);
}

TEST(TabBar, ContextMenuFlagAndMovableProperty) {
  TabBar bar;
  EXPECT_TRUE(bar.property("dragableTabs").toBool());
  bar.setProperty("dragableTabs", false);
  EXPECT_FALSE(bar.isMovable());
  EXPECT_FALSE(bar.usesContextMenuButton());
  bar.setProperty("usesContextMenuButton", true);
  EXPECT_TRUE(bar.usesContextMenuButton());
}

TEST(TabBar, TriangularShapeBecomesRounded) {
  TabBar bar;
  EXPECT_EQ(bar.shape(), QTabBar::RoundedNorth);
}

}  // namespace
