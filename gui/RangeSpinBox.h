#pragma once
// The number box of the integer parameter rows: a number typed past either
// end of the range is taken while typing and becomes that end when the
// typing ends, where the stock box refused the keystroke (999 into a box
// of 0 to 30 gave 9, -5 gave 0 by the sign being refused).

#include <QSpinBox>

class RangeSpinBox : public QSpinBox {
public:
  using QSpinBox::QSpinBox;

  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

private:
  // The typed number without prefix, suffix and spaces; false when the
  // text is no (possibly partial) whole number.
  bool typedNumber(const QString& input, QString& number) const;
};
