#pragma once
// Where a ruler's labelled, mid and small ticks fall for one viewport: the
// step chosen from the unit's ladder so that labels sit about 70 interface
// pixels apart, and the tick positions counted from the origin.

#include <vector>

namespace Tavro::DataView {

class RulerScale {
public:
  struct Label {
    int at;        // ruler pixel of the labelled tick
    double value;  // distance from the origin in whole units, without sign
  };

  static constexpr double kLabelSpacing = 70.0;  // interface pixels
  static constexpr double kSmallTickMinimum = 3.5;

  // unit: index into the unit table; pixelsPerUnit: P on screen; uiScale:
  // the interface scale.
  RulerScale(int unit, double pixelsPerUnit, double uiScale);

  // False when the unit's pixels give no scale (not positive or not finite).
  bool IsValid() const { return m_valid; }
  int Step() const { return m_step; }
  double Multiplier() const { return m_mult; }
  int Parts() const { return m_d1; }
  int SubParts() const { return m_d2; }
  double UnitsPerLabel() const { return m_step * m_mult; }
  double PixelsPerLabel() const { return m_P * UnitsPerLabel(); }
  bool SmallTicks() const { return m_d2 >= 2 && PixelsPerLabel() / m_d1 / m_d2 > kSmallTickMinimum; }

  // Ticks of a band of length L at offset, origin g in viewport pixels.
  void Layout(double g, int length, int offset, std::vector<Label>* labels, std::vector<int>* mid,
              std::vector<int>* small) const;

private:
  bool m_valid = false;
  double m_P = 0;
  int m_step = 1, m_d1 = 1, m_d2 = 1;
  double m_mult = 1;  // a power of ten; may pass any int on tiny scales
};

}  // namespace Tavro::DataView
