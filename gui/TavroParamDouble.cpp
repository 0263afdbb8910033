/*
 * Keeps a double spin box and a slider with integer positions in step, and decides when a change
 * counts as finished. The two widgets feed each other through signals. The end of typing, the
 * slider's release or wheel pause and the delay timer all lead to ParamBoxEndEditing, which
 * commits through calculateNowSignal. m_lastValue remembers the slider position last committed or
 * set, so a repeated end of editing there announces nothing. The row's setters silence both
 * widgets and emit at most sliderChanged.
 */
#include "gui/TavroParamDouble.h"

#include <QCursor>
#include <QSignalBlocker>

#include <algorithm>

namespace {
constexpr int kDefaultDecimals = 2;
}  // namespace

TavroParamDouble::TavroParamDouble(QWidget* parent) : ParamRow(parent, "TavroParamDoubleClass", "vboxLayout") {
  m_step = slider()->singleStep();
  m_lastValue = slider()->value();
  slider()->doubleMinimum = spinBox()->minimum();
  slider()->doubleMaximum = spinBox()->maximum();
  connect(spinBox(), qOverload<double>(&QDoubleSpinBox::valueChanged), slider(), &TavroSlider::setDoubleValue);
  connect(slider(), &TavroSlider::valueDoubleChanged, spinBox(), &QDoubleSpinBox::setValue);
  connect(spinBox(), &QDoubleSpinBox::editingFinished, this, &TavroParamDouble::ParamBoxEndEditing);
  connect(slider(), &TavroSlider::calculateNowSignal, this, &TavroParamDouble::ParamBoxEndEditing);
  connect(slider(), &QSlider::valueChanged, this, &TavroParamDouble::sliderValueChanged);
  connect(&m_delayTimer, &QTimer::timeout, this, &TavroParamDouble::ParamBoxEndEditing);
}

int TavroParamDouble::sliderValue() const {
  return slider()->value();
}

double TavroParamDouble::doubleValue() const {
  return slider()->doubleValue();
}

void TavroParamDouble::ParamBoxEndEditing() {
  int v = slider()->doubleToValue(spinBox()->value());
  if (v == m_lastValue) return;
  // With a step of 5, position 13 becomes qRound(2.6) * 5 = 15. A step of 0 or less skips the
  // rounding.
  if (m_step > 0) v = qRound(float(v) / float(m_step)) * m_step;
  m_lastValue = v;
  slider()->setValue(v);
  if (signalsBlocked()) {
    const QSignalBlocker blocker(spinBox());
    spinBox()->setValue(slider()->doubleValue());
  }
  calculateNowSignal();
}

void TavroParamDouble::calculateNowSignal() {
  // This commit covers the change the timer was waiting for, so the timer must not announce it
  // again.
  if (m_delayTimer.isActive()) m_delayTimer.stop();
  if (!isEnabled() || signalsBlocked()) return;
  // Both values are read before the first emit, so the three overloads agree even if a receiver
  // moves the slider.
  const int i = slider()->value();
  const double d = slider()->doubleValue();
  emit valueChanged(i);
  emit valueChanged(d);
  emit valueChanged(QStringLiteral("%1").arg(d, 0, 'g'));
}

void TavroParamDouble::sliderValueChanged(int v) {
  if (!isEnabled() || signalsBlocked()) return;
  emit sliderChanged(v);
  // Focus moves only while the cursor is over the slider, so a move made from elsewhere does not
  // take it from another widget.
  if (isVisible() && !spinBox()->hasFocus() && slider()->rect().contains(slider()->mapFromGlobal(QCursor::pos()))) {
    spinBox()->setFocus(Qt::OtherFocusReason);
    spinBox()->selectAll();
  }
  // Restarting on each slider signal counts the delay from the last move. A direct call starts
  // nothing, and an interval below kMinimumDelayMs turns the delayed commit off.
  if (sender() == slider() && m_delayTimer.interval() >= kMinimumDelayMs) m_delayTimer.start();
}

void TavroParamDouble::updateSpinStep() {
  if (spinBox()->decimals() < 1) {
    spinBox()->setSingleStep(1.0);
    return;
  }
  const int sliderSpan = slider()->maximum() - slider()->minimum();
  if (sliderSpan == 0) return;
  // One spin step equals one slider step: a 0 to 1 box over a 0 to 100 slider with m_step 5 steps
  // by 0.05.
  spinBox()->setSingleStep((spinBox()->maximum() - spinBox()->minimum()) * std::max(m_step, 1) / sliderSpan);
}

void TavroParamDouble::setSteps(int s) {
  m_step = s;
  slider()->setSingleStep(s);
  updateSpinStep();
}

void TavroParamDouble::setRange(int minimum, int maximum) {
  const int remembered = slider()->value();
  {
    const QSignalBlocker blocker(slider());
    slider()->setRange(minimum, maximum);
  }
  setIntValue(std::min(std::max(remembered, minimum), maximum));
  updateSpinStep();
  // A position below the slider's range matches no real one, so the next end of editing commits
  // even without a move.
  m_lastValue = slider()->minimum() - 1;
}

void TavroParamDouble::setIntValue(int v) {
  v = std::clamp(v, slider()->minimum(), slider()->maximum());
  if (slider()->value() != v) {
    {
      const QSignalBlocker blocker(slider());
      slider()->setValue(v);
    }
    {
      const QSignalBlocker blocker(spinBox());
      spinBox()->setValue(slider()->doubleValue());
    }
    m_lastValue = v;
    if (!signalsBlocked()) emit sliderChanged(v);
    return;
  }
  // The spin box is rewritten even at an unchanged position, because its number may differ from
  // the one the slider stands for.
  const QSignalBlocker blocker(spinBox());
  spinBox()->setValue(slider()->doubleValue());
}

void TavroParamDouble::setDoubleRange(int decimals, double minimum, double maximum) {
  {
    const QSignalBlocker blocker(spinBox());
    // Decimals come first because QDoubleSpinBox rounds its bounds to them.
    spinBox()->setDecimals(decimals < 0 ? kDefaultDecimals : decimals);
    spinBox()->setRange(minimum, maximum);
  }
  {
    const QSignalBlocker blocker(slider());
    slider()->doubleMinimum = minimum;
    slider()->doubleMaximum = maximum;
  }
  updateSpinStep();
  m_lastValue = slider()->minimum() - 1;
}

void TavroParamDouble::setDoubleValue(double d) {
  setIntValue(slider()->doubleToValue(d));
}
