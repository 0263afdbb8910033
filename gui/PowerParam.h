#pragma once
// The integer parameter row for values that crowd at the low end of a long
// range: the slider is linear up to a pivot, ten positions per unit, and
// compressed above it, each doubling of the distance from the minimum taking
// half the slider length of the stretch before. Commits as TavroParam does,
// with one valueChanged(int).

#include "gui/ParamRow.h"
#include "gui/RangeSpinBox.h"

#include <QSpinBox>

class PowerParam : public ParamRow<RangeSpinBox> {
  Q_OBJECT
public:
  explicit PowerParam(QWidget* parent = nullptr);

  void setRange(int minimum, int maximum, int pivot);
  void range(int& minimum, int& maximum, int& pivot) const;
  int value() const;
  QSpinBox* spinBox() const { return m_ui->ParamBox; }
  int valueToSlider(int value) const;
  int sliderToValue(int position) const;

signals:
  void sliderChanged(int value);
  void valueChanged(int value);

public slots:
  void setValue(int v);
  void setIntValue(int v) { setValue(v); }
  void ParamBoxEndEditing();
  void sboxChanged(int v);
  void lineChanged(int position);
  void setSpinBoxFocus();

private:
  bool focusRuleApplies() const;

  int m_linearSpan = -1;
  int m_sliderSpan;
};
