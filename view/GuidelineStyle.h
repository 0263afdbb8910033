#pragma once
// The pen of the guidelines: colour and decoration stipple (low 16 bits the
// pattern, bits 16-23 its repeat factor).

#include <QColor>

#include <cstdint>

namespace Tavro::DataView {

struct GuidelineStyle {
  QColor color{0, 255, 255, 255};
  uint32_t stipple = 0x1FFFF;
};

}  // namespace Tavro::DataView
