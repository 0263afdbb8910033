/*
 * Binds the shared spin box template to QDoubleSpinBox and double, and declares the properties,
 * signals and slot that need a concrete Q_OBJECT class. Settings are read from and written to
 * spinBox() directly, while setValue() takes the template's route. Notices travel the other way,
 * from the template through the virtual emit functions to the signals.
 */
#pragma once
// The floating-point spin box of the panels (see tTavroSpinBox).

#include "gui/tTavroSpinBox.h"

#include <QDoubleSpinBox>

class TavroSpinBoxDbl : public tTavroSpinBox<QDoubleSpinBox, double> {
  Q_OBJECT
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
  Q_PROPERTY(QString cleanText READ cleanText)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(double value READ value WRITE setValue)
  Q_PROPERTY(QAbstractSpinBox::ButtonSymbols buttonSymbols READ buttonSymbols WRITE setButtonSymbols)
public:
  explicit TavroSpinBoxDbl(QWidget* parent = nullptr);
  ~TavroSpinBoxDbl() override;

  QString prefix() const { return spinBox()->prefix(); }
  void setPrefix(const QString& s) { spinBox()->setPrefix(s); }
  QString suffix() const { return spinBox()->suffix(); }
  void setSuffix(const QString& s) { spinBox()->setSuffix(s); }
  QString cleanText() const { return spinBox()->cleanText(); }
  int decimals() const { return spinBox()->decimals(); }
  // QDoubleSpinBox rounds its bounds and value to this many places, so set it before them: with
  // two decimals a minimum of 0.001 becomes 0, and raising the decimals later does not bring it
  // back.
  void setDecimals(int d) { spinBox()->setDecimals(d); }
  double minimum() const { return spinBox()->minimum(); }
  void setMinimum(double v) { spinBox()->setMinimum(v); }
  double maximum() const { return spinBox()->maximum(); }
  void setMaximum(double v) { spinBox()->setMaximum(v); }
  void setRange(double lo, double hi) { spinBox()->setRange(lo, hi); }
  double singleStep() const { return spinBox()->singleStep(); }
  void setSingleStep(double v) { spinBox()->setSingleStep(v); }
  // This is the rounded number the box holds, which can differ from the one passed to setValue().
  double value() const { return spinBox()->value(); }
  QAbstractSpinBox::ButtonSymbols buttonSymbols() const { return spinBox()->buttonSymbols(); }
  void setButtonSymbols(QAbstractSpinBox::ButtonSymbols b) { spinBox()->setButtonSymbols(b); }

signals:
  void valueChanged(double value);
  void finalizedValue(double value);
  void showPopup();

public slots:
  // Qualified so that it reaches the template's version instead of calling itself.
  void setValue(double v) { tTavroSpinBox::setValue(v); }

protected:
  // A signal cannot be declared in the template, so it reaches these through virtual calls.
  void emitValueChanged(double v) override { emit valueChanged(v); }
  void emitFinalizedValue(double v) override { emit finalizedValue(v); }
  void emitShowPopup() override { emit showPopup(); }
};
