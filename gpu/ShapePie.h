#pragma once
// Pie shape: an elliptic arc closed by its chord, or filled as a fan from
// its centre; the segment count follows the on-screen radius.

#include "gpu/DecoShape.h"

namespace Tavro::GPU {

class cShapePie : public cDecoShape {
public:
  static constexpr int kMaxSegments = 250;
  static constexpr int kMinSegments = 6;
  static constexpr int kMaxVertices = kMaxSegments + 2;

  cShapePie(Decoration* owner, uint32_t id, bool visible, const DPoint& centre, uint32_t filled, double radius,
            double aspect, double startAngle, double endAngle);
  int Type() const override { return kPie; }
  DRect Bounds() const override;
  void HitTest(const DPoint& q, bool edge, std::vector<uint32_t>& ids) const override;
  void Prepare() override;
  void Draw(FastViewport* viewport, const Tavro::Detail::Region& region) override;
  // Segments for a radius of r viewport pixels.
  static int SegmentCount(double r);
  DPoint ArcPoint(double a) const;

  uint32_t filled;
  DPoint centre;
  double radius, aspect, startAngle, endAngle;
  float centreVertex[2] = {0, 0};
  float vertices[kMaxVertices * 2] = {};
  uint64_t vertexCount = 0;
};

}  // namespace Tavro::GPU
