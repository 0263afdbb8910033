/*
 * Holds an outline as a flat list of points and derives bounds, painter paths and polylines from
 * it. Bounds are cached in the object behind kBoundsStale, while the painter path lives in the
 * draw context and is matched by version number. Code that edits the points must therefore call
 * SetChanged(true) afterwards, as Transform does, or both caches keep the old outline. The list,
 * path and polyline loops read a cubic as three consecutive points.
 */
#include "document/layers/Shape_Elements.h"

#include "document/layers/sShapeCache.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Tavro::Document {

namespace {

// One counter for all lists and threads, so two lists do not share a version number until it wraps
// around.
std::atomic<uint32_t> g_version{0};

// A derivative whose leading coefficient is this small adds no extremum.
constexpr double kFlatCoefficient = 1e-6;
// Deepest subdivision of a cubic while flattening.
constexpr int kMaxCurveDepth = 32;

double cubicAt(double p0, double p1, double p2, double p3, double t) {
  const double u = 1.0 - t;
  return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

// Parameters in (0, 1) where the derivative of one coordinate is zero.
void extrema(double p0, double p1, double p2, double p3, double* ts, int& count) {
  // Solves the quadratic for up to two roots, so ts needs room for two. Roots at exactly 0 or 1
  // are let through; they only repeat an end point the box already has.
  count = 0;
  // B'(t)/3 = a t² + b t + c
  const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
  const double b = 2.0 * (p0 - 2.0 * p1 + p2);
  const double c = p1 - p0;
  // Without a square term the derivative is a line with one root. Values 0, 10, 10, 0 give a = 0,
  // b = -20, c = 10, hence t = 0.5, where the curve reaches 7.5. Dividing by 2a here would fail.
  if (std::fabs(a) <= kFlatCoefficient) {
    if (std::fabs(b) > kFlatCoefficient) {
      const double t = -c / b;
      if (t >= 0.0 && t <= 1.0) ts[count++] = t;
    }
    return;
  }
  const double disc = b * b - 4.0 * a * c;
  if (disc < 0.0) return;
  const double root = std::sqrt(disc);
  for (double t : {(-b + root) / (2.0 * a), (-b - root) / (2.0 * a)})
    if (t >= 0.0 && t <= 1.0) ts[count++] = t;
}

void extend(double* box, double x, double y) {
  box[0] = std::min(box[0], x);
  box[1] = std::min(box[1], y);
  box[2] = std::max(box[2], x);
  box[3] = std::max(box[3], y);
}

struct Piece {
  QPointF p0, p1, p2, p3;
  int depth;
};

// Splits the cubic in halves until each piece is nearly straight, using an explicit stack instead
// of recursion. Only end points are appended, so the caller must already have put the start point
// into out.
void flattenCubic(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, double tolerance,
                  QPolygonF& out) {
  std::vector<Piece> stack;
  stack.reserve(kMaxCurveDepth + 1);
  stack.push_back({a, b, c, d, 1});
  while (!stack.empty()) {
    Piece p = stack.back();
    stack.pop_back();
    const QPointF chord = p.p3 - p.p0;
    const double len = std::fabs(chord.x()) + std::fabs(chord.y());
    bool flat;
    if (len > 1.0) {
      const QPointF e1 = p.p0 - p.p1, e2 = p.p0 - p.p2;
      // Each cross product is a control point's distance from the chord times the chord's length,
      // which is why the tolerance is scaled by a length too. With a chord of (10, 0) and both
      // control points 1 away from it, dev is 20 and the piece is flat for a tolerance above 2.
      const double dev = std::fabs(e1.y() * chord.x() - e1.x() * chord.y()) +
                         std::fabs(e2.y() * chord.x() - e2.x() * chord.y());
      flat = tolerance * len > dev;
    } else {
      // With the ends almost together, as in a closed loop, the cross products vanish and any loop
      // would look flat, so the control points' distances from the start are used.
      const QPointF e1 = p.p1 - p.p0, e2 = p.p2 - p.p0;
      const double dev = std::fabs(e1.x()) + std::fabs(e1.y()) + std::fabs(e2.x()) + std::fabs(e2.y());
      flat = tolerance > dev;
    }
    if (flat || p.depth >= kMaxCurveDepth) {
      out.append(p.p3);
      continue;
    }
    // Repeated midpoints split the curve at t = 0.5 into two cubics that together trace exactly
    // the same curve.
    const QPointF m01 = (p.p0 + p.p1) / 2.0, m12 = (p.p1 + p.p2) / 2.0, m23 = (p.p2 + p.p3) / 2.0;
    const QPointF m012 = (m01 + m12) / 2.0, m123 = (m12 + m23) / 2.0;
    const QPointF mid = (m012 + m123) / 2.0;
    // Second half below the first, so the first comes out first.
    stack.push_back({mid, m123, m23, p.p3, p.depth + 1});
    stack.push_back({p.p0, m01, m012, mid, p.depth + 1});
  }
}

}  // namespace

uint32_t Shape_Elements::NextVersion() {
  return ++g_version;
}

Shape_Elements::Shape_Elements() : version(NextVersion()) {}

Shape_Elements::Shape_Elements(const Shape_Elements& other)
    : RefCounted(other),
      Tagged(other),
      op(other.op),
      elementFlags(other.elementFlags | kPathStale),
      // The clone's path cache is its own entry; a new version keeps any
      // cache keyed by version from taking the source's path for it.
      version(NextVersion()),
      extra32(other.extra32),
      extra64(other.extra64),
      points(other.points),
      extraA(other.extraA),
      extraB(other.extraB) {
  // Copied along with the flags: if the source's bounds were current they are valid here too, as
  // the points are the same.
  std::copy(other.bounds, other.bounds + 4, bounds);
}

Shape_Elements::~Shape_Elements() = default;

Shape_Elements* Shape_Elements::Clone() const {
  return new Shape_Elements(*this);
}

// With false, only the bounds are declared current; the version and the path flag stay untouched,
// so this does not vouch for a cached path.
void Shape_Elements::SetChanged(bool changed) {
  if (!changed) {
    elementFlags &= ~uint32_t(kBoundsStale);
    return;
  }
  // Always renewed: a cache that saw the previous version must rebuild even
  // when this list's own path was not built since the last change.
  version = NextVersion();
  elementFlags |= kBoundsStale | kPathStale;
}

const double* Shape_Elements::Bounds() {
  if (!(elementFlags & kBoundsStale)) return bounds;
  double box[4] = {0, 0, 0, 0};
  const size_t n = points.size();
  if (n > 0) {
    // The box starts from the first point rather than from zero, which would otherwise pull the
    // origin into every outline's bounds.
    box[0] = box[2] = points[0].x;
    box[1] = box[3] = points[0].y;
    size_t i = 1;
    while (i < n) {
      const ShapePoint& p = points[i];
      if (p.type == ShapePoint::kMoveTo || p.type == ShapePoint::kLineTo) {
        extend(box, p.x, p.y);
        ++i;
      } else if (p.type == ShapePoint::kCubicTo) {
        // A cubic cut off before its end point ends the scan; UpdatePath and Flatten stop at the
        // same place.
        if (i + 2 >= n) break;
        const ShapePoint& p0 = points[i - 1];
        const ShapePoint& p2 = points[i + 1];
        const ShapePoint& p3 = points[i + 2];
        extend(box, p0.x, p0.y);
        extend(box, p3.x, p3.y);
        // Control points can lie well outside the curve, so the box takes the points where x or y
        // turns instead of the control points themselves.
        for (int axis = 0; axis < 2; ++axis) {
          double ts[2];
          int count = 0;
          if (axis == 0)
            extrema(p0.x, p.x, p2.x, p3.x, ts, count);
          else
            extrema(p0.y, p.y, p2.y, p3.y, ts, count);
          for (int k = 0; k < count; ++k)
            extend(box, cubicAt(p0.x, p.x, p2.x, p3.x, ts[k]), cubicAt(p0.y, p.y, p2.y, p3.y, ts[k]));
        }
        i += 3;
      } else {
        ++i;
      }
    }
    // A straight horizontal or vertical outline gets a thickness of 1 so its box has area: (0,5)
    // to (10,5) gives (0, 5, 10, 6). A single point, flat both ways, stays without area.
    const bool zeroW = box[2] == box[0], zeroH = box[3] == box[1];
    if (zeroW && !zeroH)
      box[2] += 1.0;
    else if (zeroH && !zeroW)
      box[3] += 1.0;
  }
  std::copy(box, box + 4, bounds);
  elementFlags &= ~uint32_t(kBoundsStale);
  return bounds;
}

DPoint MapShapePoint(const DAffineTransform& m, double x, double y) {
  return m.map(x, y);
}

void Shape_Elements::Transform(const DAffineTransform& m) {
  for (ShapePoint& p : points) {
    const DPoint q = MapShapePoint(m, p.x, p.y);
    p.x = q.x;
    p.y = q.y;
  }
  // The bounds are computed anew from the moved points, since mapping the old box would give a
  // loose one under rotation.
  SetChanged(true);
}

void Shape_Elements::UpdatePath(ShapeDrawContext* context) {
  Tavro::Ptr<Private::sShapeCache> cache =
      context->Cache<Private::sShapeCache>(QStringLiteral("ShapeCache_%1").arg(tag(), 0, 16), true);
  // The version decides, not kPathStale: an entry built in another context says nothing about this
  // one, and each context compares for itself.
  if (cache->builtVersion == version) return;
  elementFlags &= ~uint32_t(kPathStale);
  QPainterPath path;
  path.setFillRule((elementFlags & kWinding) ? Qt::WindingFill : Qt::OddEvenFill);
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const ShapePoint& p = points[i];
    if (p.type == ShapePoint::kMoveTo) {
      path.moveTo(p.x, p.y);
    } else if (p.type == ShapePoint::kLineTo) {
      path.lineTo(p.x, p.y);
    } else if (p.type == ShapePoint::kCubicTo) {
      if (i + 2 >= n) break;
      path.cubicTo(p.x, p.y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
      i += 2;
    }
  }
  cache->path = path;
  cache->builtVersion = version;
}

const QPainterPath& Shape_Elements::Path(ShapeDrawContext* context) {
  UpdatePath(context);
  // Refers to the path inside the cache entry, so a later rebuild of that entry changes what the
  // caller sees.
  return context->Cache<Private::sShapeCache>(QStringLiteral("ShapeCache_%1").arg(tag(), 0, 16), true)->path;
}

void Flatten(const Shape_Elements& list, std::vector<QPolygonF>& out, double tolerance) {
  out.clear();
  QPolygonF current;
  const auto& pts = list.points;
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const ShapePoint& p = pts[i];
    if (p.type == ShapePoint::kMoveTo) {
      // A run of fewer than two points draws no segment and is dropped. Runs are not closed: the
      // last point is not joined back to the first.
      if (current.size() >= 2) out.push_back(current);
      current = QPolygonF();
      current.reserve(16);
      current.append(QPointF(p.x, p.y));
    } else if (p.type == ShapePoint::kLineTo) {
      current.append(QPointF(p.x, p.y));
    } else if (p.type == ShapePoint::kCubicTo) {
      // The cubic's start is the point before it in the list, so a cubic at index 0 has none and
      // ends the loop; what was collected before is still written out below.
      if (i == 0 || i + 2 >= n) break;
      const ShapePoint& p0 = pts[i - 1];
      flattenCubic(QPointF(p0.x, p0.y), QPointF(p.x, p.y), QPointF(pts[i + 1].x, pts[i + 1].y),
                   QPointF(pts[i + 2].x, pts[i + 2].y), tolerance, current);
      i += 2;
    }
  }
  if (current.size() >= 2) out.push_back(current);
}

// Appends to out without clearing it and does not carry over the fill rule, so the caller prepares
// both. Mapping the control points is enough, because an affine map of a cubic is the cubic of its
// mapped points.
void MapPath(const QPainterPath& in, QPainterPath& out, const DAffineTransform& m) {
  const int n = in.elementCount();
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element e = in.elementAt(i);
    const DPoint p = m.map(e.x, e.y);
    if (e.type == QPainterPath::MoveToElement) {
      out.moveTo(p.x, p.y);
    } else if (e.type == QPainterPath::LineToElement) {
      out.lineTo(p.x, p.y);
    } else if (e.type == QPainterPath::CurveToElement && i + 2 < n) {
      const QPainterPath::Element c2 = in.elementAt(i + 1);
      const QPainterPath::Element end = in.elementAt(i + 2);
      const DPoint q2 = m.map(c2.x, c2.y);
      const DPoint q3 = m.map(end.x, end.y);
      out.cubicTo(p.x, p.y, q2.x, q2.y, q3.x, q3.y);
      // Steps over the two data elements that Qt stores after a curve's first control point.
      i += 2;
    }
  }
}

}  // namespace Tavro::Document
