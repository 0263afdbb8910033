// The repaint requests and timer ticks of a fast viewport, timed by its
// RepaintSchedule, and its paint cycle: collecting the repaint region, then
// drawing background, items and decorations inside it.
#include "gpu/FastViewport.h"

#include "gpu/DrawItemWO.h"
#include "gpu/DrawPrograms.h"
#include "gpu/GPUWidget.h"
#include "gpu/Zoom.h"
#include "storage/DataPyramid.h"
#include "storage/RectList.h"

#include <QApplication>
#include <QCursor>
#include <QThread>
#include <QTimerEvent>
#include <QWindow>

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace Tavro::GPU {

namespace {
const char* const kNavigatorName = "NavigatorViewport";
constexpr int kIdleSleepMs = 16;
constexpr float kColourScale = 0.003921569f;
// Up to this many repaint rectangles are drawn one by one under the scissor.
constexpr std::size_t kScissoredRects = 8;
// Pixels a box may hold beyond the places it joins before they are drawn
// again one by one instead.
constexpr int64_t kMergeSlackPixels = 4096;
}  // namespace

FastViewport::sPartialDrawMask::sPartialDrawMask() {
  state = kInside | kSharedMask;
}

void FastViewport::sPartialDrawMask::SetRegion(const Region& r) {
  region = r;
  IRect box;
  if (r.isStale()) {
    for (const IRect& m : r)
      if (!m.isEmpty()) box = box.isEmpty() ? m : box.united(m);
    region.setBounds(box);
  } else {
    box = region.bounds();
  }
  bounds[0] = mappedBounds[0] = box.left;
  bounds[1] = mappedBounds[1] = box.top;
  bounds[2] = mappedBounds[2] = box.right;
  bounds[3] = mappedBounds[3] = box.bottom;
}

void FastViewport::sPartialDrawMask::ClipRect(IRect*, const IRect&) {}

void FastViewport::sPartialDrawMask::DrawClipShape(FastViewport* vp, const Region&) {
  std::vector<sMaskRect> rects;
  rects.reserve(region.size());
  // Every device pixel a rectangle touches is drawn again: on a scaled
  // screen its edges fall inside device pixels.
  const double f = vp->PixelRatio();
  for (const IRect& r : region) {
    const IRect d = DeviceCover(r, f);
    rects.push_back({float(d.left / f), float(d.top / f), float(d.right / f), float(d.bottom / f)});
  }
  DrawMaskRects(vp->Widget(), rects);
}

// ---- scheduling ----

bool FastViewport::CanPaint() const {
  if (!m_widget || !m_widget->HasGLContext()) return false;
  const QWindow* w = m_widget->windowHandle();
  if (!w) w = m_widget->window()->windowHandle();
  return w && w->isExposed();
}

void FastViewport::Repaint() {
  Repaint(0);
}

void FastViewport::Repaint(int deferMS) {
  if (!IsVisible()) return;
  if (m_widget->HasGLContext() && deferMS < kQuantumMs && !QApplication::activeWindow()) {
    m_widget->RequestUpdate();
    return;
  }
  m_schedule.Request(deferMS);
}

void FastViewport::timerEvent(QTimerEvent* event) {
  if (!m_schedule.Owns(event->timerId())) {
    QObject::timerEvent(event);
    return;
  }
  TimerTick();
}

bool FastViewport::TimerTick() {
  if (!m_visible) {
    // The widget's paint cycle skips a hidden viewport and never reaches
    // PaintDone: a tick now would ask for paints forever.
    m_schedule.Stop();
    return false;
  }
  if (!m_schedule.Tick()) return false;
  // Nothing but the stripes would be drawn, and they have not reached their
  // next step: a paint cycle now would only find that out.
  if (m_schedule.StripesOnly() && !m_fullRepaint && !m_schedule.StripesMoved()) {
    m_schedule.WaitForStripesStep();
    return false;
  }
  if (!CanPaint()) {
    // Nothing can draw until the widget has a context and its window is
    // exposed: stop ticking and keep the requests for the next expose or
    // visibility change, rather than waking up for nothing.
    m_schedule.WaitForExpose();
    return false;
  }
  // The pointer is asked for only when it decides: asking is a round trip
  // to the display server.
  const auto pointerOver = [this] {
    const QPoint p = MapFromGlobal(QCursor::pos());
    return p.x() >= 0 && p.y() >= 0 && p.x() < m_rect.width() && p.y() < m_rect.height();
  };
  if (QApplication::activeWindow() || pointerOver()) {
    m_widget->RequestUpdate();
    return true;
  }
  QThread::msleep(kIdleSleepMs);
  return false;
}

// ---- visibility and clean-up ----

void FastViewport::OnVisibleChanged(bool show) {
  if (!m_visible) return;
  if (show) {
    m_fullRepaint = true;
    if (m_readiness == -1) UpdateBaseImage();
    if (m_schedule.EndExposeWait()) Repaint(1);
  } else {
    m_readiness = -1;
    m_schedule.Stop();
  }
}

void FastViewport::OnScreenChanged() {
  m_fullRepaint = true;
  // The offsets were whole device pixels of the screen the view was on.
  if (m_readiness == 1) SetImagePivot(m_pivot, true);
  m_caption.FitToScreen();
}

void FastViewport::OnCleanupGPU(bool onlyVRAM_Objects) {
  if (onlyVRAM_Objects) return;
  if (!m_widget || !m_widget->HasGLContext()) return;
  for (DrawItemWO* i : m_items) i->ReleaseGPUObjects(this);
  for (Decoration* d : m_decorations) d->ReleaseGPUObjects(this);
  for (sSchemePattern* p : {&m_pattern4, &m_pattern2, &m_grid}) {
    ReleaseTextureName(p->texture);
    p->valid = false;
  }
}

void FastViewport::BuildPatterns() {
  if (!m_pattern4.valid) {
    MakeStripeTexture(m_pattern4.texture, m_pattern4.size, m_pattern4.a, m_pattern4.b);
    m_pattern4.valid = true;
  }
  if (!m_pattern2.valid) {
    MakeCheckerTexture(m_pattern2.texture, m_pattern2.size, m_pattern2.a, m_pattern2.b);
    m_pattern2.valid = true;
  }
  if (!m_grid.valid) {
    MakeCheckerTexture(m_grid.texture, m_grid.size, m_grid.a, m_grid.b);
    m_grid.valid = true;
  }
}

// ---- paint cycle ----

void FastViewport::CollectPaintEntry(std::vector<sPaintEntry>& list, DrawItemGPU* item, const IRect& clip) {
  Region dirty;
  if (!item->TestPaint(this, dirty, clip, m_schedule.TickFlag(), m_schedule.RequestCounter())) return;
  sPaintEntry entry;
  entry.item = item;
  ClipperItem* c = item->Clipper();
  if (c && !(c->bounds[0] >= c->bounds[2] || c->bounds[1] >= c->bounds[3])) {
    IRect r;
    c->ClipRect(&r, clip);
    const IRect box = dirty.bounds();
    if (!(c->state & ClipperItem::kInside)) {
      if (!r.isEmpty()) {
        entry.rect = r.intersected(box);
        if (!entry.rect.isEmpty()) entry.clipper = c;
      }
    } else {
      const bool overlap = r.left < box.right && box.left < r.right && r.top < box.bottom && box.top < r.bottom;
      if (r.isEmpty() || !overlap) return;
      entry.clipper = c;
      entry.rect = r;
    }
  }
  if (&list == &m_itemList && !dirty.isEmpty()) m_itemsDirty = true;
  if (m_region.isEmpty())
    m_region = dirty;
  else
    for (const IRect& r : dirty) m_region.add(r);
  list.push_back(entry);
}

void FastViewport::OnTestPaintGPU(bool forceRepaint, int* paints, int* present) {
  if (forceRepaint) m_fullRepaint = true;
  m_region.clear();
  m_clearBackground = m_wholeFrame = m_basePresent = m_imageSmaller = false;
  m_itemsDirty = false;
  m_lastPaint = PaintKind::None;
  m_itemList.clear();
  m_decoList.clear();
  if (!m_widget || !m_widget->isVisible() || !m_visible || m_rect.isEmpty()) return;
  m_schedule.ClearRequests();
  BuildPatterns();
  const int W = m_rect.width(), H = m_rect.height();
  m_localRect = IRect(0, 0, W, H);
  DrawItemWO* base = BaseItem();
  DataPyramid* bs = base ? base->Source() : nullptr;
  const bool hasBase = bs && bs->levelCount() > 0 && bs->level(0).width() >= 1 && bs->level(0).height() >= 1;
  if (hasBase) {
    const int iw = bs->level(0).width(), ih = bs->level(0).height();
    double l = -m_offsetX, t = -m_offsetY, r = iw * m_scale.x - m_offsetX, b = ih * m_scale.y - m_offsetY;
    if (r == l) r += kMinExtent;
    if (b == t) b += kMinExtent;
    // The picture's device pixels, its edges rounded to whole ones as its
    // texture tiles' corners are.
    const double f = PixelRatio();
    const DPoint phase = DevicePhase();
    const int x0 = DeviceFloor(m_rect.left, f), y0 = DeviceFloor(m_rect.top, f);
    const auto whole = [f](double v, double p, int origin) { return int(std::round(v * f + p)) + origin; };
    m_imageDevice = IRect(whole(l, phase.x, x0), whole(t, phase.y, y0), whole(r, phase.x, x0), whole(b, phase.y, y0));
    // An image thinner than a pixel at this zoom (a long strip at fit) still
    // covers the pixel it starts in, as its texture tiles do.
    if (m_imageDevice.right == m_imageDevice.left) ++m_imageDevice.right;
    if (m_imageDevice.bottom == m_imageDevice.top) ++m_imageDevice.bottom;
    // The viewport pixels it touches.
    m_imageRect = IRect(int(std::floor(m_imageDevice.left / f + kDeviceEdgeSlack)) - m_rect.left,
                        int(std::floor(m_imageDevice.top / f + kDeviceEdgeSlack)) - m_rect.top,
                        int(std::ceil(m_imageDevice.right / f - kDeviceEdgeSlack)) - m_rect.left,
                        int(std::ceil(m_imageDevice.bottom / f - kDeviceEdgeSlack)) - m_rect.top);
    if (m_imageRect.right == m_imageRect.left) ++m_imageRect.right;
    if (m_imageRect.bottom == m_imageRect.top) ++m_imageRect.bottom;
    if (!m_imageRect.isEmpty()) m_imageRect = m_imageRect.intersected(m_localRect);
  } else {
    m_imageRect = m_localRect;
    m_imageDevice = DeviceRect(m_localRect);
  }
  m_clearBackground = true;
  if (!m_imageRect.isEmpty() && hasBase) {
    m_basePresent = true;
    m_imageSmaller = m_imageRect.width() < W || m_imageRect.height() < H;
    if (objectName() != QLatin1String(kNavigatorName)) {
      if (!m_imageSmaller)
        m_clearBackground = m_fullRepaint;
      else if (int64_t(W) * H < 9 * int64_t(m_imageRect.width()) * m_imageRect.height())
        m_wholeFrame = m_fullRepaint;
    }
    if (m_clearBackground && !m_imageSmaller && !m_wholeFrame) m_wholeFrame = true;
  } else {
    m_wholeFrame = true;
  }
  if (m_fullRepaint || (m_clearBackground && m_wholeFrame)) m_region.add(m_localRect);
  if (m_basePresent)
    for (DrawItemWO* i : m_items) CollectPaintEntry(m_itemList, i, m_imageRect);
  // Decorations need no image under them: a viewport that only shows a line
  // (the split line between two views) still draws it.
  for (Decoration* d : m_decorations) CollectPaintEntry(m_decoList, d, m_localRect);
  if (!m_region.isEmpty() && m_itemList.empty() && m_decoList.empty() && !m_fullRepaint) m_region.clear();
  // Stripes that would come out as they were drawn last: nothing to show.
  m_schedule.SetStripesOnly(!m_region.isEmpty() && !m_fullRepaint && StripesOnlyChange());
  if (m_schedule.StripesOnly() && !m_schedule.StripesMoved()) m_region.clear();
  m_fullRepaint = false;
  if (!m_region.isEmpty()) {
    if (m_clearBackground && m_wholeFrame) {
      m_widget->PresentWhole();
    } else {
      for (const IRect& r : m_region)
        m_widget->AddPresentRect(QRect(r.left + m_rect.left, r.top + m_rect.top, r.width(), r.height()));
    }
    ++*paints;
    ++*present;
    return;
  }
  m_schedule.PaintDone();
  ++*present;
}

void FastViewport::DrawPaintList(const std::vector<sPaintEntry>& list, ClipperItem*& current, const Region& region) {
  for (const sPaintEntry& e : list) {
    if (!e.item->Intersects(region)) continue;
    if (e.clipper != current) {
      if (!e.clipper) {
        DisableDepthTest(m_widget);
      } else {
        const bool shared = current && (current->state & ClipperItem::kSharedMask) &&
                            (e.clipper->state & ClipperItem::kSharedMask);
        BeginClipMask(m_widget, !shared, (e.clipper->state & ClipperItem::kInside) ? 1.0f : 0.0f);
        Region only;
        only.add(e.rect);
        e.clipper->DrawClipShape(this, only);
        EndClipMask(m_widget);
      }
      current = e.clipper;
    }
    e.item->Draw(this, region);
  }
}

void FastViewport::DrawImageFrame() {
  // One device pixel out from the picture's own on every side, so that no
  // pixel of the picture lies under it at any scale factor; the sides past
  // the viewport's edge fall outside its projection.
  const double f = PixelRatio();
  const IRect& p = m_imageDevice;
  const IRect sides[4] = {IRect(p.left - 1, p.top - 1, p.right + 1, p.top),
                          IRect(p.left - 1, p.bottom, p.right + 1, p.bottom + 1),
                          IRect(p.left - 1, p.top, p.left, p.bottom), IRect(p.right, p.top, p.right + 1, p.bottom)};
  for (const IRect& d : sides) {
    const float l = float(d.left / f - m_rect.left), t = float(d.top / f - m_rect.top);
    const float r = float(d.right / f - m_rect.left), b = float(d.bottom / f - m_rect.top);
    const float quad[8] = {l, t, r, t, r, b, l, b};
    DrawArea(m_widget, quad, QColor(0, 0, 0));
  }
}

double FastViewport::PixelRatio() const {
  return m_widget ? m_widget->PixelRatio() : 1.0;
}

double FastViewport::DeviceZoom() const {
  return Tavro::Zoom::ofScale(m_scale.x, PixelRatio());
}

DPoint FastViewport::DevicePhase() const {
  const double f = PixelRatio();
  return {m_rect.left * f - DeviceFloor(m_rect.left, f), m_rect.top * f - DeviceFloor(m_rect.top, f)};
}

IRect FastViewport::DeviceRect(const IRect& r) const {
  return DeviceCover(r.translated(m_rect.left, m_rect.top), PixelRatio());
}

IRect FastViewport::PictureDevice() const {
  return m_imageDevice.intersected(DeviceRect(m_localRect));
}

void FastViewport::Scissor(const IRect& d) const {
  glScissor(d.left, m_widget->DeviceSize().height() - d.bottom, d.width(), d.height());
}

void FastViewport::RedrawRect(const IRect& r) {
  const IRect R = DeviceRect(r);
  glEnable(GL_SCISSOR_TEST);
  if (m_clearBackground) {
    // Only what r holds of the background around a smaller image.
    IRect bands[4];
    const int n = DataStorage::Detail::subtractRect(DeviceRect(m_localRect), PictureDevice(), bands);
    for (int i = 0; i < n; ++i) {
      const IRect c = bands[i].intersected(R);
      if (c.isEmpty()) continue;
      Scissor(c);
      glClear(GL_COLOR_BUFFER_BIT);
    }
  }
  Scissor(R);
  if (m_basePresent && m_imageSmaller) DrawImageFrame();
  Region one;
  one.add(r);
  ClipperItem* current = nullptr;
  const IRect onImage = R.intersected(PictureDevice());
  if (m_basePresent && !onImage.isEmpty()) {
    Scissor(onImage);
    DrawPaintList(m_itemList, current, one);
  }
  Scissor(R);
  DrawPaintList(m_decoList, current, one);
  if (current) DisableDepthTest(m_widget);
  glDisable(GL_SCISSOR_TEST);
}

bool FastViewport::StripesOnlyChange() const {
  if (m_itemsDirty || m_decoList.empty()) return false;
  for (const sPaintEntry& e : m_decoList) {
    // Only decorations are collected into this list.
    const auto* d = static_cast<const Decoration*>(e.item);
    if (!d->StripesOnly() || e.clipper || d->clipper) return false;
  }
  return true;
}

void FastViewport::DrawStripesFrame() {
  glEnable(GL_SCISSOR_TEST);
  Scissor(DeviceRect(m_localRect));
  for (const sPaintEntry& e : m_decoList) static_cast<Decoration*>(e.item)->DrawStripes(this);
  glDisable(GL_SCISSOR_TEST);
  // Where later shapes reach into the stripes the pixels depend on both:
  // everything there is drawn again, once (the pieces of one shape often
  // cover each other, as a corner's two segments do where they meet).
  Region overlaps;
  for (std::size_t i = 0; i < m_decoList.size(); ++i) {
    auto* d = static_cast<Decoration*>(m_decoList[i].item);
    for (const IRect& o : d->StripeOverlaps()) overlaps.add(o.intersected(m_localRect));
    for (std::size_t j = i + 1; j < m_decoList.size(); ++j) {
      auto* later = static_cast<Decoration*>(m_decoList[j].item);
      if (!later->HasVisibleShapes()) continue;
      const double* b = later->MappedBounds();
      const IRect reach(int(std::floor(b[0])) - 1, int(std::floor(b[1])) - 1, int(std::ceil(b[2])) + 1,
                        int(std::ceil(b[3])) + 1);
      for (const IRect& line : d->StripeLines()) overlaps.add(line.intersected(reach).intersected(m_localRect));
    }
  }
  if (overlaps.isEmpty()) return;
  // Each place drawn again costs a pass over every shape and image tile
  // there, whatever its size: places whose common box holds few more
  // pixels than they do (a corner's two marks) are drawn as that box.
  std::vector<IRect> places = overlaps.rects();
  const auto area = [](const IRect& r) { return int64_t(r.width()) * r.height(); };
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < places.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < places.size() && !merged; ++j) {
        const IRect box = places[i].united(places[j]);
        if (area(box) - area(places[i]) - area(places[j]) > kMergeSlackPixels) continue;
        places[i] = box;
        places.erase(places.begin() + std::ptrdiff_t(j));
        merged = true;
      }
  }
  if (m_clearBackground)
    glClearColor(m_background.red() * kColourScale, m_background.green() * kColourScale,
                 m_background.blue() * kColourScale, m_background.alpha() * kColourScale);
  for (const IRect& o : places) RedrawRect(o);
}

void FastViewport::OnPaintGPU() {
  if (m_region.isEmpty() || !m_widget) return;
  const double f = PixelRatio();
  const IRect D = DeviceRect(m_localRect), DI = PictureDevice(), DIinner = DI;
  glViewport(D.left, m_widget->DeviceSize().height() - D.bottom, D.width(), D.height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Viewport pixels, drawn in device pixels: logical x lands on device
  // x * f of the widget whatever the rounding of the viewport's edges.
  glOrtho(D.left / f - m_rect.left, D.right / f - m_rect.left, D.bottom / f - m_rect.top, D.top / f - m_rect.top, 0, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  m_widget->SetAnimationTime(m_schedule.AnimationTime());
  if (!m_decoList.empty()) m_schedule.StripesDrawn();
  if (!(m_clearBackground && m_wholeFrame) && m_region.size() <= kScissoredRects) {
    if (StripesOnlyChange() && m_widget->PresentSerial() == m_drawnSerial &&
        m_region.rects() == m_drawnRegion.rects()) {
      // The region already shows everything but the stripes' new place.
      DrawStripesFrame();
      m_lastPaint = PaintKind::Stripes;
    } else {
      // A few rectangles (the bands of moving stripes): each is drawn alone
      // under the scissor, so the rasteriser visits its pixels only, where a
      // mask in the depth buffer still has it visit every pixel of every
      // tile the region meets.
      if (m_clearBackground)
        glClearColor(m_background.red() * kColourScale, m_background.green() * kColourScale,
                     m_background.blue() * kColourScale, m_background.alpha() * kColourScale);
      for (const IRect& r : m_region) RedrawRect(r);
      m_drawnRegion = m_region;
      m_drawnSerial = m_widget->PresentSerial();
      m_lastPaint = PaintKind::Region;
    }
    m_schedule.PaintDone();
    m_region.clear();
    return;
  }
  m_lastPaint = PaintKind::Region;
  auto scissor = [&](const IRect& r) { Scissor(r); };
  if (m_clearBackground) {
    glClearColor(m_background.red() * kColourScale, m_background.green() * kColourScale,
                 m_background.blue() * kColourScale, m_background.alpha() * kColourScale);
    if (m_wholeFrame) {
      if (m_rect == IRect(0, 0, m_widget->width(), m_widget->height())) {
        glClear(GL_COLOR_BUFFER_BIT);
      } else {
        glEnable(GL_SCISSOR_TEST);
        scissor(D);
        glClear(GL_COLOR_BUFFER_BIT);
      }
    } else {
      IRect bands[4];
      const int n = DataStorage::Detail::subtractRect(D, DIinner, bands);
      glEnable(GL_SCISSOR_TEST);
      // Only what the region repaints: the background around a smaller
      // image is unchanged elsewhere.
      for (int i = 0; i < n; ++i)
        for (const IRect& r : m_region) {
          const IRect c = bands[i].intersected(DeviceRect(r));
          if (c.isEmpty()) continue;
          scissor(c);
          glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
  }
  sPartialDrawMask itemMask, decoMask;
  std::vector<sPaintEntry> items = m_itemList, decos = m_decoList;
  if (!(m_clearBackground && m_wholeFrame)) {
    itemMask.SetRegion(m_region);
    decoMask.SetRegion(m_region);
    for (sPaintEntry& e : items)
      if (!e.clipper) e.clipper = &itemMask;
    for (sPaintEntry& e : decos)
      if (!e.clipper) e.clipper = &decoMask;
  }
  ClipperItem* current = nullptr;
  if (m_basePresent) {
    bool scissored = false;
    if (m_imageSmaller) {
      DrawImageFrame();
      glEnable(GL_SCISSOR_TEST);
      scissor(DI);
      scissored = true;
    }
    DrawPaintList(items, current, m_region);
    if (scissored) glDisable(GL_SCISSOR_TEST);
  }
  DrawPaintList(decos, current, m_region);
  if (current) DisableDepthTest(m_widget);
  m_schedule.PaintDone();
  m_region.clear();
}

}  // namespace Tavro::GPU
