#pragma once
// The zoom step at a viewport point that the hand and the magnifier share:
// one ladder step in or out, with the image point under the pointer kept.

#include <QPoint>

namespace Tavro::DataView {

class ImageWindow;

// Returns false when the zoom already sits at the end of the range in that
// direction (then nothing changes).
bool ZoomStepAt(ImageWindow* window, const QPoint& pos, bool zoomIn, bool clickOperation);

}  // namespace Tavro::DataView
