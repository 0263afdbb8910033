#include "gui/SliderAndSpinBox.h"

#include "gui/ColorSliderNew.h"
#include "gui/TavroSpinBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace Tavro::GUI {

namespace {
constexpr int kCaptionWidth = 9;
constexpr int kSliderHeight = 16;
constexpr int kSliderTopMargin = 7;
constexpr int kSpinBoxWidth = 40;
constexpr int kSpinBoxHeight = 22;
constexpr int kSpacing = 2;
}  // namespace

SliderAndSpinBox::SliderAndSpinBox(QWidget* parent) : QWidget(parent) {
  m_caption = new QLabel(QStringLiteral("Z"), this);
  m_caption->setFixedWidth(kCaptionWidth);
  m_slider = new ColorSliderNew(this);
  m_slider->setOrientation(Qt::Horizontal);
  m_slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_slider->setFixedHeight(kSliderHeight);
  m_slider->setMouseTracking(true);
  m_slider->setTracking(false);
  m_spinBox = new TavroSpinBox(this);
  m_spinBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  m_spinBox->setFixedHeight(kSpinBoxHeight);
  m_spinBox->setFixedWidth(kSpinBoxWidth);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(kSpacing);
  layout->addWidget(m_caption);
  auto* sliderBox = new QHBoxLayout();
  sliderBox->setContentsMargins(0, kSliderTopMargin, 0, 0);
  sliderBox->addWidget(m_slider);
  layout->addLayout(sliderBox);
  layout->addWidget(m_spinBox);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  setMinimumSize(0, 0);
  connect(m_spinBox, &TavroSpinBox::valueChanged, this, &SliderAndSpinBox::OnSpinBoxChanged);
  connect(m_slider, &QSlider::valueChanged, this, &SliderAndSpinBox::OnSliderChanged);
}

SliderAndSpinBox::~SliderAndSpinBox() = default;

int SliderAndSpinBox::value() const {
  return m_spinBox->value();
}

int SliderAndSpinBox::valueToPosition(int v) const {
  const int span = m_slider->maximum() - m_slider->minimum();
  // A slider of one position, or a range of one value: all at position 0.
  if (span == 0 || m_valueCount == 1) return 0;
  const double r = double(m_valueCount - 1) / span;
  return int((v - m_minimum) / r + 0.5);
}

int SliderAndSpinBox::positionToValue(int p) const {
  const int span = m_slider->maximum() - m_slider->minimum();
  if (span == 0) return m_minimum;
  const double r = double(m_valueCount - 1) / span;
  return int(p * r + 0.5) + m_minimum;
}

void SliderAndSpinBox::moveSlider(int position) {
  m_slider->blockSignals(true);
  m_slider->setValue(position);
  m_slider->blockSignals(false);
}

void SliderAndSpinBox::setValue(int v) {
  m_spinBox->setValue(v);
  moveSlider(valueToPosition(v));
}

void SliderAndSpinBox::setRange(int min, int max) {
  m_minimum = min;
  m_valueCount = max - min + 1;
  m_spinBox->setRange(min, max);
}

void SliderAndSpinBox::setText(const QString& text) {
  m_caption->setText(text);
}

void SliderAndSpinBox::setColors(const QColor& from, const QColor& to) {
  const QColor colors[] = {from, to};
  m_slider->setColors(colors, 2);
}

void SliderAndSpinBox::OnSliderChanged(int position) {
  const int v = positionToValue(position);
  m_spinBox->blockSignals(true);
  m_spinBox->setValue(v);
  m_spinBox->blockSignals(false);
  emit valueChanged(v);
}

void SliderAndSpinBox::OnSpinBoxChanged(int v) {
  const int p = valueToPosition(v);
  if (p == m_slider->value()) return;
  moveSlider(p);
  if (!m_slider->isPressed()) emit valueChanged(v);
}

bool SliderAndSpinBox::event(QEvent* e) {
  if (e->type() == QEvent::Show || e->type() == QEvent::Resize) moveSlider(valueToPosition(m_spinBox->value()));
  return QWidget::event(e);
}

}  // namespace Tavro::GUI
