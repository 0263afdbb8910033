// The styles beside the toolkit's Fusion style: painting a window of stock
// widgets into an image, and installing a style on a window of 300 widgets
// (setApplicationStyle, which also sets the palette and scales every window,
// beside QApplication::setStyle). Runs on the offscreen platform without a
// display.

#include <benchmark/benchmark.h>

#include "bench/BenchApplication.h"
#include "bench/StyleGallery.h"
#include "style/StyleRegistry.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTabWidget>

#include <cstdlib>
#include <memory>

namespace {

QApplication* application() {
  return Tavro::Bench::paintApplication("bench_StyleBench");
}

const char* const kStyles[] = {"TavroStyle", "DarkStyle", "MidStyle", "TavroOldStyle", "Fusion"};

void BM_PaintGallery(benchmark::State& state) {
  application();
  Tavro::Bench::paintGallery(state, QString::fromLatin1(kStyles[state.range(0)]));
}
BENCHMARK(BM_PaintGallery)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_SetApplicationStyle(benchmark::State& state) {
  application();
  Tavro::Bench::installStyle(QStringLiteral("Fusion"));
  auto w = Tavro::Bench::galleryWindow(30);  // 300 widgets
  w->show();
  bool dark = false;
  for (auto _ : state) {
    Tavro::Style::setApplicationStyle(
        Tavro::Style::createStyle(dark ? QStringLiteral("DarkStyle") : QStringLiteral("TavroStyle")), 1.0);
    dark = !dark;
  }
  Tavro::Bench::installStyle(QStringLiteral("Fusion"));
}
BENCHMARK(BM_SetApplicationStyle)->Unit(benchmark::kMillisecond);

void BM_QtSetStyleFusion(benchmark::State& state) {
  application();
  Tavro::Bench::installStyle(QStringLiteral("Fusion"));
  auto w = Tavro::Bench::galleryWindow(30);
  w->show();
  for (auto _ : state) QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}
BENCHMARK(BM_QtSetStyleFusion)->Unit(benchmark::kMillisecond);

}  // namespace
