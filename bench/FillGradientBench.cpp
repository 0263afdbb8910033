// The gradient fill of a 4096 × 4096 plane against the toolkit painter's
// linear gradient over an image of the same size: into a new plane each
// time (its tiles allocated), into the plane of the previous fill (as a
// shapes layer renders a changed gradient), and at each kernel width.
#include "document/layers/FillGradient.h"
#include "document/layers/GradientFillerKernels.h"
#include "document/layers/sGradientGeometry.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace {

using namespace Tavro::Document;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

constexpr int kSide = 4096;
constexpr uint32_t kRgba = 0x201C;

// A kSide-square fill of the given gradient kind over the whole plane:
// dithered unless the plane is float, at the given angle.
struct Fill {
  Fill(int type, int gradientType, double angle = 30) {
    sGradientSettings settings;
    settings.gradientType = gradientType;
    settings.dither = type == -3 ? 0 : 1;
    settings.angle = angle;
    const Rect frame(0, 0, kSide, kSide);
    MakeGradientGeometry(geometry, settings, frame);
    region = frame;
  }
  void into(PixelPlane& plane) const { FillGradient(plane, gradient, geometry, region, nullptr, 0, nullptr); }

  sGradient gradient;
  Private::sGradientGeometry geometry;
  Tavro::Detail::Region region;
};

void BM_FillGradient(benchmark::State& state) {
  const int type = int(state.range(0));
  const Fill fill(type, int(state.range(1)));
  for (auto _ : state) {
    PixelPlane plane(kRgba, type, kSide, kSide);
    fill.into(plane);
    benchmark::DoNotOptimize(plane);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_FillGradientInPlace(benchmark::State& state) {
  const int type = int(state.range(0));
  const Fill fill(type, int(state.range(1)));
  PixelPlane plane(kRgba, type, kSide, kSide);
  fill.into(plane);
  for (auto _ : state) {
    fill.into(plane);
    benchmark::DoNotOptimize(plane);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

// The dithered 8-bit radial fill in place with the kernels capped at one
// width: 0 plain C++, 1 SSE2, 2 AVX2 (where the processor has it).
void BM_FillGradientWidth(benchmark::State& state) {
  namespace K = Private::GradientKernels;
  const K::Level saved = K::levelCap();
  K::setLevelCap(K::Level(state.range(0)));
  const Fill fill(-1, 1, 0);
  PixelPlane plane(kRgba, -1, kSide, kSide);
  fill.into(plane);
  for (auto _ : state) {
    fill.into(plane);
    benchmark::DoNotOptimize(plane);
  }
  K::setLevelCap(saved);
  state.counters["width_used"] = double(std::min<int64_t>(K::level(), state.range(0)));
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
BENCHMARK(BM_FillGradientInPlace)
    ->Args({-1, 0})
    ->Args({-1, 1})
    ->Args({-1, 2})
    ->Args({-3, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FillGradientWidth)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QPainterLinearGradient)->Unit(benchmark::kMillisecond);

}  // namespace
