#pragma once
// Dots shape: one-pixel points.

#include "gpu/DecoShape.h"

namespace Tavro::GPU {

class cShapeDots : public cDecoShape {
public:
  cShapeDots(Decoration* owner, uint32_t id, bool visible, const DPoint* points, std::size_t count);
  int Type() const override { return kDots; }
  DRect Bounds() const override;
  void HitTest(const DPoint& q, bool edge, std::vector<uint32_t>& ids) const override;
  void Prepare() override;
  void Draw(FastViewport* viewport, const Tavro::Detail::Region& region) override;

  std::vector<DPoint> points;
  std::vector<float> vertices;
};

// Bounds of a point set widened by half the pen width; empty without points.
DRect PointSetBounds(const std::vector<DPoint>& points, double width);

}  // namespace Tavro::GPU
