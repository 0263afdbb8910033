#pragma once
// What the hand and the magnifier share: the hand and lens cursors, the
// zoom step at a click, and the end of a pan, which asks for the deferred
// update only when the visible part of the image has moved.

#include "view/AbstractTool.h"

#include <QCursor>

namespace Tavro::DataView {

class PanZoomTool : public AbstractTool {
public:
  uint32_t ViewportMask() override { return 3; }

  bool pressed = false;
  QPoint lastPos;
  int32_t rectAtPress[4] = {0, 0, 0, 0};
  QCursor handOpen, handClosed, zoomNone, zoomIn;

protected:
  // The lens cursors' hot spot: the middle of the glass.
  static constexpr int kLensHot = 6;

  PanZoomTool();

  // Shows the cursor for an UpdateCursor state: the hand (closed while
  // pressed) for lens 0, the lens that zooms in for +1 and out (zoomOut) for
  // -1, the empty lens once the zoom can go no further that way.
  void ShowCursor(int state, int lens, const QCursor& zoomOut);
  void ZoomInAt(const QPoint& pos, bool clickOperation);
  void ZoomOutAt(const QPoint& pos, bool clickOperation);
  void EndPan();
};

// The clipped visible image rectangle with each value truncated toward zero.
void TruncatedVisibleRect(const ImageWindow* window, int32_t out[4]);

}  // namespace Tavro::DataView
