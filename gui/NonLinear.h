#pragma once
// A scale for Param that runs linearly (slope 1/e) over the lower part of the
// value range and along the power curve t^e above it.

#include "gui/Param.h"

namespace Tavro::GUI {

class NonLinear : public Param::DrawingScaleBase {
public:
  NonLinear(int sliderSteps, int valueCount, int minimumValue, double exponent);
  ~NonLinear() override;
  int ValueToSlider(int value) const override;
  int SliderToValue(int position) const override;

private:
  double m_exponent;
};

}  // namespace Tavro::GUI
