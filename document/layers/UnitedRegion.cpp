#include "document/layers/UnitedRegion.h"

namespace Tavro::Document::Detail {

Tavro::Detail::Region UnitedRegion(const Tavro::DataStorage::ChannelRegions& regions) {
  constexpr int kColourId = 1;
  constexpr int kFirstExtraId = 13;
  constexpr int kLastExtraId = 16;
  Tavro::Detail::Region result = regions.region(kColourId);
  for (int id = kFirstExtraId; id <= kLastExtraId; ++id) {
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
