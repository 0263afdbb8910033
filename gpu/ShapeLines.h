#pragma once
// Lines shape: points taken in pairs, each pair one segment.

#include "gpu/PointSetShape.h"

namespace Tavro::GPU {

class cShapeLines : public cPointSetShape {
public:
  using cPointSetShape::cPointSetShape;
  int Type() const override { return kLines; }
  void HitTest(const DPoint& q, bool edge, std::vector<uint32_t>& ids) const override;
  void Draw(FastViewport* viewport, const Tavro::Detail::Region& region) override;
};

}  // namespace Tavro::GPU
