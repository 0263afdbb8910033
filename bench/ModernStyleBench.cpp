// The modern styles beside the toolkit's Fusion style: painting a window of
// stock widgets into an image, and the text glow of a hovered text-only tool
// button at scales 1 and 1.5 beside the same button unhovered (which draws no
// glow). Runs on the offscreen platform without a display.

#include <benchmark/benchmark.h>

#include "bench/BenchApplication.h"
#include "style/StyleRegistry.h"
#include "style/TavroStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include <cstdlib>
#include <memory>

namespace {

QApplication* application() {
  return Tavro::Bench::paintApplication("bench_ModernStyleBench");
}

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

void install(const QString& name, double scale = 1.0) {
  QStyle* style = name == QLatin1String("Fusion") ? QStyleFactory::create(name) : Tavro::Style::createStyle(name);
  if (auto* own = qobject_cast<Tavro::Style::TavroStyle*>(style)) own->setScale(scale);
  QApplication::setPalette(style->standardPalette());
  QApplication::setStyle(style);
}

const char* const kStyles[] = {"ModernStyle", "ModernGray", "Fusion"};

void BM_PaintModernGallery(benchmark::State& state) {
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
BENCHMARK(BM_PaintModernGallery)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A text-only tool button of shape "None" drawn hovered (range 1: with the
// glow) or not, at scale 1 (range 0 = 100) or 1.5 (150).
void BM_ToolButtonGlow(benchmark::State& state) {
  application();
  const double scale = state.range(0) / 100.0;
  const bool hovered = state.range(1) != 0;
  install(QStringLiteral("ModernGray"), scale);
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
