#pragma once
// Area shape: a rectangle, filled or as a one-pixel frame over its
// outermost pixels.

#include "gpu/DecoShape.h"

namespace Tavro::GPU {

class cShapeArea : public cDecoShape {
public:
  cShapeArea(Decoration* owner, uint32_t id, bool visible, bool filled, double x0, double y0, double x1, double y1);
  int Type() const override { return kArea; }
  DRect Bounds() const override;
  void HitTest(const DPoint& q, bool edge, std::vector<uint32_t>& ids) const override;
  void Prepare() override;
  void Draw(FastViewport* viewport, const Tavro::Detail::Region& region) override;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }

  bool filled;
  double x0, y0, x1, y1;  // x1 and y1 exclusive
  float vertices[10] = {};
};

}  // namespace Tavro::GPU
