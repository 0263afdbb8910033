/*
 * Moves the zoom one step and shifts the view centre to suit it.
 */
#include "view/ViewZoomStep.h"

#include "gpu/Zoom.h"
#include "view/ImageWindow.h"

namespace Tavro::DataView {

bool ZoomStepAt(ImageWindow* window, const QPoint& pos, bool zoomIn, bool clickOperation) {
  const double z = window->DeviceZoom();
  const double n = zoomIn ? Tavro::Zoom::next(z) : Tavro::Zoom::previous(z);
  if (n == z) return false;
  const DPoint p = window->MapViewportToImage(DPoint{double(pos.x()), double(pos.y())});
  const DPoint c = window->ImagePivot();
  // Pointer at 100, centre at 200, zoom 1 to 2: the pivot becomes 150, and the pointer stays 100
  // pixels left of the centre.
  const DPoint pivot{p.x + (c.x - p.x) * z / n, p.y + (c.y - p.y) * z / n};
  window->SetPivotDeviceZoom(pivot, n, true);
  window->EmitDefferedUpdate(clickOperation);
  return true;
}

}  // namespace Tavro::DataView
