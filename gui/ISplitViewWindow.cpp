/*
 * Gives the interface's virtual destructor its one out-of-line definition.
 */
#include "gui/ISplitViewWindow.h"

namespace Tavro::GUI {

ISplitViewWindow::~ISplitViewWindow() = default;

}  // namespace Tavro::GUI
