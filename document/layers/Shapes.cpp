/*
 * Combines a list of outlines into one painter path and answers questions of size and placement
 * from it. UpdatePath rebuilds the combined path when the outline versions differ from those in
 * the context's cache, and Path runs it before handing the cached path out. Bounds adds up boxes
 * while outlines only unite and turns to Path once one cuts; Placement builds on Bounds. Transform
 * unshares each outline before moving it.
 */
#include "document/layers/Shapes.h"

#include "document/layers/sShapeCache.h"

#include <QSize>

#include <cmath>

namespace Tavro::Document {

namespace {

// Rounds outward so that partly covered pixels count: (1.2, 3.7, 9.1, 12.0) gives (1, 3, 10, 12).
Shapes::Rect integerBox(double l, double t, double r, double b) {
  return Shapes::Rect(int(std::floor(l)), int(std::floor(t)), int(std::ceil(r)), int(std::ceil(b)));
}

// A box without area is left out, so the empty starting box does not pull the result towards (0,
// 0).
Shapes::Rect unite(const Shapes::Rect& a, const Shapes::Rect& b) {
  if (a.right <= a.left || a.bottom <= a.top) return b;
  if (b.right <= b.left || b.bottom <= b.top) return a;
  return Shapes::Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom));
}

}  // namespace

Shapes::Shapes(const char* name) : name(QString::fromUtf8(name)) {}

Shapes::Shapes(const Shapes& source)
    : RefCounted(source),
      Tagged(source),
      name(source.name),
      elements(source.elements),
      angle(source.angle),
      scale(source.scale),
      shear(source.shear),
      perspective(source.perspective) {}

Shapes::~Shapes() = default;

void Shapes::UpdatePath(ShapeDrawContext* context) {
  Tavro::Ptr<Private::sShapesCache> cache =
      context->Cache<Private::sShapesCache>(QStringLiteral("QPath_%1").arg(name), true);
  bool current = cache->versions.size() == elements.size();
  // A null entry never counts as current, so a list holding one is combined again on every call.
  for (size_t i = 0; current && i < elements.size(); ++i)
    current = elements[i] && cache->versions[i] == elements[i]->version;
  if (current) return;
  cache->versions.assign(elements.size(), 0);
  QPainterPath combined;
  bool empty = true;
  for (size_t i = 0; i < elements.size(); ++i) {
    Shape_Elements* list = elements[i].get();
    if (!list) continue;
    cache->versions[i] = list->version;
    if (list->points.empty()) continue;
    const QPainterPath& p = list->Path(context);
    // The first outline with points is the base and is taken whole, whatever its op says, since
    // nothing lies below it.
    if (empty) {
      combined.setFillRule(p.fillRule());
      combined.addPath(p);
      empty = false;
      continue;
    }
    const bool winding = combined.fillRule() == Qt::WindingFill && p.fillRule() == Qt::WindingFill;
    if (list->op == Shape_Elements::kIntersect) {
      combined = combined.intersected(p);
    } else if (list->op == Shape_Elements::kSubtract) {
      if (winding && combined.controlPointRect().intersects(p.controlPointRect()) && combined.contains(p))
        combined.addPath(p);
      else
        combined = combined.subtracted(p);
    } else if (winding) {
      // Under winding fill overlapping outlines stay filled, so appending gives the union without
      // the cost of a boolean operation.
      combined.addPath(p);
    } else {
      combined = combined.united(p);
    }
  }
  cache->path = combined;
}

const QPainterPath& Shapes::Path(ShapeDrawContext* context) {
  UpdatePath(context);
  return context->Cache<Private::sShapesCache>(QStringLiteral("QPath_%1").arg(name), true)->path;
}

Shapes::Rect Shapes::Bounds(ShapeDrawContext* context) {
  Rect box;
  bool started = false;
  for (size_t i = 0; i < elements.size(); ++i) {
    Shape_Elements* list = elements[i].get();
    if (!list) continue;
    // A cut can shrink the result to less than the sum of the boxes, so the combined path of the
    // whole list is measured instead.
    if (started && (list->op == Shape_Elements::kSubtract || list->op == Shape_Elements::kIntersect)) {
      const QRectF r = Path(context).boundingRect();
      if (Path(context).isEmpty()) return Rect();
      return integerBox(r.left(), r.top(), r.right(), r.bottom());
    }
    const double* b = list->Bounds();
    box = unite(box, integerBox(b[0], b[1], b[2], b[3]));
    started = true;
  }
  return box;
}

LayerTransform Shapes::Placement(ShapeDrawContext* context, const Point& origin, int margin) {
  LayerTransform t;
  t.angle = angle;
  t.scale = scale;
  t.shear = shear;
  t.perspective = perspective;
  const Rect b = Bounds(context);
  t.SetSource(origin, QSize(2 * margin + (b.right - b.left), 2 * margin + (b.bottom - b.top)));
  return t;
}

void Shapes::Transform(const DAffineTransform& m) {
  for (Shape_Elements::ptr_t& slot : elements) {
    if (!slot) continue;
    // Another list may hold the same outline; moving it in place would move it there too.
    if (slot->refCount() > 1) slot = Shape_Elements::ptr_t(slot->Clone());
    slot->Transform(m);
  }
}

}  // namespace Tavro::Document
