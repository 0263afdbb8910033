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

void DocumentSelection::selectSingle(uint32_t id, const std::vector<uint32_t>& effects) {
  maskTarget = 0;
  effectsTarget = 0;
  effectIds.clear();
  if (id == 0) {
    layerIds.clear();
    return;
  }
  layerIds.assign(1, id);
  effectsTarget = 1;
  effectIds = effects;
}

}  // namespace Tavro::Document
