/*
 * Applies the interface scale to the limits: 101 at 1.5 gives 151, and 0 stays 0.
 */
#include "gui/docking/DockSideData.h"

#include "style/StyleScaling.h"

namespace Tavro::GUI {

int DockSideData::scaledMaxCross() const {
  return int(maxCross * Style::uiScale());
}

int DockSideData::scaledMinCross() const {
  return int(minCross * Style::uiScale());
}

}  // namespace Tavro::GUI
