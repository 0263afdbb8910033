#pragma once
// The double parameter row: as TavroParam, with a double spin box whose
// range the slider's double range always mirrors.

#include "gui/ParamRow.h"

#include <QDoubleSpinBox>

class TavroParamDouble : public ParamRow<QDoubleSpinBox> {
  Q_OBJECT
public:
  explicit TavroParamDouble(QWidget* parent = nullptr);

  int sliderValue() const;
  double doubleValue() const;
  void setRange(int minimum, int maximum);
  void setDoubleRange(int decimals, double minimum, double maximum);
  QDoubleSpinBox* spinBox() const { return m_ui->ParamBox; }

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
};
