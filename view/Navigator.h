#pragma once
// The navigator window beside an image window. Stand-in: whether it is
// shown; the view brings its viewport.

namespace Tavro::GPU {
class FastViewport;
}

namespace Tavro::DataView {

class Navigator {
public:
  Tavro::GPU::FastViewport* Viewport() const { return nullptr; }
  bool shown = true;
};

}  // namespace Tavro::DataView
