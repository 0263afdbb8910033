// The dock registry: which container a dragged floating dock targets, the
// overlay it shows, and what happens when the target goes away.
#include "DockingTestSupport.h"

#include "gui/docking/BaseDock.h"
#include "gui/docking/DockList.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/Overlay.h"
#include "gui/docking/TavroMainWindow.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace Tavro::GUI;

namespace {

QStringList g_asked;

// A container of the base's rank that answers every point, and records that
// it was asked.
template <class Base>
class Probe : public Base {
public:
  template <class... Args>
  explicit Probe(const char* name, Args... args) : Base(args...), name(QString::fromLatin1(name)) {}
  bool acceptsArea(fDockArea a) const override { return int(a) & areas; }
  fDockType acceptedTypes() const override { return fDockType(types); }
  PDockOptions dockOptionsAt(const QPoint&, fDockArea, QWidget*) override {
    g_asked << name;
    return answers ? std::make_shared<DockOptions>(QRect(0, 0, 10, 10)) : nullptr;
  }
  void takeDock(QWidget*, const PDockOptions&) override { ++taken; }

  QString name;
  int areas = kAllDockAreas;
  int types = PanelType | GroupType | PaletteType;
  bool answers = true;
  int taken = 0;
};

using OtherProbe = Probe<TavroMainWindow>;
using LineProbe = Probe<LineDock>;
using GroupProbe = Probe<DockPanelGroup>;

class DockRegistry : public ::testing::Test {
protected:
  void SetUp() override {
    DockingTest::settle();
    g_asked.clear();
    DockList::instance()->clearTarget();
  }
  void TearDown() override { DockingTest::settle(); }
  DockList::PTarget find(QWidget* dragged = nullptr, int types = PanelType | GroupType | PaletteType,
                         int areas = LeftArea) {
    g_asked.clear();
    return DockList::instance()->findTarget(QPoint(5, 5), dragged, fDockType(types), fDockArea(areas));
  }
  // Only the probes' own answers count; other docks of the process answer null
  // for the point far from them.
  QStringList asked() const { return g_asked; }
};

TEST_F(DockRegistry, RanksStripsBeforeGroupsBeforeOtherDocksWhateverTheCreationOrder) {
  OtherProbe other("other", nullptr, Qt::WindowFlags());
  GroupProbe group("group", nullptr);
  LineProbe line("line", LeftArea, nullptr, Qt::WindowFlags());
  DockList::PTarget target = find();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->dock, &line);
  EXPECT_EQ(asked(), QStringList({"line"}));

  line.answers = false;
  target = find();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->dock, &group);
  EXPECT_EQ(asked(), QStringList({"line", "group"}));

  group.answers = false;
  target = find();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->dock, &other);
  EXPECT_EQ(DockList::dockPriority(&line), 1);
  EXPECT_EQ(DockList::dockPriority(&group), 10);
  EXPECT_EQ(DockList::dockPriority(&other), 100);

  other.answers = false;
  EXPECT_FALSE(find());
}

TEST_F(DockRegistry, EqualRanksKeepRegistryOrderAndTheLastActivatedWindowComesLast) {
  LineProbe first("first", LeftArea, nullptr, Qt::Tool);
  LineProbe second("second", LeftArea, nullptr, Qt::Tool);
  EXPECT_EQ(find()->dock, &first);
  DockList::instance()->bringToEnd(&first);
  EXPECT_EQ(find()->dock, &second);
  EXPECT_EQ(asked(), QStringList({"second"}));

  // Docks inside a main window keep their creation order.
  OtherProbe window("window", nullptr, Qt::WindowFlags());
  window.answers = false;
  LineProbe inside("inside", LeftArea, &window, Qt::WindowFlags());
  const int before = DockList::instance()->docks().indexOf(&inside);
  DockList::instance()->bringToEnd(&inside);
  EXPECT_EQ(DockList::instance()->docks().indexOf(&inside), before);
}

TEST_F(DockRegistry, SkipsWrongAreasWrongTypesMinimisedWindowsAndTheDraggedDockItself) {
  struct Case {
    const char* what;
    int areas;
    int types;
    bool minimised;
    int dragged;  // 0 none, 1 the candidate, 2 its parent, 3 the parent of its window
    bool skipped;
  };
  const Case cases[] = {
      {"accepted", LeftArea, GroupType, false, 0, false},
      {"other area", RightArea, GroupType, false, 0, true},
      {"other type", LeftArea, PaletteType, false, 0, true},
      {"minimised", LeftArea, GroupType, true, 0, true},
      {"dragged itself", LeftArea, GroupType, false, 1, true},
      {"dragged holds it", LeftArea, GroupType, false, 2, true},
      {"dragged beyond its window", LeftArea, GroupType, false, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget outer;
    QWidget window(&outer, Qt::Tool);
    QWidget holder(&window);
    auto* line = new LineProbe("line", LeftArea, &holder, Qt::WindowFlags());
    line->types = GroupType;
    line->areas = LeftArea;
    if (c.minimised) window.setWindowState(Qt::WindowMinimized);
    QWidget* dragged = c.dragged == 1   ? static_cast<QWidget*>(line)
                       : c.dragged == 2 ? &holder
                       : c.dragged == 3 ? &outer
                                        : nullptr;
    DockList::PTarget target = find(dragged, c.types, c.areas);
    EXPECT_EQ(!target || target->dock != line, c.skipped);
  }
}

TEST_F(DockRegistry, ADestroyedTargetIsClearedAndALaterDropDoesNothing) {
  auto* line = new LineProbe("line", LeftArea, nullptr, Qt::WindowFlags());
  line->resize(100, 100);
  line->show();
  DockList::instance()->updateDockZone(QPoint(5, 5), GroupType, LeftArea);
  ASSERT_TRUE(DockList::instance()->target());
  EXPECT_EQ(DockList::instance()->target()->dock, line);
  EXPECT_TRUE(line->overlay()->isVisible());
  delete line;
  EXPECT_FALSE(DockList::instance()->target());
  DockList::instance()->comeToMe();
  EXPECT_FALSE(DockList::instance()->target());
}

TEST_F(DockRegistry, MovingBetweenZonesHidesTheFirstOverlayAndADropReachesTheTarget) {
  LineProbe a("a", LeftArea, nullptr, Qt::WindowFlags());
  LineProbe b("b", RightArea, nullptr, Qt::WindowFlags());
  a.areas = LeftArea;
  b.areas = RightArea;
  a.resize(100, 100);
  b.resize(100, 100);
  a.show();
  b.show();
  DockList::instance()->updateDockZone(QPoint(5, 5), GroupType, LeftArea);
  EXPECT_TRUE(a.overlay()->isVisible());
  DockList::instance()->updateDockZone(QPoint(5, 5), GroupType, RightArea);
  EXPECT_FALSE(a.overlay()->isVisible());
  EXPECT_TRUE(b.overlay()->isVisible());
  DockList::instance()->comeToMe();
  EXPECT_EQ(b.taken, 1);
  EXPECT_FALSE(b.overlay()->isVisible());
  EXPECT_FALSE(DockList::instance()->target());
}

TEST_F(DockRegistry, TheBaseOffersItsWholeRectangleOnlyWhenVisibleAndUnderThePoint) {
  TavroMainWindow window;
  window.setGeometry(100, 100, 300, 200);
  EXPECT_FALSE(window.BaseDock::dockOptionsAt(window.mapToGlobal(QPoint(10, 10)), LeftArea, nullptr));
  window.show();
  PDockOptions inside = window.BaseDock::dockOptionsAt(window.mapToGlobal(QPoint(10, 10)), LeftArea, nullptr);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->rect, QRect(0, 0, 300, 200));
  EXPECT_FALSE(window.BaseDock::dockOptionsAt(window.mapToGlobal(QPoint(310, 10)), LeftArea, nullptr));
}

TEST(DockOverlay, AZoneOf100By60IsFilledToItsLastPixelAndOutlinedTwoPixelsWide) {
  LineProbe dock("dock", LeftArea, nullptr, Qt::WindowFlags());
  dock.resize(200, 120);
  dock.show();
  DockList::instance()->updateDockZone(QPoint(5, 5), GroupType, LeftArea);
  auto target = DockList::instance()->target();
  ASSERT_TRUE(target);
  target->options->rect = QRect(20, 30, 100, 60);
  DockList::instance()->showTarget();
  Overlay* overlay = dock.overlay();
  EXPECT_EQ(overlay->geometry(), QRect(20, 30, 100, 60));
  EXPECT_EQ(overlay->rect, QRect(QPoint(0, 0), QPoint(99, 59)));
  QImage image(100, 60, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  overlay->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  auto alpha = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
  // Fill (0, 160, 255, 100) everywhere the outline leaves free, to (99, 59).
  EXPECT_EQ(alpha(99, 59), 100);
  EXPECT_EQ(alpha(50, 30), 100);
  EXPECT_EQ(QColor::fromRgba(image.pixel(50, 30)).blue(), 255);
  // Outline (0, 160, 255, 255) from (1, 1) to (97, 57).
  for (const QPoint& p : {QPoint(1, 1), QPoint(97, 57), QPoint(1, 57), QPoint(97, 1), QPoint(50, 1), QPoint(1, 30)})
    EXPECT_EQ(alpha(p.x(), p.y()), 255) << p.x() << "," << p.y();
  EXPECT_EQ(QColor::fromRgba(image.pixel(1, 1)), QColor(0, 160, 255, 255));
  EXPECT_EQ(alpha(50, 4), 100);
  DockList::instance()->clearTarget();
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_EQ(overlay->geometry(), QRect());
}

}  // namespace
