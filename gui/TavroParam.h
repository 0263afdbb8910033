#pragma once
// The integer parameter row of the filter panel: caption, units, spin box and
// slider showing one value. Moving or typing announces sliderChanged at once;
// the row commits (valueChanged) only when the user has finished: the
// slider's release or wheel pause, the end of typing, or the delay timer
// after the last slider move.

#include "gui/ParamRow.h"
#include "gui/RangeSpinBox.h"

#include <QSpinBox>

class TavroParam : public ParamRow<RangeSpinBox> {
  Q_OBJECT
public:
  explicit TavroParam(QWidget* parent = nullptr);

  int value() const;
  double doubleValue() const;
  void setUnits(const QString& units);
  QString units() const;
  void setRange(int minimum, int maximum);
  void setRange(int minimum, int maximum, double doubleMinimum, double doubleMaximum);
  QSpinBox* spinBox() const { return m_ui->ParamBox; }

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
};
