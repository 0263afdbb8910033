// The window of stock widgets that the style benchmarks paint, and how they
// put a style in place: one of ours or the toolkit's Fusion, with its
// palette. Header-only: include it from the program's one source.
#pragma once

#include "style/StyleRegistry.h"
#include "style/TavroStyle.h"

#include <benchmark/benchmark.h>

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

#include <memory>

namespace Tavro::Bench {

// Rows of stock widgets, one of each kind per row (ten per row).
inline std::unique_ptr<QWidget> galleryWindow(int rows) {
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

// A fresh style of that name (ours at scale, or Fusion) as the application's.
inline void installStyle(const QString& name, double scale = 1.0) {
  QStyle* style = name == QLatin1String("Fusion") ? QStyleFactory::create(name) : Tavro::Style::createStyle(name);
  if (auto* own = qobject_cast<Tavro::Style::TavroStyle*>(style)) own->setScale(scale);
  QApplication::setPalette(style->standardPalette());
  QApplication::setStyle(style);
}

// A gallery window of six rows painted into an image once per iteration, in
// the style of that name; the label names the style.
inline void paintGallery(benchmark::State& state, const QString& name) {
  installStyle(name);
  auto w = galleryWindow(6);
  w->resize(w->sizeHint());
  w->ensurePolished();
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    w->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetLabel(name.toStdString());
}

}  // namespace Tavro::Bench
