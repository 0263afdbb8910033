/*
 * Takes the first region that has rectangles whole and adds the later ones rectangle by rectangle,
 * so when no channel has changed the result is an empty region.
 */
#include "document/layers/UnitedRegion.h"

namespace Tavro::Document::Detail {

Tavro::Detail::Region UnitedRegion(const Tavro::DataStorage::ChannelRegions& regions) {
  Tavro::Detail::Region result = regions.region(DataStorage::kGreyId);
  for (int id = DataStorage::kAlphaId; id <= DataStorage::kLastExtraId; ++id) {
    const Tavro::Detail::Region& r = regions.region(id);
    if (r.isEmpty()) continue;
    if (result.isEmpty()) {
      result = r;
      continue;
    }
    for (const auto& rect : r) result.add(rect);
  }
  return result;
}

}  // namespace Tavro::Document::Detail
