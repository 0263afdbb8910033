/*
 * Draws a plain line at right angles to the palette: a vertical line in a horizontal palette, a
 * horizontal one in a vertical palette.
 */
#include "gui/docking/ToolPaletteSeparator.h"

namespace Tavro::GUI {

ToolPaletteSeparator::ToolPaletteSeparator(Qt::Orientation orientation, QWidget* palette) : QFrame(palette) {
  setOrientation(orientation);
}

void ToolPaletteSeparator::setOrientation(Qt::Orientation orientation) {
  m_orientation = orientation;
  setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
  setFrameStyle(QFrame::Plain | (orientation == Qt::Horizontal ? QFrame::VLine : QFrame::HLine));
}

}  // namespace Tavro::GUI
