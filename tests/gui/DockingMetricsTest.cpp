// The docks' geometry under the two metric families: the classic style's
// and the modern grey style's margins, edge bands and tab inset.
#include "DockingTestSupport.h"

#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/ToolPalette.h"

#include <QAction>
#include <QStyle>
#include <QTabBar>

#include <gtest/gtest.h>

#include <string>

using namespace Tavro::GUI;
using DockingTest::Box;

namespace {

struct Family {
  const char* style;
  QMargins verticalStrip;    // layout margins of a left strip
  QMargins horizontalStrip;  // layout margins of a bottom strip
  QMargins floating;         // contents margins of a floating dock
  int edge;                  // band next to a pinned end
  int tabInset;              // left inset of a group's tab bar
};

class Metrics : public ::testing::TestWithParam<Family> {};

ToolPalette* palette() {
  auto* p = new ToolPalette("p");
  p->addAction(new QAction(QStringLiteral("a"), p));
  return p;
}

TEST_P(Metrics, StripsFloatingDocksAndGroupsTakeTheFamilysMetrics) {
  const Family& f = GetParam();
  DockingTest::StyleScope style(f.style, 1.0);
  QWidget host;
  host.resize(600, 600);
  auto* left = new LineDock(LeftArea, &host);
  auto* bottom = new LineDock(BottomArea, &host);
  EXPECT_EQ(left->lineLayout()->contentsMargins(), f.verticalStrip);
  EXPECT_EQ(bottom->lineLayout()->contentsMargins(), f.horizontalStrip);
  FloatingDock floating;
  EXPECT_EQ(floating.contentsMargins(), f.floating);

  // A pinned palette at the start: the scrolling part begins after it and
  // the edge band.
  ToolPalette* p = palette();
  left->addWidget(p);
  auto* box = new Box(QSize(60, 100));
  box->resize(60, 100);
  left->addWidget(box);
  left->setGeometry(0, 0, 60, 400);
  host.show();
  left->lineLayout()->setGeometry(left->rect());
  const int pinnedEnd = p->geometry().bottom();
  EXPECT_EQ(left->lineLayout()->leadingEdge().height(), f.edge);
  const int gap = left->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, left);
  EXPECT_EQ(box->geometry().top(), pinnedEnd + 1 + gap + f.edge);

  auto* group = new DockPanelGroup(&host);
  auto* a = new Box(QSize(150, 100));
  auto* b = new Box(QSize(150, 100));
  group->addPanel(new DockPanel("a", QStringLiteral("A"), a, group));
  group->addPanel(new DockPanel("b", QStringLiteral("B"), b, group));
  group->setGeometry(0, 0, 300, 200);
  group->panelLayout()->setGeometry(group->rect());
  EXPECT_EQ(group->panelLayout()->tabBar()->geometry().left(), f.tabInset);
}

INSTANTIATE_TEST_SUITE_P(
    Families, Metrics,
    ::testing::Values(Family{"TavroStyle", QMargins(0, 1, 0, 1), QMargins(1, 0, 1, 0), QMargins(2, 1, 2, 1), 0, 0},
                      Family{"ModernGray", QMargins(0, 0, 0, 0), QMargins(0, 0, 0, 0), QMargins(1, 1, 1, 3), 2, 2}),
    [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.style); });

}  // namespace
