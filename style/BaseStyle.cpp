/*
 * Defines the virtual destructor out of line, in this one translation unit.
 */
#include "style/BaseStyle.h"

namespace Tavro::Style {

BaseStyle::~BaseStyle() = default;

}  // namespace Tavro::Style
