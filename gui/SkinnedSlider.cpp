#include "gui/SkinnedSlider.h"

namespace Tavro::GUI {

SkinnedSlider::SkinnedSlider(QWidget* parent) : QSlider(parent) {}

SkinnedSlider::~SkinnedSlider() = default;

double SkinnedSlider::valueToDouble(int i) const {
  if (maximum() == minimum() || !hasDoubleRange()) return i;
  return doubleMinimum + double(i - minimum()) * (doubleMaximum - doubleMinimum) / double(maximum() - minimum());
}

double SkinnedSlider::doubleValue() const {
  if (!hasDoubleRange()) return 0.0;
  return valueToDouble(value());
}

int SkinnedSlider::doubleToValue(double d) const {
  if (maximum() == minimum() || !hasDoubleRange()) return qRound(d);
  return qRound((d - doubleMinimum) * double(maximum() - minimum()) / (doubleMaximum - doubleMinimum)) + minimum();
}

void SkinnedSlider::setValue(int v) {
  if (v != value()) QAbstractSlider::setValue(v);
  if (hasDoubleRange()) emit valueDoubleChanged(doubleValue());
}

void SkinnedSlider::setDoubleValue(double d) {
  if (!hasDoubleRange()) return;
  const int v = doubleToValue(d);
  if (v != value()) {
    QAbstractSlider::setValue(v);
    emit valueDoubleChanged(doubleValue());
  }
}

void SkinnedSlider::sliderChange(SliderChange change) {
  QSlider::sliderChange(change);
  if (change != SliderRangeChange) emit valueDoubleChanged(doubleValue());
}

}  // namespace Tavro::GUI
