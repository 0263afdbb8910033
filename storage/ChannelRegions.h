#pragma once
// Dirty areas of a plane, one region per group of channels, with the mask of
// the ChannelIds that are dirty.

#include "storage/ChannelIds.h"
#include "storage/Geometry.h"
#include "storage/Region.h"

#include <cstdint>

namespace Tavro::DataStorage {

class ChannelRegions {
public:
  using Rect = Tavro::Detail::RectT<int>;
  using Region = Tavro::Detail::Region;

  // The colour channels share one region; alpha and the extras have one each.
  void set(uint32_t mask, const Rect& r);
  bool add(uint32_t mask, const Rect& r);
  bool addRegion(uint32_t mask, const Region& src);
  bool unite(const ChannelRegions& other);
  void alignToGrid(int grid, bool clipToBounds);
  void intersect(const Rect& clip);
  void clear(uint32_t mask);
  bool subtract(int channelId, const Rect& r);
  bool subtract(int channelId, const Region& list);
  void swap(ChannelRegions& o) noexcept;

  uint32_t mask() const { return m_mask; }
  // The region of a ChannelId; ids outside 1 to 16 get an always-empty region.
  const Region& region(int channelId) const;
  // The same region for in-place work (grid snapping); null outside 1 to 16.
  Region* editableRegion(int channelId) { return regionOf(channelId); }

private:
  Region* regionOf(int channelId);
  // Index 0 the colour region, 1 alpha, 2 to 4 the extras.
  Region& slot(int i) { return i == 0 ? m_colour : m_alphaExtra[i - 1]; }
  static uint32_t bitsOfSlot(int i) { return i == 0 ? kColourBits : (kAlphaBit << (i - 1)); }
  static bool selects(uint32_t mask, int i) { return (mask & bitsOfSlot(i)) != 0; }
  static int slotOf(int channelId) {
    if (channelId >= kGreyId && channelId <= kIndexId) return 0;
    if (channelId >= kAlphaId && channelId <= kLastExtraId) return channelId - kIndexId;
    return -1;
  }
  static bool addInto(Region& target, const Region& src);

  uint32_t m_mask = 0;
  Region m_colour;
  Region m_alphaExtra[4];
};

}  // namespace Tavro::DataStorage
