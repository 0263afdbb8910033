/*
 * Emits showing after the base class has handled the event.
 */
#include "gui/docking/LineDockScrollBar.h"

namespace Tavro::GUI {

void LineDockScrollBar::showEvent(QShowEvent* event) {
  QScrollBar::showEvent(event);
  emit showing();
}

}  // namespace Tavro::GUI
