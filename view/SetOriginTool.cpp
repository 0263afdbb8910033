/*
 * Turns a left drag into a new ruler origin. The press shows the crosshair, Move updates it and
 * the readout, and the release stores the origin in the assistant, then refreshes rulers and
 * grids. Move and the release both get their point from Target, so the same position and modifiers
 * pick the same point in both. The crosshair is a member that is connected to one viewport at a
 * time; viewportIndex records which, and FollowActiveViewport moves it when the active one
 * changes.
 */
#include "view/SetOriginTool.h"

#include "view/CornerWidget.h"
#include "view/ImageWindow.h"
#include "view/InternalAssistant.h"
#include "view/MeasureUnit.h"
#include "view/MouseInfoPanel.h"
#include "view/OriginPlacement.h"

#include <QLabel>

namespace Tavro::DataView {

SetOriginTool::SetOriginTool(InternalAssistant* a) : assistant(a) {
  crosshair.Reset(kContrastStyle, false, kOrderKey, 1.0f);
  // The two keys given here are how SetLines and OnMousePress find the lines again.
  crosshair.AddLine(true, kVerticalLine, 0, 0, 0, 0);
  crosshair.AddLine(true, kHorizontalLine, 0, 0, 0, 0);
  crosshair.UpdateBounds();
}

// The crosshair dies with the tool, so a viewport still connected to it has to let go first.
SetOriginTool::~SetOriginTool() {
  if (window && viewportIndex != kNoViewport)
    if (FastViewport* v = window->Viewport(viewportIndex); v && v->IsConnected(&crosshair))
      v->DisconnectDecoration(&crosshair);
}

void SetOriginTool::FollowActiveViewport() {
  if (!window) return;
  const int i = window->ActiveViewportIndex();
  // With no active viewport the crosshair stays where it is.
  if (i == viewportIndex || i == kNoViewport) return;
  if (viewportIndex != kNoViewport)
    if (FastViewport* old = window->Viewport(viewportIndex); old && old->IsConnected(&crosshair))
      old->DisconnectDecoration(&crosshair);
  viewportIndex = i;
  if (FastViewport* v = window->Viewport(i)) v->ConnectDecoration(&crosshair, 1, nullptr);
}

void SetOriginTool::Attach(ImageWindow* w) {
  // The base class goes first, as FollowActiveViewport does nothing while window is null.
  AbstractTool::Attach(w);
  FollowActiveViewport();
}

void SetOriginTool::Detach() {
  if (assistant)
    if (MouseInfoPanel* panel = assistant->MouseInfoPanel(false)) panel->SetContent(nullptr);
  if (window && viewportIndex != kNoViewport) {
    if (FastViewport* v = window->Viewport(viewportIndex); v && v->IsConnected(&crosshair))
      v->DisconnectDecoration(&crosshair);
  }
  // Without this reset, attaching again to the same viewport would look like no change, and the
  // crosshair would not be reconnected.
  viewportIndex = kNoViewport;
  dragging = false;
  AbstractTool::Detach();
}

void SetOriginTool::SetLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
  // Both lines change within one update, so they move as a pair.
  crosshair.BeginUpdate();
  crosshair.SetLine(kVerticalLine, x1, y1, x2, y2);
  crosshair.SetLine(kHorizontalLine, x3, y3, x4, y4);
  crosshair.EndUpdate();
}

void SetOriginTool::OnMousePress(const QPoint&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                                 bool* accepted, qint64, const TabletInfo*) {
  if (button != Qt::LeftButton || !window) return;
  dragging = true;
  *accepted = true;
  FollowActiveViewport();
  crosshair.BeginUpdate();
  // The lines have no length until the first move gives them a position.
  crosshair.SetLine(kVerticalLine, 0, 0, 0, 0);
  crosshair.SetLine(kHorizontalLine, 0, 0, 0, 0);
  crosshair.SetVisible(true);
  crosshair.EndUpdate();
  ResetSnapping();
}

void SetOriginTool::Target(FastViewport* v, const QPoint& pos, Qt::KeyboardModifiers modifiers, DPoint* image,
                           DPoint* view) {
  const DPoint at{double(pos.x()), double(pos.y())};
  DPoint p = v->MapViewportToImage(at);
  // Ctrl wins over snapping and over Alt, and Alt alone turns snapping off. When the point is
  // adjusted, the view position is computed back from it, so the crosshair marks the chosen point
  // and not the pointer.
  if (modifiers & Qt::ControlModifier) {
    p = OriginPlacement::ToTens(p);
    *view = v->MapImageToViewport(p);
  } else if (!(modifiers & Qt::AltModifier) && CanSnap()) {
    const DPoint d = SnapDelta(p);
    p = {p.x + d.x, p.y + d.y};
    *view = v->MapImageToViewport(p);
  } else {
    *view = at;
  }
  *image = p;
}

void SetOriginTool::Move(const QPoint& pos, Qt::KeyboardModifiers modifiers) {
  // Key events bring no position, so this one is kept to repeat the move when a modifier changes.
  lastPos = pos;
  FastViewport* V = ActiveViewport();
  if (!V) return;
  DPoint p, q;
  Target(V, pos, modifiers, &p, &q);
  FollowActiveViewport();
  const ISize size = V->ViewportSize();
  SetLines(q.x, 0, q.x, size.height, 0, q.y, size.width, q.y);

  MouseInfoPanel* panel = assistant->MouseInfoPanel(true);
  const int u = panel->Units();
  // The readout is taken from the crosshair's place in the view, so it includes any snapping or
  // rounding.
  const DPoint shown = V->MapViewportToImage(q);
  double x = shown.x, y = shown.y;
  // A unit outside the table is read out in pixels, without conversion.
  if (u != kUnitPixels && u >= 0 && u < kUnitCount) {
    const ISize base = V->BaseImageSize();
    const double dpi = panel->Resolution().x;
    x = ConvertUnits(&measureUnits[kUnitPixels], &measureUnits[u], base.width, shown.x, dpi);
    y = ConvertUnits(&measureUnits[kUnitPixels], &measureUnits[u], base.height, shown.y, dpi);
  }
  panel->Label()->setText(OriginPlacement::Readout(x, y, u >= 0 && u < kUnitCount ? u : kUnitPixels));
  panel->adjustSize();
  panel->ShowAt(pos, kPanelOffset);
}

void SetOriginTool::OnMouseMove(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers, bool* accepted,
                                qint64, const TabletInfo*) {
  if (!window) return;
  *accepted = true;
  Move(pos, modifiers);
}

void SetOriginTool::OnMouseRelease(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                                   Qt::MouseButton button, bool* accepted, qint64, const TabletInfo*) {
  if (button != Qt::LeftButton || !window || !dragging) return;
  if (MouseInfoPanel* panel = assistant->MouseInfoPanel(false)) panel->SetContent(nullptr);
  dragging = false;
  *accepted = true;
  if (FastViewport* V = ActiveViewport()) {
    DPoint p, q;
    Target(V, pos, modifiers, &p, &q);
    // A release outside the viewport leaves the origin as it was, but the tool still ends below.
    if (OriginPlacement::InsideViewport(q, V->ViewportSize())) {
      const QPoint N = OriginPlacement::OriginAt(p);
      // An unchanged origin skips the redraw of rulers and grids.
      if (N.x() != assistant->origin[0] || N.y() != assistant->origin[1]) {
        assistant->origin[0] = N.x();
        assistant->origin[1] = N.y();
        assistant->UpdateRulers();
        assistant->DrawGrid(0);
        assistant->DrawGrid(1);
      }
    }
  }
  FollowActiveViewport();
  // Shrinks the lines to nothing, which clears the crosshair without touching its visible flag.
  SetLines(0, 0, 0, 0, 0, 0, 0, 0);
  HideAssistantDecoration();
  // Comes last because the steps above still need the window and the connected viewport, which
  // Detach gives up.
  window->SetTemporaryTool(nullptr);
}

void SetOriginTool::OnWheel(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers, int delta,
                            Qt::Orientation, bool* accepted, qint64) {
  if (!dragging) return;
  // The offset changes before Move, so the new snap shows at once without a pointer movement.
  AdjustSnapOffset(delta);
  Move(pos, modifiers);
  *accepted = true;
}

void SetOriginTool::OnKeyPress(int key, Qt::KeyboardModifiers modifiers, bool, bool* accepted, qint64) {
  if (!dragging) return;
  // Shift is handled before Move, which then works with the new state; any other key during a drag
  // just repeats the move with the current modifiers.
  if (key == Qt::Key_Shift) HideAssistantDecoration();
  Move(lastPos, modifiers);
  *accepted = true;
}

void SetOriginTool::OnKeyRelease(int key, Qt::KeyboardModifiers modifiers, bool, bool* accepted, qint64) {
  if (!dragging) return;
  if (key == Qt::Key_Shift) ResetSnapping();
  Move(lastPos, modifiers);
  *accepted = true;
}

}  // namespace Tavro::DataView
