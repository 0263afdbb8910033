#include "gui/FittingPushButton.h"

#include "style/StyleScaling.h"

#include <algorithm>
#include <cmath>

namespace Tavro::GUI {

FittingPushButton::FittingPushButton(QWidget* parent) : QPushButton(parent) {
  // Preferred, not the push button's Minimum: the layout may take it below
  // its size hint, to the minimum hint.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FittingPushButton::minimumSizeHint() const {
  const QSize hint = sizeHint();
  const int margin = int(std::lround(kTextMargin * Style::uiScale()));
  const int fitted = fontMetrics().horizontalAdvance(text()) + 2 * margin;
  return QSize(std::min(hint.width(), fitted), hint.height());
}

}  // namespace Tavro::GUI
