#include "gui/PowerParam.h"

#include <QCursor>
#include <QSignalBlocker>

#include <algorithm>

namespace {
// Slider positions per unit over the linear part.
constexpr int kPositionsPerUnit = 10;
// The power scale needs a linear part of at least this many units, and more
// than it plus this margin above the pivot.
constexpr int kMinimumLinearSpan = 11;
constexpr int kMinimumExcess = 10;
}  // namespace

PowerParam::PowerParam(QWidget* parent) : ParamRow(parent, "PowerParamClass", "vboxLayout") {
  connect(spinBox(), qOverload<int>(&QSpinBox::valueChanged), this, &PowerParam::sboxChanged);
  connect(slider(), &QSlider::valueChanged, this, &PowerParam::lineChanged);
  connect(spinBox(), &QSpinBox::editingFinished, this, &PowerParam::ParamBoxEndEditing);
  connect(slider(), &TavroSlider::calculateNowSignal, this, &PowerParam::ParamBoxEndEditing);
  connect(&m_delayTimer, &QTimer::timeout, this, &PowerParam::ParamBoxEndEditing);
  m_sliderSpan = spinBox()->maximum() - spinBox()->minimum();
  m_lastValue = spinBox()->value();
  const QSignalBlocker blocker(slider());
  slider()->setRange(0, m_sliderSpan);
  slider()->setValue(valueToSlider(spinBox()->value()));
}

int PowerParam::value() const {
  return spinBox()->value();
}

void PowerParam::range(int& minimum, int& maximum, int& pivot) const {
  minimum = spinBox()->minimum();
  maximum = spinBox()->maximum();
  pivot = minimum + m_linearSpan;
}

void PowerParam::setRange(int minimum, int maximum, int pivot) {
  const int current = spinBox()->value();
  const int clamped = std::min(std::max(current, minimum), maximum);
  m_linearSpan = pivot - minimum;
  if (!(m_linearSpan >= kMinimumLinearSpan && maximum - pivot > m_linearSpan + kMinimumExcess)) m_linearSpan = 0;
  m_sliderSpan = m_linearSpan > 0 ? 2 * kPositionsPerUnit * m_linearSpan : maximum - minimum;
  {
    const QSignalBlocker blocker(spinBox());
    spinBox()->setRange(minimum, maximum);
  }
  {
    const QSignalBlocker blocker(slider());
    slider()->setRange(0, m_sliderSpan);
  }
  if (clamped != current) {
    {
      const QSignalBlocker blocker(spinBox());
      spinBox()->setValue(clamped);
    }
    {
      const QSignalBlocker blocker(slider());
      slider()->setValue(valueToSlider(clamped));
    }
    m_lastValue = minimum - 1;
  }
}

int PowerParam::valueToSlider(int value) const {
  const int m = spinBox()->minimum();
  const float R = float(spinBox()->maximum() - m);
  const int L = m_linearSpan;
  const float d = float(value - m);
  if (L <= 0) return value - m;
  if (d <= L) return kPositionsPerUnit * (value - m);
  float step = float(L);
  float S = float(L);
  float P = float(L);
  while (d > P) {
    step = step / 2;
    S = S + step;
    P = 2 * P;
  }
  const float previous = S - step;
  if (P >= R) S = float(2 * L);
  const float top = R > P ? P : R;
  return qRound(((d - P / 2) * (S - previous) / (top - P / 2) + previous) * kPositionsPerUnit);
}

int PowerParam::sliderToValue(int position) const {
  const int m = spinBox()->minimum();
  const float R = float(spinBox()->maximum() - m);
  const int L = m_linearSpan;
  if (L <= 0) return m + position;
  if (position <= kPositionsPerUnit * L) return m + (position + kPositionsPerUnit / 2) / kPositionsPerUnit;
  const float t = float(position) / kPositionsPerUnit;
  float step = float(L);
  float S = float(L);
  float P = float(L);
  if (t > L && R > L) {
    do {
      step = step / 2;
      S = S + step;
      P = 2 * P;
    } while (t > S && R > P);
  }
  const float previous = S - step;
  const float top = R > P ? P : R;
  if (P >= R) S = float(2 * L);
  return m + qRound((t - previous) * (top - P / 2) / (S - previous) + P / 2);
}

bool PowerParam::focusRuleApplies() const {
  return isVisible() && !spinBox()->hasFocus() && slider()->rect().contains(slider()->mapFromGlobal(QCursor::pos()));
}

void PowerParam::sboxChanged(int v) {
  {
    const QSignalBlocker blocker(slider());
    slider()->setValue(valueToSlider(v));
  }
  if (!isEnabled() || signalsBlocked()) return;
  if (m_delayTimer.interval() >= kMinimumDelayMs) m_delayTimer.start();
  emit sliderChanged(spinBox()->value());
}

void PowerParam::lineChanged(int position) {
  {
    const QSignalBlocker blocker(spinBox());
    spinBox()->setValue(sliderToValue(position));
  }
  if (!isEnabled() || signalsBlocked()) return;
  if (focusRuleApplies()) QTimer::singleShot(0, this, &PowerParam::setSpinBoxFocus);
  if (m_delayTimer.interval() >= kMinimumDelayMs) m_delayTimer.start();
  emit sliderChanged(spinBox()->value());
}

void PowerParam::setSpinBoxFocus() {
  spinBox()->setFocus(Qt::OtherFocusReason);
  spinBox()->selectAll();
}

void PowerParam::ParamBoxEndEditing() {
  const int v = spinBox()->value();
  if (v == m_lastValue) return;
  m_lastValue = v;
  if (!isEnabled() || signalsBlocked()) return;
  if (m_delayTimer.isActive()) m_delayTimer.stop();
  emit valueChanged(v);
}

void PowerParam::setValue(int v) {
  v = std::min(std::max(v, spinBox()->minimum()), spinBox()->maximum());
  if (spinBox()->value() == v) return;
  {
    const QSignalBlocker blocker(spinBox());
    spinBox()->setValue(v);
  }
  {
    const QSignalBlocker blocker(slider());
    slider()->setValue(valueToSlider(v));
  }
  m_lastValue = v;
  if (isEnabled() && !signalsBlocked()) emit sliderChanged(spinBox()->value());
}
