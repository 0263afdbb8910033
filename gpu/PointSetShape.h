#pragma once
// A shape made of a list of points (the dots and the separate segments): the
// points' copy, their bounds and their screen vertices are the same for
// every such kind; a kind adds only its hit test and how it draws.

#include "gpu/DecoShape.h"

namespace Tavro::GPU {

class cPointSetShape : public cDecoShape {
public:
  cPointSetShape(Decoration* owner, uint32_t id, bool visible, const DPoint* points, std::size_t count);
  DRect Bounds() const override;
  void Prepare() override;

  std::vector<DPoint> points;
  std::vector<float> vertices;
};

// Bounds of a point set widened by half the pen width; empty without points.
DRect PointSetBounds(const std::vector<DPoint>& points, double width);

}  // namespace Tavro::GPU
