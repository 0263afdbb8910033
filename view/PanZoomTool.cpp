/*
 * Chooses the cursor for tools that pan and zoom, steps the zoom at a point and closes a pan. A
 * successful zoom step and a finished pan both end in UpdateCursor(0), since the step may have
 * reached a zoom limit and the release may have opened the hand.
 */
#include "view/PanZoomTool.h"

#include "gpu/GPUWidget.h"
#include "gpu/Zoom.h"
#include "style/StyleIcons.h"
#include "view/ImageWindow.h"
#include "view/ViewZoomStep.h"

#include <algorithm>

namespace Tavro::DataView {

void TruncatedVisibleRect(const ImageWindow* window, int32_t out[4]) {
  const DRect r = window->VisibleImageRect(true);
  out[0] = int32_t(r.left);
  out[1] = int32_t(r.top);
  out[2] = int32_t(r.right);
  out[3] = int32_t(r.bottom);
}

PanZoomTool::PanZoomTool()
    : handOpen(Style::loadCursor("HandOpen.png", -1, -1)),
      handClosed(Style::loadCursor("HandClose.png", -1, -1)),
      zoomNone(Style::loadCursor("ZoomNone.png", kLensHot, kLensHot)),
      zoomIn(Style::loadCursor("ZoomIn.png", kLensHot, kLensHot)) {}

void PanZoomTool::ShowCursor(int state, int lens, const QCursor& zoomOut) {
  if (state == 0 && !MayShowCursor()) return;
  if (!window || !GPUWidget()) return;
  if (state == 2) {
    GPUWidget()->RestoreCursor();
    return;
  }
  const double z = window->DeviceZoom();
  if (lens == -1)
    GPUWidget()->SetCursor(z <= Tavro::Zoom::minimum() ? zoomNone : zoomOut);
  else if (lens == 1)
    GPUWidget()->SetCursor(z >= Tavro::Zoom::maximum() ? zoomNone : zoomIn);
  else
    GPUWidget()->SetCursor(pressed ? handClosed : handOpen);
}

void PanZoomTool::EndPan() {
  if (!window) return;
  int32_t now[4];
  TruncatedVisibleRect(window, now);
  // Whole values are compared, so a pan that shifts the left edge from 10.2 to 10.8 counts as no
  // move. rectAtPress must therefore have been truncated the same way at the press.
  if (std::equal(now, now + 4, rectAtPress)) {
    UpdateCursor(0);
    return;
  }
  window->EmitDefferedUpdate(false);
  // The press rectangle is used up once its move has been reported; the next pan has to record its
  // own.
  std::fill(rectAtPress, rectAtPress + 4, 0);
  UpdateCursor(0);
}

void PanZoomTool::ZoomInAt(const QPoint& pos, bool clickOperation) {
  if (window && ZoomStepAt(window, pos, true, clickOperation)) UpdateCursor(0);
}

void PanZoomTool::ZoomOutAt(const QPoint& pos, bool clickOperation) {
  if (window && ZoomStepAt(window, pos, false, clickOperation)) UpdateCursor(0);
}

}  // namespace Tavro::DataView
