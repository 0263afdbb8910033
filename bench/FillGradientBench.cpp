// The gradient fill of a 4096 × 4096 plane against the toolkit painter's
// linear gradient over an image of the same size: into a new plane each
// time (its tiles allocated), into the plane of the previous fill (as a
// shapes layer renders a changed gradient), and at each kernel width.
#include "document/layers/FillGradient.h"
#include "document/layers/sGradientGeometry.h"
#include "core/LaneWidth.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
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
    settings.dither = type == kTypeF32 ? 0 : 1;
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

// The dithered 8-bit radial fill in place with the lanes capped at 0 (the
// plain form), 128 (SSE2), 256 (AVX2) or 512 bits, as for the other
// kernels; width_used is the width the fill's record shows.
void BM_FillGradientWidth(benchmark::State& state) {
  namespace Simd = Tavro::DataStorage::Simd;
  Simd::limitLaneBits(int(state.range(0)));
  const Fill fill(-1, 1, 0);
  PixelPlane plane(kRgba, kTypeU8, kSide, kSide);
  fill.into(plane);
  for (auto _ : state) {
    fill.into(plane);
    benchmark::DoNotOptimize(plane);
  }
  int used = -1;
  for (const Simd::LaneKernel* k : Simd::laneKernels())
    if (std::string(k->name()).rfind("gradient fill", 0) == 0) used = k->lastRun();
  Simd::limitLaneBits(512);
  state.counters["width_used"] = double(used);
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
BENCHMARK(BM_FillGradientWidth)->Arg(0)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QPainterLinearGradient)->Unit(benchmark::kMillisecond);

}  // namespace
