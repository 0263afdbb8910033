/*
 * Turns key and mouse events into a grab of the image that ends at release, either as a pan or as
 * one zoom step. Key events set zoomMode; a press sets pressed and, in pan mode, records the
 * pointer and pivot that later moves work from. The release then picks the outcome by zoomMode.
 * Detaching clears both states, so a tool attached again starts as a plain hand.
 */
#include "view/MoveTool.h"

#include "style/StyleIcons.h"
#include "view/ImageWindow.h"

namespace Tavro::DataView {

MoveTool::MoveTool() : zoomOut(Style::loadCursor("ZoomOut.png", kLensHot, kLensHot)) {}

void MoveTool::UpdateCursor(int state) {
  ShowCursor(state, zoomMode, zoomOut);
}

void MoveTool::Attach(ImageWindow* w) {
  AbstractTool::Attach(w);
  UpdateCursor(0);
}

void MoveTool::Detach() {
  zoomMode = 0;
  pressed = false;
  AbstractTool::Detach();
}

void MoveTool::OnImageZoomed(double) {
  if (zoomMode != 0) UpdateCursor(0);
}

void MoveTool::OnMousePress(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                            bool* accepted, qint64, const TabletInfo*) {
  if (button != Qt::LeftButton || !window || !window->HasImage()) return;
  pressed = true;
  *accepted = true;
  // In zoom mode the release does the work, so no drag start is recorded.
  if (zoomMode != 0) return;
  lastPos = pressPos = pos;
  pivotAtPress = window->ImagePivot();
  TruncatedVisibleRect(window, rectAtPress);
  UpdateCursor(0);
}

void MoveTool::OnMouseDblClick(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                               Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) {
  // Qt reports the second press of a quick pair as a double click; taking it as a press lets both
  // clicks zoom.
  OnMousePress(pos, buttons, modifiers, button, accepted, time, tablet);
}

void MoveTool::OnMouseMove(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers, bool* accepted, qint64,
                           const TabletInfo*) {
  if (!pressed || zoomMode != 0 || !window) return;
  *accepted = true;
  // Dividing by the scale turns pointer pixels into image pixels: at scale 2, a drag 10 pixels to
  // the right lowers pivot.x by 5.
  const DPoint scale = window->ImageScale();
  // Always from the press, so the grabbed image point stays under the pointer.
  const DPoint pivot{pivotAtPress.x + (pressPos.x() - pos.x()) / scale.x,
                     pivotAtPress.y + (pressPos.y() - pos.y()) / scale.y};
  window->SetImagePivot(pivot, true);
  lastPos = pos;
}

void MoveTool::OnMouseRelease(const QPoint& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                              Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) {
  if (button != Qt::LeftButton || !pressed) return;
  // Catches up with a position no move event reported. It must run before pressed is cleared, or
  // OnMouseMove returns at once.
  if (pos != lastPos) OnMouseMove(pos, Qt::LeftButton, modifiers, accepted, time, tablet);
  pressed = false;
  *accepted = true;
  if (zoomMode == -1)
    ZoomOutAt(pos, false);
  else if (zoomMode == 1)
    ZoomInAt(pos, false);
  else
    EndPan();
}

void MoveTool::OnWheel(const QPoint&, Qt::MouseButtons, Qt::KeyboardModifiers, int, Qt::Orientation, bool* accepted,
                       qint64) {
  // The window's wheel zoom and scroll wait until the drag ends.
  if (pressed) *accepted = true;
}

void MoveTool::OnKeyPress(int key, Qt::KeyboardModifiers, bool autoRepeat, bool* accepted, qint64) {
  if (autoRepeat) return;
  if (key == Qt::Key_Escape) {
    *accepted = true;
    zoomMode = 0;
    pressed = false;
    UpdateCursor(0);
    return;
  }
  // A modifier pressed during a pan is ignored, so the release cannot turn that pan into a zoom.
  if (pressed) return;
  if (key == Qt::Key_Control || key == Qt::Key_Alt) {
    *accepted = true;
    zoomMode = key == Qt::Key_Control ? 1 : -1;
    UpdateCursor(0);
  }
}

void MoveTool::OnKeyRelease(int key, Qt::KeyboardModifiers, bool autoRepeat, bool* accepted, qint64) {
  if (autoRepeat) return;
  if (key == Qt::Key_Escape) {
    *accepted = true;
    return;
  }
  if ((key == Qt::Key_Control || key == Qt::Key_Alt) && zoomMode != 0) {
    *accepted = true;
    zoomMode = 0;
    UpdateCursor(0);
  }
}

}  // namespace Tavro::DataView
