#pragma once
// One shape of a decoration: its id, visibility and a copy of the pen taken
// when it was added; the kinds add geometry and screen vertices.

#include "gpu/ViewTypes.h"
#include "storage/Region.h"

#include <QColor>

#include <cstdint>
#include <vector>

namespace Tavro::GPU {

class Decoration;
class FastViewport;

class cDecoShape {
public:
  enum Kind : int { kDots = 1, kLine = 2, kLines = 3, kArea = 5, kPie = 6, kImage = 7 };

  cDecoShape(Decoration* owner, uint32_t id, bool visible);
  cDecoShape(const cDecoShape&) = delete;
  cDecoShape& operator=(const cDecoShape&) = delete;
  virtual ~cDecoShape();

  virtual int Type() const = 0;
  virtual DRect Bounds() const = 0;
  virtual void HitTest(const DPoint& q, bool edge, std::vector<uint32_t>& ids) const = 0;
  virtual void Prepare() = 0;
  virtual void Draw(FastViewport* viewport, const Tavro::Detail::Region& region) = 0;
  virtual bool ProfileChanged() { return false; }
  virtual bool HasGPUObjects() { return false; }
  virtual void ReleaseGPUObjects(FastViewport*) {}

  // Ids with the top bit set take part in hit tests.
  bool HitTestable() const { return int32_t(id) < 0 && visible; }
  // The colour with its alpha multiplied by the shape opacity.
  QColor EffectiveColor() const;
  // Whether the style draws vector shapes.
  bool VectorStyleDrawn() const { return drawStyle == 2 || drawStyle == 7 || drawStyle == 8 || drawStyle == 9; }

  Decoration* owner;
  uint32_t id;
  bool visible;
  uint32_t drawStyle;
  float opacity;
  QColor color;
  uint32_t stipple;
  double width;
};

// Distance from q to the segment ab.
double SegmentDistance(const DPoint& q, const DPoint& a, const DPoint& b);
// A rectangle of doubles kept non-empty: an edge equal to its opposite one
// moves out by 1e-5.
DRect NonEmptyBounds(double x0, double y0, double x1, double y1);
// The mapped point taken to whole pixels, halves away from zero.
void NearestVertex(const DAffineTransform& m, double x, double y, float* out);

}  // namespace Tavro::GPU
