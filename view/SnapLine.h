#pragma once
// One line a snap found: what the indicator shows and how far the snapped
// point moved from the input point. Empty until a candidate replaces it.

#include <cstdint>
#include <limits>

namespace Tavro::DataView {

struct SnapLine {
  enum Kind : int32_t { kHorizontal = 0, kVertical = 1, kOblique = 2 };
  static constexpr double kNone = std::numeric_limits<double>::max();

  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double dx = kNone, dy = kNone;
  int32_t kind = kOblique;

  bool Empty() const { return dx == kNone && dy == kNone; }
};

}  // namespace Tavro::DataView
