#pragma once
// The limits shared by the main window's dock layout and every strip on one
// of its sides. Sizes are unscaled pixels; 0 means no limit.

#include <memory>

namespace Tavro::GUI {

struct DockSideData {
  int maxCross = 0;
  int minCross = 0;
  bool alwaysShowScrollBar = false;

  // The sizes times the interface scale, truncated.
  int scaledMaxCross() const;
  int scaledMinCross() const;
};

using PDockSideData = std::shared_ptr<DockSideData>;

}  // namespace Tavro::GUI
