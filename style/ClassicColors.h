#pragma once
// The colours the classic drawing derives from the option's palette at the
// start of every call.

#include <QColor>

class QStyleOption;
class QWidget;

namespace Tavro::Style {

struct ClassicColors {
  ClassicColors(const QStyleOption* option, const QWidget* widget);
  QColor borderColor;         // Window darker by 178
  QColor alphaCornerColor;    // background role merged with the border, 50 %
  QColor alphaTextColor;      // Window merged with Text, 50 %
  QColor gradientStartColor;  // Button lighter by 104
  QColor gradientStopColor;   // Button darker by 105
};

}  // namespace Tavro::Style
