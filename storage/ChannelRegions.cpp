/*
 * Keeps five dirty regions, one shared by the colour ids 1 to 12 and one each for ids 13 to 16,
 * beside a mask of single ids. The loops walk slots 0 to 4 and select a slot when the mask touches
 * any bit of its group, so one colour id stands for the whole colour region. Adding sets just the
 * bits given, while clearing a slot drops its whole group's bits. Nothing here locks, so callers
 * must serialise changes.
 */
#include "storage/ChannelRegions.h"

#include "storage/RectList.h"

#include <utility>

namespace Tavro::DataStorage {

namespace {
const Tavro::Detail::Region kNoRegion;
}

const Tavro::Detail::Region& ChannelRegions::region(int channelId) const {
  const int s = slotOf(channelId);
  if (s < 0) return kNoRegion;
  return s == 0 ? m_colour : m_alphaExtra[s - 1];
}

Tavro::Detail::Region* ChannelRegions::regionOf(int channelId) {
  const int s = slotOf(channelId);
  return s < 0 ? nullptr : &slot(s);
}

void ChannelRegions::set(uint32_t mask, const Rect& r) {
  if (r.isEmpty()) {
    clear(mask);
    return;
  }
  m_mask = mask;
  for (int i = 0; i < 5; ++i)
    if (selects(mask, i)) slot(i) = r;
}

bool ChannelRegions::add(uint32_t mask, const Rect& r) {
  if (r.isEmpty() || mask == 0) return false;
  // The result speaks of the regions alone; a bit newly set here does not show in it.
  m_mask |= mask;
  bool changed = false;
  for (int i = 0; i < 5; ++i)
    if (selects(mask, i)) changed |= slot(i).add(r);
  return changed;
}

bool ChannelRegions::addInto(Region& target, const Region& src) {
  // A region added to itself would be altered while the loop below walks it.
  if (&target == &src || src.isEmpty()) return false;
  if (target.isEmpty()) {
    target = src;
    return true;
  }
  bool changed = false;
  for (const Rect& m : src) changed |= target.add(m);
  return changed;
}

bool ChannelRegions::addRegion(uint32_t mask, const Region& src) {
  if (src.isEmpty() || mask == 0) return false;
  m_mask |= mask;
  bool changed = false;
  for (int i = 0; i < 5; ++i)
    if (selects(mask, i)) changed |= addInto(slot(i), src);
  return changed;
}

bool ChannelRegions::unite(const ChannelRegions& other) {
  if (&other == this) return false;
  m_mask |= other.m_mask;
  bool changed = addInto(m_colour, other.m_colour);
  for (int i = 0; i < 4; ++i) changed |= addInto(m_alphaExtra[i], other.m_alphaExtra[i]);
  return changed;
}

void ChannelRegions::alignToGrid(int grid, bool clipToBounds) {
  for (int i = 0; i < 5; ++i)
    if (!slot(i).isEmpty()) slot(i).alignToGrid(grid, clipToBounds);
}

void ChannelRegions::intersect(const Rect& clip) {
  if (m_mask == 0) return;
  if (clip.isEmpty()) {
    for (int i = 0; i < 5; ++i) slot(i).clear();
    m_mask = 0;
    return;
  }
  if (!m_colour.isEmpty()) {
    m_colour.intersect(clip);
    if (m_colour.isEmpty()) m_mask &= ~kColourBits;
  }
  for (int i = 1; i < 5; ++i) {
    if (!(m_mask & bitsOfSlot(i))) continue;
    slot(i).intersect(clip);
    if (slot(i).isEmpty()) m_mask &= ~bitsOfSlot(i);
  }
}

void ChannelRegions::clear(uint32_t mask) {
  const uint32_t bits = mask & m_mask;
  for (int i = 0; i < 5; ++i) {
    if (!selects(bits, i)) continue;
    slot(i).clear();
    // With red, green and blue dirty (mask 0x1C), clearing red alone (0x4) empties the shared
    // region, so green and blue lose their bits too and the mask becomes 0.
    m_mask &= ~bitsOfSlot(i);
  }
}

bool ChannelRegions::subtract(int channelId, const Rect& r) {
  Region* reg = regionOf(channelId);
  // The channel's own bit must be set: with only red dirty, subtracting for green does nothing,
  // though both use one region.
  if (r.isEmpty() || !reg || !(m_mask & (1u << channelId))) return false;
  const bool changed = Detail::clipRects(*reg, r);
  if (reg->isEmpty()) m_mask &= ~bitsOfSlot(slotOf(channelId));
  return changed;
}

bool ChannelRegions::subtract(int channelId, const Region& list) {
  Region* reg = regionOf(channelId);
  if (list.isEmpty() || !reg || !(m_mask & (1u << channelId))) return false;
  const uint32_t bits = bitsOfSlot(slotOf(channelId));
  if (reg->isEmpty()) {
    m_mask &= ~bits;
    return false;
  }
  bool changed = false;
  // The list can be this very region, as region() hands it out by reference. Clipping would change
  // it during the walk, and subtracting it from itself leaves nothing anyway.
  if (reg == &list) {
    reg->clear();
    changed = true;
  } else {
    for (const Rect& m : list) changed |= Detail::clipRects(*reg, m);
  }
  if (reg->isEmpty()) m_mask &= ~bits;
  return changed;
}

void ChannelRegions::swap(ChannelRegions& o) noexcept {
  std::swap(m_mask, o.m_mask);
  m_colour.swap(o.m_colour);
  for (int i = 0; i < 4; ++i) m_alphaExtra[i].swap(o.m_alphaExtra[i]);
}

}  // namespace Tavro::DataStorage
