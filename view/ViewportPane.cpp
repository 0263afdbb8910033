/*
 * Keeps a pane's pivot, scale and offset consistent and paints the result in software before
 * copying it to the GL widget. Setters store a requested pivot and scale; these are applied at
 * once or when image, widget and visibility are all present. The scale is settled first, then the
 * pivot gives a whole-pixel offset, which both the mappings and the painter use. The readiness
 * state is -1 while geometry waits, 0 while it is being applied and 1 when changes may be
 * announced. Painting is two-stage: the widget first asks whether the pane is dirty, then has it
 * draw.
 */
#include "view/ViewportPane.h"

#include "gpu/Decoration.h"
#include "gpu/GPUWidget.h"
#include "gpu/Zoom.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

namespace Tavro::DataView {
namespace {

// 0.999999 in single precision: scales this close to 1 snap to exactly 1.
constexpr double kNearOne = static_cast<double>(0.999999f);
constexpr double kAboveOne = 1.000001;
constexpr int kCaptionFontPixels = 13;

bool Near(double a, double b) { return std::fabs(a - b) <= kViewEpsilon; }

// With the range test, a zoom is held to the ladder's ends and rounded to three decimals, so
// 0.33333 becomes 0.333. Without it, the value is only cut to six decimals and may lie outside the
// range.
double LimitZoom(double z, bool testZoomRange) {
  if (testZoomRange) {
    if (z < Tavro::Zoom::minimum()) return Tavro::Zoom::minimum();
    if (z > Tavro::Zoom::maximum()) return Tavro::Zoom::maximum();
    return RoundHalfAway(z * 1000.0) / 1000.0;
  }
  return std::trunc(z * 1e6) / 1e6;
}

}  // namespace

ViewportPane::ViewportPane(QObject* parent) : QObject(parent) {
  // Queued connections look argument types up by name, so ISize is registered under its short and
  // its qualified spelling; the ViewportSized signal uses the qualified one.
  qRegisterMetaType<DPoint>("DPoint");
  qRegisterMetaType<ISize>("ISize");
  qRegisterMetaType<ISize>("Tavro::DataView::ISize");
}

ViewportPane::~ViewportPane() = default;

void ViewportPane::SetGPUWidget(Tavro::GPU::GPUWidget* widget) {
  if (widget == m_widget) return;
  // Drops the old widget's connections first, or it would go on asking this pane to paint.
  if (m_widget) disconnect(m_widget, nullptr, this, nullptr);
  m_widget = widget;
  if (m_widget) {
    connect(m_widget, &Tavro::GPU::GPUWidget::TestPaintGPU, this, &ViewportPane::OnTestPaintGPU);
    connect(m_widget, &Tavro::GPU::GPUWidget::PaintGPU, this, &ViewportPane::OnPaintGPU);
  }
  UpdateBaseImage();
}

void ViewportPane::setVisible(bool set) {
  if (set == m_visible) return;
  m_visible = set;
  m_dirty = true;
  if (set) {
    // Geometry put off while the pane was hidden is caught up here, before the repaint is
    // requested.
    if (m_readiness == -1) UpdateBaseImage();
  } else {
    m_readiness = -1;
  }
  if (m_widget) m_widget->RequestUpdate();
}

void ViewportPane::SetViewportRect(const IRect& r) {
  if (r == m_rect) return;
  m_rect = r;
  m_dirty = true;
  PlaceCaption();
  if (m_readiness == 1) {
    // Readiness 0 mutes the move and zoom signals and the repaint calls inside the setters, so a
    // resize is announced by ViewportSized alone.
    m_readiness = 0;
    ApplyStoredPivotScale();
    m_readiness = 1;
    emit ViewportSized(ViewportSize());
  }
}

void ViewportPane::ShowImage(const QImage& image) {
  // The painter reads and copies whole 32-bit pixels, so each image is brought to RGB32 here.
  m_image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
  m_dirty = true;
  UpdateBaseImage();
  Repaint(1);
}

void ViewportPane::UpdateBaseImage() {
  if (!HasBaseImage()) {
    // Only the applied geometry is reset. The requested pivot and scale and the last known image
    // size stay, ready for the next image.
    m_scale = {1, 1};
    m_offsetX = m_offsetY = 0;
    m_pivot = {0, 0};
    m_lastEmitted = {-1, -1};
    emit SetBaseImage();
    return;
  }
  if (!m_widget || !m_visible) {
    m_readiness = -1;
    return;
  }
  const ISize base = BaseImageSize();
  if (base != m_knownBase) {
    if (m_knownBase.width != kUnknownBase) {
      // Keeps the same part of the picture centred when its size changes: a pivot at 250 of 1000
      // pixels goes to 500 of 2000. After StorePivot the known size is unknown, so a freshly
      // stored pivot is taken as it is.
      m_requestedPivot.x *= double(base.width) / m_knownBase.width;
      m_requestedPivot.y *= double(base.height) / m_knownBase.height;
    }
    m_knownBase = base;
  }
  m_readiness = 0;
  ApplyStoredPivotScale();
  m_readiness = 1;
  emit SetBaseImage();
}

// Finds the distance in viewport pixels from the scaled image's edge to the view's edge. A free
// axis follows the pivot even past the image. Otherwise an image smaller than the view is centred:
// 400 in a view of 800 gives -200, so it starts at pixel 200. A larger one is clamped so that no
// background shows. The result is rounded to a whole pixel.
double ViewportPane::OffsetAxis(double pivot, double scale, int viewSize, double scaledSize, bool free) const {
  double o;
  if (std::fabs(scaledSize) <= kViewEpsilon) {
    o = 0;
  } else if (free) {
    o = pivot * scale - viewSize / 2.0;
  } else if (viewSize >= scaledSize) {
    o = scaledSize / 2.0 - viewSize / 2.0;
  } else {
    o = std::clamp(pivot * scale - viewSize / 2.0, 0.0, scaledSize - viewSize);
  }
  return RoundHalfAway(o);
}

void ViewportPane::SetImagePivot(const DPoint& pivot, bool testPivotChange) {
  const ISize base = BaseImageSize();
  const int w = m_rect.width(), h = m_rect.height();
  // The split sign frees one axis at most: positive the horizontal, negative the vertical, zero
  // neither.
  const double ox = OffsetAxis(pivot.x, m_scale.x, w, base.width * m_scale.x, m_splitSign > 0);
  const double oy = OffsetAxis(pivot.y, m_scale.y, h, base.height * m_scale.y, m_splitSign < 0);
  // Compares offsets and not pivots, since different pivots can clamp or round to the same view.
  if (testPivotChange && Near(ox, m_offsetX) && Near(oy, m_offsetY)) return;
  m_offsetX = ox;
  m_offsetY = oy;
  if (m_splitSign != 0) {
    m_requestedPivot = pivot;
  } else {
    auto centre = [](double o, double s, int extent) {
      const double a = o / s;
      double b = (extent + o) / s;
      if (b == a) b += kMinExtent;
      return (a + b) / 2;
    };
    // Without a split, the stored pivot is the centre really shown, not the one asked for. At
    // scale 1, with a 1000-pixel image in an 800-pixel view, pivot 100 clamps to offset 0 and is
    // stored as 400. Later pans then start from there and not from a point beyond the clamp.
    m_requestedPivot = {centre(ox, m_scale.x, w), centre(oy, m_scale.y, h)};
  }
  m_pivot = m_requestedPivot;
  m_dirty = true;
  if (m_readiness == 1) {
    // Compared with the last announced pivot, because changes made while muted were not signalled.
    if (!Near(m_pivot.x, m_lastEmitted.x) || !Near(m_pivot.y, m_lastEmitted.y)) {
      m_lastEmitted = m_pivot;
      emit ViewportMoved(m_pivot);
    }
    Repaint(1);
  }
}

void ViewportPane::SetImagePivotScale(const DPoint& pivot, const DPoint& scale, bool testZoomRange) {
  if (Near(m_scale.x, scale.x) && Near(m_scale.y, scale.y)) {
    SetImagePivot(pivot, true);
    return;
  }
  // Only the x scale is used, for both axes, so pixels stay square from here on.
  const double z = LimitZoom(scale.x, testZoomRange);
  m_requestedScale = {z, z};
  double current = z;
  // The mappings divide by the scale, so it must not reach zero.
  if (current < kViewEpsilon) current = kViewEpsilon;
  // A scale a rounding error away from 1 becomes exactly 1, so that each image pixel covers one
  // screen pixel.
  if (current >= kNearOne && current <= kAboveOne) current = 1.0;
  m_scale = {current, current};
  if (m_readiness == 1) {
    m_readiness = 0;
    // The offset depends on the new scale, so it is recomputed without the unchanged test; muting
    // leaves ImageZoomed as the one signal.
    SetImagePivot(pivot, false);
    m_readiness = 1;
    emit ImageZoomed(m_scale.x);
    Repaint(1);
  } else {
    SetImagePivot(pivot, false);
  }
}

// Records the pivot without touching the view. Marking the base size unknown keeps UpdateBaseImage
// from rescaling a pivot meant for the coming image.
void ViewportPane::StorePivot(const DPoint& p) {
  m_requestedPivot = p;
  m_knownBase = {kUnknownBase, kUnknownBase};
}

void ViewportPane::StorePivotScale(const DPoint& pivot, const DPoint& scale) {
  StorePivot(pivot);
  m_requestedScale = scale;
}

void ViewportPane::StoreScale(const DPoint& scale) { m_requestedScale = scale; }

// Skips the range test, so a stored scale beyond the ladder's ends is kept.
void ViewportPane::ApplyStoredPivotScale() {
  if (Near(m_scale.x, m_requestedScale.x) && Near(m_scale.y, m_requestedScale.y))
    SetImagePivot(m_requestedPivot, true);
  else
    SetImagePivotScale(m_requestedPivot, m_requestedScale, false);
}

bool ViewportPane::StoredDiffers() const {
  return !Near(m_scale.x, m_requestedScale.x) || !Near(m_scale.y, m_requestedScale.y) ||
         !Near(m_pivot.x, m_requestedPivot.x) || !Near(m_pivot.y, m_requestedPivot.y);
}

DPoint ViewportPane::MapImageToViewport(const DPoint& p) const {
  return {p.x * m_scale.x - m_offsetX, p.y * m_scale.y - m_offsetY};
}

DPoint ViewportPane::MapViewportToImage(const DPoint& v) const {
  return {(v.x + m_offsetX) / m_scale.x, (v.y + m_offsetY) / m_scale.y};
}

DRect ViewportPane::MapImageToViewportNonEmpty(const DRect& r) const {
  const DPoint a = MapImageToViewport({r.left, r.top});
  DPoint b = MapImageToViewport({r.right, r.bottom});
  // Gives a collapsed side a minimal extent, so callers get no zero width or height.
  if (b.x == a.x) b.x += kMinExtent;
  if (b.y == a.y) b.y += kMinExtent;
  return {a.x, a.y, b.x, b.y};
}

DRect ViewportPane::MapViewportToImageNonEmpty(const DRect& r) const {
  const DPoint a = MapViewportToImage({r.left, r.top});
  DPoint b = MapViewportToImage({r.right, r.bottom});
  if (b.x == a.x) b.x += kMinExtent;
  if (b.y == a.y) b.y += kMinExtent;
  return {a.x, a.y, b.x, b.y};
}

DRect ViewportPane::VisibleImageRect(bool clipToImage) const {
  DRect r = MapViewportToImageNonEmpty({0, 0, double(m_rect.width()), double(m_rect.height())});
  if (clipToImage && !r.isEmpty()) {
    const ISize base = BaseImageSize();
    r = r.intersected(DRect(0, 0, base.width, base.height));
  }
  return r;
}

QPoint ViewportPane::MapFromGlobal(const QPoint& p) const {
  const QPoint local = m_widget ? m_widget->mapFromGlobal(p) : p;
  return local - QPoint(m_rect.left, m_rect.top);
}

void ViewportPane::SetBackgroundColor(const QColor& c) {
  if (c == m_background) return;
  m_background = c;
  m_dirty = true;
  emit EffectSchemeChanged(0);
  Repaint(1);
}

void ViewportPane::SetCaption(const QString& text) {
  if (text == m_caption) return;
  m_caption = text;
  m_dirty = true;
  PlaceCaption();
  Repaint(1);
}

void ViewportPane::SetCaptionStyle(const sCaptionStyle& style) {
  m_captionStyle = style;
  m_dirty = true;
  PlaceCaption();
  Repaint(1);
}

void ViewportPane::Repaint(int) {
  m_dirty = true;
  if (m_widget && m_visible) m_widget->RequestUpdate();
}

void ViewportPane::OnTestPaintGPU(bool forceRepaint, int* paints, int* present) {
  if (!m_visible || m_rect.isEmpty()) return;
  // Adds to the caller's counters instead of setting them, so several panes can share one query.
  if (forceRepaint || m_dirty) {
    ++*paints;
    ++*present;
  }
}

void ViewportPane::OnPaintGPU() {
  if (!m_visible || m_rect.isEmpty() || !m_widget) return;
  m_dirty = false;
  const int w = m_rect.width(), h = m_rect.height();
  QImage frame(w, h, QImage::Format_RGB32);
  frame.fill(m_background);
  if (HasBaseImage()) {
    // Nearest image pixel under each screen pixel's top-left corner.
    const int iw = m_image.width(), ih = m_image.height();
    // The column lookup is the same for each row, so it is worked out once.
    std::vector<int> columns(w);
    // Floor, not a plain cast: at scale 2 and offset -10, x = 9 gives -0.5, which must become -1,
    // outside the image. A cast would give 0 and smear the first column into the background.
    for (int x = 0; x < w; ++x) columns[x] = int(std::floor((x + m_offsetX) / m_scale.x));
    for (int y = 0; y < h; ++y) {
      const int iy = int(std::floor((y + m_offsetY) / m_scale.y));
      if (iy < 0 || iy >= ih) continue;
      const QRgb* src = reinterpret_cast<const QRgb*>(m_image.constScanLine(iy));
      QRgb* dst = reinterpret_cast<QRgb*>(frame.scanLine(y));
      for (int x = 0; x < w; ++x) {
        const int ix = columns[x];
        if (ix >= 0 && ix < iw) dst[x] = src[ix];
      }
    }
  }
  if (m_line.visible || !m_caption.isEmpty()) {
    QPainter p(&frame);
    if (m_line.visible) {
      p.setPen(QPen(m_line.color.isValid() ? m_line.color : QColor(Qt::black), 1));
      // The half pixel puts the one-pixel line on pixel centres.
      p.drawLine(QPointF(m_line.a.x + 0.5, m_line.a.y + 0.5), QPointF(m_line.b.x + 0.5, m_line.b.y + 0.5));
    }
    if (!m_caption.isEmpty()) {
      QFont font = p.font();
      font.setPixelSize(kCaptionFontPixels);
      font.setBold(true);
      p.setFont(font);
      const QRect area(m_captionStyle.marginX, m_captionStyle.marginY, w - 2 * m_captionStyle.marginX,
                       h - 2 * m_captionStyle.marginY);
      const QRect box = p.boundingRect(area, m_captionStyle.alignment, m_caption);
      QPainterPath path;
      path.addText(box.left(), box.top() + p.fontMetrics().ascent(), font, m_caption);
      p.setRenderHint(QPainter::Antialiasing);
      // The dark outline goes first and the white fill over it, so the caption reads on light and
      // dark pictures.
      p.strokePath(path, QPen(QColor(0, 0, 0, 160), 3));
      p.fillPath(path, QColor(255, 255, 255));
    }
  }
  // glDrawPixels takes the bottom row first, while QImage stores the top row first.
  const QImage upright = frame.mirrored(false, true);
  const int wh = m_widget->height();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glViewport(0, 0, m_widget->width(), wh);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, m_widget->width(), 0, wh, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelZoom(1.0f, 1.0f);
  // GL counts upwards from the widget's bottom, so the pane's lower edge is measured from there.
  glRasterPos2i(m_rect.left, wh - m_rect.bottom);
  glDrawPixels(w, h, GL_BGRA, GL_UNSIGNED_BYTE, upright.constBits());
}

// Adding an overlay twice has no effect. The pane holds a bare pointer and does not own it, so the
// overlay has to be disconnected before it is destroyed.
void ViewportPane::ConnectDecoration(Tavro::GPU::Decoration* d, int, Tavro::GPU::Decoration*) {
  if (!d || IsConnected(d)) return;
  m_decorations.push_back(d);
  d->SetConnected(true);
}

void ViewportPane::DisconnectDecoration(Tavro::GPU::Decoration* d) {
  auto f = std::find(m_decorations.begin(), m_decorations.end(), d);
  if (f == m_decorations.end()) return;
  m_decorations.erase(f);
  d->SetConnected(false);
}

bool ViewportPane::IsConnected(Tavro::GPU::Decoration* d) const {
  return d && std::find(m_decorations.begin(), m_decorations.end(), d) != m_decorations.end();
}

void ViewportPane::SetCursor(const QCursor& c) {
  if (m_widget) m_widget->SetCursor(c);
}

void ViewportPane::HideCursor() {
  if (m_widget) m_widget->SetBlankCursor();
}

}  // namespace Tavro::DataView
