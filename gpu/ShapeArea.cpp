#include "gpu/ShapeArea.h"

#include "gpu/Decoration.h"
#include "gpu/DrawPrograms.h"
#include "gpu/FastViewport.h"

#include <cmath>

namespace Tavro::GPU {

namespace {
constexpr double kEdgeTolerance = 3.5;
constexpr double kDegreesPerRadian = 57.295780181884766;

int wholeDegrees(double a) {
  return int(a < 0 ? a - 0.5 : a + 0.5);
}
}  // namespace

cShapeArea::cShapeArea(Decoration* o, uint32_t i, bool v, bool f, double l, double t, double r, double b)
    : cDecoShape(o, i, v), filled(f), x0(l), y0(t), x1(r), y1(b) {}

DRect cShapeArea::Bounds() const {
  if (!visible || Empty()) return DRect();
  return NonEmptyBounds(x0, y0, x1, y1);
}

void cShapeArea::HitTest(const DPoint& q, bool edge, std::vector<uint32_t>& ids) const {
  if (!HitTestable() || Empty()) return;
  bool hit;
  if (edge) {
    const DPoint c[4] = {{x0, y0}, {x1 - 1, y0}, {x1 - 1, y1 - 1}, {x0, y1 - 1}};
    hit = false;
    for (int i = 0; i < 4 && !hit; ++i) hit = SegmentDistance(q, c[i], c[(i + 1) % 4]) <= kEdgeTolerance;
  } else {
    hit = x0 <= q.x && q.x < x1 && y0 <= q.y && q.y < y1;
  }
  if (hit) ids.push_back(id);
}

void cShapeArea::Prepare() {
  if (!visible || Empty()) return;
  const DAffineTransform& m = owner->transform;
  NearestVertex(m, x0, y0, vertices);
  NearestVertex(m, x1, y0, vertices + 2);
  NearestVertex(m, x1, y1, vertices + 4);
  NearestVertex(m, x0, y1, vertices + 6);
  if (!filled) {
    // Pull the far sides in by a pixel so that the frame runs over the
    // outermost pixels of the area, whatever the orientation.
    double dx = vertices[2] - vertices[0], dy = vertices[3] - vertices[1];
    const double len = std::hypot(dx, dy);
    if (len > 0) {
      dx /= len;
      dy /= len;
    } else {
      dx = 1;
      dy = 0;
    }
    const int a = wholeDegrees(std::atan2(dy, dx) * kDegreesPerRadian);
    // Viewport y grows downwards: a first side pointing down (90 to 179)
    // puts vertices 0 and 1 on the right and 1 and 2 at the bottom.
    int X, XY, Y;
    if (a >= 0 && a <= 89) {
      X = 1, XY = 2, Y = 3;
    } else if (a >= 90 && a <= 179) {
      X = 0, XY = 1, Y = 2;
    } else if (a >= -90 && a <= -1) {
      X = 2, XY = 3, Y = 0;
    } else {
      X = 3, XY = 0, Y = 1;
    }
    vertices[2 * X] -= 1.0f;
    vertices[2 * XY] -= 1.0f;
    vertices[2 * XY + 1] -= 1.0f;
    vertices[2 * Y + 1] -= 1.0f;
  }
  vertices[8] = vertices[0];
  vertices[9] = vertices[1];
}

void cShapeArea::Draw(FastViewport* vp, const Tavro::Detail::Region&) {
  if (!visible || !VectorStyleDrawn() || Empty()) return;
  GPUWidget* w = vp->Widget();
  if (drawStyle == 2 || drawStyle == 7) {
    if (filled)
      DrawArea(w, vertices, EffectiveColor());
    else
      DrawLines(w, vertices, 5, true, EffectiveColor(), stipple, 1.0f);
  } else if (drawStyle == 8) {
    DrawTexturedShape(w, vertices, 5, true, vp->Pattern4Texture(), color);
  } else {
    DrawLinesContrast(w, vertices, 5, true, stipple, 1.0f);
  }
}

}  // namespace Tavro::GPU
