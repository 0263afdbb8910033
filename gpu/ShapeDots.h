#pragma once
// Dots shape: one-pixel points.

#include "gpu/PointSetShape.h"

namespace Tavro::GPU {

class cShapeDots : public cPointSetShape {
public:
  using cPointSetShape::cPointSetShape;
  int Type() const override { return kDots; }
  void HitTest(const DPoint& q, bool edge, std::vector<uint32_t>& ids) const override;
  void Draw(FastViewport* viewport, const Tavro::Detail::Region& region) override;
};

}  // namespace Tavro::GPU
