#include "gui/TavroParam.h"

#include <QCursor>
#include <QSignalBlocker>

#include <algorithm>

TavroParam::TavroParam(QWidget* parent) : ParamRow(parent, "TavroParamClass", "tavroParamLayout") {
  m_step = slider()->singleStep();
  m_lastValue = slider()->value();
  connect(spinBox(), qOverload<int>(&QSpinBox::valueChanged), slider(), &TavroSlider::setValue);
  connect(spinBox(), &QSpinBox::editingFinished, this, &TavroParam::ParamBoxEndEditing);
  connect(slider(), &TavroSlider::calculateNowSignal, this, &TavroParam::ParamBoxEndEditing);
  connect(slider(), &QSlider::valueChanged, this, &TavroParam::sliderValueChanged);
  connect(&m_delayTimer, &QTimer::timeout, this, &TavroParam::ParamBoxEndEditing);
}

int TavroParam::value() const {
  return slider()->value();
}

double TavroParam::doubleValue() const {
  return slider()->doubleValue();
}

void TavroParam::setUnits(const QString& units) {
  m_ui->labelSuffix->setText(units.isEmpty() ? QString() : QStringLiteral(", ") + units);
}

QString TavroParam::units() const {
  const QString s = m_ui->labelSuffix->text();
  return s.isEmpty() ? QString() : s.mid(2);
}

void TavroParam::sliderValueChanged(int v) {
  {
    const QSignalBlocker blocker(spinBox());
    spinBox()->setValue(v);
  }
  if (!isEnabled() || signalsBlocked()) return;
  if (isVisible() && !spinBox()->hasFocus() && slider()->rect().contains(slider()->mapFromGlobal(QCursor::pos())))
    QTimer::singleShot(0, this, &TavroParam::setSpinBoxFocus);
  if (sender() == slider() && m_delayTimer.interval() >= kMinimumDelayMs) m_delayTimer.start();
  emit sliderChanged(v);
}

void TavroParam::setSpinBoxFocus() {
  spinBox()->setFocus(Qt::OtherFocusReason);
  spinBox()->selectAll();
}

void TavroParam::ParamBoxEndEditing() {
  int v = spinBox()->value();
  if (v == m_lastValue) return;
  if (m_step > 0) v = qRound(float(v) / float(m_step)) * m_step;
  m_lastValue = v;
  {
    const QSignalBlocker blocker(slider());
    slider()->setValue(v);
  }
  {
    const QSignalBlocker blocker(spinBox());
    spinBox()->setValue(v);
  }
  calculateNowSignal();
}

void TavroParam::calculateNowSignal() {
  if (m_delayTimer.isActive()) m_delayTimer.stop();
  if (!isEnabled() || signalsBlocked()) return;
  const double d = slider()->doubleValue();
  const int i = slider()->value();
  emit valueChanged(d);
  emit valueChanged(i);
  emit valueChanged(QString::number(i));
}

void TavroParam::setIntValue(int v) {
  v = std::clamp(v, spinBox()->minimum(), spinBox()->maximum());
  if (slider()->value() == v) return;
  {
    const QSignalBlocker blocker(spinBox());
    spinBox()->setValue(v);
  }
  {
    const QSignalBlocker blocker(slider());
    slider()->setValue(v);
  }
  m_lastValue = v;
  if (!signalsBlocked()) emit sliderChanged(v);
}

void TavroParam::setDoubleValue(double d) {
  setIntValue(slider()->doubleToValue(d));
}

void TavroParam::setSteps(int s) {
  m_step = s;
  {
    const QSignalBlocker blocker(spinBox());
    spinBox()->setSingleStep(s);
  }
  const QSignalBlocker blocker(slider());
  slider()->setSingleStep(s);
}

void TavroParam::setRange(int minimum, int maximum) {
  const int remembered = slider()->value();
  {
    const QSignalBlocker blocker(spinBox());
    spinBox()->setRange(minimum, maximum);
  }
  {
    const QSignalBlocker blocker(slider());
    slider()->setRange(minimum, maximum);
  }
  setIntValue(std::min(std::max(remembered, minimum), maximum));
  // The next end of editing commits, whatever the value.
  m_lastValue = slider()->minimum() - 1;
}

void TavroParam::setRange(int minimum, int maximum, double doubleMinimum, double doubleMaximum) {
  setRange(minimum, maximum);
  if (doubleMinimum == 0.0 && doubleMaximum == 0.0) return;
  slider()->doubleMinimum = doubleMinimum;
  slider()->doubleMaximum = doubleMaximum;
  m_lastValue = slider()->minimum() - 1;
}
