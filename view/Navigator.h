#pragma once
// The navigator window beside an image window. Stand-in: whether it is
// shown; the view tools bring its viewport.

#include "view/ViewGeometry.h"

namespace Tavro::DataView {

class Navigator {
public:
  FastViewport* Viewport() const { return nullptr; }
  bool shown = true;
};

}  // namespace Tavro::DataView
