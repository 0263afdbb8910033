// The styles beside the toolkit's Fusion style: painting a window of stock
// widgets into an image, and installing a style on a window of 300 widgets
// (setApplicationStyle, which also sets the palette and scales every window,
// beside QApplication::setStyle). Runs on the offscreen platform without a
// display.

#include <benchmark/benchmark.h>

#include "bench/BenchApplication.h"
#include "style/StyleRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>

#include <cstdlib>
#include <memory>

namespace {

QApplication* application() {
  return Tavro::Bench::paintApplication("bench_StyleBench");
}

// Rows of stock widgets, count of each kind per row.
std::unique_ptr<QWidget> window(int rows) {
  auto w = std::make_unique<QWidget>();
  auto* grid = new QGridLayout(w.get());
  for (int r = 0; r < rows; ++r) {
    int c = 0;
    grid->addWidget(new QPushButton(QStringLiteral("Button")), r, c++);
    auto* check = new QCheckBox(QStringLiteral("Check"));
    check->setChecked(r % 2);
    grid->addWidget(check, r, c++);
    grid->addWidget(new QRadioButton(QStringLiteral("Radio")), r, c++);
    auto* combo = new QComboBox;
    combo->addItem(QStringLiteral("Item"));
    grid->addWidget(combo, r, c++);
    grid->addWidget(new QSpinBox, r, c++);
    grid->addWidget(new QLineEdit(QStringLiteral("Edit")), r, c++);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setTickPosition(QSlider::TicksAbove);
    grid->addWidget(slider, r, c++);
    grid->addWidget(new QScrollBar(Qt::Horizontal), r, c++);
    auto* bar = new QProgressBar;
    bar->setValue(40);
    grid->addWidget(bar, r, c++);
    grid->addWidget(new QLabel(QStringLiteral("Label")), r, c++);
  }
  return w;
}

void install(const QString& name) {
  QStyle* style = name == QLatin1String("Fusion") ? QStyleFactory::create(name) : Tavro::Style::createStyle(name);
  QApplication::setPalette(style->standardPalette());
  QApplication::setStyle(style);
}

const char* const kStyles[] = {"TavroStyle", "DarkStyle", "MidStyle", "TavroOldStyle", "Fusion"};

void BM_PaintGallery(benchmark::State& state) {
  application();
  const QString name = QString::fromLatin1(kStyles[state.range(0)]);
  install(name);
  auto w = window(6);
  w->resize(w->sizeHint());
  w->ensurePolished();
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    w->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetLabel(name.toStdString());
}
BENCHMARK(BM_PaintGallery)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_SetApplicationStyle(benchmark::State& state) {
  application();
  install(QStringLiteral("Fusion"));
  auto w = window(30);  // 300 widgets
  w->show();
  bool dark = false;
  for (auto _ : state) {
    Tavro::Style::setApplicationStyle(
        Tavro::Style::createStyle(dark ? QStringLiteral("DarkStyle") : QStringLiteral("TavroStyle")), 1.0);
    dark = !dark;
  }
  install(QStringLiteral("Fusion"));
}
BENCHMARK(BM_SetApplicationStyle)->Unit(benchmark::kMillisecond);

void BM_QtSetStyleFusion(benchmark::State& state) {
  application();
  install(QStringLiteral("Fusion"));
  auto w = window(30);
  w->show();
  for (auto _ : state) QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}
BENCHMARK(BM_QtSetStyleFusion)->Unit(benchmark::kMillisecond);

}  // namespace
