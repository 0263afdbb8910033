/*
 * Accepts out-of-range whole numbers during typing and brings them into range at the end. validate
 * turns a stock refusal into Intermediate when the text is still a whole number, and Qt passes
 * such text to fixup when editing finishes.
 */
#include "gui/RangeSpinBox.h"

#include <QRegularExpression>

#include <algorithm>

bool RangeSpinBox::typedNumber(const QString& input, QString& number) const {
  QString t = input;
  if (!prefix().isEmpty() && t.startsWith(prefix())) t.remove(0, prefix().size());
  if (!suffix().isEmpty() && t.endsWith(suffix())) t.chop(suffix().size());
  t = t.trimmed();
  static const QRegularExpression whole(QStringLiteral("^[+-]?\\d*$"));
  if (!whole.match(t).hasMatch()) return false;
  number = t;
  return true;
}

QValidator::State RangeSpinBox::validate(QString& input, int& pos) const {
  const QValidator::State stock = QSpinBox::validate(input, pos);
  if (stock != QValidator::Invalid) return stock;
  QString number;
  return typedNumber(input, number) ? QValidator::Intermediate : QValidator::Invalid;
}

void RangeSpinBox::fixup(QString& input) const {
  QString number;
  if (!typedNumber(input, number)) return;
  bool ok = false;
  // Parsed as 64 bits so that values past int survive until the clamp: 3000000000 in a box of 0 to
  // 30 becomes 30.
  const qlonglong typed = number.toLongLong(&ok);
  if (!ok) {
    // Too many digits for any number: the sign tells which end.
    if (number.count(QRegularExpression(QStringLiteral("\\d"))) == 0) return;
    input = prefix() + textFromValue(number.startsWith(QLatin1Char('-')) ? minimum() : maximum()) + suffix();
    return;
  }
  input = prefix() + textFromValue(int(std::clamp<qlonglong>(typed, minimum(), maximum()))) + suffix();
}
