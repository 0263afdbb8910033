// What the view assistant does on every pan or zoom step, beside the view's
// 32-ms repaint quantum: the grid at 100 % and 1 %, the pixel grid at
// 6400 %, 100 guidelines clipped again, and one snap against 1000 object
// rectangles. Needs an X display (Xvfb with Mesa's software renderer).
#include "BenchApplication.h"
#include "RgbPyramid.h"
#include "storage/DataPyramid.h"
#include "view/ImageWindow.h"
#include "view/InternalAssistant.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Tavro::DataView;
constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kGuidelines = 100;
constexpr int kObjects = 1000;

QApplication* app() {
  return Tavro::Bench::glApplication();
}

// One window, picture and set of guides serve all the cases. The application must exist before any
// widget, hence app() comes first.
struct Scene {
  Scene() {
    app();
    picture = Tavro::Bench::rgb8Pyramid(kWidth, kHeight, std::vector<uint8_t>(std::size_t(kWidth) * kHeight * 3, 128));
    picture->clearDirty();
    window = std::make_unique<ImageWindow>();
    window->resize(1280, 1024);
    window->show();
    window->MasterViewport()->ConnectDataSource(picture.get(), DPoint{0, 0}, 0);
    // Gives the window up to ten rounds of event handling, at most 20 ms each, to get shown before
    // anything is drawn.
    for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    InternalAssistant* a = window->Assistant();
    a->gridShown = true;
    a->pixelGridShown = true;
    std::vector<Guideline> guides(kGuidelines);
    for (int i = 0; i < kGuidelines; ++i) {
      guides[i].x = 37.0 * i;
      guides[i].y = 29.0 * i;
      // A third of the guides are upright or level each, the rest oblique: i = 2 gives 32 degrees
      // and i = 98 gives 128, never exactly 90.
      guides[i].angle = float(i % 3 == 0 ? 90 : i % 3 == 1 ? 0 : 30 + i);
    }
    a->SetGuidelinesShown(true);
    a->SetGuidelines(guides);
    std::vector<DRect> rects(kObjects);
    // The rectangles overlap along a diagonal and stay inside the image; the last, i = 999, runs
    // from (3696.3, 2897.1) to (3759.3, 2948.1).
    for (int i = 0; i < kObjects; ++i) rects[i] = DRect(i * 3.7, i * 2.9, i * 3.7 + 50 + i % 17, i * 2.9 + 40 + i % 13);
    a->SetSnapRects(rects);
  }
  void Zoom(double z) {
    window->SetImagePivotZoom({kWidth / 2.0, kHeight / 2.0}, z, false);
    // Handles pending events here so that they do not wait until after the timed loop.
    QApplication::processEvents();
  }
  // Declared before the window so that it is destroyed after it: the viewport was given only a raw
  // pointer to the picture.
  std::unique_ptr<Tavro::DataStorage::DataPyramid> picture;
  std::unique_ptr<ImageWindow> window;
};

// Built by whichever case runs first, outside its timed loop. The zoom carries over between cases,
// so each sets its own.
Scene& scene() {
  static Scene s;
  return s;
}

void BM_Grid(benchmark::State& state) {
  Scene& s = scene();
  s.Zoom(state.range(0) / 100.0);
  InternalAssistant* a = s.window->Assistant();
  for (auto _ : state) a->DrawGrid(0);
  // A line takes two points, hence the halving.
  state.counters["lines"] = double(a->points.size() + a->minorPoints.size()) / 2;
  // Without lines the time would describe no work, so the run is reported as an error.
  if (a->points.empty()) state.SkipWithError("no grid drawn: the viewport is not shown");
  state.SetLabel("zoom " + std::to_string(state.range(0)) + "%, quantum 32000 us");
}
BENCHMARK(BM_Grid)->Arg(100)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PixelGrid(benchmark::State& state) {
  Scene& s = scene();
  // An image pixel is 64 view pixels wide here, so the 1280x1024 window spans at most about 20 by
  // 16 of them.
  s.Zoom(64.0);
  InternalAssistant* a = s.window->Assistant();
  for (auto _ : state) a->DrawPixelGrid(0);
  state.counters["lines"] = double(a->points.size()) / 2;
  state.SetLabel("zoom 6400%, quantum 32000 us");
}
BENCHMARK(BM_PixelGrid)->Unit(benchmark::kMicrosecond);

void BM_Guidelines(benchmark::State& state) {
  Scene& s = scene();
  // At a quarter the image measures 1000x750, which is smaller than the window.
  s.Zoom(0.25);
  // Every pan step changes the clip rectangle: all segments are clipped again.
  InternalAssistant* a = s.window->Assistant();
  for (auto _ : state) a->UpdateGuidelines(true);
  state.counters["lines"] = double(a->points.size()) / 2;
  state.SetLabel("100 guidelines, quantum 32000 us");
}
BENCHMARK(BM_Guidelines)->Unit(benchmark::kMicrosecond);

void BM_SnapObjects(benchmark::State& state) {
  Scene& s = scene();
  s.Zoom(1.0);
  InternalAssistant* a = s.window->Assistant();
  int32_t axes[2];
  double x = 1000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        a->Snap(DPoint{x, 1500}, axes, InternalAssistant::kSnapObjects | InternalAssistant::kSnapImage));
    // Moves the point each pass so that the query varies; it returns to 1000 after about 5,400
    // steps.
    x += 0.37;
    if (x > 3000) x = 1000;
  }
  state.SetLabel("1000 object rectangles, quantum 32000 us");
}
BENCHMARK(BM_SnapObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
