/*
 * Resets the selection record to no layers and no targets, and finds ids by linear search.
 */
#include "document/DocumentSelection.h"

#include <algorithm>

namespace Tavro::Document {

void DocumentSelection::clear() {
  layerIds.clear();
  maskTarget = 0;
  effectsTarget = 0;
  effectIds.clear();
}

bool DocumentSelection::contains(uint32_t id) const {
  return std::find(layerIds.begin(), layerIds.end(), id) != layerIds.end();
}

}  // namespace Tavro::Document
