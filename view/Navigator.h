#pragma once
// The navigator window beside an image window. Stand-in: whether it is
// shown; the view tools bring its viewport.

namespace Tavro::DataView {

class ViewportPane;

class Navigator {
public:
  ViewportPane* Viewport() const { return nullptr; }
  bool shown = true;
};

}  // namespace Tavro::DataView
