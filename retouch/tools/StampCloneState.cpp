/*
 * Defines the virtual destructor out of line for the abstract filter state.
 */
#include "retouch/tools/StampCloneState.h"

namespace Tavro::Document::Filters {

StampCloneState::~StampCloneState() = default;

}  // namespace Tavro::Document::Filters
