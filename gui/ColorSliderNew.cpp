/*
 * Draws the slider through the style and keeps its marker in step with the value. The half handle
 * width follows the interface scale; markerOffset uses it to turn the value into pixels, and
 * paintEvent hands both to the style.
 */
#include "gui/ColorSliderNew.h"

#include "style/StyleOptions.h"
#include "style/StyleScaling.h"

#include <QEvent>
#include <QPainter>

namespace Tavro::GUI {

namespace {
constexpr int kHalfHandleAtScale1 = 5;
}

ColorSliderNew::ColorSliderNew(QWidget* parent) : GeneralSlider(parent) {
  m_halfHandle = scaledHalfHandle();
}

ColorSliderNew::~ColorSliderNew() = default;

int ColorSliderNew::scaledHalfHandle() {
  // The cast drops the fraction: a scale of 1.5 gives 7, not 8.
  return int(Style::uiScale() * kHalfHandleAtScale1);
}

int ColorSliderNew::markerOffset() const {
  const int range = maximum() - minimum();
  if (range == 0) return 0;
  // The marker travels the axis less one full handle: value 25 in 0 to 100 on a 210 pixel axis
  // with half handle 5 gives 25 * 200 / 100 = 50.
  return nearest(double(value() - minimum()) * double(axisLength() - 2 * m_halfHandle) / double(range));
}

bool ColorSliderNew::event(QEvent* e) {
  if (e->type() == QEvent::StyleChange) {
    m_halfHandle = scaledHalfHandle();
    update();
  }
  return QSlider::event(e);
}

void ColorSliderNew::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Style::ColorSliderStyleOption option;
  option.initFrom(this);
  option.handlePosition = markerOffset();
  option.handleHalfWidth = m_halfHandle;
  option.grooveBrush = m_trackBrush;
  style()->drawComplexControl(QStyle::ComplexControl(Style::CC_ColorSlider), &option, &painter, this);
}

}  // namespace Tavro::GUI
