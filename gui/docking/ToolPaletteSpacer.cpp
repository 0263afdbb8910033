/*
 * Asks the layout for spare length along the palette but not across it; a change of orientation
 * swaps the two size policies to keep that so.
 */
#include "gui/docking/ToolPaletteSpacer.h"

namespace Tavro::GUI {

ToolPaletteSpacer::ToolPaletteSpacer(Qt::Orientation orientation, QWidget* palette) : QWidget(palette) {
  setOrientation(orientation);
}

void ToolPaletteSpacer::setOrientation(Qt::Orientation orientation) {
  m_orientation = orientation;
  setContentsMargins(0, 0, 0, 0);
  if (orientation == Qt::Horizontal)
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  else
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
}

}  // namespace Tavro::GUI
