// The view geometry of a fast viewport: pivot, zoom, whole-pixel offset,
// the stored view, the base image and the coordinate mappings.
#include "gpu/FastViewport.h"

#include "gpu/GPUWidget.h"
#include "gpu/SelectionDI.h"
#include "gpu/Zoom.h"
#include "storage/DataPyramid.h"

#include <algorithm>
#include <cmath>

namespace Tavro::GPU {

namespace {

// Items with this draw mode are SelectionDI objects: SelectionBounds casts on the strength of it
// alone.
constexpr int kSelectionMode = 8;
// 0.999999 as a single-precision value, widened.
constexpr double kNearOneLow = static_cast<double>(0.999999f);
constexpr double kNearOneHigh = 1.000001;
// The smallest current scale, so that mappings never divide by zero.
constexpr double kMinScale = 1e-6;

// The tolerance is absolute and the same for scales, offsets and pivots.
bool near(double a, double b) {
  return std::fabs(a - b) <= kViewEpsilon;
}

}  // namespace

// Gives 0 x 0 when there is no base item, source or level, so callers need no check of their own.
ISize FastViewport::BaseImageSize() const {
  DrawItemWO* base = BaseItem();
  DataPyramid* s = base ? base->Source() : nullptr;
  if (!s || s->levelCount() == 0) return {0, 0};
  return {s->level(0).width(), s->level(0).height()};
}

DPoint FastViewport::ScaledImageSize() const {
  const ISize b = BaseImageSize();
  return {b.width * m_scale.x, b.height * m_scale.y};
}

// The same mapping as MapImageToViewport with a null source, x * scale - offset; an item's own
// offset is not included.
DAffineTransform FastViewport::ImageToViewportTransform() const {
  DAffineTransform t;
  t.m[0] = m_scale.x;
  t.m[4] = m_scale.y;
  t.m[6] = -m_offsetX;
  t.m[7] = -m_offsetY;
  return t;
}

// The offset is the distance in viewport pixels from the image's edge to the viewport's, negative
// where the image starts inside. With a view of 800, an image scaled to 400 gets 200 - 400 = -200
// and is centred; one scaled to 2000 is held within 0 to 1200. The size test must come before the
// clamp, whose upper bound would otherwise be negative. A free axis follows the pivot without
// limits.
double FastViewport::OffsetAxis(double pivot, double scale, int view, double scaled, bool free, double phase) const {
  double o;
  if (std::fabs(scaled) <= kViewEpsilon)
    o = 0;
  else if (free)
    o = pivot * scale - view / 2.0;
  else if (view >= scaled)
    o = scaled / 2 - view / 2.0;
  else
    o = std::clamp(pivot * scale - view / 2.0, 0.0, scaled - view);
  // Whole device pixels, so that the image's pixels meet the screen's
  // wherever the zoom lets them.
  const double f = PixelRatio();
  // The phase is the fraction the viewport's own edge has in device pixels, and it must be left in
  // the offset for the two to cancel. At a ratio of 1.5 and a viewport left of 1 (device 1.5,
  // phase 0.5), offset 10 gives 14.5, rounded to 15, then 15.5 / 1.5; the image edge lands on
  // device pixel 1.5 - 15.5 = -14.
  return (RoundHalfAway(o * f - phase) + phase) / f;
}

// Works out both offsets, then derives the pivot back from them, so that m_pivot is the image
// point really at the centre after clamping and rounding: asked for 100 at scale 1 in a view of
// 800, a large image stops at offset 0 and the pivot becomes 400. A split view keeps the pivot as
// asked; a positive sign frees x, a negative one y. Signals and repaints go out only at readiness
// 1.
void FastViewport::SetImagePivot(const DPoint& pivot, bool testPivotChange) {
  const ISize base = BaseImageSize();
  const int W = m_rect.width(), H = m_rect.height();
  const DPoint phase = DevicePhase();
  const double ox = OffsetAxis(pivot.x, m_scale.x, W, base.width * m_scale.x, m_splitSign > 0, phase.x);
  const double oy = OffsetAxis(pivot.y, m_scale.y, H, base.height * m_scale.y, m_splitSign < 0, phase.y);
  if (testPivotChange && near(ox, m_offsetX) && near(oy, m_offsetY)) return;
  m_offsetX = ox;
  m_offsetY = oy;
  if (m_splitSign != 0) {
    m_requestedPivot = pivot;
  } else {
    auto centre = [](double o, double s, int view) {
      const double a = o / s;
      double b = (view + o) / s;
      if (b == a) b += kMinExtent;
      return (a + b) / 2;
    };
    m_requestedPivot = {centre(ox, m_scale.x, W), centre(oy, m_scale.y, H)};
  }
  m_pivot = m_requestedPivot;
  if (m_readiness == 1) {
    if (!near(m_pivot.x, m_lastPivot.x) || !near(m_pivot.y, m_lastPivot.y)) {
      m_lastPivot = m_pivot;
      emit ViewportMoved(m_pivot);
    }
    Repaint(1);
  }
}

// Both axes get one zoom, taken from scale.x. m_requestedScale keeps the settled value, while
// m_scale may be raised to the minimum or snapped to one image pixel per device pixel.
void FastViewport::SetImagePivotScale(const DPoint& pivot, const DPoint& scale, bool testZoomRange) {
  if (near(m_scale.x, scale.x) && near(m_scale.y, scale.y)) {
    SetImagePivot(pivot, true);
    return;
  }
  const double f = PixelRatio();
  const double z = Tavro::Zoom::settleScale(scale.x, f, testZoomRange);
  m_requestedScale = {z, z};
  double c = z;
  const double zoom = Tavro::Zoom::ofScale(c, f);
  if (c < kMinScale)
    c = kMinScale;
  else if (zoom >= kNearOneLow && zoom <= kNearOneHigh)
    c = 1.0 / f;  // one image pixel per device pixel
  m_scale = {c, c};
  if (m_readiness == 1) {
    // Readiness 0 keeps SetImagePivot from emitting ViewportMoved and asking for its own repaint;
    // the zoom is announced once, below.
    m_readiness = 0;
    // The pivot must be derived anew even if the offsets stay: at offset 0 in a view of 800, going
    // from scale 1 to 2 moves the centre from 400 to 200.
    SetImagePivot(pivot, false);
    m_readiness = 1;
    emit ImageZoomed(m_scale.x);
    Repaint(1);
  } else {
    SetImagePivot(pivot, false);
  }
}

void FastViewport::FitImage(bool testZoomRange) {
  const ISize b = BaseImageSize();
  FitRect(IRect(0, 0, b.width, b.height), testZoomRange);
}

// The tighter side decides: 400 x 200 in a view of 800 x 600 gives min(2, 3) = 2. If just one side
// is zero its ratio is infinite and the other side decides; if both are, the view stays as it is.
void FastViewport::FitRect(const IRect& rect, bool testZoomRange) {
  const int W = m_rect.width(), H = m_rect.height();
  if (W <= 0 || H <= 0) {
    ResetView();
    return;
  }
  if (std::fabs(double(rect.width())) <= kViewEpsilon && std::fabs(double(rect.height())) <= kViewEpsilon) return;
  const double z = Tavro::Zoom::settleScale(std::min(double(W) / rect.width(), double(H) / rect.height()), PixelRatio(),
                                            testZoomRange);
  SetImagePivotScale({(rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0}, {z, z}, false);
}

void FastViewport::ResetView() {
  const ISize b = BaseImageSize();
  const double one = 1.0 / PixelRatio();
  SetImagePivotScale({b.width / 2.0, b.height / 2.0}, {one, one}, false);
}

// Forgetting the known base makes UpdateBaseImage take this pivot as it stands instead of
// rescaling it. The view itself moves only with ApplyStoredPivotScale.
void FastViewport::StorePivot(const DPoint& p) {
  m_requestedPivot = p;
  m_knownBase = {kUnknownBase, kUnknownBase};
}

void FastViewport::StorePivotScale(const DPoint& p, const DPoint& s) {
  StorePivot(p);
  m_requestedScale = s;
}

void FastViewport::StoreScale(const DPoint& s) {
  m_requestedScale = s;
}

void FastViewport::ApplyStoredPivotScale() {
  if (near(m_scale.x, m_requestedScale.x) && near(m_scale.y, m_requestedScale.y))
    SetImagePivot(m_requestedPivot, true);
  else
    SetImagePivotScale(m_requestedPivot, m_requestedScale, false);
}

bool FastViewport::StoredDiffers() const {
  return !near(m_scale.x, m_requestedScale.x) || !near(m_scale.y, m_requestedScale.y) ||
         !near(m_pivot.x, m_requestedPivot.x) || !near(m_pivot.y, m_requestedPivot.y);
}

// Without a usable base the view is reset and SetBaseImage still goes out. A hidden viewport only
// notes readiness -1, on which OnVisibleChanged calls here again.
void FastViewport::UpdateBaseImage() {
  DrawItemWO* base = BaseItem();
  DataPyramid* s = base ? base->Source() : nullptr;
  if (!s || s->levelCount() == 0 || s->level(0).width() < 1 || s->level(0).height() < 1) {
    m_scale = {1, 1};
    m_offsetX = m_offsetY = 0;
    m_pivot = {0, 0};
    m_lastPivot = {-1, -1};
    emit SetBaseImage();
    return;
  }
  if (!m_widget || !m_widget->isVisible() || !m_visible) {
    m_readiness = -1;
    return;
  }
  const ISize size{s->level(0).width(), s->level(0).height()};
  if (size != m_knownBase) {
    if (m_knownBase.width != kUnknownBase || m_knownBase.height != kUnknownBase) {
      // Keeps the same relative place when the base changes size: 500 of 1000 becomes 1000 of
      // 2000.
      m_requestedPivot.x *= double(size.width) / m_knownBase.width;
      m_requestedPivot.y *= double(size.height) / m_knownBase.height;
    }
    m_knownBase = size;
  }
  // The stored view is applied silently, and readiness is 1 again before SetBaseImage is emitted,
  // so that a slot moving the view gets the usual signals and repaint.
  m_readiness = 0;
  ApplyStoredPivotScale();
  m_readiness = 1;
  emit SetBaseImage();
}

// ---- mapping ----

double FastViewport::SourceOffsetX(DataPyramid* source) const {
  DrawItemWO* i = source ? ItemOf(source) : nullptr;
  return i && i->DrawMode() != 0 ? i->Offset().x : 0.0;
}

double FastViewport::SourceOffsetY(DataPyramid* source) const {
  DrawItemWO* i = source ? ItemOf(source) : nullptr;
  return i && i->DrawMode() != 0 ? i->Offset().y : 0.0;
}

DPoint FastViewport::MapImageToViewport(const DPoint& p, DataPyramid* source) const {
  return {(p.x + SourceOffsetX(source)) * m_scale.x - m_offsetX, (p.y + SourceOffsetY(source)) * m_scale.y - m_offsetY};
}

// Undoes MapImageToViewport step by step. With scale 2, offset 100 and item offset 10, image x 60
// maps to 70 * 2 - 100 = 40, and 40 back to 140 / 2 - 10 = 60.
DPoint FastViewport::MapViewportToImage(const DPoint& v, DataPyramid* source) const {
  return {(v.x + m_offsetX) / m_scale.x - SourceOffsetX(source), (v.y + m_offsetY) / m_scale.y - SourceOffsetY(source)};
}

// Truncates toward zero, so -0.4 also gives 0: a zero does not prove that the point is on the
// image.
DPoint FastViewport::MapViewportToImage(const IPoint& v, DataPyramid* source) const {
  const DPoint p = MapViewportToImage(DPoint{double(v.x), double(v.y)}, source);
  return {std::trunc(p.x), std::trunc(p.y)};
}

DRect FastViewport::MapImageToViewport(const DRect& r, DataPyramid* source) const {
  const DPoint a = MapImageToViewport(DPoint{r.left, r.top}, source);
  const DPoint b = MapImageToViewport(DPoint{r.right, r.bottom}, source);
  return DRect(a.x, a.y, b.x, b.y);
}

DRect FastViewport::MapViewportToImage(const DRect& r, DataPyramid* source) const {
  const DPoint a = MapViewportToImage(DPoint{r.left, r.top}, source);
  const DPoint b = MapViewportToImage(DPoint{r.right, r.bottom}, source);
  return DRect(a.x, a.y, b.x, b.y);
}

namespace {
DRect keepNonEmpty(DRect r) {
  if (r.right == r.left) r.right += kMinExtent;
  if (r.bottom == r.top) r.bottom += kMinExtent;
  return r;
}
}  // namespace

DRect FastViewport::MapImageToViewportNonEmpty(const DRect& r, DataPyramid* source) const {
  return keepNonEmpty(MapImageToViewport(r, source));
}

DRect FastViewport::MapViewportToImageNonEmpty(const DRect& r, DataPyramid* source) const {
  return keepNonEmpty(MapViewportToImage(r, source));
}

// Rounding comes last and can still leave an empty rectangle: 10.2 to 10.4 becomes 10 to 10.
IRect FastViewport::MapImageToViewport(const IRect& r, DataPyramid* source) const {
  const DRect d = MapImageToViewportNonEmpty(DRect(r.left, r.top, r.right, r.bottom), source);
  return IRect(RoundHalfAway(d.left), RoundHalfAway(d.top), RoundHalfAway(d.right), RoundHalfAway(d.bottom));
}

// Unclipped, the result reaches past a smaller image: 400 pixels centred in a view of 800 at scale
// 1 give -200 to 600, clipped 0 to 400. A null source stands for the base.
DRect FastViewport::VisibleImageRect(DataPyramid* source, bool clipToImage) const {
  DRect r = MapViewportToImageNonEmpty(DRect(0, 0, m_rect.width(), m_rect.height()), source);
  if (clipToImage && !r.isEmpty()) {
    DataPyramid* s = source;
    if (!s) {
      DrawItemWO* base = BaseItem();
      s = base ? base->Source() : nullptr;
    }
    const DRect image = s && s->levelCount() > 0 ? DRect(0, 0, s->level(0).width(), s->level(0).height()) : DRect();
    r = r.intersected(image);
  }
  return r;
}

// The result is in base image coordinates, hence the item offsets added before the union, and is
// cut to the base image.
DRect FastViewport::SelectionBounds() const {
  DRect u;
  bool any = false;
  for (DrawItemWO* i : m_items) {
    if (i->DrawMode() != kSelectionMode || !i->IsVisible()) continue;
    const IRect b = static_cast<SelectionDI*>(i)->Bounds();
    if (b.isEmpty()) continue;
    const DPoint o = i->Offset();
    const DRect d(b.left + o.x, b.top + o.y, b.right + o.x, b.bottom + o.y);
    u = any ? u.united(d) : d;
    any = true;
  }
  if (!any) return DRect();
  const ISize base = BaseImageSize();
  const DRect r = u.intersected(DRect(0, 0, base.width, base.height));
  return r.isEmpty() ? DRect() : r;
}

}  // namespace Tavro::GPU
