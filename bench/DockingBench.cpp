// One resize step of a main window with 4 dock lines of 5 docks each, beside
// QMainWindow with 20 QDockWidgets; and one drag step of a floating dock
// (the registry's target search and overlay over 20 docks), against the 16-ms
// frame of a 60-Hz display. Counter frame%: the step's share of one frame.

#include <benchmark/benchmark.h>

#include "bench/BenchApplication.h"
#include "gui/docking/DockList.h"
#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/TavroMainWindow.h"
#include "style/StyleRegistry.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>

#include <memory>

namespace {

using namespace Tavro::GUI;

// Each benchmark builds its window once, outside the timed loop, then repeats one step on it. The
// two resize benchmarks share step(), content() and the dock counts, so they differ only in the
// window class and in how docks are added to it. The drag benchmark reuses dockedWindow() but
// queries the shared DockList instead of resizing. app() has to run before any widget is made.
constexpr double kFrameSeconds = 0.016;
constexpr int kLines = 4;
constexpr int kDocksPerLine = 5;
const int kAreas[kLines] = {LeftArea, RightArea, TopArea, BottomArea};

// The static initialiser runs once: later benchmarks get the same application, and the style is
// set before the first window exists.
QApplication* app() {
  static QApplication* a = [] {
    QApplication* application = Tavro::Bench::paintApplication("bench_DockingBench");
    QApplication::setStyle(Tavro::Style::createStyle(QStringLiteral("TavroStyle")));
    return application;
  }();
  return a;
}

QLabel* content(int i) {
  auto* label = new QLabel(QStringLiteral("Panel %1").arg(i));
  label->setMinimumSize(60, 40);
  label->resize(160, 90);
  return label;
}

std::unique_ptr<TavroMainWindow> dockedWindow() {
  auto window = std::make_unique<TavroMainWindow>();
  window->setCentralWidget(new QLabel(QStringLiteral("centre")));
  int n = 0;
  for (int area : kAreas)
    for (int k = 0; k < kDocksPerLine; ++k) {
      auto* group = new DockPanelGroup;
      group->addPanel(new DockPanel("panel", QStringLiteral("Panel"), content(n++), group));
      window->addDock(area, group);
    }
  window->resize(1400, 1000);
  window->show();
  // Handles the events queued by showing the window, so that this work is not charged to the first
  // timed step.
  QCoreApplication::processEvents();
  return window;
}

// An odd i gives 1407 x 1005, an even one 1393 x 995, so successive steps always change the size.
// Only posted LayoutRequest events are then delivered, whoever their receiver: deferred layout
// falls inside the step, other posted events stay queued.
void step(QWidget* window, int i) {
  window->resize(1400 + (i & 1 ? 7 : -7), 1000 + (i & 1 ? 5 : -5));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void report(benchmark::State& state) {
  // The library computes value x iterations / time and inverts it, leaving seconds per step over
  // 0.00016. A step of 1.6 ms gives 0.0016 / 0.00016 = 10, a tenth of the frame.
  state.counters["frame%"] = benchmark::Counter(
      kFrameSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TavroMainWindowResizeStep(benchmark::State& state) {
  app();
  auto window = dockedWindow();
  int i = 0;
  for (auto _ : state) step(window.get(), i++);
  report(state);
}
BENCHMARK(BM_TavroMainWindowResizeStep)->Unit(benchmark::kMicrosecond);

void BM_QMainWindowResizeStep(benchmark::State& state) {
  app();
  QMainWindow window;
  window.setCentralWidget(new QLabel(QStringLiteral("centre")));
  const Qt::DockWidgetArea areas[kLines] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea,
                                            Qt::BottomDockWidgetArea};
  int n = 0;
  for (Qt::DockWidgetArea area : areas)
    for (int k = 0; k < kDocksPerLine; ++k) {
      auto* dock = new QDockWidget(QStringLiteral("Panel"), &window);
      dock->setWidget(content(n++));
      // Left and right docks are split vertically, top and bottom ones horizontally, so each area
      // forms one line of five.
      window.addDockWidget(
          area, dock,
          area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::Vertical : Qt::Horizontal);
    }
  window.resize(1400, 1000);
  window.show();
  QCoreApplication::processEvents();
  int i = 0;
  for (auto _ : state) step(&window, i++);
  report(state);
}
BENCHMARK(BM_QMainWindowResizeStep)->Unit(benchmark::kMicrosecond);

void BM_UpdateDockZoneOverTwentyDocks(benchmark::State& state) {
  app();
  auto window = dockedWindow();
  const QRect centre = window->dockLayout()->centreRect();
  // Alternates between a point in the centre's left strip and one in no zone.
  const QPoint points[2] = {window->mapToGlobal(QPoint(centre.left() + 20, centre.center().y())),
                            window->mapToGlobal(centre.center())};
  int i = 0;
  for (auto _ : state)
    DockList::instance()->updateDockZone(points[i++ & 1], GroupType | PanelType, fDockArea(kAllDockAreas));
  // The DockList instance is shared and outlives the local window, so the target is cleared while
  // the window still exists.
  DockList::instance()->clearTarget();
  report(state);
}
BENCHMARK(BM_UpdateDockZoneOverTwentyDocks)->Unit(benchmark::kMicrosecond);

}  // namespace
