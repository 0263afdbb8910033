/*
 * Turns mouse input over one viewport into strokes and keeps a brush outline under the pointer. A
 * press emits key_pressed(true), moves beyond the spacing emit mouse_moved, and a release or
 * EndStroke emits key_pressed(false); pressed, current and lastEnd carry the stroke between them.
 * The outline is sized from the brush size and the image zoom, so both a size change and a zoom
 * rebuild it. Attach connects it to the viewport and Detach takes it off again while the window is
 * still known.
 */
#include "view/PenTool.h"

#include "gpu/GPULog.h"
#include "gpu/GPUWidget.h"
#include "view/ImageWindow.h"

#include <QCursor>

#include <algorithm>

namespace Tavro::DataView {

namespace {

QPointF F(const DPoint& p) {
  return QPointF(p.x, p.y);
}

bool Same(const DPoint& a, const DPoint& b) {
  return a.x == b.x && a.y == b.y;
}

}  // namespace

PenTool::PenTool(int index, QObject* parent) : QObject(parent), viewportIndex(uint8_t(index)) {
  outline.Reset(kContrastStyle, true, kOrderKey, 1.0f);
  // The points are taken in pairs: two horizontal pieces, -4 to 0 and 1 to 5, and one vertical
  // from -4 to 5. All shapes sit around (0, 0) so that FollowPointer can move them by translation
  // alone.
  const DPoint cross[6] = {{-4, 0}, {0, 0}, {1, 0}, {5, 0}, {0, -4}, {0, 5}};
  outline.AddLines(cross, 6, false, kCross);
  outline.AddPie(DPoint{0, 0}, 0, false, kInnerCircle, 20, 1.0, 0, kFullTurn);
  outline.AddPie(DPoint{0, 0}, 0, false, kBrushCircle, 20, 1.0, 0, kFullTurn);
  outline.UpdateBounds();
  outline.SetVisible(false);
}

PenTool::~PenTool() {
  if (FastViewport* v = ToolViewport(); v && v->IsConnected(&outline)) v->DisconnectDecoration(&outline);
}

FastViewport* PenTool::ToolViewport() const {
  if (!window) return nullptr;
  return viewportIndex ? window->SlaveViewport() : window->MasterViewport();
}

bool PenTool::HasImage() const {
  FastViewport* v = ToolViewport();
  if (!v) return false;
  const ISize b = v->BaseImageSize();
  return b.width > 0 && b.height > 0;
}

DPoint PenTool::ImagePoint(const QPoint& pos) const {
  return ToolViewport()->MapViewportToImage(DPoint{double(pos.x()), double(pos.y())});
}

// Clamps the size to 1 through kMaxSize and returns what was stored, so the caller can see a
// corrected value: 0 gives 1, 6000 gives 5000.
int PenTool::SetBrushSize(int s) {
  s = std::min(s, kMaxSize);
  size = s < 2 ? 1 : s;
  UpdateBrushOutline();
  return size;
}

void PenTool::UpdateBrushOutline() {
  if (!window || !ToolViewport()) return;
  const double zoom = window->ImageZoom();
  outline.BeginUpdate();
  // Diameter on screen. Size 50 at zoom 0.5 gives 25: the circle is drawn with radius 12.5, and in
  // crossMode 0 the cross is hidden because 25 is below kAutoCross. At zoom 0.1 the diameter is 5,
  // no circle is drawn, and the cross shows in whatever mode so that the pointer stays visible.
  const double d = size * zoom;
  bool cross = true, inner = false;
  if (d >= kMinCircle) {
    outline.SetPie(kBrushCircle, DPoint{0, 0}, 0, d / 2, 1.0, 0, kFullTurn);
    auto crossFor = [this](double diameter) { return crossMode == 0 ? diameter >= kAutoCross : crossMode == 1; };
    if (innerEnabled) {
      const float innerSize = float(size) * innerRatio;
      // With a ratio of 1 the gap decides: an outer diameter of 50 gives an inner one of 46. An
      // outer 12 gives 8, which is below kMinCircle, so the inner circle is left out and the cross
      // stays on.
      const double di = std::min(d - kInnerGap, zoom * double(innerSize));
      if (di >= kMinCircle) {
        outline.SetPie(kInnerCircle, DPoint{0, 0}, 0, di / 2, 1.0, 0, kFullTurn);
        inner = true;
        cross = crossFor(di);
      }
    } else {
      cross = crossFor(d);
    }
  }
  outline.SetShapeVisible(kCross, cross);
  outline.SetShapeVisible(kInnerCircle, inner);
  outline.SetShapeVisible(kBrushCircle, d >= kMinCircle);
  outline.EndUpdate();
}

void PenTool::FollowPointer(const QPoint& pos) {
  DAffineTransform t;
  t.m[6] = pos.x();
  t.m[7] = pos.y();
  outline.SetTransform(t);
}

void PenTool::UpdateCursor(int state) {
  if (state == 0 && !MayShowCursor()) return;
  if (!window || !GPUWidget()) return;
  if (!ToolViewport()) state = 2;
  if (state == 0 || state == 1) {
    // State 1 skips the rebuild; Attach, which uses it, has just sized the outline itself.
    if (state == 0) UpdateBrushOutline();
    GPUWidget()->SetBlankCursor();
    outline.SetVisible(true);
  } else {
    outline.SetVisible(false);
    GPUWidget()->RestoreCursor();
  }
  qCDebug(logCategory(), "UpdateCursor: leave\n");
}

void PenTool::Attach(ImageWindow* w) {
  AbstractTool::Attach(w);
  UpdateBrushOutline();
  if (FastViewport* v = ToolViewport()) {
    v->ConnectDecoration(&outline, 1, nullptr);
    const QPoint local = v->MapFromGlobal(QCursor::pos());
    if (v->LocalRect().contains(local)) {
      FollowPointer(local);
      UpdateCursor(1);
    } else {
      UpdateCursor(2);
    }
  }
  hasLastEnd = false;
  pressed = false;
}

void PenTool::Detach() {
  // The base Detach comes last because the cursor and the disconnect both reach the viewport
  // through window. EndStroke closes an open stroke, so a listener that got a press also gets its
  // end.
  UpdateCursor(2);
  if (FastViewport* v = ToolViewport(); v && v->IsConnected(&outline)) v->DisconnectDecoration(&outline);
  EndStroke();
  AbstractTool::Detach();
}

void PenTool::EndStroke() {
  if (!pressed) return;
  // Cleared before the signal, so a handler that calls EndStroke again finds no stroke and does
  // not end it twice.
  pressed = false;
  lastEnd = current;
  hasLastEnd = true;
  emit key_pressed(false, F(current));
}

void PenTool::OnMousePress(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers, Qt::MouseButton button,
                           bool* accepted, qint64, const TabletInfo*) {
  if (button != Qt::LeftButton) {
    if (pressed) *accepted = true;
    return;
  }
  if (!HasImage()) return;
  pressed = true;
  *accepted = true;
  lastPos = pos;
  current = ImagePoint(pos);
  // Shift joins the new stroke to the end of the last one: the press is reported at lastEnd, then
  // a move draws the straight line to the pointer. Equal points would give a line of no length, so
  // they start an ordinary stroke.
  if ((modifiers & Qt::ShiftModifier) && hasLastEnd && !Same(lastEnd, current)) {
    emit key_pressed(true, F(lastEnd));
    emit mouse_moved(F(lastEnd), F(current));
  } else {
    emit key_pressed(true, F(current));
  }
}

void PenTool::OnMouseDblClick(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                              Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) {
  // Qt reports the second press of a quick pair as a double click; without this, rapid dabs would
  // lose every other stroke.
  OnMousePress(pos, buttons, modifiers, button, accepted, time, tablet);
}

void PenTool::OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers, bool* accepted, qint64,
                          const TabletInfo*) {
  FollowPointer(pos);
  if (!HasImage() || !pressed) return;
  // The release went elsewhere (a grab, a box that came up meanwhile): the
  // stroke ended there, and a move without the button paints nothing.
  if (!(buttons & Qt::LeftButton)) {
    EndStroke();
    return;
  }
  const int64_t dx = int64_t(lastPos.x()) - pos.x(), dy = int64_t(lastPos.y()) - pos.y();
  // Squared distance in viewport pixels, compared without a root. With spacing 5 the reach is 25:
  // a move by (3, 4) is held back, one by (4, 4) gives 32 and is reported. lastPos changes just on
  // a report, so small moves add up until they pass the limit.
  const uint32_t moved = uint32_t(dx * dx + dy * dy);
  const uint32_t reach = uint32_t(int64_t(spacing) * spacing);
  if (moved <= reach) return;
  *accepted = true;
  lastPos = pos;
  const DPoint previous = current;
  current = ImagePoint(pos);
  emit mouse_moved(F(previous), F(current));
}

void PenTool::OnMouseRelease(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                             bool* accepted, qint64, const TabletInfo*) {
  if (button != Qt::LeftButton) {
    if (pressed) *accepted = true;
    return;
  }
  if (!HasImage() || !pressed) return;
  pressed = false;
  *accepted = true;
  const DPoint previous = current;
  current = lastEnd = ImagePoint(pos);
  hasLastEnd = true;
  // Spacing is not applied here, so the last short piece still reaches the listener, before the
  // stroke is closed.
  if (!Same(previous, current)) emit mouse_moved(F(previous), F(current));
  emit key_pressed(false, F(current));
}

}  // namespace Tavro::DataView
