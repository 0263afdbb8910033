#pragma once
// The image window's assistant: the live guide list, the rulers'
// resolution and the layers' bounds. Stand-in with the entry points the
// workspace uses; the view brings the drawing and snapping.

#include "view/Guideline.h"
#include "view/RulerScheme.h"
#include "view/ViewGeometry.h"

#include <QPoint>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Tavro::DataView {

class InternalAssistant {
public:
  // Snapping: no targets yet, so nothing snaps.
  bool CanSnap(uint32_t, FastViewport*) const { return false; }
  uint32_t EnabledSnapKinds() const { return m_snapKinds; }
  void SetEnabledSnapKinds(uint32_t kinds) { m_snapKinds = kinds; }
  DPoint Snap(const DPoint&, int32_t axes[2], uint32_t) {
    axes[0] = axes[1] = 0;
    return {0, 0};
  }
  void HideSnapIndicator() {}

  // The window's view hooks; rulers, grid and guidelines draw nothing yet.
  void UpdateAll() {}
  void DrawGrid(int) {}
  void SetPointerPosition(const QPoint&) {}
  void SplitModeChanged(int) {}
  void Retranslate() {}
  bool RulersShown() const { return false; }
  int RulerThickness() const { return 0; }
  // Places rulers inside (x0, y0, x1, y1) and shrinks the rectangle by them.
  void PlaceRulers(int&, int&, int&, int&) {}

  using Bounds = std::array<double, 4>;

  void SetGuidelines(const std::vector<Guideline>& guides) { m_guides = guides; }
  const std::vector<Guideline>& Guidelines() const { return m_guides; }
  void Resolution(double& x, double& y) const {
    x = m_resX;
    y = m_resY;
  }
  // A resolution that is not positive and finite keeps the one before: the
  // rulers and the grid divide by it.
  void SetResolution(double x, double y) {
    if (!(x > 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y)) return;
    m_resX = x;
    m_resY = y;
  }
  void SetLayersBounds(const std::vector<Bounds>& bounds) { m_bounds = bounds; }
  const std::vector<Bounds>& LayersBounds() const { return m_bounds; }

  RulerScheme rulerScheme;
  int origin[2] = {0, 0};

private:
  std::vector<Guideline> m_guides;
  double m_resX = 72.0;
  double m_resY = 72.0;
  std::vector<Bounds> m_bounds;
  uint32_t m_snapKinds = 0;
};

}  // namespace Tavro::DataView
