#pragma once
// The integer parameter row of the filter panel: caption, units, spin box and
// slider showing one value. Moving or typing announces sliderChanged at once;
// the row commits (valueChanged) only when the user has finished: the
// slider's release or wheel pause, the end of typing, or the delay timer
// after the last slider move.

#include "gui/ParamRowForm.h"
#include "gui/RangeSpinBox.h"

#include <QSpinBox>
#include <QTimer>

class TavroParam : public QFrame {
  Q_OBJECT
public:
  static constexpr int kMinimumDelayMs = 90;

  explicit TavroParam(QWidget* parent = nullptr);
  ~TavroParam() override;

  int value() const;
  double doubleValue() const;
  void setText(const QString& text);
  QString text() const;
  void setUnits(const QString& units);
  QString units() const;
  void setRange(int minimum, int maximum);
  void setRange(int minimum, int maximum, double doubleMinimum, double doubleMaximum);
  void setTimerInterval(int ms);
  QSpinBox* spinBox() const { return m_ui->ParamBox; }
  TavroSlider* slider() const { return m_ui->ParamSlider; }
  const QTimer& delayTimer() const { return m_delayTimer; }
  int lastValue() const { return m_lastValue; }

signals:
  void valueChanged(double value);
  void valueChanged(int value);
  void valueChanged(const QString& value);
  void sliderChanged(int value);

public slots:
  void setIntValue(int v);
  void setDoubleValue(double d);
  void setSteps(int s);
  void ParamBoxEndEditing();
  void sliderValueChanged(int v);
  void setSpinBoxFocus();
  void calculateNowSignal();

private:
  int m_step;
  int m_lastValue;
  QTimer m_delayTimer;
  ParamRowForm<RangeSpinBox>* m_ui;
};
