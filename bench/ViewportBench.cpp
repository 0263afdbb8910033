// Repaints of a fast viewport on the software renderer: a whole 1920x1080
// view of a 24-megapixel image at 100 % and 25 % beside the raster engine
// drawing the same area, a 64x64 partial repaint after a source change, and
// one quantum of the preview frame's moving stripes on a view left alone,
// beside the same frame drawn whole, and the tracing of a 6000x4000
// selection beside OpenCV when it is installed.
// The GL cases need an X display (Xvfb with Mesa).
#include "BenchApplication.h"
#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"
#include "gpu/GPUWidget.h"
#include "gpu/SelectionOutline.h"
#include "storage/ChannelTraits.h"
#include "storage/DataChannel.h"
#include "storage/DataPyramid.h"
#include "storage/InterleavedExchange.h"
#include "storage/PixelPlane.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <GL/gl.h>
#ifdef BRISEL_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace Tavro;
using Rect = Tavro::Detail::RectT<int>;
constexpr int kImageW = 6000, kImageH = 4000;
constexpr int kViewW = 1920, kViewH = 1080;

QApplication* app() {
  return Tavro::Bench::glApplication();
}

uint8_t noise(std::size_t i) {
  return uint8_t((i * 2654435761u) >> 24);
}

// Lives to the end of the process, like the viewport that shows it: a source
// must not go while a viewport still holds it.
DataStorage::DataPyramid* image() {
  static DataStorage::DataPyramid* p = [] {
    const int ids[] = {2, 3, 4, -1};
    const DataStorage::PixelFormat f(ids, DataStorage::kTypeU8);
    DataStorage::PixelPlane plane(f, kImageW, kImageH);
    std::vector<uint8_t> row(std::size_t(kImageW) * 3);
    for (int y = 0; y < kImageH; ++y) {
      for (std::size_t i = 0; i < row.size(); ++i) row[i] = noise(i + std::size_t(y) * 7919);
      DataStorage::tSetData(plane, Rect(0, y, kImageW, y + 1), row.data(), uint32_t(row.size()), f);
    }
    auto* pyramid = new DataStorage::DataPyramid(plane);
    pyramid->clearDirty();
    return pyramid;
  }();
  return p;
}

// A shown 1920x1080 drawing widget with one viewport over the image.
struct View {
  GPU::GPUWidget* widget = nullptr;
  GPU::FastViewport* viewport = nullptr;
};

// Shows the widget (double-buffered or not), waits for its GL context and
// sets the viewport over all of it; false without a display.
bool openView(View& r, bool doubleBuffer) {
  app();
  if (!std::getenv("DISPLAY")) return false;
  r.widget = new GPU::GPUWidget;
  if (doubleBuffer) r.widget->format.doubleBuffer = true;
  r.widget->resize(kViewW, kViewH);
  r.widget->show();
  for (int i = 0; i < 100 && !r.widget->HasGLContext(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  r.viewport = new GPU::FastViewport;
  r.viewport->SetGPUWidget(r.widget);
  r.viewport->SetViewportRect(GPU::IRect(0, 0, kViewW, kViewH));
  r.viewport->show();
  return true;
}

View& view() {
  static View v = [] {
    View r;
    if (openView(r, false)) r.viewport->ConnectDataSource(image(), DPoint{0, 0}, 0);
    return r;
  }();
  return v;
}

// Paints until every visible tile is up to date.
bool settle(View& v, double zoom) {
  if (!v.widget || !v.widget->HasGLContext()) return false;
  v.viewport->SetImagePivotScale(DPoint{kImageW / 2.0, kImageH / 2.0}, DPoint{zoom, zoom}, false);
  for (int i = 0; i < 400; ++i) {
    if (!v.widget->MakeCurrent()) return false;
    v.widget->PaintFrame();
    glFinish();
    v.widget->DoneCurrent();
    QCoreApplication::processEvents();
    if (!v.viewport->TimerActive() && i > 1) break;
  }
  return true;
}

void BM_ViewportFullRepaint(benchmark::State& state) {
  View& v = view();
  const double zoom = double(state.range(0)) / 100.0;
  if (!settle(v, zoom) || !v.widget->MakeCurrent()) {
    state.SkipWithError("no GL context");
    return;
  }
  for (auto _ : state) {
    int paints = 0, present = 0;
    v.viewport->OnTestPaintGPU(true, &paints, &present);
    v.viewport->OnPaintGPU();
    glFinish();
  }
  v.widget->DoneCurrent();
  state.SetItemsProcessed(state.iterations() * kViewW * kViewH);
  state.SetLabel("pixels");
}
BENCHMARK(BM_ViewportFullRepaint)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_RasterDrawImage(benchmark::State& state) {
  app();
  const double zoom = double(state.range(0)) / 100.0;
  QImage source(kImageW, kImageH, QImage::Format_RGB32);
  for (int y = 0; y < kImageH; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(source.scanLine(y));
    for (int x = 0; x < kImageW; ++x) row[x] = 0xFF000000u | (noise(std::size_t(x) * 3 + y * 7919) * 0x010101u);
  }
  QImage target(kViewW, kViewH, QImage::Format_RGB32);
  const QRectF from(kImageW / 2.0 - kViewW / zoom / 2, kImageH / 2.0 - kViewH / zoom / 2, kViewW / zoom, kViewH / zoom);
  for (auto _ : state) {
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform, zoom < 1);
    p.drawImage(QRectF(0, 0, kViewW, kViewH), source, from);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kViewW * kViewH);
  state.SetLabel("pixels");
}
BENCHMARK(BM_RasterDrawImage)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_ViewportPartialRepaint64(benchmark::State& state) {
  View& v = view();
  if (!settle(v, 1.0) || !v.widget->MakeCurrent()) {
    state.SkipWithError("no GL context");
    return;
  }
  const int ids[] = {2, 3, 4, -1};
  DataStorage::PixelPlane patch(DataStorage::PixelFormat(ids, DataStorage::kTypeU8), 64, 64);
  const GPU::DRect visible = v.viewport->VisibleImageRect(nullptr, true);
  int i = 0;
  for (auto _ : state) {
    // A different 64x64 spot each time, inside the view.
    const int x = int(visible.left) + 256 + (i % 8) * 128, y = int(visible.top) + 128 + ((i / 8) % 4) * 128;
    image()->setData(patch, DataStorage::kRgbBits, Rect(0, 0, 64, 64), {x, y});
    image()->clearDirty();
    int paints = 0, present = 0;
    v.viewport->OnTestPaintGPU(false, &paints, &present);
    v.viewport->OnPaintGPU();
    glFinish();
    ++i;
  }
  v.widget->DoneCurrent();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("repaints");
}
BENCHMARK(BM_ViewportPartialRepaint64)->Unit(benchmark::kMillisecond);

// A double-buffered view like the image window's, with the preview
// rectangle's frame over the whole image: striped sides, contrast corner
// marks two image pixels outside (at 25 % they fall on the stripes).
struct FramedView : View {
  GPU::Decoration* frame = nullptr;
  int64_t now = 0;
};

FramedView& framedView() {
  static FramedView v = [] {
    FramedView r;
    if (!openView(r, true)) return r;
    r.viewport->SetClock([p = &r.now] { return *p; });
    r.viewport->ConnectDataSource(image(), DPoint{0, 0}, 0);
    const double w = kImageW, h = kImageH, cw = 0.2 * w, ch = 0.2 * h;
    r.frame = new GPU::Decoration;
    r.frame->Reset(2, true, 0, 1.0f);
    r.frame->SetColor(Qt::white);
    r.frame->SetDrawStyle(8);
    r.frame->AddArea(false, true, 1, 0, 0, w - 1, h - 1);
    r.frame->SetDrawStyle(9);
    const DPoint marks[16] = {{-2, ch},        {-2, -2},       {-2, -2},       {cw, -2},
                              {w - cw, -2},    {w + 1, -2},    {w + 1, -2},    {w + 1, ch},
                              {w + 1, h - ch}, {w + 1, h + 1}, {w + 1, h + 1}, {w - cw, h + 1},
                              {cw, h + 1},     {-2, h + 1},    {-2, h + 1},    {-2, h - ch}};
    r.frame->AddLines(marks, 16, true, 2);
    r.frame->UpdateBounds();
    r.viewport->ConnectDecoration(r.frame);
    return r;
  }();
  return v;
}

// One 32-ms quantum of a view left alone with the frame showing: the timer's
// tick, the ask, the paint and the present; at 100 % the image's top left
// corner is the view's, so two sides of the frame run along its edges, at
// 25 % the whole image and frame show. With range(1) set every frame is
// drawn whole, as when anything changes.
void BM_ViewportMovingStripes(benchmark::State& state) {
  FramedView& v = framedView();
  if (!v.widget || !v.widget->HasGLContext()) {
    state.SkipWithError("no GL context");
    return;
  }
  const double zoom = double(state.range(0)) / 100.0;
  const bool whole = state.range(1) != 0;
  v.viewport->SetImagePivotScale(DPoint{kViewW / 2.0 / zoom, kViewH / 2.0 / zoom}, DPoint{zoom, zoom}, false);
  v.frame->SetTransform(v.viewport->ImageToViewportTransform());
  auto frame = [&](bool all) {
    v.now += GPU::FastViewport::kQuantumMs;
    v.viewport->TimerTick();
    if (all) v.widget->forceRepaint = true;
    if (!v.widget->MakeCurrent()) return;
    v.widget->PaintFrame();
    glFinish();
    v.widget->DoneCurrent();
  };
  // Until every tile is up and the frame is left alone.
  frame(true);
  for (int i = 0; i < 400 && v.viewport->LastPaintKind() != GPU::FastViewport::PaintKind::Stripes; ++i) frame(false);
  for (auto _ : state) frame(whole);
  QCoreApplication::processEvents();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames");
}
BENCHMARK(BM_ViewportMovingStripes)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({25, 0})
    ->Args({25, 1})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Scattered discs and a large frame: many contours, some long.
std::vector<uint8_t> maskBytes() {
  std::vector<uint8_t> m(std::size_t(kImageW) * kImageH, 0);
  for (int y = 100; y < kImageH - 100; ++y)
    for (int x = 100; x < kImageW - 100; ++x)
      if (x < 300 || y < 300 || x >= kImageW - 300 || y >= kImageH - 300) m[std::size_t(y) * kImageW + x] = 255;
  for (int c = 0; c < 400; ++c) {
    const int cx = 400 + int(noise(std::size_t(c) * 11) * 20) % (kImageW - 800);
    const int cy = 400 + int(noise(std::size_t(c) * 13 + 5) * 13) % (kImageH - 800);
    const int r = 10 + noise(std::size_t(c) * 17) % 90;
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) m[std::size_t(y) * kImageW + x] = 200;
  }
  return m;
}

void BM_TraceSelection(benchmark::State& state) {
  const std::vector<uint8_t> m = maskBytes();
  DataStorage::PixelPlane plane(DataStorage::kAlphaBit, DataStorage::kTypeU8, kImageW, kImageH);
  const int ids[] = {DataStorage::kAlphaId, -1};
  DataStorage::tSetData(plane, Rect(0, 0, kImageW, kImageH), m.data(), uint32_t(kImageW),
                        DataStorage::PixelFormat(ids, DataStorage::kTypeU8));
  const DataStorage::DataChannel& channel = *plane.channel(DataStorage::kAlphaId);
  std::size_t contours = 0;
  for (auto _ : state) {
    GPU::sSelectionOutline outline;
    outline.TraceChannel(channel);
    contours = outline.contours.size();
    benchmark::DoNotOptimize(outline.contours.data());
  }
  state.counters["contours"] = double(contours);
}
BENCHMARK(BM_TraceSelection)->Unit(benchmark::kMillisecond);

#ifdef BRISEL_HAVE_OPENCV
void BM_OpenCvFindContours(benchmark::State& state) {
  std::vector<uint8_t> m = maskBytes();
  const cv::Mat src(kImageH, kImageW, CV_8UC1, m.data());
  std::size_t contours = 0;
  for (auto _ : state) {
    cv::Mat binary;
    cv::threshold(src, binary, 127, 255, cv::THRESH_BINARY);
    std::vector<std::vector<cv::Point>> found;
    cv::findContours(binary, found, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    contours = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["contours"] = double(contours);
}
BENCHMARK(BM_OpenCvFindContours)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
