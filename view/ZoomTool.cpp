/*
 * Runs the magnifier as a small state machine over pointer and key events. Alt and Ctrl choose
 * zooming out or panning, and a left press begins a gesture in that mode. Moves pan the view or,
 * past a threshold, stretch a frame; the release ends the pan, fits the frame or zooms one step.
 * Frame corners pass through the snapping, and the frame is attached to the viewport that is
 * active while dragging.
 */
#include "view/ZoomTool.h"

#include "style/StyleIcons.h"
#include "view/ImageWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace Tavro::DataView {

namespace {

constexpr uint32_t kBelowPlacement = 1;

// The frame is shown by viewports that carry decorations; a viewport without
// them only keeps the frame's bookkeeping.
template <typename V, typename = void>
struct CarriesDecorations : std::false_type {};
// Chosen only when the ConnectDecoration call compiles for V; otherwise the false case above
// applies.
template <typename V>
struct CarriesDecorations<
    V, std::void_t<decltype(std::declval<V&>().ConnectDecoration(std::declval<GPU::Decoration*>(), 1, nullptr))>>
    : std::true_type {};

template <typename V>
void Connect(V* viewport, GPU::Decoration* d) {
  // For a viewport type without the call, the branch is discarded at compile time, so the template
  // still builds.
  if constexpr (CarriesDecorations<V>::value) viewport->ConnectDecoration(d, kBelowPlacement, nullptr);
}

template <typename V>
void Disconnect(V* viewport, GPU::Decoration* d) {
  if constexpr (CarriesDecorations<V>::value) viewport->DisconnectDecoration(d);
}

}  // namespace

ZoomTool::ZoomTool() : zoomOutCursor(Style::loadCursor("ZoomOut.png", kLensHot, kLensHot)) {
  frame.Reset(kStripeDrawStyle, false, kFrameOrderKey, 1.0f);
  frame.SetColor(Qt::white);
  frame.AddArea(false, true, kFrameArea, 0, 0, -1, -1);
  frame.UpdateBounds();
}

ZoomTool::~ZoomTool() {
  // The viewport keeps a pointer to this member, so it has to let go before the frame is
  // destroyed.
  if (frameViewport) Disconnect(frameViewport, &frame);
}

void ZoomTool::UpdateCursor(int state) {
  // Panning takes precedence: 0 stands for the hand, -1 for zooming out and 1 for zooming in.
  ShowCursor(state, (hand || panning) ? 0 : (zoomOut ? -1 : 1), zoomOutCursor);
}

void ZoomTool::Attach(ImageWindow* w) {
  AbstractTool::Attach(w);
  if (ActiveViewport()) UpdateCursor(0);
}

void ZoomTool::Detach() {
  zoomOut = hand = panning = false;
  if (frameViewport) {
    Disconnect(frameViewport, &frame);
    frameViewport = nullptr;
  }
  AbstractTool::Detach();
}

void ZoomTool::OnImageZoomed(double) {
  UpdateCursor(0);
}

// Snapping works in image coordinates, so the point is mapped there, corrected and mapped back.
// Without snapping it returns unchanged.
DPoint ZoomTool::Snapped(const QPoint& pos) {
  DPoint p{double(pos.x()), double(pos.y())};
  if (window && CanSnap()) {
    const DPoint q = window->MapViewportToImage(p);
    const DPoint d = SnapDelta(q);
    p = window->MapImageToViewport(DPoint{q.x + d.x, q.y + d.y});
  }
  return p;
}

void ZoomTool::OnMousePress(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                            bool* accepted, qint64, const TabletInfo*) {
  // A press that is turned away leaves pressed false, so the moves and the release after it are
  // ignored too.
  if (button != Qt::LeftButton || !window || !window->HasImage()) return;
  pressed = true;
  *accepted = true;
  if (panning || hand) {
    panning = true;
    lastPos = pos;
    TruncatedVisibleRect(window, rectAtPress);
  } else {
    // Axes and wheel nudge left from the previous drag must not shift the new start corner.
    ResetSnapping();
    const DPoint p = Snapped(pos);
    start = DPoint{std::trunc(p.x), std::trunc(p.y)};
  }
  UpdateCursor(0);
}

void ZoomTool::OnMouseDblClick(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                               Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) {
  // Qt delivers the second press of a quick pair as a double click. Handling it as a press lets
  // each of two fast clicks zoom.
  OnMousePress(pos, buttons, modifiers, button, accepted, time, tablet);
}

// Keeps the frame on one viewport at a time by leaving the old one before joining the new.
void ZoomTool::MoveFrameTo(FastViewport* viewport) {
  if (viewport == frameViewport) return;
  if (frameViewport) Disconnect(frameViewport, &frame);
  frameViewport = viewport;
  if (frameViewport) Connect(frameViewport, &frame);
}

void ZoomTool::OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers, bool* accepted, qint64,
                           const TabletInfo*) {
  // Needs the left button alone. Zooming out stops here as well, so an Alt drag never draws a
  // frame and ends as a click.
  if (buttons != Qt::LeftButton || !pressed || zoomOut || !window) return;
  *accepted = true;
  if (panning) {
    const DPoint c = window->ImagePivot(), scale = window->ImageScale();
    // The pivot moves against the pointer, in image units: 10 pixels to the right at scale 2
    // lowers it by 5.
    window->SetImagePivot(DPoint{c.x + (lastPos.x() - pos.x()) / scale.x, c.y + (lastPos.y() - pos.y()) / scale.y},
                          true);
    // The next move measures from here; otherwise the whole distance would be added again.
    lastPos = pos;
    return;
  }
  const DPoint p = Snapped(pos);
  const DPoint d{std::abs(start.x - p.x), std::abs(start.y - p.y)};
  // Until the pointer has gone the threshold along either axis it is a click.
  if (!FrameVisible() && d.x < kDragThreshold && d.y < kDragThreshold) return;
  const double left = std::min(p.x, start.x), top = std::min(p.y, start.y);
  const double right = left + d.x, bottom = top + d.y;
  MoveFrameTo(ActiveViewport());
  frame.BeginUpdate();
  // The area takes its last pixel, not the one past it: a drag from 10 to 40 is passed as 10 to
  // 39.
  frame.SetArea(kFrameArea, false, left, top, right - 1, bottom - 1);
  frame.SetVisible(true);
  frame.EndUpdate();
}

void ZoomTool::OnMouseRelease(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                              Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) {
  if (button != Qt::LeftButton || !pressed || !window) return;
  // Replays the release point as a move, so the frame ends exactly there. The left button is
  // passed by hand because on release it is no longer among those held.
  OnMouseMove(pos, Qt::LeftButton, modifiers, accepted, time, tablet);
  pressed = false;
  *accepted = true;
  if (panning) {
    panning = false;
    EndPan();
    HideAssistantDecoration();
    return;
  }
  // No frame means the drag never passed the threshold, so this was a click.
  if (!FrameVisible()) {
    HideAssistantDecoration();
    if (zoomOut)
      ZoomOutAt(pos, false);
    else
      ZoomInAt(pos, false);
    return;
  }
  FitFrame();
  frame.SetVisible(false);
  HideAssistantDecoration();
}

// Clips the frame to the image in viewport coordinates, then maps it to the image and fits it. An
// empty frame leaves the view as it is.
void ZoomTool::FitFrame() {
  const double* m = frame.MappedBounds();
  DRect b(m[0], m[1], m[2], m[3]);
  if (b.isEmpty()) return;
  const IRect image = window->MapImageToViewport(window->ImageRect());
  b.left = std::max(b.left, double(image.left));
  b.top = std::max(b.top, double(image.top));
  b.right = std::min(b.right, double(image.right));
  b.bottom = std::min(b.bottom, double(image.bottom));
  // A rectangle wholly beside the image shows none of it: nothing to fit.
  if (b.isEmpty()) return;
  // Rounds outwards so no partly covered pixel is lost: 10.4 to 20.2 becomes 10 to 21.
  const IRect v(int(std::floor(b.left)), int(std::floor(b.top)), int(std::ceil(b.right)), int(std::ceil(b.bottom)));
  window->FitRect2Viewport(window->MapViewportToImage(v), true);
  window->EmitDefferedUpdate(false);
}

void ZoomTool::OnWheel(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta,
                       Qt::Orientation, bool* accepted, qint64 time) {
  if (!pressed || panning || !CanSnap()) return;
  AdjustSnapOffset(delta);
  // Runs the move again at the same position, so the frame shows the nudged snap at once.
  OnMouseMove(pos, buttons, modifiers, accepted, time, nullptr);
  *accepted = true;
}

void ZoomTool::OnKeyPress(int key, Qt::KeyboardModifiers, bool autoRepeat, bool* accepted, qint64) {
  if (autoRepeat) return;
  // While the button is down only Escape acts, so pressing Alt or Ctrl can't change the mode in
  // mid-gesture.
  if (pressed) {
    if (key != Qt::Key_Escape) return;
    *accepted = true;
    HideAssistantDecoration();
    frame.SetVisible(false);
    // With pressed cleared, the release still to come is ignored and a cancelled drag neither fits
    // nor zooms.
    pressed = zoomOut = hand = panning = false;
    UpdateCursor(0);
    return;
  }
  // Alt and Ctrl each yield to the mode already on, so zooming out and panning can't be active
  // together.
  if (key == Qt::Key_Alt && !panning && !hand) {
    *accepted = true;
    zoomOut = true;
    UpdateCursor(0);
  } else if (key == Qt::Key_Control && !zoomOut) {
    *accepted = true;
    hand = panning = true;
    UpdateCursor(0);
  }
}

void ZoomTool::OnKeyRelease(int key, Qt::KeyboardModifiers, bool autoRepeat, bool* accepted, qint64) {
  if (autoRepeat) return;
  if (key == Qt::Key_Alt && zoomOut) {
    *accepted = true;
    zoomOut = false;
    UpdateCursor(0);
  } else if (key == Qt::Key_Control && (hand || panning)) {
    *accepted = true;
    // The two flags differ: hand follows the key, panning the gesture. With Ctrl still down after
    // a pan, hand lets the next press pan again.
    hand = false;
    // A pan under way goes on until the button comes up.
    if (!pressed) panning = false;
    UpdateCursor(0);
  }
}

}  // namespace Tavro::DataView
