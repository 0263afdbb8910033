// A main window arranged by dragging floating docks onto its zones, its
// picture, and the layout keys it writes for that arrangement.
#include "DockingTestSupport.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include "core/SettingsGroup.h"
#include "core/TSettings.h"
#include "gui/docking/CornerHolder.h"
#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/TavroMainWindow.h"
#include "gui/docking/ToolPalette.h"
#include "style/StyleRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QSettings>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include <cstdlib>

using namespace Tavro::GUI;

namespace {

QString screenshotDir() {
  return Tavro::Test::screenshotDir(QStringLiteral("docking"));
}

QLabel* label(const QString& text, const QSize& hint, const QColor& fill) {
  auto* l = new QLabel(text);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  QPalette pal = l->palette();
  pal.setColor(QPalette::Window, fill);
  pal.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(pal);
  l->setMinimumSize(40, 30);
  l->resize(hint);
  return l;
}

// A small drawn icon: the tool buttons take their icon's own size.
QIcon toolIcon(int i) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 60, 90), 2));
  painter.setBrush(QColor::fromHsv((i * 67) % 360, 120, 230));
  if (i % 3 == 0)
    painter.drawEllipse(QRectF(3, 3, 14, 14));
  else if (i % 3 == 1)
    painter.drawRect(QRectF(3, 3, 14, 14));
  else
    painter.drawPolygon(QPolygonF({QPointF(10, 2), QPointF(18, 17), QPointF(2, 17)}));
  return QIcon(pixmap);
}

ToolPalette* palette(const char* id, int buttons) {
  auto* p = new ToolPalette(id);
  for (int i = 0; i < buttons; ++i) {
    p->addAction(new QAction(toolIcon(i), QStringLiteral("t%1").arg(i), p));
    if (i == 1) p->addSeparator();
  }
  return p;
}

DockPanel* panel(const char* id, const char* title, DockPanelGroup* group, const QColor& fill) {
  return new DockPanel(id, QString::fromLatin1(title), label(QString::fromLatin1(title), QSize(220, 150), fill), group);
}

// Drags a floating dock by the point of it given, as the pointer would, and
// drops it with the pointer at the global target.
void drag(FloatingDock* dock, const QPoint& pressLocal, const QPoint& target) {
  QWindow* w = dock->windowHandle();
  ASSERT_TRUE(w);
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, pressLocal);
  ASSERT_TRUE(dock->isMoving());
  const QPoint start = dock->mapToGlobal(pressLocal);
  const int steps = 10;
  for (int i = 1; i <= steps; ++i) {
    const QPoint g = start + (target - start) * i / steps;
    QTest::mouseMove(w, g - dock->geometry().topLeft());
  }
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, target - dock->geometry().topLeft());
  DockingTest::settle(30);
}

FloatingDock* floatingWith(QWidget* content, const QPoint& at) {
  auto* dock = new FloatingDock;
  dock->addWidget(content);
  dock->move(at);
  dock->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(dock, 60000));
  DockingTest::settle(30);
  return dock;
}

class Arrangement : public ::testing::TestWithParam<const char*> {};

TEST_P(Arrangement, ScriptedDragsBuildTheWindowAndItsKeysMatch) {
  const QString styleName = QString::fromLatin1(GetParam());
  std::unique_ptr<QStyle> probe(Tavro::Style::createStyle(styleName));
  if (!probe || probe->objectName() != styleName) GTEST_SKIP() << "style " << GetParam() << " is not built yet";
  probe.reset();
  DockingTest::StyleScope style(GetParam(), 1.0);

  TavroMainWindow window;
  window.setWindowTitle(QStringLiteral("Docking"));
  window.setCentralWidget(label(QStringLiteral("Central widget"), QSize(500, 400), QColor(96, 104, 112)));
  window.addDock(TopArea, label(QStringLiteral("Top panel"), QSize(1000, 40), QColor(200, 206, 214)));
  ToolPalette* tools = palette("tools", 5);
  window.addDock(LeftArea, tools);
  window.setGeometry(60, 40, 1100, 760);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
  DockingTest::settle(50);
  MainDockLayout* layout = window.dockLayout();
  auto centre = [&] { return layout->centreRect(); };

  // A palette dragged by its handle to the right edge becomes the right strip.
  ToolPalette* view = palette("view", 4);
  FloatingDock* a = floatingWith(view, window.mapToGlobal(QPoint(500, 300)));
  drag(a, QPoint(a->width() / 2, a->contentsMargins().top() + 4),
       window.mapToGlobal(QPoint(centre().right() - 20, centre().center().y())));
  ASSERT_EQ(layout->areaOf(view), RightArea);

  // A panel group dragged by its title strip to the bottom edge.
  auto* group = new DockPanelGroup;
  group->addPanel(panel("layers", "Layers", group, QColor(160, 180, 200)));
  group->addPanel(panel("history", "History", group, QColor(190, 170, 150)));
  FloatingDock* b = floatingWith(group, window.mapToGlobal(QPoint(400, 200)));
  // The free part of the title strip, right of the tabs.
  const QPoint free = group->mapTo(b, QPoint(group->panelLayout()->tabBar()->geometry().right() + 8, 6));
  drag(b, free, window.mapToGlobal(QPoint(centre().center().x(), centre().bottom() - 20)));
  ASSERT_EQ(layout->areaOf(group), BottomArea);

  // A second palette dropped on the end of the left strip.
  ToolPalette* extra = palette("extra", 3);
  FloatingDock* c = floatingWith(extra, window.mapToGlobal(QPoint(600, 250)));
  drag(c, QPoint(c->width() / 2, c->contentsMargins().top() + 4),
       tools->mapToGlobal(QPoint(tools->width() / 2, tools->height() - 3)));
  ASSERT_EQ(extra->parentWidget(), tools->parentWidget());

  // A group dragged to the centre's top-right corner is pinned there.
  auto* infoGroup = new DockPanelGroup;
  infoGroup->addPanel(panel("info", "Info", infoGroup, QColor(210, 220, 180)));
  auto* d = new FloatingDock(&window);
  d->addWidget(infoGroup);
  d->move(window.mapToGlobal(QPoint(450, 350)));
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d, 60000));
  DockingTest::settle(30);
  const QPoint R = window.mapToGlobal(QPoint(centre().right(), centre().top()));
  const QRect frame = d->frameGeometry();
  const QPoint press(40, d->contentsMargins().top() + 4);
  const QPoint shift = QPoint(R.x() - 20 - frame.right(), R.y() + 20 - frame.top());
  drag(d, press, d->mapToGlobal(press) + shift);
  ASSERT_TRUE(window.topRightHolder());
  EXPECT_EQ(window.topRightHolder()->dock, d);
  // The server's notices of the drag's moves may still be on their way, and
  // the toolkit applies each as it comes: the geometry is read once all have
  // been taken in.
  DockingTest::settle();
  DockingTest::catchUp();
  EXPECT_EQ(d->frameGeometry().right(), layout->topRightCorner().x());
  EXPECT_EQ(d->frameGeometry().top(), layout->topRightCorner().y());

  // The picture: the window with its pinned dock painted over it.
  ASSERT_TRUE(QDir().mkpath(screenshotDir()));
  QImage shot = window.grab().toImage();
  {
    QPainter painter(&shot);
    painter.drawPixmap(d->geometry().topLeft() - window.geometry().topLeft(), d->grab());
  }
  const QString file = screenshotDir() + QLatin1Char('/') + styleName + QStringLiteral(".png");
  EXPECT_TRUE(Tavro::Test::savePicture(shot, file)) << file.toStdString();

  // The keys of this arrangement.
  Tavro::Test::TempDir dir;
  const QString ini = QString::fromStdString(dir.file("layout.ini"));
  {
    QSettings settings(ini, QSettings::IniFormat);
    Tavro::TSettings<QSettings> store(&settings);
    Tavro::SettingsGroupRW root(&store, QStringLiteral("Filters/TVB/Brisel"));
    window.saveState(root);
    d->saveState(root);
    settings.sync();
  }
  QSettings read(ini, QSettings::IniFormat);
  read.beginGroup(QStringLiteral("Filters/TVB/Brisel"));
  auto key = [&](const char* k) { return read.value(QString::fromLatin1(k)); };
  EXPECT_EQ(key("TavroMainWindow/size").toInt(), 3);
  EXPECT_EQ(key("TavroMainWindow/TopLeftOffsetX").toInt(), 0);
  EXPECT_EQ(key("TavroMainWindow/TopRightOffsetY").toInt(), 0);
  // Line 0 holds the left and the right strip, line 1 the bottom one.
  EXPECT_EQ(key("TavroMainWindow/1/Area").toInt(), LeftArea);
  EXPECT_EQ(key("TavroMainWindow/2/Area").toInt(), RightArea);
  EXPECT_EQ(key("TavroMainWindow/3/Area").toInt(), BottomArea);
  auto* left = qobject_cast<LineDock*>(tools->parentWidget());
  ASSERT_TRUE(left);
  EXPECT_EQ(key("TavroMainWindow/1/LineDock/SavedWidth").toInt(), left->sizeHint().width());
  EXPECT_EQ(key("TavroMainWindow/1/LineDock/SavedHeight").toInt(), left->sizeHint().height());
  EXPECT_EQ(key("TavroMainWindow/1/LineDock/size").toInt(), 2);
  EXPECT_EQ(key("TavroMainWindow/1/LineDock/1/ToolPalette/IdString").toString(), QStringLiteral("tools"));
  EXPECT_EQ(key("TavroMainWindow/1/LineDock/2/ToolPalette/IdString").toString(), QStringLiteral("extra"));
  EXPECT_EQ(key("TavroMainWindow/1/LineDock/2/ToolPalette/Visible").toBool(), true);
  EXPECT_EQ(key("TavroMainWindow/2/LineDock/1/ToolPalette/IdString").toString(), QStringLiteral("view"));
  const QString g = QStringLiteral("TavroMainWindow/3/LineDock/1/DockPanelGroup/");
  EXPECT_EQ(read.value(g + QStringLiteral("ActiveTab")).toInt(), 0);
  EXPECT_EQ(read.value(g + QStringLiteral("Minimized")).toBool(), false);
  EXPECT_EQ(read.value(g + QStringLiteral("size")).toInt(), 2);
  EXPECT_EQ(read.value(g + QStringLiteral("1/DockPanel/IdString")).toString(), QStringLiteral("layers"));
  EXPECT_EQ(read.value(g + QStringLiteral("2/DockPanel/IdString")).toString(), QStringLiteral("history"));
  EXPECT_EQ(read.value(g + QStringLiteral("1/DockPanel/Visible")).toBool(), true);
  QWidget* layers = group->panelLayout()->panelAt(0)->widget;
  EXPECT_EQ(read.value(g + QStringLiteral("1/DockPanel/Width")).toInt(), layers->width());
  EXPECT_EQ(read.value(g + QStringLiteral("1/DockPanel/Height")).toInt(), layers->height());
  // The pinned floating dock: its geometry and its corner.
  EXPECT_EQ(key("FloatingDock/Area").toInt(), TopRightCorner);
  EXPECT_EQ(key("FloatingDock/Geometry").toByteArray(), d->saveGeometry());
  EXPECT_EQ(key("FloatingDock/1/DockPanelGroup/1/DockPanel/IdString").toString(), QStringLiteral("info"));
  EXPECT_EQ(key("FloatingDock/SavedWidth").toInt(), d->sizeHint().width());
}

INSTANTIATE_TEST_SUITE_P(Styles, Arrangement, ::testing::Values("TavroStyle", "ModernGray"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
