// From a synthetic Alt-wheel zoom step or a scroll-bar step over a
// 24-megapixel picture in a 1280x1024 window to the end of the next paint
// cycle, beside the view's 32-ms repaint quantum. Needs an X display (Xvfb
// with Mesa's software renderer, a screen of at least 1280x1024).
#include "BenchApplication.h"
#include "RgbPyramid.h"
#include "gpu/GPUWidget.h"
#include "storage/DataPyramid.h"
#include "view/ImageWindow.h"
#include "view/ImageWindowLayout.h"
#include "view/MultiViewport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Tavro::DataView;
constexpr int kWidth = 6000, kHeight = 4000;  // 24 megapixels
constexpr int kRuns = 50;
constexpr int kNotch = 120;
constexpr int kQuantumMs = 32;

QApplication* app() {
  return Tavro::Bench::glApplication();
}

struct Scene {
  Scene() {
    app();
    std::vector<uint8_t> bytes(std::size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* p = &bytes[(std::size_t(y) * kWidth + x) * 3];
        p[0] = uint8_t(x & 255);
        p[1] = uint8_t(y & 255);
        p[2] = uint8_t((x ^ y) & 255);
      }
    picture = Tavro::Bench::rgb8Pyramid(kWidth, kHeight, bytes);
    picture->clearDirty();
    window = std::make_unique<ImageWindow>();
    window->move(0, 0);
    window->resize(1280, 1024);
    window->show();
    window->MasterViewport()->ConnectDataSource(picture.get(), DPoint{0, 0}, 0);
    window->Fit2Viewport();
    QObject::connect(window->GPUWidget(), &Tavro::GPU::GPUWidget::PaintGPU, [this] { painted = true; });
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 50);
  }

  // Runs the event loop until the paint cycle after the change has ended.
  double Until(const std::function<void()>& change) {
    painted = false;
    QElapsedTimer clock;
    clock.start();
    change();
    while (!painted && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 1);
    return clock.nsecsElapsed() / 1e9;
  }

  std::unique_ptr<Tavro::DataStorage::DataPyramid> picture;
  std::unique_ptr<ImageWindow> window;
  bool painted = false;
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_AltWheelStepToPaint(benchmark::State& state) {
  Scene& s = scene();
  Tavro::GPU::GPUWidget* gpu = s.window->GPUWidget();
  const QPoint at(gpu->width() / 3, gpu->height() / 3);
  // Repetitions call again: keep stepping up and down across them.
  static int step = 0;
  for (auto _ : state) {
    const int delta = (step++ % 2) ? -kNotch : kNotch;
    state.SetIterationTime(s.Until([&] {
      QWheelEvent e(QPointF(at), QPointF(gpu->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::AltModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(gpu, &e);
    }));
  }
  state.counters["quantum_ms"] = kQuantumMs;
}

void BM_ScrollBarStepToPaint(benchmark::State& state) {
  Scene& s = scene();
  QScrollBar* bar = s.window->Layout()->HorizontalScrollBar();
  static int step = 0;
  if (step == 0) {
    s.window->SetImageZoom(1.0);
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
  }
  for (auto _ : state) {
    const auto action = (step++ % 2) ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd;
    state.SetIterationTime(s.Until([&] { bar->triggerAction(action); }));
  }
  state.counters["quantum_ms"] = kQuantumMs;
}

double Worst(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Both steps alike: kRuns single steps timed by hand, reported as their
// aggregates with the worst step.
void StepRuns(benchmark::internal::Benchmark* b) {
  b->Iterations(1)
      ->Repetitions(kRuns)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("max", Worst)
      ->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_AltWheelStepToPaint)->Name("altWheelStepToPaint/24MP/1280x1024")->Apply(StepRuns);
BENCHMARK(BM_ScrollBarStepToPaint)->Name("scrollBarStepToPaint/24MP/1280x1024")->Apply(StepRuns);
