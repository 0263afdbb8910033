#pragma once
// The rulers' colours and unit, filled from the style's extended palette.

#include <QColor>

#include <cstdint>

namespace Tavro::DataView {

struct RulerScheme {
  static constexpr int kBackgroundRole = 49;
  static constexpr int kMarksRole = 50;
  static constexpr int kMouseMarkRole = 51;

  QColor background{Qt::white};
  QColor marks{Qt::black};
  QColor mouseMark{136, 136, 136};
  int32_t units = 0;

  // The style's colours, each role falling back to the defaults above.
  static RulerScheme FromStyle();
};

}  // namespace Tavro::DataView
