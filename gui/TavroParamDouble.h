#pragma once
// The double parameter row: as TavroParam, with a double spin box whose
// range the slider's double range always mirrors.

#include "gui/ParamRowForm.h"

#include <QDoubleSpinBox>
#include <QTimer>

class TavroParamDouble : public QFrame {
  Q_OBJECT
public:
  static constexpr int kMinimumDelayMs = 90;

  explicit TavroParamDouble(QWidget* parent = nullptr);
  ~TavroParamDouble() override;

  int sliderValue() const;
  double doubleValue() const;
  void setText(const QString& text);
  QString text() const;
  void setRange(int minimum, int maximum);
  void setDoubleRange(int decimals, double minimum, double maximum);
  void setTimerInterval(int ms);
  QDoubleSpinBox* spinBox() const { return m_ui->ParamBox; }
  TavroSlider* slider() const { return m_ui->ParamSlider; }
  const QTimer& delayTimer() const { return m_delayTimer; }
  int lastValue() const { return m_lastValue; }

signals:
  void valueChanged(int value);
  void valueChanged(double value);
  void valueChanged(const QString& value);
  void sliderChanged(int value);

public slots:
  void setIntValue(int v);
  void setDoubleValue(double d);
  void setSteps(int s);
  void ParamBoxEndEditing();
  void sliderValueChanged(int v);
  void calculateNowSignal();

private:
  void updateSpinStep();

  int m_step;
  int m_lastValue;
  QTimer m_delayTimer;
  ParamRowForm<QDoubleSpinBox>* m_ui;
};
