/*
 * Drives two viewports as one view: requests go through PlaceReference to the reference viewport,
 * and Sync carries the result to the other one. In split mode 2 both are placed from
 * m_commonPivot, a point in master image pixels at the centre of the combined area. Signals from
 * the viewports come back through Filter, which drops echoes by m_applyingIndex and, in that mode,
 * collects changes until ApplyPending has synced the pair and emits them. Layout code brackets its
 * work with BeginPlacement and EndPlacement, and can store pivots and scales first and apply them
 * later.
 */
#include "view/MultiViewport.h"

#include "gpu/GPUWidget.h"
#include "gpu/Zoom.h"
#include "view/ImageWindow.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace Tavro::DataView {
namespace {

bool Near(double a, double b) {
  return std::fabs(a - b) <= kViewEpsilon;
}

// The axis the viewports follow each other on: y when stacked, x when side by side. Across gives
// the other axis, so Geometry needs one set of formulas for both directions.
double& Along(DPoint& p, bool stacked) {
  return stacked ? p.y : p.x;
}
double& Across(DPoint& p, bool stacked) {
  return stacked ? p.x : p.y;
}

}  // namespace

MultiViewport::MultiViewport(QObject* parent) : QObject(parent), m_splitLine(new FastViewport) {
  m_splitLine->setObjectName("SplitterLine");
  m_splitLine->hide();
  m_lineDecoration.Reset(2, false, 4, 1.0f);
  m_lineDecoration.AddLine(true, kLineShape, 0, 0, 0, 0);
  m_lineDecoration.UpdateBounds();
  m_splitLine->ConnectDecoration(&m_lineDecoration);
}

MultiViewport::~MultiViewport() {
  delete m_viewports[kMaster];
  delete m_viewports[kSlave];
  // The decoration is a member and outlives this body, while the line is deleted here, so the two
  // are parted while both still exist.
  m_splitLine->DisconnectDecoration(&m_lineDecoration);
  delete m_splitLine;
}

void MultiViewport::SetGPUWidget(Tavro::GPU::GPUWidget* widget) {
  if (widget == m_gpuWidget) return;
  if (m_gpuWidget) {
    for (FastViewport* v : {m_viewports[0], m_viewports[1], m_splitLine})
      if (v) v->SetGPUWidget(nullptr);
    // Without this, the old widget's destruction would still reach OnDestroyedGPU and clear the
    // pointer to the new widget.
    disconnect(m_gpuWidget, nullptr, this, nullptr);
  }
  m_gpuWidget = widget;
  if (!widget) return;
  for (FastViewport* v : {m_viewports[0], m_viewports[1], m_splitLine})
    if (v) v->SetGPUWidget(widget);
  connect(widget, SIGNAL(ResizeGPU(int, int)), this, SLOT(OnResizeGPU(int, int)));
  connect(widget, SIGNAL(destroyed(QObject*)), this, SLOT(OnDestroyedGPU()));
}

// Takes ownership: a viewport set here is deleted when it is replaced or when this object dies.
// Passing null empties the slot, and an index other than master or slave is ignored.
void MultiViewport::SetViewport(int index, FastViewport* viewport) {
  if (index != kMaster && index != kSlave) return;
  FastViewport* old = m_viewports[index];
  if (old == viewport) return;
  if (old) {
    old->SetGPUWidget(nullptr);
    // The old viewport lives on until the event loop deletes it, so its signals are cut now;
    // otherwise they would arrive from an object that is no longer in a slot.
    disconnect(old, nullptr, this, nullptr);
    old->deleteLater();
  }
  m_viewports[index] = viewport;
  if (!viewport) return;
  viewport->SetGPUWidget(m_gpuWidget);
  connect(viewport, &FastViewport::SetBaseImage, this, &MultiViewport::OnSetBaseImage);
  connect(viewport, &FastViewport::ImageZoomed, this, &MultiViewport::OnImageZoomed);
  connect(viewport, &FastViewport::ViewportSized, this, &MultiViewport::OnViewportSized);
  connect(viewport, &FastViewport::ViewportMoved, this, &MultiViewport::OnViewportMoved);
  if (index == kMaster)
    connect(viewport, &FastViewport::EffectSchemeChanged, this, &MultiViewport::OnEffectSchemeChanged);
}

FastViewport* MultiViewport::Viewport(int index) const {
  return index == kMaster || index == kSlave ? m_viewports[index] : nullptr;
}

int MultiViewport::IndexOf(const FastViewport* viewport) const {
  // An empty slot is null too, so without this test a null argument would match it.
  if (!viewport) return kNone;
  if (viewport == m_viewports[kMaster]) return kMaster;
  if (viewport == m_viewports[kSlave]) return kSlave;
  return kNone;
}

int MultiViewport::ReferenceIndex() const {
  // Split mode 1 follows the active viewport; in the other modes the master leads, whichever
  // viewport is active.
  return m_splitMode == 1 && m_activeIndex != kNone ? int(m_activeIndex) : kMaster;
}

void MultiViewport::SetMouseTracking(bool on) {
  if (m_gpuWidget) m_gpuWidget->setAttribute(Qt::WA_MouseTracking, on);
}

FastViewport* MultiViewport::ViewportAt(const QPoint& globalPos, bool withSplitLine) const {
  // The widget test also rejects points where another widget covers the drawing widget.
  if (!m_gpuWidget || QApplication::widgetAt(globalPos) != m_gpuWidget) return nullptr;
  auto inside = [&](FastViewport* v) {
    if (!v || !v->IsVisible()) return false;
    const QPoint p = v->MapFromGlobal(globalPos);
    const ISize s = v->ViewportSize();
    // The upper bounds are exclusive: a width of 100 takes x from 0 to 99.
    return p.x() >= 0 && p.y() >= 0 && p.x() < s.width && p.y() < s.height;
  };
  if (inside(m_viewports[kMaster])) return m_viewports[kMaster];
  if (inside(m_viewports[kSlave])) return m_viewports[kSlave];
  if (withSplitLine && inside(m_splitLine)) return m_splitLine;
  return nullptr;
}

bool MultiViewport::ShowsImage(int index) const {
  const FastViewport* v = Viewport(index);
  return v && HasBaseImage(v);
}

// Prefers the active viewport. Mode 1 has no fallback; the other modes try the master next and
// then the slave, and kNone means no image at all.
int MultiViewport::ImageViewportIndex() const {
  if (ShowsImage(int(m_activeIndex))) return int(m_activeIndex);
  if (m_splitMode == 1) return kNone;
  if (m_activeIndex != kMaster && ShowsImage(kMaster)) return kMaster;
  // The first test has already found the slave empty.
  if (m_activeIndex == kSlave) return kNone;
  if (ShowsImage(kSlave)) return kSlave;
  return kNone;
}

// Computes the combined area from the given rectangles, so a layout can ask about rectangles it
// has not applied yet. A missing viewport counts as zero size. Extents add up along the split, and
// the larger one counts across it.
MultiViewport::SplitGeometry MultiViewport::Geometry(const IRect& masterRect, const IRect& slaveRect) const {
  const bool stacked = m_direction != 0;
  SplitGeometry g;
  const IRect rects[2] = {m_viewports[kMaster] ? masterRect : IRect(), m_viewports[kSlave] ? slaveRect : IRect()};
  for (int i = 0; i < 2; ++i) g.size[i] = {double(rects[i].width()), double(rects[i].height())};
  Along(g.area, stacked) = Along(g.size[0], stacked) + Along(g.size[1], stacked);
  Across(g.area, stacked) = std::max(Across(g.size[0], stacked), Across(g.size[1], stacked));
  // Unless swapped, the slave comes first, at the left or the top.
  const int first = m_swapped ? kMaster : kSlave;
  const int second = 1 - first;
  g.offset[first] = {0, 0};
  g.offset[second] = {0, 0};
  // The line's width goes into the offset, not into the area. With two viewports 400 wide side by
  // side, the area is 800 wide and starts at x = -403 in the second viewport's coordinates.
  Along(g.offset[second], stacked) = -(Along(g.size[first], stacked) + kLineWidth);
  return g;
}

MultiViewport::SplitGeometry MultiViewport::Geometry() const {
  return Geometry(m_viewports[kMaster] ? m_viewports[kMaster]->ViewportRect() : IRect(),
                  m_viewports[kSlave] ? m_viewports[kSlave]->ViewportRect() : IRect());
}

// Turns a common pivot into the pivot one viewport needs to show its share of the combined
// picture. Input and result are in master image pixels, so callers placing the slave divide the
// result by the image size ratio.
DPoint MultiViewport::OwnPivot(int index, const DPoint& p, const DPoint& k, const SplitGeometry& g) const {
  const ISize image = m_viewports[kMaster] ? m_viewports[kMaster]->BaseImageSize() : ISize();
  auto axis = [](double pivot, double imageExtent, double areaExtent, double scale, double offset, double size) {
    // Half the visible extent, the closest the centre may come to an image edge. For an image of
    // 1000, an area of 800 and scale 2, 400 pixels are visible and the pivot stays within 200 to
    // 800. An image smaller than the area gives lower = upper = half the image, which centres it.
    const double lower = std::min(imageExtent, areaExtent / scale) / 2;
    const double upper = imageExtent - lower;
    const double clamped = pivot < lower ? lower : std::min(pivot, upper);
    // Moves from the centre of the area to the centre of this viewport. With pivot 200, scale 2
    // and the 400-wide pair above, the first viewport gets 200 - 100 = 100 and the second 200 +
    // 101.5 = 301.5. They show 0 to 200 and 201.5 to 401.5, so the image runs on beneath the line.
    return clamped - (offset + areaExtent / 2 - size / 2) / scale;
  };
  return {axis(p.x, image.width, g.area.x, k.x, g.offset[index].x, g.size[index].x),
          axis(p.y, image.height, g.area.y, k.y, g.offset[index].y, g.size[index].y)};
}

// Inverse of the last step in OwnPivot, without its clamping: 301.5 - 101.5 gives 200 again.
// Running a request through both yields the clamped common pivot.
DPoint MultiViewport::CommonFromOwn(int index, const DPoint& q, const DPoint& k, const SplitGeometry& g) const {
  return {q.x + (g.offset[index].x + g.area.x / 2 - g.size[index].x / 2) / k.x,
          q.y + (g.offset[index].y + g.area.y / 2 - g.size[index].y / 2) / k.y};
}

ISize MultiViewport::ViewSize() const {
  if (m_splitMode == 2) {
    const SplitGeometry g = Geometry();
    return {int(g.area.x), int(g.area.y)};
  }
  const FastViewport* v = ReferenceViewport();
  return v ? v->ViewportSize() : ISize();
}

DPoint MultiViewport::ImagePivot() const {
  if (m_splitMode == 2) return m_commonPivot;
  const FastViewport* v = ReferenceViewport();
  return v ? v->ImagePivot() : DPoint{0, 0};
}

DPoint MultiViewport::ImageScale() const {
  const FastViewport* v = ReferenceViewport();
  return v ? v->ImageScale() : DPoint{1, 1};
}

double MultiViewport::ImageZoom() const {
  const FastViewport* v = ReferenceViewport();
  if (!v) return 1.0;
  // In split mode 2 this is the scale across the split: y when side by side, x when stacked.
  return m_splitMode == 2 && m_direction == 0 ? v->ImageScale().y : v->ImageScale().x;
}

double MultiViewport::PixelRatio() const {
  const FastViewport* v = ReferenceViewport();
  if (v && v->Widget()) return v->PixelRatio();
  return m_gpuWidget ? m_gpuWidget->PixelRatio() : 1.0;
}

double MultiViewport::DeviceZoom() const {
  return Tavro::Zoom::ofScale(ImageZoom(), PixelRatio());
}

ISize MultiViewport::BaseImageSize() const {
  const FastViewport* v = ReferenceViewport();
  return v ? v->BaseImageSize() : ISize();
}

IRect MultiViewport::ImageRect() const {
  const ISize s = BaseImageSize();
  return {0, 0, s.width, s.height};
}

DPoint MultiViewport::ScaledImageSize() const {
  const FastViewport* v = ReferenceViewport();
  if (!v) return {0, 0};
  const ISize s = v->BaseImageSize();
  return {s.width * v->ImageScale().x, s.height * v->ImageScale().y};
}

DPoint MultiViewport::MapImageToViewport(const DPoint& p, bool pointerViewport) const {
  const FastViewport* v = ReferenceViewport();
  if (!v) return {0, 0};
  DPoint r = v->MapImageToViewport(p);
  // The viewport answers in its own coordinates; taking off the offset gives combined ones, so x =
  // 10 in a master with offset -403 becomes 413. With pointerViewport set and the reference
  // viewport active, its own coordinates are kept.
  if (m_splitMode == 2 && !(pointerViewport && int(m_activeIndex) == ReferenceIndex())) {
    const DPoint o = Geometry().offset[ReferenceIndex()];
    r = {r.x - o.x, r.y - o.y};
  }
  return r;
}

DPoint MultiViewport::MapViewportToImage(const DPoint& p, bool pointerViewport) const {
  const FastViewport* v = ReferenceViewport();
  if (!v) return {0, 0};
  DPoint q = p;
  // The reverse shift: a combined x of 413 goes back to 10 in the master before mapping.
  if (m_splitMode == 2 && !(pointerViewport && int(m_activeIndex) == ReferenceIndex())) {
    const DPoint o = Geometry().offset[ReferenceIndex()];
    q = {q.x + o.x, q.y + o.y};
  }
  return v->MapViewportToImage(q);
}

DRect MultiViewport::MapImageToViewport(const DRect& r, bool pointerViewport) const {
  const FastViewport* v = ReferenceViewport();
  if (!v) return {};
  DRect m = v->MapImageToViewportNonEmpty(r);
  if (m_splitMode == 2 && !(pointerViewport && int(m_activeIndex) == ReferenceIndex())) {
    const DPoint o = Geometry().offset[ReferenceIndex()];
    m = m.translated(-o.x, -o.y);
  }
  return m;
}

DRect MultiViewport::MapViewportToImage(const DRect& r, bool pointerViewport) const {
  const FastViewport* v = ReferenceViewport();
  if (!v) return {};
  DRect q = r;
  if (m_splitMode == 2 && !(pointerViewport && int(m_activeIndex) == ReferenceIndex())) {
    const DPoint o = Geometry().offset[ReferenceIndex()];
    q = q.translated(o.x, o.y);
  }
  return v->MapViewportToImageNonEmpty(q);
}

DRect MultiViewport::VisibleImageRect(bool clip) const {
  const FastViewport* v = ReferenceViewport();
  if (!v) return {};
  if (m_splitMode != 2) return v->VisibleImageRect(nullptr, clip);
  const SplitGeometry g = Geometry();
  const DPoint o = g.offset[ReferenceIndex()];
  // The reference viewport maps the whole combined area, reaching past its own edges, so the
  // result is in the reference image's pixels.
  DRect r = v->MapViewportToImageNonEmpty({o.x, o.y, o.x + g.area.x, o.y + g.area.y});
  if (clip && !r.isEmpty()) {
    const ISize s = v->BaseImageSize();
    r.left = std::max(r.left, 0.0);
    r.top = std::max(r.top, 0.0);
    r.right = std::min(r.right, double(s.width));
    r.bottom = std::min(r.bottom, double(s.height));
  }
  return r;
}

// Brings target, or with kNone the viewport other than source, to the view of source. With stored
// set it reads requested values and only stores the result, for ApplyStored to apply later;
// otherwise it reads and sets current values. A source without an image changes nothing.
void MultiViewport::Sync(int source, int target, bool stored) {
  if (source == target) return;
  FastViewport* src = Viewport(source);
  if (!src || !HasBaseImage(src)) return;
  const DPoint P = stored ? src->RequestedPivot() : src->ImagePivot();
  const DPoint K = stored ? src->RequestedScale() : src->ImageScale();
  const ISize srcSize = src->BaseImageSize();
  const SplitGeometry g = Geometry();
  for (int i = 0; i < 2; ++i) {
    if ((target != kNone && i != target) || i == source) continue;
    FastViewport* t = m_viewports[i];
    if (!t) continue;
    // Without an image there is no size ratio, and dividing by its size would fail, so the values
    // are stored unconverted.
    if (!HasBaseImage(t)) {
      t->StorePivotScale(P, K);
      continue;
    }
    const ISize ts = t->BaseImageSize();
    // Keeps the same part of the picture in view when image sizes differ. From a 2000-wide source
    // at scale 0.5 and pivot 1000 to a 1000-wide target, r is 2, the scale becomes 1 and the pivot
    // 500.
    DPoint r{double(srcSize.width) / ts.width, double(srcSize.height) / ts.height};
    DPoint K2{K.x * r.x, K.y * r.y};
    DPoint P2{P.x / r.x, P.y / r.y};
    // In this mode the source's own pivot is not used: both viewports are placed from the common
    // pivot.
    if (m_splitMode == 2) {
      if (i == kMaster) {
        P2 = OwnPivot(kMaster, m_commonPivot, K2, g);
      } else {
        // The common pivot is in master pixels, so the slave's place is worked out at the master's
        // scale and converted to slave pixels last.
        FastViewport* master = m_viewports[kMaster];
        const DPoint M = master ? (stored ? master->RequestedScale() : master->ImageScale()) : K;
        const ISize ms = master ? master->BaseImageSize() : srcSize;
        r = {double(ms.width) / ts.width, double(ms.height) / ts.height};
        const DPoint own = OwnPivot(kSlave, m_commonPivot, M, g);
        P2 = {own.x / r.x, own.y / r.y};
        K2 = {M.x * r.x, M.y * r.y};
      }
    }
    if (stored)
      t->StorePivotScale(P2, K2);
    else
      t->SetImagePivotScale(P2, K2, false);
  }
}

// Takes the view of the viewport shown before, prev, over into the common pivot. With no such
// viewport the common pivot stays as it was.
void MultiViewport::EnterSplit(int prev) {
  FastViewport* master = m_viewports[kMaster];
  FastViewport* slave = m_viewports[kSlave];
  if (prev == kSlave && slave && HasBaseImage(slave) && master && HasBaseImage(master)) {
    const ISize ss = slave->BaseImageSize(), ms = master->BaseImageSize();
    // Converts from slave to master pixels: a 1000-wide slave at scale 1 and pivot 500 gives a
    // 2000-wide master scale 0.5 and pivot 1000. The scale is only stored here and needs a later
    // apply.
    const DPoint r{double(ss.width) / ms.width, double(ss.height) / ms.height};
    const DPoint k{slave->ImageScale().x * r.x, slave->ImageScale().y * r.y};
    if (!Near(k.x, master->ImageScale().x) || !Near(k.y, master->ImageScale().y)) master->StoreScale(k);
    m_commonPivot = {slave->ImagePivot().x / r.x, slave->ImagePivot().y / r.y};
  } else if (FastViewport* v = Viewport(prev)) {
    m_commonPivot = v->ImagePivot();
  }
}

void MultiViewport::LeaveSplit() {
  FastViewport* master = m_viewports[kMaster];
  FastViewport* slave = m_viewports[kSlave];
  if (master) {
    master->SetSplitSign(0);
    // Both viewports leave with the common pivot as their stored pivot, the slave's converted to
    // its own image pixels, so a single view carries on from the centre of the split one.
    master->StorePivot(m_commonPivot);
  }
  if (slave) {
    slave->SetSplitSign(0);
    if (master && HasBaseImage(master) && HasBaseImage(slave)) {
      const ISize ms = master->BaseImageSize(), ss = slave->BaseImageSize();
      const DPoint r{double(ms.width) / ss.width, double(ms.height) / ss.height};
      slave->StorePivotScale({m_commonPivot.x / r.x, m_commonPivot.y / r.y},
                             {master->ImageScale().x * r.x, master->ImageScale().y * r.y});
    }
  }
}

void MultiViewport::RePlace(int index, const SplitGeometry& g) {
  FastViewport* v = Viewport(index);
  if (!v) return;
  FastViewport* master = m_viewports[kMaster];
  if (index == kSlave && HasBaseImage(v) && master && HasBaseImage(master)) {
    const ISize ms = master->BaseImageSize(), ss = v->BaseImageSize();
    const DPoint r{double(ms.width) / ss.width, double(ms.height) / ss.height};
    // The requested scale, not the current one, so that a scale EnterSplit has stored but nobody
    // has applied yet already counts.
    const DPoint M = master->RequestedScale();
    const DPoint own = OwnPivot(kSlave, m_commonPivot, M, g);
    v->StorePivotScale({own.x / r.x, own.y / r.y}, {M.x * r.x, M.y * r.y});
  } else {
    v->StorePivotScale(OwnPivot(index, m_commonPivot, v->RequestedScale(), g), v->RequestedScale());
  }
}

void MultiViewport::ApplyStored() {
  for (FastViewport* v : m_viewports)
    if (v && HasBaseImage(v) && v->StoredDiffers()) v->ApplyStoredPivotScale();
}

// Centres the image, or goes to the origin when there is none.
void MultiViewport::Reset() {
  DPoint pivot{0, 0};
  if (HasImage()) {
    const ISize s = BaseImageSize();
    pivot = {s.width / 2.0, s.height / 2.0};
  }
  // 100 %: one image pixel per device pixel.
  const double one = 1.0 / PixelRatio();
  SetImagePivotScale(pivot, {one, one}, false);
}

double MultiViewport::FitZoom(double z, bool testZoomRange) const {
  return Tavro::Zoom::settleScale(z, PixelRatio(), testZoomRange);
}

void MultiViewport::FitRect2Viewport(IRect imageRect, bool testZoomRange) {
  const ISize view = ViewSize();
  if (std::abs(view.width) <= kViewEpsilon && std::abs(view.height) <= kViewEpsilon) return;
  // Refused only when both sides are zero. With one zero side that ratio is infinite and min takes
  // the other: a 0 x 100 rectangle in an 800 x 600 view gives 6.
  if (std::abs(imageRect.width()) <= kViewEpsilon && std::abs(imageRect.height()) <= kViewEpsilon) return;
  // The smaller ratio keeps the whole rectangle in view: 1600 x 600 in 800 x 600 gives min(0.5, 1)
  // = 0.5, before FitZoom settles it.
  const double z = FitZoom(std::min(double(view.width) / imageRect.width(), double(view.height) / imageRect.height()),
                           testZoomRange);
  SetImagePivotScale({(imageRect.left + imageRect.right) / 2.0, (imageRect.top + imageRect.bottom) / 2.0}, {z, z},
                     false);
}

void MultiViewport::Fit2Viewport(bool testZoomRange) {
  const ISize s = BaseImageSize();
  FitRect2Viewport(IRect(0, 0, s.width, s.height), testZoomRange);
}

void MultiViewport::FitWidth2Viewport(bool testZoomRange) {
  const ISize view = ViewSize(), image = BaseImageSize();
  if (std::abs(view.width) <= kViewEpsilon || std::abs(image.width) <= kViewEpsilon) return;
  const double z = FitZoom(double(view.width) / image.width, testZoomRange);
  SetImagePivotScale({image.width / 2.0, image.height / 2.0}, {z, z}, false);
}

void MultiViewport::FitHeight2Viewport(bool testZoomRange) {
  const ISize view = ViewSize(), image = BaseImageSize();
  if (std::abs(view.height) <= kViewEpsilon || std::abs(image.height) <= kViewEpsilon) return;
  const double z = FitZoom(double(view.height) / image.height, testZoomRange);
  SetImagePivotScale({image.width / 2.0, image.height / 2.0}, {z, z}, false);
}

void MultiViewport::FitFilled2Viewport(bool) {
  const ISize view = ViewSize(), image = BaseImageSize();
  // Compares the two fit ratios without dividing and picks the larger, so the image covers the
  // view. For a 1000 x 500 image in 800 x 600, 600000 > 400000 chooses the height, and the ratio
  // 1.2 makes the image 1200 wide. The casts to double keep the products from overflowing int.
  if (double(view.height) * image.width > double(view.width) * image.height)
    FitHeight2Viewport(false);
  else
    FitWidth2Viewport(false);
}

template <class Place>
void MultiViewport::PlaceReference(DPoint pivot, const DPoint* scale, Place place) {
  FastViewport* v = ReferenceViewport();
  // A request made while another placement is running is dropped, so slots reacting to a change
  // cannot start a nested one.
  if (!v || m_applyingIndex != kNone) return;
  const int ref = ReferenceIndex();
  m_applyingIndex = uint32_t(ref);
  if (m_splitMode == 2) {
    const SplitGeometry g = Geometry();
    const DPoint k = scale ? *scale : v->ImageScale();
    const DPoint own = OwnPivot(ref, pivot, k, g);
    // Set before place runs: signals sent from within it can lead to Sync, which places the other
    // viewport from this value.
    m_commonPivot = CommonFromOwn(ref, own, k, g);
    place(v, own);
  } else {
    place(v, pivot);
    // Read back after the call, so it holds the pivot the viewport ended up with rather than the
    // one requested.
    m_commonPivot = v->ImagePivot();
  }
  m_applyingIndex = kNone;
}

void MultiViewport::SetImagePivotScale(DPoint pivot, DPoint scale, bool testZoomRange) {
  PlaceReference(pivot, &scale, [&](FastViewport* v, DPoint p) { v->SetImagePivotScale(p, scale, testZoomRange); });
}

void MultiViewport::SetImagePivot(DPoint pivot, bool testPivotChange) {
  PlaceReference(pivot, nullptr, [&](FastViewport* v, DPoint p) { v->SetImagePivot(p, testPivotChange); });
}

void MultiViewport::SetImageZoom(double imageZoom, bool testZoomRange) {
  SetImagePivotScale(ImagePivot(), {imageZoom, imageZoom}, testZoomRange);
}

void MultiViewport::SetImagePivotZoom(DPoint imagePivot, double imageZoom, bool testZoomRange) {
  SetImagePivotScale(imagePivot, {imageZoom, imageZoom}, testZoomRange);
}

void MultiViewport::SetDeviceZoom(double zoom, bool testZoomRange) {
  SetPivotDeviceZoom(ImagePivot(), zoom, testZoomRange);
}

void MultiViewport::SetPivotDeviceZoom(DPoint imagePivot, double zoom, bool testZoomRange) {
  // Device zoom 1 at a pixel ratio of 2 is a scale of 0.5.
  const double scale = zoom / PixelRatio();
  SetImagePivotScale(imagePivot, {scale, scale}, testZoomRange);
}

void MultiViewport::SetImageScale(DPoint imageScale, bool testZoomRange) {
  SetImagePivotScale(ImagePivot(), imageScale, testZoomRange);
}

void MultiViewport::EmitDefferedUpdate(bool clickOperation) {
  if (!m_gpuWidget) return;
  // Does nothing when the widget's parent is not an ImageWindow.
  if (auto* window = qobject_cast<ImageWindow*>(m_gpuWidget->parentWidget()))
    window->EmitDefferedUpdate(clickOperation);
}

void MultiViewport::Repaint(int deferMS) {
  for (FastViewport* v : m_viewports)
    if (v) v->Repaint(deferMS);
  if (m_splitLine->IsVisible()) m_splitLine->Repaint(deferMS);
}

// Runs from the widget's destroyed signal, when it is already being torn down, so the pointers to
// it are dropped here.
void MultiViewport::OnDestroyedGPU() {
  for (FastViewport* v : {m_viewports[0], m_viewports[1], m_splitLine})
    if (v) v->SetGPUWidget(nullptr);
  m_gpuWidget = nullptr;
}

// Works only inside a slot called by a signal; otherwise sender() is null and the result is kNone.
int MultiViewport::SenderIndex() const {
  return IndexOf(qobject_cast<FastViewport*>(sender()));
}

// Returns true when the calling slot should emit its signal itself. False means that the signal
// was an echo, or that ApplyPending emits it.
bool MultiViewport::Filter(uint32_t flag) {
  const int senderIndex = SenderIndex();
  int source = senderIndex;
  if (m_applyingIndex != kNone) {
    // While one viewport is being applied, changes reported by the other are the result of that
    // work and must not be synced back.
    if (senderIndex != int(m_applyingIndex)) return false;
  }
  if (m_splitMode < 2) return true;
  // A new base image replaces whatever was waiting, and the pair is synced at once.
  if (flag == kFlagBase) {
    m_pendingFlags = 0;
    m_pendingSource = kNone;
    const uint32_t saved = m_applyingIndex;
    m_applyingIndex = uint32_t(source);
    Sync(source, kNone, false);
    m_applyingIndex = saved;
    return true;
  }
  // Once the master is recorded it stays the source, even if the slave reports later; the flags of
  // both are merged.
  if (m_pendingSource != kMaster) m_pendingSource = uint32_t(source);
  m_pendingFlags |= flag;
  if (m_placementCount == 0) ApplyPending();
  return false;
}

void MultiViewport::EndPlacement() {
  // Brackets may nest; the pair is synced when the outermost one closes.
  if (--m_placementCount == 0) ApplyPending();
}

void MultiViewport::ApplyPending() {
  if (m_pendingSource == kNone) return;
  FastViewport* s = Viewport(int(m_pendingSource));
  const int index = int(m_pendingSource);
  const uint32_t f = m_pendingFlags;
  // Cleared before syncing and emitting, since slots run from here may record new changes that a
  // later clear would wipe out.
  m_pendingFlags = 0;
  m_pendingSource = kNone;
  if (!s) return;
  // This can run inside PlaceReference, whose guard must still hold afterwards, so the earlier
  // index is put back.
  const uint32_t saved = m_applyingIndex;
  m_applyingIndex = uint32_t(index);
  Sync(index, kNone, false);
  m_applyingIndex = saved;
  // Flags 2 and 4 together, 6, emit a zoom and a move but no size, with values read after the
  // sync.
  if (f & kFlagZoom) emit ImageZoomed(s->ImageZoom());
  if (f & kFlagPivot) emit ViewportMoved(s->ImagePivot());
  if (f & kFlagSize) emit ViewportSized(s->ViewportSize());
}

void MultiViewport::OnSetBaseImage() {
  // Suspended signals are dropped, not queued; ResumeSignals replays nothing.
  if (m_suspendCount > 0) return;
  if (m_splitMode == 2) {
    // The slave takes the master's scale first because Filter below syncs from the sender: a
    // 1000-wide slave set to 1 by a 2000-wide master at 0.5 hands back 0.5. Without this step the
    // slave's old scale would reach the master.
    if (SenderIndex() != kMaster) {
      m_pendingFlags = 0;
      m_pendingSource = kNone;
      const uint32_t saved = m_applyingIndex;
      m_applyingIndex = kMaster;
      Sync(kMaster, kNone, false);
      m_applyingIndex = saved;
    } else {
      FastViewport* master = m_viewports[kMaster];
      // Keeps pivot and scale, but runs them through OwnPivot again so that the common pivot is
      // clamped to the new image's size.
      SetImagePivotScale(ImagePivot(), master ? master->ImageScale() : DPoint{1, 1}, true);
    }
  }
  if (Filter(kFlagBase)) emit SetBaseImage();
}

void MultiViewport::OnImageZoomed(double imageZoom) {
  if (m_suspendCount > 0) return;
  // In split mode 2 Filter returns false for zoom, move and size, and the signal goes out from
  // ApplyPending once the pair is in step.
  if (Filter(kFlagZoom)) emit ImageZoomed(imageZoom);
}

void MultiViewport::OnViewportMoved(DPoint imagePivot) {
  if (m_suspendCount > 0) return;
  if (Filter(kFlagPivot)) emit ViewportMoved(imagePivot);
}

void MultiViewport::OnViewportSized(ISize viewportSize) {
  if (m_suspendCount > 0) return;
  if (Filter(kFlagSize)) emit ViewportSized(viewportSize);
}

void MultiViewport::OnEffectSchemeChanged(int effect) {
  // SetViewport connects this slot for the master alone, so on effect 0 the slave has to be given
  // the master's background here.
  if (effect == 0 && m_viewports[kSlave] && m_viewports[kMaster])
    m_viewports[kSlave]->SetBackgroundColor(m_viewports[kMaster]->BackgroundColor());
  emit EffectSchemeChanged(effect);
}

}  // namespace Tavro::DataView
