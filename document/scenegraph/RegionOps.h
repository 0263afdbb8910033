#pragma once
// Operations on regions and per-channel regions that the scene graph's
// nodes share. The extra channels are ChannelIds 13 to 16, visited in
// ascending order; the colour channels 1 to 12 share one region.

#include "storage/ChannelRegions.h"
#include "storage/Geometry.h"
#include "storage/Region.h"

#include <cstdint>

namespace Tavro::Document::Detail {

using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;
using Region = Tavro::Detail::Region;
using ChannelRegions = Tavro::DataStorage::ChannelRegions;

void TranslateRegion(Region& region, const Point& offset);
bool AddRegionToChannel(ChannelRegions& regions, int channelId, const Region& region);
void UniteRegion(Region& into, const Region& from);
Region UnionOfRegions(const ChannelRegions& regions, uint32_t mask);
void IntersectRegion(Region& region, const Region& clip);
Region IntersectedCopy(const Region& region, const Region& clip);
void IntersectRegions(ChannelRegions& regions, const ChannelRegions& clip);
bool SubtractRegion(ChannelRegions& regions, uint32_t mask, const Region& region);
bool SubtractRegions(ChannelRegions& regions, const ChannelRegions& other);

// The region minus one rectangle; true when anything was removed.
bool SubtractRect(Region& region, const Rect& r);
bool IsEmpty(const ChannelRegions& regions);
// Every channel of mask gets region added.
void AddToChannels(ChannelRegions& regions, uint32_t mask, const Region& region);
// The region clipped to one rectangle (a copy).
Region ClippedTo(const Region& region, const Rect& clip);

// A level-0 rectangle at level L: edges outward; back again by shifting.
Rect ScaleToLevel(const Rect& r, int level);
Rect ScaleToLevelZero(const Rect& r, int level);

}  // namespace Tavro::Document::Detail
