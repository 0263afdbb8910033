#include "gpu/ShapePie.h"

#include "gpu/Decoration.h"
#include "gpu/DrawPrograms.h"
#include "gpu/FastViewport.h"

#include <algorithm>
#include <cmath>

namespace Tavro::GPU {

namespace {
constexpr double kEdgeTolerance = 3.5;
constexpr double kRadiusUnit = 600.0;
// 2 pi less 0.05: a span this wide counts as the whole disc.
constexpr double kFullSpan = 6.233185307179586;
}  // namespace

cShapePie::cShapePie(Decoration* o, uint32_t i, bool v, const DPoint& c, uint32_t f, double r, double a, double s,
                     double e)
    : cDecoShape(o, i, v), filled(f), centre(c), radius(r), aspect(a), startAngle(s), endAngle(e) {}

int cShapePie::SegmentCount(double r) {
  int n = int(std::sqrt(std::fabs(r) / kRadiusUnit) * kMaxSegments + 0.5);
  n = std::min(n, kMaxSegments);
  if (n < kMinSegments + 1) n = kMinSegments;
  return n;
}

DPoint cShapePie::ArcPoint(double a) const {
  return {centre.x + radius * std::cos(a), centre.y - radius * aspect * std::sin(a)};
}

DRect cShapePie::Bounds() const {
  if (!visible || radius <= 0) return DRect();
  return NonEmptyBounds(centre.x - radius, centre.y - radius * aspect, centre.x + radius, centre.y + radius * aspect);
}

void cShapePie::HitTest(const DPoint& q, bool edge, std::vector<uint32_t>& ids) const {
  if (!HitTestable() || radius <= 0 || !(startAngle < endAngle)) return;
  const double dy = (q.y - centre.y) / aspect;
  const double d = std::sqrt((q.x - centre.x) * (q.x - centre.x) + dy * dy);
  bool hit;
  if (edge) {
    hit = radius - kEdgeTolerance <= d && d <= radius + kEdgeTolerance;
  } else {
    hit = d <= radius;
    if (hit && endAngle - startAngle < kFullSpan) {
      const DPoint A = ArcPoint(startAngle), B = ArcPoint(endAngle), M = ArcPoint((startAngle + endAngle) * 0.5);
      auto S = [&](const DPoint& Q) { return A.x * (B.y - Q.y) + B.x * (Q.y - A.y) + Q.x * (A.y - B.y); };
      const double sq = S(q), sm = S(M);
      hit = !((sq >= 0 && sm < 0) || (sq < 0 && sm >= 0));
    }
  }
  if (hit) ids.push_back(id);
}

void cShapePie::Prepare() {
  if (!visible) {
    vertexCount = 0;
    return;
  }
  const DAffineTransform& m = owner->transform;
  const DPoint o = m.map(0, 0), u = m.map(1, 0);
  const double s = std::hypot(u.x - o.x, u.y - o.y);
  const int n = SegmentCount(radius * s);
  const double step = (endAngle - startAngle) / n;
  for (int i = 0; i <= n; ++i) {
    const DPoint a = ArcPoint(startAngle + i * step);
    const DPoint p = m.map(a.x, a.y);
    vertices[2 * i] = float(p.x);
    vertices[2 * i + 1] = float(p.y);
  }
  vertexCount = uint64_t(n) + 1;
  if (RoundHalfAway(vertices[2 * n]) != RoundHalfAway(vertices[0]) ||
      RoundHalfAway(vertices[2 * n + 1]) != RoundHalfAway(vertices[1])) {
    vertices[2 * (n + 1)] = vertices[0];
    vertices[2 * (n + 1) + 1] = vertices[1];
    ++vertexCount;
  }
  NearestVertex(m, centre.x, centre.y, centreVertex);
}

void cShapePie::Draw(FastViewport* vp, const Tavro::Detail::Region&) {
  if (!visible || !VectorStyleDrawn() || radius <= 0 || !(startAngle < endAngle) || vertexCount == 0) return;
  GPUWidget* w = vp->Widget();
  const std::size_t n = std::size_t(vertexCount);
  if (drawStyle == 2 || drawStyle == 7) {
    if (filled)
      DrawPie(w, centreVertex, vertices, n, EffectiveColor());
    else
      DrawLines(w, vertices, n, true, EffectiveColor(), stipple, 1.0f);
  } else if (drawStyle == 8) {
    DrawTexturedShape(w, vertices, n, true, vp->Pattern4Texture(), color);
  } else {
    DrawLinesContrast(w, vertices, n, true, stipple, 1.0f);
  }
}

}  // namespace Tavro::GPU
