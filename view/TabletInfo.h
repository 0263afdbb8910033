#pragma once
// The pen record handed to a view tool's pointer handlers; a null record
// means mouse input.

#include <cstdint>

namespace Tavro::DataView {

struct TabletInfo {
  int32_t z = 0;
  float pressure = 0.0f;
  float tangentialPressure = 0.0f;
  int32_t xTilt = 0;
  int32_t yTilt = 0;
  float rotation = 0.0f;
  int32_t device = 0;
  int32_t pointerType = 0;  // 0 unspecified, 1 pen, 2 cursor, 3 eraser
};

}  // namespace Tavro::DataView
