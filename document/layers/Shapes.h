#pragma once
// The shape list of a shapes layer: its outlines, bottom first, each
// combined with the result of those below it, and the list's placement
// (rotation, scale, shear, perspective). The name keys the combined-path
// cache.

#include "core/DAffineTransform.h"
#include "document/layers/LayerTransform.h"
#include "document/layers/Shape_Elements.h"
#include "storage/Geometry.h"

#include <QPainterPath>
#include <QString>

#include <vector>

namespace Tavro::Document {

class Shapes : public Tavro::RefCounted<Tavro::MultiThreadedLocks>, public Tavro::Tagged {
public:
  using ptr_t = Tavro::Ptr<Shapes>;
  using Rect = Tavro::Detail::RectT<int>;
  using Point = Tavro::Detail::PointT<int>;

  explicit Shapes(const char* name);
  // A new unreferenced list with a fresh tag that shares the name text and
  // every element (their counts raised; null entries stay null).
  Shapes(const Shapes& source);
  ~Shapes() override;
  Shapes& operator=(const Shapes&) = delete;

  void UpdatePath(ShapeDrawContext* context);
  const QPainterPath& Path(ShapeDrawContext* context);
  Rect Bounds(ShapeDrawContext* context);
  // The placement of content of the bounds' size grown by margin on every
  // side, its box starting at origin.
  LayerTransform Placement(ShapeDrawContext* context, const Point& origin, int margin);
  // Shared outlines are replaced by private copies before they move.
  void Transform(const DAffineTransform& m);

  QString name;
  std::vector<Shape_Elements::ptr_t> elements;
  float angle = 0.0f;
  DPoint scale{1.0, 1.0};
  DPoint shear;
  DPoint perspective;
};

}  // namespace Tavro::Document
