/*
 * Keeps a list of shapes in their own coordinates, a box around them, and that box mapped into
 * viewport pixels. Changes only raise flags in state; the mapped box and the screen vertices are
 * redone when a paint or hit test asks for them. Shapes are built between BeginUpdate and
 * EndUpdate, which refreshes the box and asks for a repaint. TestPaint must run before Draw,
 * because it prepares the shapes and reports the pixels to redraw, including those the decoration
 * covered before.
 */
#include "gpu/Decoration.h"

#include "gpu/ClipperItem.h"
#include "gpu/FastViewport.h"
#include "gpu/MappedBounds.h"
#include "gpu/ShapeArea.h"
#include "gpu/ShapeDots.h"
#include "gpu/ShapeImage.h"
#include "gpu/ShapeLine.h"
#include "gpu/ShapeLines.h"
#include "gpu/ShapePie.h"

#include <algorithm>
#include <cmath>

namespace Tavro::GPU {

namespace {

constexpr uint32_t kStripeStyle = 8;
constexpr uint32_t kContrastStyle = 9;
constexpr int kCell = 8;

// Registration by name lets Qt carry the argument of SetTransform through queued connections.
const int kTransformType = qRegisterMetaType<DAffineTransform>("DAffineTransform");

}  // namespace

Decoration::Decoration() {
  (void)kTransformType;
}

Decoration::~Decoration() = default;

void Decoration::Reset(uint32_t style, bool visible, int32_t key, float o) {
  // The assignment also drops kConnected and kInUpdate, so no Repaint goes out until
  // SetConnected(true). paintedRect is kept, so the next test paint can still clear what the old
  // shapes covered.
  state = kResetPending | kBoundsDirty | kShapesDirty | (visible ? uint32_t(kVisible) : 0u);
  changed = true;
  orderKey = key;
  std::fill(bounds, bounds + 4, 0.0);
  drawStyle = style;
  opacity = o;
  color = QColor(0, 0, 0);
  stipple = kSolidStipple;
  width = 1.0;
  shapes.clear();
  transform = DAffineTransform();
}

bool Decoration::AnyShapeVisible() const {
  for (const auto& s : shapes)
    if (s->visible) return true;
  return false;
}

void Decoration::RecomputeBounds() {
  std::fill(bounds, bounds + 4, 0.0);
  for (const auto& s : shapes) {
    const DRect b = s->Bounds();
    if (b.isEmpty()) continue;
    // The first non-empty box is copied, not united: the zeros would pull the origin in, and a
    // shape from 100 to 120 would give 0 to 120. Hidden shapes count too.
    if (EmptyBounds(bounds)) {
      bounds[0] = b.left;
      bounds[1] = b.top;
      bounds[2] = b.right;
      bounds[3] = b.bottom;
    } else {
      bounds[0] = std::min(bounds[0], b.left);
      bounds[1] = std::min(bounds[1], b.top);
      bounds[2] = std::max(bounds[2], b.right);
      bounds[3] = std::max(bounds[3], b.bottom);
    }
  }
}

void Decoration::UpdateBounds() {
  state &= ~kHasVisibleShapes;
  if ((state & kVisible) && shapes.empty()) {
    std::fill(bounds, bounds + 4, 0.0);
    state &= ~kResetPending;
    return;
  }
  if ((state & kVisible) && AnyShapeVisible()) state |= kHasVisibleShapes;
  RecomputeBounds();
  state &= ~kResetPending;
}

void Decoration::BeginUpdate() {
  // A single bit, so brackets do not nest: the first EndUpdate closes them all. While it is set,
  // the other methods hold back their Repaint signals.
  state |= kInUpdate;
}

void Decoration::EndUpdate() {
  state &= ~(kInUpdate | kHasVisibleShapes);
  changed = true;
  if ((state & kVisible) && AnyShapeVisible()) state |= kHasVisibleShapes;
  // The flag stays raised, because RefreshMapped still has to map the new box.
  if (state & kBoundsDirty) RecomputeBounds();
  // Full is requested when no painted rectangle is on record.
  if (state & kConnected) emit Repaint(paintedRect.isEmpty());
}

void Decoration::SetVisible(bool visible) {
  if (bool(state & kVisible) == visible) return;
  changed = true;
  if (visible) {
    state |= kVisible | kBoundsDirty;
    if (AnyShapeVisible())
      state |= kHasVisibleShapes;
    else
      state &= ~kHasVisibleShapes;
  } else {
    // Without kHasVisibleShapes the next test paint takes the vanish path, which dirties the old
    // rectangle.
    state &= ~(kVisible | kHasVisibleShapes);
    state |= kBoundsDirty;
  }
  if ((state & kConnected) && !(state & kInUpdate)) emit Repaint(true);
}

void Decoration::SetTransform(DAffineTransform t) {
  const bool signal = (state & kHasVisibleShapes) && !(state & kInUpdate);
  transform = t;
  // The shapes' own bounds do not depend on the transform, so just the mapped box and the screen
  // vertices become stale.
  MarkDirty();
  if ((state & kConnected) && signal) emit Repaint(false);
}

void Decoration::SetConnected(bool connected) {
  if (connected)
    state |= kConnected;
  else
    state &= ~kConnected;
}

void Decoration::ClipperDestroyed(QObject* pObject) {
  // clipper is a bare pointer, so the item must be disconnected before it dies; the process is
  // ended here rather than left with a dangling pointer.
  if (clipper && pObject == static_cast<QObject*>(clipper))
    qFatal("Clipper Item destroyed before disconnect from decoration\n");
}

void Decoration::ClipperItemUpdated() {
  changed = true;
  if ((state & kConnected) && !(state & (kInUpdate | kResetPending))) emit Repaint(true);
}

void Decoration::AddDots(const DPoint* points, std::size_t count, bool visible, uint32_t id) {
  // Shapes are drawn in the order they were added, later ones on top. Adding raises no dirty flag;
  // the new shape enters the bounds at EndUpdate, using the flags Reset raised, or at
  // UpdateBounds.
  shapes.push_back(std::make_unique<cShapeDots>(this, id, visible, points, count));
}

void Decoration::AddLine(bool visible, uint32_t id, double x1, double y1, double x2, double y2) {
  shapes.push_back(std::make_unique<cShapeLine>(this, id, visible, x1, y1, x2, y2));
}

void Decoration::AddLines(const DPoint* points, std::size_t count, bool visible, uint32_t id) {
  shapes.push_back(std::make_unique<cShapeLines>(this, id, visible, points, count));
}

void Decoration::AddArea(bool filled, bool visible, uint32_t id, double l, double t, double r, double b) {
  // The right and bottom given are the last ones covered, the stored ones lie just past them: 10
  // to 19 is kept as 10 to 20. SetArea must do the same.
  shapes.push_back(std::make_unique<cShapeArea>(this, id, visible, filled, l, t, r + 1, b + 1));
}

void Decoration::AddPie(const DPoint& c, uint32_t filled, bool visible, uint32_t id, double radius, double aspect,
                        double s, double e) {
  shapes.push_back(std::make_unique<cShapePie>(this, id, visible, c, filled, radius, aspect, s, e));
}

void Decoration::AddImage(const DataStorage::PixelPlane& plane, const IRect& rect, const DPoint& offset, bool visible,
                          uint32_t id) {
  shapes.push_back(std::make_unique<cShapeImage>(this, id, visible, plane, rect, offset));
}

cDecoShape* Decoration::FindShape(uint32_t id, int kind) const {
  if (id == 0) return nullptr;
  // With duplicate ids the first match wins. The kind test is what makes the static_casts in the
  // setters valid, so they must pass the kind that belongs to their class.
  for (const auto& s : shapes)
    if (s->id == id && (kind == 0 || s->Type() == kind)) return s.get();
  return nullptr;
}

void Decoration::SetLine(uint32_t id, double x1, double y1, double x2, double y2) {
  if (auto* s = static_cast<cShapeLine*>(FindShape(id, cDecoShape::kLine))) {
    s->x1 = x1, s->y1 = y1, s->x2 = x2, s->y2 = y2;
    // This flags the mapped box and vertices but leaves bounds as it was; EndUpdate or
    // UpdateBounds rebuilds that union, so geometry should change inside an update bracket.
    MarkDirty();
  }
}

void Decoration::SetLines(uint32_t id, const DPoint* points, std::size_t count) {
  if (auto* s = static_cast<cShapeLines*>(FindShape(id, cDecoShape::kLines))) {
    if (points && count)
      s->points.assign(points, points + count);
    else
      s->points.clear();
    MarkDirty();
  }
}

void Decoration::SetArea(uint32_t id, bool filled, double l, double t, double r, double b) {
  if (auto* s = static_cast<cShapeArea*>(FindShape(id, cDecoShape::kArea))) {
    s->filled = filled;
    s->x0 = l, s->y0 = t, s->x1 = r + 1, s->y1 = b + 1;
    MarkDirty();
  }
}

void Decoration::SetPie(uint32_t id, const DPoint& c, uint32_t filled, double radius, double aspect, double s0,
                        double e) {
  if (auto* s = static_cast<cShapePie*>(FindShape(id, cDecoShape::kPie))) {
    s->centre = c;
    s->filled = filled;
    s->radius = radius, s->aspect = aspect, s->startAngle = s0, s->endAngle = e;
    // With no vertices ShapeReach reports nothing for this pie, instead of boxes from its old
    // outline.
    s->vertexCount = 0;
    MarkDirty();
  }
}

void Decoration::SetImage(uint32_t id, const DataStorage::PixelPlane& plane, const IRect& rect, const DPoint& offset) {
  if (auto* s = static_cast<cShapeImage*>(FindShape(id, cDecoShape::kImage))) {
    s->SetImage(plane, rect, offset);
    MarkDirty();
  }
}

void Decoration::SetShapeVisible(uint32_t id, bool visible) {
  if (cDecoShape* s = FindShape(id); s && s->visible != visible) {
    s->visible = visible;
    // kHasVisibleShapes is not touched here; EndUpdate, UpdateBounds or SetVisible works it out
    // again.
    MarkDirty();
  }
}

void Decoration::SetShapeColor(uint32_t id, const QColor& c) {
  if (cDecoShape* s = FindShape(id); s && s->color != c) {
    s->color = c;
    // A pen change leaves the vertices valid, so no shape is prepared again, but changed keeps the
    // next test paint from treating it as moving stripes only.
    changed = true;
  }
}

void Decoration::SetShapeStipple(uint32_t id, uint32_t st) {
  if (cDecoShape* s = FindShape(id)) {
    s->stipple = st;
    changed = true;
  }
}

void Decoration::SetShapeOpacity(uint32_t id, float o) {
  if (cDecoShape* s = FindShape(id)) {
    s->opacity = o;
    changed = true;
  }
}

void Decoration::RefreshMapped() {
  if (!(state & kBoundsDirty)) return;
  state &= ~kBoundsDirty;
  MapBounds(transform, bounds, mappedBounds);
}

const double* Decoration::MappedBounds() {
  RefreshMapped();
  return mappedBounds;
}

bool Decoration::ProfileChanged() {
  bool any = false;
  // The call stands before the || so that every shape is asked, even after one has reported a
  // change.
  for (const auto& s : shapes) any = s->ProfileChanged() || any;
  if (any) MarkDirty();
  return any;
}

// The pixels that moving stripes change when nothing else did: a band of
// cells along each side of every striped area. False when a striped shape
// is not an area (its whole box is repainted then) or there is none.
bool Decoration::AnimatedOutline(std::vector<IRect>& bands) const {
  bool any = false;
  for (const auto& s : shapes) {
    if (!s->visible || s->drawStyle != kStripeStyle) continue;
    // Bands already collected for earlier areas are left in the vector; the caller ignores them on
    // false.
    if (s->Type() != cDecoShape::kArea) return false;
    const auto* a = static_cast<const cShapeArea*>(s.get());
    if (a->Empty()) continue;
    const float* v = a->vertices;
    // Side i runs from vertex i to i + 1, so the last one reads v[8] and v[9]: the array holds a
    // fifth point that closes the outline.
    for (int i = 0; i < 4; ++i) {
      const double x0 = std::min(v[2 * i], v[2 * i + 2]), x1 = std::max(v[2 * i], v[2 * i + 2]);
      const double y0 = std::min(v[2 * i + 1], v[2 * i + 3]), y1 = std::max(v[2 * i + 1], v[2 * i + 3]);
      // One pixel of margin, then out to whole cells: an upright side at x = 20 gives 19 and 21,
      // hence the cell from 16 to 24.
      const int L = int(std::floor(x0)) - 1, T = int(std::floor(y0)) - 1;
      const int R = int(std::ceil(x1)) + 1, B = int(std::ceil(y1)) + 1;
      bands.push_back(
          IRect(L & ~(kCell - 1), T & ~(kCell - 1), (R & ~(kCell - 1)) + kCell, (B & ~(kCell - 1)) + kCell));
    }
    any = true;
  }
  return any;
}

namespace {

// Box of n screen vertices (x, y pairs), widened by r pixels.
IRect vertexBox(const float* v, std::size_t n, int r) {
  if (n == 0) return IRect();
  float x0 = v[0], y0 = v[1], x1 = v[0], y1 = v[1];
  for (std::size_t i = 1; i < n; ++i) {
    x0 = std::min(x0, v[2 * i]);
    x1 = std::max(x1, v[2 * i]);
    y0 = std::min(y0, v[2 * i + 1]);
    y1 = std::max(y1, v[2 * i + 1]);
  }
  // Right and bottom are exclusive: vertices at x = 10 and 14 with r = 0 give 10 to 15, which
  // holds pixels 10 to 14.
  return IRect(int(std::floor(x0)) - r, int(std::floor(y0)) - r, int(std::floor(x1)) + 1 + r,
               int(std::floor(y1)) + 1 + r);
}

}  // namespace

void ShapeReach(const cDecoShape& s, std::vector<IRect>& out) {
  if (!s.visible) return;
  // Vertices lie on whole pixels and are drawn 3/8 of a pixel inside the
  // pixel they name, so a pen of one pixel covers only pixels between the
  // vertices' own; a wider one half the pen on either side, rounded up.
  const int r = s.width <= 1 ? 0 : int(std::ceil(s.width / 2));
  // Separate segments (or dots) of a vertex list, each in a box of its own.
  auto pieces = [&](const float* v, std::size_t n, std::size_t step, int reach) {
    // An incomplete last piece is dropped: five vertices taken in pairs give two boxes.
    for (std::size_t i = 0; i + step <= n; i += step) out.push_back(vertexBox(v + 2 * i, step, reach));
  };
  switch (s.Type()) {
  case cDecoShape::kDots: {
    const auto& d = static_cast<const cShapeDots&>(s);
    pieces(d.vertices.data(), d.vertices.size() / 2, 1, r);
    return;
  }
  case cDecoShape::kLines: {
    const auto& l = static_cast<const cShapeLines&>(s);
    pieces(l.vertices.data(), l.vertices.size() / 2, 2, r);
    return;
  }
  case cDecoShape::kLine: out.push_back(vertexBox(static_cast<const cShapeLine&>(s).vertices, 2, r)); return;
  case cDecoShape::kArea: {
    const auto& a = static_cast<const cShapeArea&>(s);
    if (a.Empty()) return;
    // Striped and contrast areas count as frames even when filled, so a shape inside one does not
    // overlap its sides.
    if (a.filled && a.drawStyle != kStripeStyle && a.drawStyle != kContrastStyle) {
      out.push_back(vertexBox(a.vertices, 4, 1));
    } else {
      // Its sides are drawn with a pen of one pixel.
      for (int i = 0; i < 4; ++i) out.push_back(vertexBox(a.vertices + 2 * i, 2, 0));
    }
    return;
  }
  case cDecoShape::kPie: {
    const auto& p = static_cast<const cShapePie&>(s);
    if (p.vertexCount == 0) return;
    // The centre is kept apart from the outline vertices, so its box has to be joined in.
    out.push_back(vertexBox(p.vertices, std::size_t(p.vertexCount), 1).united(vertexBox(p.centreVertex, 1, 1)));
    return;
  }
  default: {
    // An image: its rectangle through the owner's transform.
    const DRect b = s.Bounds();
    if (b.isEmpty()) return;
    const DAffineTransform& t = s.owner->transform;
    // All four corners are mapped, since under a rotation any of them can become the extreme one.
    const DPoint c[4] = {t.map(b.left, b.top), t.map(b.right, b.top), t.map(b.right, b.bottom),
                         t.map(b.left, b.bottom)};
    float v[8];
    for (int i = 0; i < 4; ++i) {
      v[2 * i] = float(c[i].x);
      v[2 * i + 1] = float(c[i].y);
    }
    out.push_back(vertexBox(v, 4, 1));
    return;
  }
  }
}

// Each side of a striped area runs between two whole-pixel vertices and
// covers the pixels from one to the other only. Later shapes are drawn over
// the stripes, so where they reach into a side the pixels there depend on
// both.
void Decoration::FindStripeLines() {
  stripeLines.clear();
  stripeOverlaps.clear();
  std::vector<IRect> own, reach;
  for (const auto& s : shapes) {
    if (s->drawStyle == kStripeStyle) {
      if (!s->visible || s->Type() != cDecoShape::kArea) continue;
      const auto* a = static_cast<const cShapeArea*>(s.get());
      if (a->Empty()) continue;
      own.clear();
      for (int i = 0; i < 4; ++i) {
        const float* v = a->vertices + 2 * i;
        own.push_back(vertexBox(v, 2, 0));
      }
      stripeLines.insert(stripeLines.end(), own.begin(), own.end());
      continue;
    }
    reach.clear();
    ShapeReach(*s, reach);
    // The walk follows drawing order, so a piece is compared with the sides of striped areas drawn
    // before it and not with later ones. The vertices must already be prepared.
    for (const IRect& piece : reach)
      for (const IRect& side : stripeLines) {
        const IRect c = side.intersected(piece);
        if (!c.isEmpty()) stripeOverlaps.push_back(c);
      }
  }
}

void Decoration::DrawStripes(FastViewport* vp) {
  const Region none;
  for (const auto& s : shapes)
    if (s->visible && s->drawStyle == kStripeStyle && s->Type() == cDecoShape::kArea) s->Draw(vp, none);
}

bool Decoration::TestPaint(FastViewport* vp, Region& dirty, const IRect& clip, bool, int* requests) {
  // Unchanged since the last test paint, with the shapes prepared: only
  // moving stripes can differ from what is on screen.
  const bool unchanged = !changed && !(state & (kShapesDirty | kBoundsDirty | kResetPending));
  // Cleared after it was sampled above, so a change made from here on counts for the next test
  // paint.
  changed = false;
  stripesOnly = false;
  // For a decoration that no longer shows: dirties the part of its old rectangle inside clip once,
  // then forgets it, so that a second call reports nothing.
  auto vanish = [&]() {
    if (paintedRect.isEmpty()) return false;
    paintedRect = paintedRect.intersected(clip);
    if (paintedRect.isEmpty()) return false;
    dirty.add(paintedRect);
    paintedRect = IRect();
    return true;
  };
  if (!(state & kHasVisibleShapes)) return vanish();
  RefreshMapped();
  if (EmptyBounds(mappedBounds)) return vanish();
  if (state & kShapesDirty) {
    bool pending = false;
    for (const auto& s : shapes) {
      // Images may not be ready yet. As long as one is pending, kShapesDirty stays set and a
      // repaint is requested, so the next test paint prepares the shapes again.
      if (s->Type() == cDecoShape::kImage)
        pending = static_cast<cShapeImage*>(s.get())->PreparePaint(vp, dirty, clip) || pending;
      else
        s->Prepare();
    }
    if (pending)
      vp->Repaint(1);
    else
      state &= ~kShapesDirty;
    // Does nothing unless preparing the shapes raised kBoundsDirty again.
    RefreshMapped();
  }
  // Mapped x from 9 to 16 gives L = 8 and R = 16, so N runs from 8 to 24 in whole cells. N stays
  // empty when the box misses clip.
  const int L = int(std::floor(mappedBounds[0])) - 1, T = int(std::floor(mappedBounds[1])) - 1;
  const int R = int(std::ceil(mappedBounds[2])), B = int(std::ceil(mappedBounds[3]));
  IRect N;
  if (!(clip.right <= L || clip.bottom <= T || clip.left > R || clip.top > B))
    N = IRect(L & ~(kCell - 1), T & ~(kCell - 1), (R & ~(kCell - 1)) + kCell, (B & ~(kCell - 1)) + kCell);
  // For the moment paintedRect covers the old and the new place, so that a moved decoration is
  // also erased where it was.
  if (!paintedRect.isEmpty()) {
    if (!N.isEmpty()) paintedRect = paintedRect.united(N);
  } else {
    paintedRect = N;
  }
  if (requests)
    for (const auto& s : shapes)
      if (s->drawStyle == kStripeStyle) ++*requests;
  bool result;
  std::vector<IRect> bands;
  // Equality means the union added nothing to N, so no old pixels lie outside it and redrawing the
  // stripe bands is enough.
  if (unchanged && !N.isEmpty() && N == paintedRect && AnimatedOutline(bands)) {
    for (const IRect& b : bands) {
      const IRect c = b.intersected(clip);
      if (!c.isEmpty()) dirty.add(c);
    }
    stripesOnly = true;
    FindStripeLines();
    result = true;
  } else if (!paintedRect.isEmpty()) {
    const IRect c = paintedRect.intersected(clip);
    if (!c.isEmpty()) dirty.add(c);
    result = !c.isEmpty() || !N.isEmpty();
  } else {
    result = !N.isEmpty();
  }
  // From the union back to the new rectangle alone, which the next test paint will treat as the
  // old place.
  paintedRect = N;
  return result;
}

bool Decoration::Intersects(const Region& region) {
  if (!(state & kHasVisibleShapes)) return false;
  RefreshMapped();
  if (EmptyBounds(mappedBounds)) return false;
  return RegionMeets(region, IRect(int(std::floor(mappedBounds[0])) - 1, int(std::floor(mappedBounds[1])) - 1,
                                   int(std::ceil(mappedBounds[2])) + 1, int(std::ceil(mappedBounds[3])) + 1));
}

void Decoration::Draw(FastViewport* vp, const Region& region) {
  // Runs over hidden shapes as well; visibility is left to each shape's own Draw.
  for (const auto& s : shapes) s->Draw(vp, region);
}

bool Decoration::HasGPUObjects() {
  for (const auto& s : shapes)
    if (s->HasGPUObjects()) return true;
  return false;
}

void Decoration::ReleaseGPUObjects(FastViewport* vp) {
  for (const auto& s : shapes) s->ReleaseGPUObjects(vp);
  // The next test paint then prepares the shapes again, and with paintedRect empty it has no old
  // place to erase.
  MarkDirty();
  paintedRect = IRect();
}

std::vector<uint32_t> Decoration::ShapesAt(const DPoint& p, bool edge) {
  std::vector<uint32_t> ids;
  if (!(state & kHasVisibleShapes)) return ids;
  RefreshMapped();
  if (EmptyBounds(mappedBounds)) return ids;
  if (!(mappedBounds[0] <= p.x && p.x < mappedBounds[2] && mappedBounds[1] <= p.y && p.y < mappedBounds[3])) return ids;
  // The box test is done in viewport pixels, but shapes keep their own coordinates, so the point
  // goes back through the inverse transform.
  const DPoint q = transform.inverted().map(p.x, p.y);
  for (const auto& s : shapes) {
    const std::size_t before = ids.size();
    s->HitTest(q, edge, ids);
    // A shape may append several ids, but just its first is kept: with two ids before and three
    // added, the list is cut to three.
    if (ids.size() > before + 1) ids.resize(before + 1);
  }
  return ids;
}

}  // namespace Tavro::GPU
