/*
 * Holds the options record's destructor and a docking switch that is constantly on.
 */
#include "gui/docking/DockOptions.h"

#include "gui/docking/DockTypes.h"

namespace Tavro::GUI {

DockOptions::~DockOptions() = default;

bool isDockingEnabled() {
  return true;
}

}  // namespace Tavro::GUI
