#pragma once
// One region covering the per-channel changed regions of an update.

#include "storage/ChannelRegions.h"
#include "storage/Region.h"

namespace Tavro::Document::Detail {

// Starts from the colour region and adds the regions of ChannelIds 13 to
// 16 in order; every region with rectangles counts, whatever the mask word.
Tavro::Detail::Region UnitedRegion(const Tavro::DataStorage::ChannelRegions& regions);

}  // namespace Tavro::Document::Detail
