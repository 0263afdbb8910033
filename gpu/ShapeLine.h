#pragma once
// Line shape: one segment.

#include "gpu/DecoShape.h"

namespace Tavro::GPU {

class cShapeLine : public cDecoShape {
public:
  cShapeLine(Decoration* owner, uint32_t id, bool visible, double x1, double y1, double x2, double y2);
  int Type() const override { return kLine; }
  DRect Bounds() const override;
  void HitTest(const DPoint& q, bool edge, std::vector<uint32_t>& ids) const override;
  void Prepare() override;
  void Draw(FastViewport* viewport, const Tavro::Detail::Region& region) override;

  double x1, y1, x2, y2;
  float vertices[4] = {0, 0, 0, 0};
};

// The hit tolerance of lines: half the pen and 1.75, at least 3.5.
double LineTolerance(double width);

}  // namespace Tavro::GPU
