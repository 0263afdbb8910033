#pragma once
// Lines shape: points taken in pairs, each pair one segment.

#include "gpu/DecoShape.h"

namespace Tavro::GPU {

class cShapeLines : public cDecoShape {
public:
  cShapeLines(Decoration* owner, uint32_t id, bool visible, const DPoint* points, std::size_t count);
  int Type() const override { return kLines; }
  DRect Bounds() const override;
  void HitTest(const DPoint& q, bool edge, std::vector<uint32_t>& ids) const override;
  void Prepare() override;
  void Draw(FastViewport* viewport, const Tavro::Detail::Region& region) override;

  std::vector<DPoint> points;
  std::vector<float> vertices;
};

}  // namespace Tavro::GPU
