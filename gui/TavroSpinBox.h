/*
 * Gives the shared spin box template its int form with the parts that Qt's meta-object compiler
 * cannot take from a template: properties, signals and a slot. Property calls go straight to
 * spinBox(), so no second copy of a setting is kept here. Values are set through the template's
 * setValue(), and the template reports back through the emit overrides, which turn its calls into
 * this class's signals.
 */
#pragma once
// The integer spin box of the panels (see tTavroSpinBox).

#include "gui/tTavroSpinBox.h"

#include <QSpinBox>

class TavroSpinBox : public tTavroSpinBox<QSpinBox, int> {
  Q_OBJECT
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
  Q_PROPERTY(QString cleanText READ cleanText)
  Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(int value READ value WRITE setValue)
  Q_PROPERTY(int displayIntegerBase READ displayIntegerBase WRITE setDisplayIntegerBase)
  Q_PROPERTY(QAbstractSpinBox::ButtonSymbols buttonSymbols READ buttonSymbols WRITE setButtonSymbols)
  Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
public:
  explicit TavroSpinBox(QWidget* parent = nullptr);
  ~TavroSpinBox() override;

  QString suffix() const { return spinBox()->suffix(); }
  void setSuffix(const QString& s) { spinBox()->setSuffix(s); }
  QString prefix() const { return spinBox()->prefix(); }
  void setPrefix(const QString& s) { spinBox()->setPrefix(s); }
  QString cleanText() const { return spinBox()->cleanText(); }
  int minimum() const { return spinBox()->minimum(); }
  // QSpinBox keeps its range ordered: a minimum above the maximum raises the maximum too, and
  // setMaximum() lowers the minimum likewise.
  void setMinimum(int v) { spinBox()->setMinimum(v); }
  int maximum() const { return spinBox()->maximum(); }
  void setMaximum(int v) { spinBox()->setMaximum(v); }
  void setRange(int lo, int hi) { spinBox()->setRange(lo, hi); }
  int singleStep() const { return spinBox()->singleStep(); }
  // QSpinBox ignores a negative step.
  void setSingleStep(int v) { spinBox()->setSingleStep(v); }
  int value() const { return spinBox()->value(); }
  int displayIntegerBase() const { return spinBox()->displayIntegerBase(); }
  void setDisplayIntegerBase(int b) { spinBox()->setDisplayIntegerBase(b); }
  QAbstractSpinBox::ButtonSymbols buttonSymbols() const { return spinBox()->buttonSymbols(); }
  void setButtonSymbols(QAbstractSpinBox::ButtonSymbols b) { spinBox()->setButtonSymbols(b); }
  Qt::Alignment alignment() const { return spinBox()->alignment(); }
  void setAlignment(Qt::Alignment a) { spinBox()->setAlignment(a); }

signals:
  void valueChanged(int value);
  void finalizedValue(int value);
  void showPopup();

public slots:
  // The qualified name matters: a plain setValue(v) would call this slot again without end. Unlike
  // the other setters, this one goes through the template.
  void setValue(int v) { tTavroSpinBox::setValue(v); }

protected:
  // The template decides when to call these three hooks; they only emit, so timing rules belong
  // there.
  void emitValueChanged(int v) override { emit valueChanged(v); }
  void emitFinalizedValue(int v) override { emit finalizedValue(v); }
  void emitShowPopup() override { emit showPopup(); }
};
