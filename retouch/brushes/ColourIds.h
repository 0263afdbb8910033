#pragma once
// The colour channels a plane holds, as the brushes walk them.

#include "storage/ChannelIds.h"
#include "storage/PixelPlane.h"

#include <vector>

namespace Tavro::Document::Filters {

// The ids of the colour and index channels p holds, in id order.
inline std::vector<int> colourIds(const DataStorage::PixelPlane& p) {
  std::vector<int> ids;
  for (int id = 1; id <= DataStorage::kMaxColourId; ++id)
    if (p.channel(id)) ids.push_back(id);
  return ids;
}

}  // namespace Tavro::Document::Filters
