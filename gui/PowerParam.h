#pragma once
// The integer parameter row for values that crowd at the low end of a long
// range: the slider is linear up to a pivot, ten positions per unit, and
// compressed above it, each doubling of the distance from the minimum taking
// half the slider length of the stretch before. Commits as TavroParam does,
// with one valueChanged(int).

#include "gui/ParamRowForm.h"
#include "gui/RangeSpinBox.h"

#include <QSpinBox>
#include <QTimer>

class PowerParam : public QFrame {
  Q_OBJECT
public:
  static constexpr int kMinimumDelayMs = 90;

  explicit PowerParam(QWidget* parent = nullptr);
  ~PowerParam() override;

  void setRange(int minimum, int maximum, int pivot);
  void range(int& minimum, int& maximum, int& pivot) const;
  int value() const;
  void setText(const QString& text);
  QString text() const;
  void setTimerInterval(int ms);
  QSpinBox* spinBox() const { return m_ui->ParamBox; }
  TavroSlider* slider() const { return m_ui->ParamSlider; }
  int valueToSlider(int value) const;
  int sliderToValue(int position) const;
  int lastValue() const { return m_lastValue; }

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

  ParamRowForm<RangeSpinBox>* m_ui;
  int m_linearSpan = -1;
  int m_sliderSpan;
  int m_lastValue;
  QTimer m_delayTimer;
};
