#pragma once
// One point of an outline: a move, a line end, or the first control point
// of a cubic (whose second control point and end point follow it whatever
// their own types say).

#include <cstdint>

namespace Tavro::Document {

struct ShapePoint {
  enum Type : uint32_t { kMoveTo = 0, kLineTo = 1, kCubicTo = 2 };
  double x = 0.0;
  double y = 0.0;
  uint32_t type = kMoveTo;
};

}  // namespace Tavro::Document
