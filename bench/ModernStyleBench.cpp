// The modern styles beside the toolkit's Fusion style: painting a window of
// stock widgets into an image, and the text glow of a hovered text-only tool
// button at scales 1 and 1.5 beside the same button unhovered (which draws no
// glow). Runs on the offscreen platform without a display.

#include <benchmark/benchmark.h>

#include "bench/BenchApplication.h"
#include "bench/StyleGallery.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>

#include <cstdlib>

namespace {

QApplication* application() {
  return Tavro::Bench::paintApplication("bench_ModernStyleBench");
}

const char* const kStyles[] = {"ModernStyle", "ModernGray", "Fusion"};

void BM_PaintModernGallery(benchmark::State& state) {
  application();
  Tavro::Bench::paintGallery(state, QString::fromLatin1(kStyles[state.range(0)]));
}
BENCHMARK(BM_PaintModernGallery)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A text-only tool button of shape "None" drawn hovered (range 1: with the
// glow) or not, at scale 1 (range 0 = 100) or 1.5 (150).
void BM_ToolButtonGlow(benchmark::State& state) {
  application();
  const double scale = state.range(0) / 100.0;
  const bool hovered = state.range(1) != 0;
  Tavro::Bench::installStyle(QStringLiteral("ModernGray"), scale);
  QToolButton button;
  button.setProperty("tavroShape", QStringLiteral("None"));
  button.setToolButtonStyle(Qt::ToolButtonTextOnly);
  button.setText(QStringLiteral("Retouch"));
  button.resize(int(90 * scale), int(28 * scale));
  QStyleOptionToolButton option;
  option.initFrom(&button);
  option.rect = QRect(QPoint(0, 0), button.size());
  option.text = button.text();
  option.toolButtonStyle = Qt::ToolButtonTextOnly;
  option.state = QStyle::State_Enabled | (hovered ? QStyle::State_MouseOver : QStyle::State_None);
  QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QApplication::style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, &button);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetLabel(hovered ? "hovered (glow)" : "unhovered");
}
BENCHMARK(BM_ToolButtonGlow)->ArgsProduct({{100, 150}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
