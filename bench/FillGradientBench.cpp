// The gradient fill of a 4096 × 4096 plane against the toolkit painter's
// linear gradient over an image of the same size.
#include "document/layers/FillGradient.h"
#include "document/layers/sGradientGeometry.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace Tavro::Document;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

constexpr int kSide = 4096;
constexpr uint32_t kRgba = 0x201C;

void BM_FillGradient(benchmark::State& state) {
  const int type = int(state.range(0)), gradientType = int(state.range(1));
  sGradient gradient;
  sGradientSettings settings;
  settings.gradientType = gradientType;
  settings.dither = type == -3 ? 0 : 1;
  settings.angle = 30;
  Private::sGradientGeometry geometry;
  const Rect frame(0, 0, kSide, kSide);
  MakeGradientGeometry(geometry, settings, frame);
  Tavro::Detail::Region region;
  region = frame;
  for (auto _ : state) {
    PixelPlane plane(kRgba, type, kSide, kSide);
    FillGradient(plane, gradient, geometry, region, nullptr, 0, nullptr);
    benchmark::DoNotOptimize(plane);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_QPainterLinearGradient(benchmark::State& state) {
  QImage image(kSide, kSide, QImage::Format_ARGB32);
  QLinearGradient g(0, kSide / 2.0, kSide, kSide / 2.0);
  g.setColorAt(0, Qt::black);
  g.setColorAt(1, Qt::white);
  for (auto _ : state) {
    QPainter p(&image);
    p.fillRect(image.rect(), g);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

BENCHMARK(BM_FillGradient)->Args({-1, 0})->Args({-1, 1})->Args({-1, 2})->Args({-3, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterLinearGradient)->Unit(benchmark::kMillisecond);

}  // namespace
