/*
 * Maps values to slider positions and back along the lower of two curves, t^e and t/e, over the
 * range scaled to 0..1.
 */
#include "gui/NonLinear.h"

#include <algorithm>
#include <cmath>

namespace Tavro::GUI {

NonLinear::NonLinear(int sliderSteps, int valueCount, int minimumValue, double exponent)
    : DrawingScaleBase(sliderSteps, valueCount, minimumValue), m_exponent(exponent) {}

NonLinear::~NonLinear() = default;

int NonLinear::ValueToSlider(int value) const {
  // A range of one value, or a slider of one position, has only position 0.
  if (m_valueCount <= 1 || m_sliderSteps <= 1) return 0;
  const double e = m_exponent;
  const double t = std::min(double(std::max(value, m_minimum) - m_minimum), double(m_valueCount - 1)) /
                   double(m_valueCount - 1);
  // With e = 0.5, 101 steps and values 0 to 100, value 4 takes the line (0.08, position 8) and
  // value 64 the power (0.8, position 80).
  const double s = std::min(std::pow(t, e), t / e);
  return Param::nearest((m_sliderSteps - 1) * s);
}

int NonLinear::SliderToValue(int position) const {
  if (m_valueCount <= 1 || m_sliderSteps <= 1) return m_minimum;
  const double e = m_exponent;
  const double s = double(position) / double(m_sliderSteps - 1);
  // Inverting the lower of two rising curves takes the higher of their inverses.
  const double t = std::max(std::pow(s, 1.0 / e), e * s);
  return Param::nearest((m_valueCount - 1) * t) + m_minimum;
}

}  // namespace Tavro::GUI
