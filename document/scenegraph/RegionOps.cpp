/*
 * Set operations on rectangle lists, alone or per channel. The per-channel ones walk slots instead
 * of channels: colour channels share one region, so forEachSlot visits them once through their
 * lowest id, and slotBits widens an id back to the channels it stands for. Intersections and
 * rectangle cuts build their result apart and then replace the target, so the input is not changed
 * while it is being read.
 */
#include "document/scenegraph/RegionOps.h"

#include <vector>

namespace Tavro::Document::Detail {

namespace {

uint32_t slotBits(int id) {
  return id <= DataStorage::kIndexId ? DataStorage::kColourBits : DataStorage::channelBit(id);
}

// Ids that stand for the slots present in a mask: the lowest colour id, then
// alpha and the extra channels.
template <class F>
void forEachSlot(uint32_t mask, F&& f) {
  // Colour bits 0x001C are visited once, as id 2; a visit per channel would repeat the work on the
  // same region.
  if (mask & DataStorage::kColourBits) f(__builtin_ctz(mask & DataStorage::kColourBits));
  for (int id = DataStorage::kAlphaId; id <= DataStorage::kLastExtraId; ++id)
    if (mask & (1u << id)) f(id);
}

}  // namespace

void TranslateRegion(Region& region, const Point& offset) {
  if (offset.x == 0 && offset.y == 0) return;
  // Both are read before the rectangles change. Bounds that were up to date are shifted along,
  // which saves working them out again; otherwise the region is marked stale.
  const bool stale = region.isStale();
  Rect b = region.isEmpty() ? Rect() : region.bounds();
  for (Rect& r : region.rectList()) r = r.translated(offset.x, offset.y);
  if (!stale && !region.isEmpty())
    region.setBounds(b.translated(offset.x, offset.y));
  else
    region.markStale();
}

bool AddRegionToChannel(ChannelRegions& regions, int channelId, const Region& region) {
  // The range check also keeps the shift below within the 32-bit mask.
  if (channelId < 1 || channelId > 16 || region.isEmpty()) return false;
  return regions.addRegion(1u << channelId, region);
}

void UniteRegion(Region& into, const Region& from) {
  if (into.isEmpty()) {
    into = from;
    return;
  }
  for (const Rect& r : from) into.add(r);
}

Region UnionOfRegions(const ChannelRegions& regions, uint32_t mask) {
  Region out;
  forEachSlot(mask & regions.mask(), [&](int id) { UniteRegion(out, regions.region(id)); });
  return out;
}

Region ClippedTo(const Region& region, const Rect& clip) {
  Region out;
  if (clip.isEmpty()) return out;
  for (const Rect& r : region) {
    const Rect i = r.intersected(clip);
    if (!i.isEmpty()) out.add(i);
  }
  return out;
}

void IntersectRegion(Region& region, const Region& clip) {
  region = IntersectedCopy(region, clip);
}

Region IntersectedCopy(const Region& region, const Region& clip) {
  Region out;
  if (clip.isEmpty() || region.isEmpty()) return out;
  for (const Rect& a : region)
    for (const Rect& b : clip) {
      const Rect i = a.intersected(b);
      if (!i.isEmpty()) out.add(i);
    }
  return out;
}

void IntersectRegions(ChannelRegions& regions, const ChannelRegions& clip) {
  ChannelRegions out;
  const uint32_t mask = regions.mask() & clip.mask();
  forEachSlot(mask, [&](int id) {
    const Region r = IntersectedCopy(regions.region(id), clip.region(id));
    // The result goes to the channels present on both sides: 0x001C against 0x000C is visited as
    // id 2 and stored for 0x000C.
    if (!r.isEmpty()) out.addRegion(mask & slotBits(id), r);
  });
  regions.swap(out);
}

bool SubtractRect(Region& region, const Rect& cut) {
  if (cut.isEmpty() || region.isEmpty()) return false;
  std::vector<Rect> out;
  bool changed = false;
  for (const Rect& r : region) {
    if (!r.intersects(cut)) {
      out.push_back(r);
      continue;
    }
    changed = true;
    // Up to four pieces remain: full-width strips above and below, and side pieces limited to the
    // height of the cut, so they don't overlap. Cutting (2, 3, 6, 7) from (0, 0, 10, 10) leaves
    // (0, 0, 10, 3), (0, 7, 10, 10), (0, 3, 2, 7) and (6, 3, 10, 7).
    const Rect i = r.intersected(cut);
    if (r.top < i.top) out.emplace_back(r.left, r.top, r.right, i.top);
    if (i.bottom < r.bottom) out.emplace_back(r.left, i.bottom, r.right, r.bottom);
    if (r.left < i.left) out.emplace_back(r.left, i.top, i.left, i.bottom);
    if (i.right < r.right) out.emplace_back(i.right, i.top, r.right, i.bottom);
  }
  if (!changed) return false;
  Region fresh;
  for (const Rect& r : out) fresh.add(r);
  region.swap(fresh);
  return true;
}

bool SubtractRegion(ChannelRegions& regions, uint32_t mask, const Region& region) {
  if (region.isEmpty()) return false;
  bool changed = false;
  forEachSlot(mask & regions.mask(), [&](int id) { changed |= regions.subtract(id, region); });
  return changed;
}

bool SubtractRegions(ChannelRegions& regions, const ChannelRegions& other) {
  // Subtracting a set from itself would change the regions it is reading, so it is cleared
  // outright.
  if (&regions == &other) {
    const bool any = regions.mask() != 0;
    regions = ChannelRegions();
    return any;
  }
  bool changed = false;
  forEachSlot(regions.mask() & other.mask(), [&](int id) { changed |= regions.subtract(id, other.region(id)); });
  return changed;
}

bool IsEmpty(const ChannelRegions& regions) {
  return regions.mask() == 0;
}

void AddToChannels(ChannelRegions& regions, uint32_t mask, const Region& region) {
  if (region.isEmpty() || !(mask & DataStorage::kIdBits)) return;
  regions.addRegion(mask & DataStorage::kIdBits, region);
}

Rect ScaleToLevel(const Rect& r, int level) {
  if (level <= 0 || r.isEmpty()) return r;
  const int d = 1 << level;
  // Adding d - 1 rounds the far edges up. At level 2, (5, 5, 9, 9) becomes (1, 1, 3, 3), and
  // ScaleToLevelZero returns (4, 4, 12, 12), which covers the original.
  return Rect(r.left / d, r.top / d, (r.right + d - 1) / d, (r.bottom + d - 1) / d);
}

Rect ScaleToLevelZero(const Rect& r, int level) {
  if (level <= 0) return r;
  return Rect(r.left << level, r.top << level, r.right << level, r.bottom << level);
}

}  // namespace Tavro::Document::Detail
