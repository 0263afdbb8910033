#pragma once
// The selection record kept by each document version, the workspace and the
// history's open transaction.

#include <cstdint>
#include <vector>

namespace Tavro::Document {

struct DocumentSelection {
  std::vector<uint32_t> layerIds;
  // Non-zero: the mask of the single selected layer is the edit target.
  uint32_t maskTarget = 0;
  uint8_t effectsTarget = 0;
  std::vector<uint32_t> effectIds;

  void clear();
  bool contains(uint32_t id) const;

  friend bool operator==(const DocumentSelection& a, const DocumentSelection& b) {
    return a.maskTarget == b.maskTarget && a.layerIds == b.layerIds && a.effectsTarget == b.effectsTarget &&
           a.effectIds == b.effectIds;
  }
  friend bool operator!=(const DocumentSelection& a, const DocumentSelection& b) { return !(a == b); }
};

}  // namespace Tavro::Document
