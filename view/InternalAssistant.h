#pragma once
// The image window's assistant: the live guide list, the rulers'
// resolution and the layers' bounds. Stand-in with the entry points the
// workspace uses; the view brings the drawing and snapping.

#include "view/Guideline.h"

#include <array>
#include <vector>

namespace Tavro::DataView {

class InternalAssistant {
public:
  using Bounds = std::array<double, 4>;

  void SetGuidelines(const std::vector<Guideline>& guides) { m_guides = guides; }
  const std::vector<Guideline>& Guidelines() const { return m_guides; }
  void Resolution(double& x, double& y) const {
    x = m_resX;
    y = m_resY;
  }
  void SetResolution(double x, double y) {
    m_resX = x;
    m_resY = y;
  }
  void SetLayersBounds(const std::vector<Bounds>& bounds) { m_bounds = bounds; }
  const std::vector<Bounds>& LayersBounds() const { return m_bounds; }

private:
  std::vector<Guideline> m_guides;
  double m_resX = 72.0;
  double m_resY = 72.0;
  std::vector<Bounds> m_bounds;
};

}  // namespace Tavro::DataView
