/*
 * Computes guidelines, grid, pixel grid and snap lines for up to two viewports and keeps the
 * rulers in place. Each redraw maps image geometry through a viewport, collects point pairs in the
 * shared buffers points and minorPoints, and hands them to a decoration layer between BeginUpdate
 * and EndUpdate. The buffers are cleared at the start of a redraw, so one redraw must finish
 * before the next begins. Snap works in image coordinates and reads the clipped guideline ends
 * that RefreshGuidelines stores, so these must be up to date first. Index 0 is the master and 1
 * the slave; guidelines and the snap indicator are drawn on the master only.
 */
#include "view/InternalAssistant.h"

#include "style/StyleScaling.h"
#include "view/CornerWidget.h"
#include "view/ImageWindow.h"
#include "view/MeasureUnit.h"
#include "view/MouseInfoPanel.h"
#include "view/Ruler.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>

namespace Tavro::DataView {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRightAngle = 90.0;
constexpr double kStraightAngle = 180.0;
// ClipGuideline runs half of this times the farthest corner distance to each side, so its segment
// passes every corner before it is clipped.
constexpr double kCornerReachFactor = 4.0;

DPoint Mapped(FastViewport* v, double x, double y) {
  return v->MapImageToViewport(DPoint{x, y});
}

// Compares exactly, so even the smallest pan or zoom makes RefreshGuidelines clip the guidelines
// again.
bool Differs(const DRect& a, const DRect& b) {
  return a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom;
}

}  // namespace

// Viewport pixels per unit: 300 dpi at zoom 2 in millimetres gives 300 / 25.4 * 2, about 23.6.
// Snap passes zoom 1 to get image pixels instead.
double GridPixelsPerUnit(int unit, double dpi, double zoom, double extent) {
  switch (unit) {
  case kUnitPixels: return zoom;
  case kUnitInches: return dpi * zoom;
  case kUnitMillimetres: return dpi / 25.4 * zoom;
  case kUnitCentimetres: return dpi / 2.54 * zoom;
  case kUnitPoints: return dpi / 72.0 * zoom;
  case kUnitPicas: return dpi / 6.0 * zoom;
  case kUnitPercent:
    // The extent passed in is already in the target scale, so the zoom is not applied again: 800
    // gives 8 per percent. An extent of about zero yields 1, which keeps the step from becoming
    // zero.
    return extent <= InternalAssistant::kTolerance && extent >= -InternalAssistant::kTolerance ? 1.0 : extent * 0.01;
  default: return 1.0;
  }
}

InternalAssistant::InternalAssistant(ImageWindow* w) : window(w) {
  rulerScheme = RulerScheme::FromStyle();
  verticalRuler = new Ruler(Qt::Vertical, this, w);
  horizontalRuler = new Ruler(Qt::Horizontal, this, w);
  corner = new CornerWidget(this, w);
  for (Ruler* r : {verticalRuler, horizontalRuler}) {
    r->window = w;
    r->hide();
  }
  corner->window = w;
  corner->hide();

  // Each viewport has its own pair of layers because the same image lines map to different pixels
  // in each. The shapes start without lines and later calls to SetLines fill them.
  for (int i = 0; i < 2; ++i) {
    pixelGridLayer[i].Reset(kVectorStyle, false, kPixelGridOrder, 1.0f);
    pixelGridLayer[i].AddLines(nullptr, 0, true, kLinesShape);
    pixelGridLayer[i].UpdateBounds();
    gridLayer[i].Reset(kVectorStyle, false, kGridOrder, 1.0f);
    gridLayer[i].AddLines(nullptr, 0, true, kLinesShape);
    gridLayer[i].SetShapeOpacity(kLinesShape, 0.8f);
    gridLayer[i].AddLines(nullptr, 0, true, kMinorLinesShape);
    // Major and minor lines share gridColor, so the lower opacity is what sets the minor lines
    // apart besides their stipple.
    gridLayer[i].SetShapeOpacity(kMinorLinesShape, 0.4f);
    gridLayer[i].UpdateBounds();
  }
  guidelineLayer.Reset(kVectorStyle, false, kGuidelineOrder, 1.0f);
  guidelineLayer.AddLines(nullptr, 0, true, kLinesShape);
  guidelineLayer.UpdateBounds();
  snapIndicator.Reset(kVectorStyle, false, kIndicatorOrder, 1.0f);
  snapIndicator.SetColor(QColor(255, 0, 255, 255));
  snapIndicator.AddLines(nullptr, 0, true, kLinesShape);
  snapIndicator.UpdateBounds();

  if (FastViewport* m = Master()) {
    m->ConnectDecoration(&pixelGridLayer[0], kPlacementAfter, nullptr);
    m->ConnectDecoration(&gridLayer[0], kPlacementAfter, nullptr);
    m->ConnectDecoration(&guidelineLayer, kPlacementAfter, nullptr);
    m->ConnectDecoration(&snapIndicator, kPlacementAfter, nullptr);
  }
  // The slave may not exist yet. The flag then stays false, and OnSplitModeChanged connects the
  // layers once there is a slave.
  if (FastViewport* s = Slave()) {
    s->ConnectDecoration(&pixelGridLayer[1], kPlacementAfter, nullptr);
    s->ConnectDecoration(&gridLayer[1], kPlacementAfter, nullptr);
    slaveLayersConnected = true;
  }
}

InternalAssistant::~InternalAssistant() {
  // The viewports were given pointers to layers that are members of this object, so the layers are
  // taken off before the members go away.
  if (FastViewport* m = Master()) {
    for (GPU::Decoration* d : {&gridLayer[0], &pixelGridLayer[0], &guidelineLayer, &snapIndicator})
      if (m->IsConnected(d)) m->DisconnectDecoration(d);
  }
  if (FastViewport* s = Slave(); s && slaveLayersConnected) {
    for (GPU::Decoration* d : {&gridLayer[1], &pixelGridLayer[1]})
      if (s->IsConnected(d)) s->DisconnectDecoration(d);
  }
  // The widgets point back at this assistant: they go with it rather than
  // outlive it until the window's children are deleted.
  // The corner first: a drag it started ends and empties the panel.
  delete corner;
  // UpdateRulers and similar calls test these pointers, so clearing each one keeps a call made
  // during the later deletions from reaching a deleted widget.
  corner = nullptr;
  delete horizontalRuler;
  horizontalRuler = nullptr;
  delete verticalRuler;
  verticalRuler = nullptr;
  delete mouseInfo;
  mouseInfo = nullptr;
}

FastViewport* InternalAssistant::Master() const {
  return window ? window->MasterViewport() : nullptr;
}
FastViewport* InternalAssistant::Slave() const {
  return window ? window->SlaveViewport() : nullptr;
}
FastViewport* InternalAssistant::ViewportOf(int index) const {
  return index == 0 ? Master() : index == 1 ? Slave() : nullptr;
}

// ---- guidelines -----------------------------------------------------------

void InternalAssistant::SetGuidelines(const std::vector<Guideline>& list) {
  guidelines = list;
  // Resetting the stored clip makes RefreshGuidelines compute the ends of the new entries; with an
  // unchanged clip it would use the ends they came with.
  guideClip = DRect();
  RefreshGuidelines();
}

// Pass true after moving or turning a guideline, since its cached ends are otherwise reused while
// the view stands still. A change of colour or stipple does not need it.
void InternalAssistant::UpdateGuidelines(bool resetClip) {
  if (resetClip) guideClip = DRect();
  RefreshGuidelines();
}

void InternalAssistant::SetGuidelinesShown(bool shown) {
  if (shown == guidelinesShown) return;
  guidelinesShown = shown;
  guideClip = DRect();
  RefreshGuidelines();
}

// Callers may edit guidelines only when this returns true; otherwise the user has already been
// told in a modal box.
bool InternalAssistant::CheckGuidelinesUnlocked(QWidget* parent) {
  if (!guidelinesLocked) return true;
  QMessageBox::critical(parent ? parent : window, QCoreApplication::applicationName(),
                        QCoreApplication::translate("Guidelines", "Guidelines is locked"), QMessageBox::Ok);
  return false;
}

QString InternalAssistant::GuidelineToText(const Guideline& g) {
  // The g format keeps six significant digits: 10.5, 20 and 45 become 10.5:20:45, while 1234.5678
  // is shortened to 1234.57.
  return QStringLiteral("%1:%2:%3").arg(g.x, 0, 'g').arg(g.y, 0, 'g').arg(double(g.angle), 0, 'g');
}

bool InternalAssistant::GuidelineFromText(Guideline& out, const QString& text) {
  return Guideline::FromString(text, out);
}

bool InternalAssistant::IsVertical(float angle) {
  // Accepts 90 and -90 alike, with a tolerance because the angle is a float.
  return std::abs(std::abs(double(angle)) - kRightAngle) <= kTolerance;
}

bool InternalAssistant::IsHorizontal(float angle) {
  const double a = std::abs(double(angle));
  return a <= kTolerance || std::abs(a - kStraightAngle) <= kTolerance;
}

// The returned rectangle is really a segment, with its start in left and top and its end in right
// and bottom, so right may be smaller than left. A guideline that misses the clip returns a
// default rectangle.
DRect InternalAssistant::ClipGuideline(const Guideline& g, const DRect& clip) {
  if (IsVertical(g.angle)) {
    if (clip.left <= g.x && g.x <= clip.right) return DRect(g.x, clip.top, g.x, clip.bottom);
    return DRect();
  }
  if (IsHorizontal(g.angle)) {
    if (clip.top <= g.y && g.y <= clip.bottom) return DRect(clip.left, g.y, clip.right, g.y);
    return DRect();
  }
  double far = 0;
  for (const DPoint c : {DPoint{clip.left, clip.top}, DPoint{clip.right, clip.top}, DPoint{clip.left, clip.bottom},
                         DPoint{clip.right, clip.bottom}})
    far = std::max(far, std::hypot(c.x - g.x, c.y - g.y));
  // No point of the clip is farther from the guideline's point than its farthest corner. For a
  // clip of 0,0 to 100,100 and a 45 degree line through 0,0, far is 141.4, the segment runs from
  // -200,-200 to 200,200 and is cut to 0,0 to 100,100.
  const double L = kCornerReachFactor * far;
  const double theta = double(g.angle) * kPi / 180.0;
  const DPoint d{std::cos(theta), std::sin(theta)};
  DPoint a{g.x - L / 2 * d.x, g.y - L / 2 * d.y};
  DPoint b{g.x + L / 2 * d.x, g.y + L / 2 * d.y};
  if (!ClipSegment(a, b, clip)) return DRect();
  return DRect(a.x, a.y, b.x, b.y);
}

// Liang-Barsky clipping: t0 and t1 bound the part still inside, and each edge narrows them. From
// -10,5 to 30,5 against x from 0 to 20 they become 0.25 and 0.75, giving 0,5 to 20,5. The points a
// and b change only when true is returned.
bool InternalAssistant::ClipSegment(DPoint& a, DPoint& b, const DRect& clip) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0.0, t1 = 1.0;
  // One pair of edges: p t <= q on the inside.
  auto edge = [&](double p, double q) {
    // The segment runs parallel to this edge, so it is wholly inside or outside and no division by
    // a near-zero p takes place.
    if (std::abs(p) <= kTolerance) return q >= 0;
    const double t = q / p;
    // A negative p means the segment enters across this edge and can only raise t0; a positive one
    // means it leaves and can only lower t1.
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!edge(-dx, a.x - clip.left) || !edge(dx, clip.right - a.x) || !edge(-dy, a.y - clip.top) ||
      !edge(dy, clip.bottom - a.y))
    return false;
  if (t0 > t1) return false;
  // Both ends are computed before a is overwritten, since each of them starts from the old a.
  const DPoint start{a.x + t0 * dx, a.y + t0 * dy};
  const DPoint end{a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  b = end;
  return true;
}

void InternalAssistant::RefreshGuidelines() {
  FastViewport* v = Master();
  if (!v || !v->IsVisible()) return;
  const ISize size = v->ViewportSize();
  // The part of the image plane that the viewport shows, in image coordinates; guidelines are
  // clipped to it.
  const DRect C = v->MapViewportToImageNonEmpty(DRect(0, 0, size.width, size.height));
  points.clear();
  if (guidelinesShown) {
    // Clipping is needed only when the visible area has changed, but the mapping to viewport
    // pixels below is done on every call.
    const bool recompute = Differs(C, guideClip);
    if (recompute) guideClip = C;
    for (Guideline& g : guidelines) {
      // This exact value marks a guideline as hidden; Snap skips it with the same test.
      if (g.angle == kHiddenAngle) continue;
      if (recompute) {
        const DRect s = ClipGuideline(g, C);
        g.x1 = s.left;
        g.y1 = s.top;
        g.x2 = s.right;
        g.y2 = s.bottom;
      }
      const DPoint a = Mapped(v, g.x1, g.y1), b = Mapped(v, g.x2, g.y2);
      // A segment whose two ends fall on the same spot is dropped, as there is nothing to draw.
      if (std::abs(a.x - b.x) > kTolerance || std::abs(a.y - b.y) > kTolerance) {
        points.push_back(a);
        points.push_back(b);
      }
    }
  }
  guidelineLayer.BeginUpdate();
  guidelineLayer.SetShapeColor(kLinesShape, guidelineStyle.color);
  guidelineLayer.SetShapeStipple(kLinesShape, guidelineStyle.stipple);
  guidelineLayer.SetLines(kLinesShape, points.data(), points.size());
  guidelineLayer.SetVisible(guidelinesShown);
  guidelineLayer.EndUpdate();
}

// ---- grid -----------------------------------------------------------------

void InternalAssistant::GridLines(bool vertical, double P, int originAt, double z, const IRect& I, const DRect& V) {
  // The vertical flag speaks of the lines, not the axis: vertical lines step along x between the
  // image's left and right, horizontal ones along y.
  const double first = vertical ? I.left : I.top;
  const double last = vertical ? I.right : I.bottom;
  const double bound = std::min(vertical ? V.right : V.bottom, last);
  const double o = originAt * z + first;
  const double step0 = P * gridSpacing;
  // A spacing or resolution that gives no positive finite step draws no lines.
  if (!(step0 > 0) || !std::isfinite(step0)) return;
  // No subdivisions: major lines only.
  const int subdivisions = std::max(gridSubdivisions, 1);
  // Picks a start below the image's edge without walking there from a distant origin. Origin 120,
  // zoom 1, edge 0 and step 50 give k = 2 and start 120 - 150 - 1 = -31, so lines follow at 19, 69
  // and 119. With the image scrolled to -1000 and origin 0, k is -20 and start -51.
  const double k = std::min(std::trunc(originAt * z / P / gridSpacing), std::trunc(o / P / gridSpacing));
  const double start = o - (k + 1) * gridSpacing * P - 1.0;
  double step = step0;
  // n is the number of parts drawn per major step. Major lines that stand too close are thinned by
  // doubling the step and get no minor lines.
  int n = 1;
  if (step < kGridMinStep) {
    while (step < kGridMinStep) step *= 2;
  } else if (step / subdivisions > kGridMinStep) {
    n = subdivisions;
  } else if (subdivisions >= 4) {
    // When the full subdivision is too dense, the largest proper divisor that leaves enough room
    // is used, so the minor lines drawn still fall on real subdivisions. For 8 this tries 4,
    // passes over 3 and then tries 2.
    for (int d = subdivisions / 2; d >= 2; --d)
      if (subdivisions % d == 0 && step / d > kGridMinStep) {
        n = d;
        break;
      }
  }
  auto line = [&](std::vector<DPoint>& out, double at) {
    if (vertical) {
      out.push_back({at, V.top});
      out.push_back({at, V.bottom});
    } else {
      out.push_back({V.left, at});
      out.push_back({V.right, at});
    }
  };
  for (double y = start; y < bound; y += step) {
    if (y > first) line(points, y);
    // Minor lines are tested one by one because a major line before the edge can have some inside:
    // from -31 with step 50 and n = 5, the lines at -21, -11 and -1 are dropped and 9 is kept.
    for (int j = 1; j < n; ++j) {
      const double minor = y + j * step / n;
      if (first < minor && minor < last) line(minorPoints, minor);
    }
  }
}

void InternalAssistant::DrawGrid(int i) {
  FastViewport* v = ViewportOf(i);
  // A viewport that is missing or not visible keeps its old layer; it needs another call once it
  // is shown.
  if (!v || !v->IsVisible()) return;
  points.clear();
  minorPoints.clear();
  const double z = v->ImageZoom();
  const ISize base = v->BaseImageSize();
  const IRect I = v->MapImageToViewport(IRect(0, 0, base.width, base.height));
  const bool visible = gridShown && I.left < I.right && I.top < I.bottom;
  if (visible) {
    // Steps are counted from the whole image rectangle I, while V limits the lines to the part on
    // screen.
    const DRect V = v->MapImageToViewportNonEmpty(v->VisibleImageRect(nullptr, true));
    GridLines(false, GridPixelsPerUnit(gridUnits, resolution.y, z, I.bottom - I.top), origin[1], z, I, V);
    GridLines(true, GridPixelsPerUnit(gridUnits, resolution.x, z, I.right - I.left), origin[0], z, I, V);
  }
  GPU::Decoration& layer = gridLayer[i];
  layer.BeginUpdate();
  layer.SetVisible(visible);
  layer.SetShapeColor(kLinesShape, gridColor);
  layer.SetShapeStipple(kLinesShape, gridMajorStipple);
  // Also runs when the grid is hidden, with empty buffers, which removes the old lines from the
  // layer.
  layer.SetLines(kLinesShape, points.data(), points.size());
  layer.SetShapeColor(kMinorLinesShape, gridColor);
  layer.SetShapeStipple(kMinorLinesShape, gridMinorStipple);
  layer.SetLines(kMinorLinesShape, minorPoints.data(), minorPoints.size());
  layer.EndUpdate();
}

void InternalAssistant::DrawPixelGrid(int i) {
  FastViewport* v = ViewportOf(i);
  if (!v || !v->IsVisible()) return;
  points.clear();
  const double z = v->ImageZoom();
  const ISize base = v->BaseImageSize();
  const IRect I = v->MapImageToViewport(IRect(0, 0, base.width, base.height));
  // Below the minimum zoom the pixel boundaries are not drawn at all.
  const bool visible = pixelGridShown && z >= pixelGridMinZoom && !I.isEmpty();
  if (visible) {
    const DRect vis = v->VisibleImageRect(nullptr, true);
    const DRect Vr = v->MapImageToViewportNonEmpty(vis);
    const DPoint scale = v->ImageScale();
    const DPoint o = v->MapImageToViewport(DPoint{0, 0});
    const ISize view = v->ViewportSize();
    // One axis: every pixel boundary of the visible bands, interpolated
    // across each band of 128 rows (columns) from its two mapped ends.
    auto axis = [&](bool vertical) {
      const int from = int(std::floor(vertical ? vis.left : vis.top));
      const int to = int(std::ceil(vertical ? vis.right : vis.bottom));
      const int extent = vertical ? base.width : base.height;
      const double s = vertical ? scale.x : scale.y, at0 = vertical ? o.x : o.y;
      const int limit = vertical ? view.width : view.height;
      const int firstBand = from / kPixelGridBand;
      // Rounds the end up to whole bands and keeps at least one: 100 to 300 covers bands 0 to 2,
      // which is 0 to 384. The last band is cut at the image's edge below.
      const int lastBand = std::max(firstBand, (to + kPixelGridBand - 1) / kPixelGridBand - 1);
      for (int b = firstBand; b <= lastBand; ++b) {
        const int ya = kPixelGridBand * b, yb = std::min(extent, kPixelGridBand * b + kPixelGridBand);
        const int n = yb - ya;
        if (n <= 0) continue;
        // Rounding the band's ends first gives neighbouring bands the same shared boundary. With s
        // = 10.5 and at0 = 0, the first band runs from 0 to 1344 and its lines fall on 0, 11, 21
        // and so on.
        const int va = RoundHalfAwayInt(s * ya + at0);
        int vb = RoundHalfAwayInt(s * yb + at0);
        if (va == vb) vb = va + 1;
        for (int k = 0; k < n; ++k) {
          const int at = va + RoundHalfAwayInt(double(vb - va) / n * k);
          if (at < 0 || at >= limit) continue;
          if (vertical) {
            points.push_back({double(at), Vr.top});
            points.push_back({double(at), Vr.bottom});
          } else {
            points.push_back({Vr.left, double(at)});
            points.push_back({Vr.right, double(at)});
          }
        }
      }
    };
    axis(false);
    axis(true);
  }
  // Fades the lines in with the zoom: half strength at the minimum zoom, three quarters at 1.5
  // times that and full strength from twice that on.
  const double opacity = pixelGridOpacity * std::clamp(z * 0.5 / pixelGridMinZoom, 0.5, 1.0);
  GPU::Decoration& layer = pixelGridLayer[i];
  layer.BeginUpdate();
  layer.SetVisible(visible);
  layer.SetShapeOpacity(kLinesShape, float(opacity));
  layer.SetShapeColor(kLinesShape, pixelGridColor);
  layer.SetShapeStipple(kLinesShape, pixelGridStipple);
  layer.SetLines(kLinesShape, points.data(), points.size());
  layer.EndUpdate();
}

// ---- snapping -------------------------------------------------------------

bool InternalAssistant::CanSnap(uint32_t mask, FastViewport* viewport) const {
  // Tells beforehand whether a snap target could exist. Snap itself reads neither snappingEnabled
  // nor snapKinds; it goes by the mask it is given.
  if (!snappingEnabled) return false;
  const uint32_t m = mask & snapKinds;
  if (!m) return false;
  if ((m & kSnapGrid) && gridShown) return true;
  if ((m & kSnapImage) && viewport) {
    const ISize b = viewport->BaseImageSize();
    if (b.width > 0 && b.height > 0) return true;
  }
  if ((m & kSnapGuidelines) && guidelinesShown && !guidelines.empty()) return true;
  if ((m & kSnapObjects) && !snapRects.empty()) return true;
  if ((m & kSnapPoints) && !snapPoints.empty()) return true;
  if ((m & kSnapSelection) && viewport) {
    const DRect s = viewport->SelectionBounds();
    if (s.right > s.left && s.bottom > s.top) return true;
  }
  return false;
}

// Returns the offset to add to P, not the snapped point, and 0,0 when nothing is near. An axes
// entry is 1 when a target was taken for that axis.
DPoint InternalAssistant::Snap(const DPoint& P, int32_t axes[2], uint32_t mask) {
  axes[0] = axes[1] = 0;
  FastViewport* master = Master();
  const double z = master ? master->ImageZoom() : 1.0;
  // The reach is given in screen pixels and divided by the zoom, so it feels the same at each
  // zoom: 8 pixels at zoom 4 are 2 image pixels. T then shrinks to the best distance found.
  DPoint T{kSnapReach / z, kSnapReach / z};
  SnapLine H, V, D;
  DPoint S = P;
  int cx = 0, cy = 0;

  // With P.x = 10 and a reach of 4, a candidate at 13 is taken and cuts the reach to 3, one at 12
  // replaces it, and one at 14 is then refused. At equal distance the later candidate sets S.x.
  auto tryX = [&](double c, double x1, double y1, double x2, double y2) {
    const double d = std::abs(c - P.x);
    if (d > T.x) return;
    ++cx;
    S.x = c;
    const bool empty = V.Empty();
    if (empty) axes[0] = 1;
    if (empty || d < T.x) {
      T.x = d;
      V.x1 = x1, V.y1 = y1, V.x2 = x2, V.y2 = y2;
      V.dx = d;
      V.kind = SnapLine::kVertical;
    } else {
      const double a = V.x1, b = V.x2;
      V.x1 = std::min({c, a, b});
      V.x2 = std::max({c, a, b});
    }
  };
  auto tryY = [&](double c, double x1, double y1, double x2, double y2) {
    const double d = std::abs(c - P.y);
    if (d > T.y) return;
    ++cy;
    S.y = c;
    const bool empty = H.Empty();
    if (empty) axes[1] = 1;
    if (empty || d < T.y) {
      T.y = d;
      H.x1 = x1, H.y1 = y1, H.x2 = x2, H.y2 = y2;
      H.dy = d;
      H.kind = SnapLine::kHorizontal;
    } else {
      const double a = H.y1, b = H.y2;
      H.y1 = std::min({c, a, b});
      H.y2 = std::max({c, a, b});
    }
  };
  const bool noX = mask & kNoSnapX, noY = mask & kNoSnapY, centres = mask & kSnapCentres;
  auto tryRect = [&](double l, double t, double r, double b) {
    if (!noX) {
      tryX(l, l, t, l, b);
      tryX(r, r, t, r, b);
      if (centres) tryX((l + r) / 2, (l + r) / 2, t, (l + r) / 2, b);
    }
    if (!noY) {
      tryY(t, l, t, r, t);
      tryY(b, l, b, r, b);
      if (centres) tryY((t + b) / 2, l, (t + b) / 2, r, (t + b) / 2);
    }
  };

  const ISize base = master ? master->BaseImageSize() : ISize{};
  if (mask & kSnapImage) tryRect(0, 0, base.width, base.height);
  if ((mask & kSnapGrid) && gridShown && gridSubdivisions > 0) {
    auto grid = [&](double p, double dpi, int extent, int at, auto&& offer) {
      // The distance between two minor grid lines in image pixels, because the zoom passed is 1.
      const double s = GridPixelsPerUnit(gridUnits, dpi, 1.0, extent) * gridSpacing / gridSubdivisions;
      if (!(s > 0) || !std::isfinite(s)) return;
      double k = std::trunc((p - at) / s);
      // Truncation rounds towards zero, so left of the origin k is one too high. With s = 10 and
      // origin 0, p = -3 offers -10 and 0, and p = 23 offers 20 and 30.
      if (p < at) k -= 1;
      offer(k * s + at);
      offer((k + 1) * s + at);
    };
    if (!noX) grid(P.x, resolution.x, base.width, origin[0], [&](double c) { tryX(c, c, P.y, c, P.y); });
    if (!noY) grid(P.y, resolution.y, base.height, origin[1], [&](double c) { tryY(c, P.x, c, P.x, c); });
  }
  if (mask & kSnapObjects)
    for (const DRect& r : snapRects) tryRect(r.left, r.top, r.right, r.bottom);
  if ((mask & kSnapSelection) && master) {
    const DRect s = master->SelectionBounds();
    tryRect(s.left, s.top, s.right, s.bottom);
  }
  if (mask & kSnapPoints) {
    const std::vector<DPoint>& p = snapPoints;
    // Four points that go round an upright rectangle are treated as one, which adds its centre
    // lines when these are asked for; other sets offer each point by itself.
    if (p.size() == 4 && p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x) {
      tryRect(p[0].x, p[0].y, p[2].x, p[2].y);
    } else {
      for (const DPoint& q : p) {
        if (!noX) tryX(q.x, q.x, q.y, q.x, q.y);
        if (!noY) tryY(q.y, q.x, q.y, q.x, q.y);
      }
    }
  }
  if ((mask & kSnapGuidelines) && guidelinesShown) {
    for (const Guideline& g : guidelines) {
      if (g.angle == kHiddenAngle) continue;
      if (IsVertical(g.angle)) {
        if (!noX) tryX(g.x1, g.x1, g.y1, g.x2, g.y2);
        continue;
      }
      if (IsHorizontal(g.angle)) {
        if (!noY) tryY(g.y1, g.x1, g.y1, g.x2, g.y2);
        continue;
      }
      const double sx = g.x2 - g.x1, sy = g.y2 - g.y1;
      if ((noX && noY) || (std::abs(sx) <= kTolerance && std::abs(sy) <= kTolerance)) continue;
      // An oblique guideline moves both axes, so it must be at least as near as the closer of the
      // targets found so far.
      double r = std::min(T.x, T.y);
      if (!V.Empty()) r = std::min(r, V.dx);
      if (!H.Empty()) r = std::min(r, H.dy);
      const double len = std::hypot(sx, sy);
      const DPoint u = len > 0 ? DPoint{sx / len, sy / len} : DPoint{0, 0};
      // t is the distance along the line to the foot of the perpendicular from P. For a line from
      // 0,0 to 100,100 and P = 52,50, the foot F is 51,51 and e is about 1.41.
      const double t = (P.x - g.x1) * u.x + (P.y - g.y1) * u.y;
      const DPoint F{g.x1 + t * u.x, g.y1 + t * u.y};
      const double e = std::hypot(F.x - P.x, F.y - P.y);
      bool replace = false;
      if (!D.Empty()) {
        const double R = std::min(std::hypot(D.dx, D.dy), r);
        if (e <= R) S = F;
        replace = e < R;
      } else if (e <= r) {
        axes[0] = std::abs(u.x) > kTolerance ? 1 : 0;
        axes[1] = std::abs(u.y) > kTolerance ? 1 : 0;
        S = F;
        replace = true;
      }
      if (replace) {
        // T takes the offsets of the foot, so ShowSnapIndicator drops an earlier horizontal or
        // vertical line whose distance no longer matches.
        T = {std::abs(F.x - P.x), std::abs(F.y - P.y)};
        D.x1 = g.x1, D.y1 = g.y1, D.x2 = g.x2, D.y2 = g.y2;
        D.dx = T.x;
        D.dy = T.y;
        D.kind = SnapLine::kOblique;
      }
    }
  }
  // Stretches the vertical line to the snapped point, so the indicator visibly reaches it: an edge
  // from 0 to 100 with S.y = 150 becomes 0 to 150. The horizontal line is treated alike below.
  if (cx > 0) {
    const double a = V.y1, b = V.y2;
    V.y1 = std::min({S.y, a, b});
    V.y2 = std::max({S.y, a, b});
  }
  if (cy > 0) {
    const double a = H.x1, b = H.x2;
    H.x1 = std::min({S.x, a, b});
    H.x2 = std::max({S.x, a, b});
  }
  ShowSnapIndicator(H, V, D, T);
  return {S.x - P.x, S.y - P.y};
}

// Draws only the candidates whose distance equals the final T, so a line that lost to a nearer one
// is left out. A call without a match empties the indicator.
void InternalAssistant::ShowSnapIndicator(const SnapLine& H, const SnapLine& V, const SnapLine& D, const DPoint& T) {
  if (!snappingEnabled) return;
  FastViewport* master = Master();
  const double z = master ? master->ImageZoom() : 1.0;
  const double half = (kIndicatorLength / z) * 0.5, shortest = kSnapReach / z;
  points.clear();
  auto add = [&](double x1, double y1, double x2, double y2) {
    if (!master) return;
    points.push_back(Mapped(master, x1, y1));
    points.push_back(Mapped(master, x2, y2));
  };
  if (!H.Empty() && std::abs(H.dy - T.y) <= kTolerance) {
    double x1 = H.x1, x2 = H.x2;
    // Grid lines and single points give segments of little or no length, so these are lengthened
    // by half an indicator at each end, measured in screen pixels.
    if (std::abs(x2 - x1) < shortest) {
      const double lo = std::min(x1, x2), hi = std::max(x1, x2);
      x1 = lo - half;
      x2 = hi + half;
    }
    add(x1, H.y1, x2, H.y1);
  }
  if (!V.Empty() && std::abs(V.dx - T.x) <= kTolerance) {
    double y1 = V.y1, y2 = V.y2;
    if (std::abs(y2 - y1) < shortest) {
      const double lo = std::min(y1, y2), hi = std::max(y1, y2);
      y1 = lo - half;
      y2 = hi + half;
    }
    add(V.x1, y1, V.x1, y2);
  }
  if (!D.Empty() && std::abs(D.dx - T.x) <= kTolerance && std::abs(D.dy - T.y) <= kTolerance)
    add(D.x1, D.y1, D.x2, D.y2);
  snapIndicator.SetVisible(true);
  snapIndicator.BeginUpdate();
  snapIndicator.SetLines(kLinesShape, points.data(), points.size());
  snapIndicator.EndUpdate();
}

// ---- rulers and notifications ---------------------------------------------

void InternalAssistant::SetResolution(const DPoint& dpi) {
  // Rulers and grid divide by the resolution: anything but a positive
  // finite one keeps the one before.
  if (!(dpi.x > 0) || !(dpi.y > 0) || !std::isfinite(dpi.x) || !std::isfinite(dpi.y)) return;
  if (dpi.x == resolution.x && dpi.y == resolution.y) return;
  resolution = dpi;
  UpdateRulers();
}

void InternalAssistant::UpdateRulers() {
  if (corner) corner->update();
  for (Ruler* r : {verticalRuler, horizontalRuler})
    if (r) {
      // Marked dirty because zoom, position or resolution may have changed; SetRulerMousePos
      // leaves this mark alone, as only the pointer moves there.
      r->dirty = true;
      r->update();
    }
}

// The calls for index 1 do nothing while there is no slave or it is not visible, so callers need
// not know the split mode.
void InternalAssistant::Update(bool rulers, bool grid, bool pixelGrid, bool guides) {
  if (rulers) UpdateRulers();
  if (grid) {
    DrawGrid(0);
    DrawGrid(1);
  }
  if (pixelGrid) {
    DrawPixelGrid(0);
    DrawPixelGrid(1);
  }
  if (guides) RefreshGuidelines();
}

void InternalAssistant::OnSplitModeChanged() {
  if (FastViewport* s = Slave(); s && !slaveLayersConnected) {
    // The layers must be connected only once although this runs at every mode change, hence the
    // flag.
    slaveLayersConnected = true;
    s->ConnectDecoration(&pixelGridLayer[1], kPlacementAfter, nullptr);
    s->ConnectDecoration(&gridLayer[1], kPlacementAfter, nullptr);
  }
  Update(true, true, true, true);
}

void InternalAssistant::SetRulerMousePos(const QPoint& globalPos) {
  for (Ruler* r : {verticalRuler, horizontalRuler})
    if (r) {
      r->mousePos = globalPos;
      r->update();
    }
}

int InternalAssistant::RulerThickness() {
  // The scaled thickness is cut to whole pixels, so 22.5 gives 22. The window layout uses the same
  // value for its bars and sizes, which keeps them in line with the rulers.
  return int(Style::uiScale() * kRulerThickness);
}

// Takes the space of the rulers out of area, which is left alone when they are hidden. With t =
// 20, an area starting at 1,1 puts the corner on 1 to 19 and returns a start of 21,21.
void InternalAssistant::LayoutRulers(QRect& area) {
  if (!rulersShown) {
    verticalRuler->hide();
    horizontalRuler->hide();
    corner->hide();
    return;
  }
  const int t = RulerThickness();
  // Shown before they are placed: a layout item leaves a hidden widget where it is.
  corner->show();
  horizontalRuler->show();
  verticalRuler->show();
  QWidgetItem(corner).setGeometry(
      QRect(QPoint(area.left(), area.top()), QPoint(area.left() + t - 2, area.top() + t - 2)));
  QWidgetItem(horizontalRuler)
      .setGeometry(QRect(QPoint(area.left() + t - 1, area.top()), QPoint(area.right() - 2, area.top() + t - 1)));
  // The top moves before the vertical ruler is placed, because that ruler starts one pixel above
  // the new top, while the horizontal ruler needed the old one.
  area.setTop(area.top() + t);
  QWidgetItem(verticalRuler)
      .setGeometry(QRect(QPoint(area.left(), area.top() - 1), QPoint(area.left() + t - 1, area.bottom() - 2)));
  area.setLeft(area.left() + t);
  Update(true, true, true, true);
}

void InternalAssistant::Retranslate() {
  for (Ruler* r : {verticalRuler, horizontalRuler})
    if (r) r->Retranslate();
}

Tavro::DataView::MouseInfoPanel* InternalAssistant::MouseInfoPanel(bool create) {
  // Built at the first request with create set; without it the result may be null. The destructor
  // deletes the panel together with the rulers.
  if (!mouseInfo && create) mouseInfo = new Tavro::DataView::MouseInfoPanel(this, window);
  return mouseInfo;
}

}  // namespace Tavro::DataView
