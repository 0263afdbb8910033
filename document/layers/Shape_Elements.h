#pragma once
// One outline of a shape list: move, line and cubic points, how it combines
// with the outlines below it and its fill rule. Shared by counted reference
// and replaced by a Clone before it changes; every change of the points
// renews the version so that the path caches rebuild.

#include "core/DAffineTransform.h"
#include "core/RefCounted.h"
#include "document/layers/ShapeDrawContext.h"
#include "document/layers/ShapePoint.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cstdint>
#include <vector>

namespace Tavro::Document {

class Shape_Elements : public Tavro::RefCounted<Tavro::MultiThreadedLocks>, public Tavro::Tagged {
public:
  using ptr_t = Tavro::Ptr<Shape_Elements>;
  enum Op : uint32_t { kUnion = 0, kSubtract = 1, kIntersect = 2 };
  enum ElementFlags : uint32_t { kWinding = 0x2, kBoundsStale = 0x8, kPathStale = 0x10 };

  Shape_Elements();
  Shape_Elements(const Shape_Elements& other);
  ~Shape_Elements() override;
  Shape_Elements& operator=(const Shape_Elements&) = delete;

  // Left, top, right, bottom; recomputed when stale.
  const double* Bounds();
  void SetChanged(bool changed);
  void Transform(const DAffineTransform& m);
  void UpdatePath(ShapeDrawContext* context);
  // The list's cached path, brought up to date first.
  const QPainterPath& Path(ShapeDrawContext* context);
  // A new unshared list with its own tag and version.
  Shape_Elements* Clone() const;

  // A fresh value of the process-wide version counter.
  static uint32_t NextVersion();

  uint32_t op = kUnion;
  uint32_t elementFlags = kBoundsStale | kPathStale;
  uint32_t version = 0;
  uint32_t extra32 = 0;
  uint64_t extra64 = 0;
  std::vector<ShapePoint> points;
  double bounds[4] = {0, 0, 0, 0};
  uint64_t extraA = 0;
  uint64_t extraB = 0;
};

// Polylines of the outline, cubics flattened to within tolerance.
void Flatten(const Shape_Elements& list, std::vector<QPolygonF>& out, double tolerance);
// Appends in's elements mapped through m to out.
void MapPath(const QPainterPath& in, QPainterPath& out, const DAffineTransform& m);
// A point through m, divided by w when m has perspective.
DPoint MapShapePoint(const DAffineTransform& m, double x, double y);

}  // namespace Tavro::Document
