// The widget set beside its nearest stock widgets, all under Qt's Fusion
// style, painted into an image: a parameter row beside a label, a spin box
// and a slider laid out the same way; the tab bar beside QTabBar; the
// general slider beside QSlider; and the dialogs' drop shadow on 600 x 400
// beside a QGraphicsDropShadowEffect on a widget of that size. Runs on the
// offscreen platform without a display.

#include <benchmark/benchmark.h>

#include "bench/BenchApplication.h"
#include "gui/GeneralSlider.h"
#include "gui/Param.h"
#include "gui/RangeGradientSlider.h"
#include "gui/TabBar.h"
#include "style/DropShadow.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabBar>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kShadowWidth = 600;
constexpr int kShadowHeight = 400;
// Used as a margin in both shadow benchmarks: each paints into an image of 600 + 2 * 8 = 616 by
// 400 + 2 * 8 = 416 pixels, so the two times cover the same area.
constexpr int kShadowSize = 8;

// Must run before a benchmark constructs a widget, since QWidget needs a living QApplication. The
// static flag makes Fusion apply once per process, however many benchmarks call this; QApplication
// takes ownership of the style object.
QApplication* application() {
  QApplication* app = Tavro::Bench::paintApplication("bench_WidgetBench");
  static bool styled = false;
  if (!styled) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    styled = true;
  }
  return app;
}

// Lays the widget out at the size and paints it into an image per iteration.
void paintLoop(benchmark::State& state, QWidget* w, const QSize& size) {
  // Sizing, polishing and activating the layout come before the loop, so this first-time work
  // stays out of the measured time. The layout spreads the size set just above it, so the resize
  // has to come first. Widgets without a layout, such as QSlider, skip the activation.
  w->resize(size);
  w->ensurePolished();
  if (w->layout()) w->layout()->activate();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Clearing is part of each measured iteration. Without it, translucent pixels would build up
    // over those of the previous pass.
    image.fill(Qt::transparent);
    w->render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}

void BM_ParamRow(benchmark::State& state) {
  application();
  Tavro::GUI::Param row;
  row.setRange(0, 100);
  row.setText(QStringLiteral("Opacity"));
  row.setValue(75);
  paintLoop(state, &row, QSize(250, 47));
}
BENCHMARK(BM_ParamRow);

// Value, range, text and the 250 x 47 size match BM_ParamRow, so the two results can be compared
// directly.
void BM_StockLabelSpinSlider(benchmark::State& state) {
  application();
  QWidget row;
  auto* column = new QVBoxLayout(&row);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* line = new QHBoxLayout;
  // The label and the spin box enter this layout while it has no parent widget. The later
  // addLayout call hands them to row, which deletes them when it leaves scope.
  line->addWidget(new QLabel(QStringLiteral("Opacity")));
  auto* spin = new QSpinBox;
  spin->setRange(0, 100);
  spin->setValue(75);
  line->addWidget(spin);
  column->addLayout(line);
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setRange(0, 100);
  slider->setValue(75);
  column->addWidget(slider);
  paintLoop(state, &row, QSize(250, 47));
}
BENCHMARK(BM_StockLabelSpinSlider);

void BM_GeneralSliderRamp(benchmark::State& state) {
  application();
  Tavro::GUI::GeneralSlider slider;
  slider.setOrientation(Qt::Horizontal);
  const QColor ramp[] = {Qt::blue, Qt::yellow, Qt::red};
  // The count has to match the length of ramp, because a bare array passed this way carries no
  // size.
  slider.setColors(ramp, 3);
  paintLoop(state, &slider, QSize(250, 20));
}
BENCHMARK(BM_GeneralSliderRamp);

void BM_StockSlider(benchmark::State& state) {
  application();
  QSlider slider(Qt::Horizontal);
  paintLoop(state, &slider, QSize(250, 20));
}
BENCHMARK(BM_StockSlider);

void BM_RangeGradientSlider(benchmark::State& state) {
  application();
  Tavro::GUI::RangeGradientSlider slider;
  slider.setPaired(true);
  // The last two positions are equal, so the painted state has two of them coinciding at 0.8.
  slider.setPositions({0.1f, 0.3f, 0.8f, 0.8f});
  paintLoop(state, &slider, QSize(250, 24));
}
BENCHMARK(BM_RangeGradientSlider);

// One body serves both tab bars, so a bar type needs Qt's addTab and sizeHint signatures. The
// width is fixed at 400 while the height comes from the bar's own hint, so the two benchmarks may
// paint images of different heights.
template <class Bar>
void tabBarLoop(benchmark::State& state) {
  application();
  Bar bar;
  for (const char* t : {"Layers", "Channels", "History", "Navigator"}) bar.addTab(QString::fromLatin1(t));
  paintLoop(state, &bar, QSize(400, bar.sizeHint().height()));
}

void BM_TabBar(benchmark::State& state) {
  tabBarLoop<Tavro::GUI::TabBar>(state);
}
BENCHMARK(BM_TabBar);

void BM_StockTabBar(benchmark::State& state) {
  tabBarLoop<QTabBar>(state);
}
BENCHMARK(BM_StockTabBar);

// Laying the tabs out again (the size hints of every tab), as a current-tab
// change does.
template <class Bar>
void tabHintLoop(benchmark::State& state) {
  application();
  Bar bar;
  for (const char* t : {"Layers", "Channels", "History", "Navigator"}) bar.addTab(QString::fromLatin1(t));
  for (auto _ : state) {
    int total = 0;
    // With four tabs, an iteration asks for four tab rectangles and asks four times for the bar's
    // minimum size hint. The sum goes on to DoNotOptimize, which keeps the compiler from dropping
    // the queries.
    for (int i = 0; i < bar.count(); ++i) total += bar.tabRect(i).width() + bar.minimumSizeHint().width();
    bar.setTabText(0, total % 2 ? QStringLiteral("Layers") : QStringLiteral("Layer"));
    benchmark::DoNotOptimize(total);
  }
}

void BM_TabBarRelayout(benchmark::State& state) {
  tabHintLoop<Tavro::GUI::TabBar>(state);
}
BENCHMARK(BM_TabBarRelayout);

void BM_StockTabBarRelayout(benchmark::State& state) {
  tabHintLoop<QTabBar>(state);
}
BENCHMARK(BM_StockTabBarRelayout);

void BM_DrawDropShadow(benchmark::State& state) {
  application();
  QImage image(kShadowWidth + 2 * kShadowSize, kShadowHeight + 2 * kShadowSize, QImage::Format_ARGB32_Premultiplied);
  // The body sits in the top left corner, so the spare 16 pixels of the image lie to its right and
  // below it.
  const QRect body(0, 0, kShadowWidth, kShadowHeight);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    // The painter is opened and ended within the iteration, so its setup counts towards the time.
    // The shadow goes down first and the body's fill then covers the part beneath it.
    QPainter painter(&image);
    Tavro::GUI::drawDropShadow(painter, body, kShadowSize, kShadowSize, 0.3);
    painter.fillRect(body, Qt::lightGray);
    painter.end();
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_DrawDropShadow);

void BM_GraphicsDropShadowEffect(benchmark::State& state) {
  application();
  QWidget holder;
  holder.resize(kShadowWidth + 2 * kShadowSize, kShadowHeight + 2 * kShadowSize);
  auto* body = new QWidget(&holder);
  body->setGeometry(0, 0, kShadowWidth, kShadowHeight);
  // A plain child QWidget paints nothing by itself. Without the filled background the effect would
  // have no opaque pixels to cast a shadow from.
  body->setAutoFillBackground(true);
  auto* effect = new QGraphicsDropShadowEffect;
  effect->setBlurRadius(2 * kShadowSize);
  // Both offsets come to 8 / 2 + 2 = 6 pixels, right and down. The colour's alpha of 77 out of 255
  // is about 0.3, the last argument drawDropShadow gets in the other benchmark. The body takes
  // ownership of the effect.
  effect->setOffset(kShadowSize / 2 + 2, kShadowSize / 2 + 2);
  effect->setColor(QColor(0, 0, 0, 77));
  body->setGraphicsEffect(effect);
  QImage image(holder.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the holder's own background, so the image stays transparent
    // wherever neither the body nor its shadow is painted.
    holder.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_GraphicsDropShadowEffect);

}  // namespace
