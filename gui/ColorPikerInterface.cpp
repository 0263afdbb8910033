/*
 * Defines the picking interface's virtual destructor, so implementations can be deleted through
 * it.
 */
#include "gui/ColorPikerInterface.h"

namespace Tavro::GUI {

ColorPikerInterface::~ColorPikerInterface() = default;

}  // namespace Tavro::GUI
