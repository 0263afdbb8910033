/*
 * Keeps pixel planes at successively halved sizes and records, per level and channel slot, which
 * regions are out of date. Init builds the levels fully dirty; AddDirtyRect and Update take
 * changes in level 0 coordinates, widen them to the base grid and pass them on to the smaller
 * levels. MarkClean removes regions from a level, and AdaptGranularity coarsens regions that break
 * into too many rectangles. Levels hold a pointer to their pyramid, which copying and swapping
 * must set again.
 */
#include "gpu/PlanePyramid.h"

#include "storage/PyramidGeometry.h"

#include <algorithm>
#include <cmath>

namespace Tavro::GPU {

namespace {
constexpr int kMinimumSizeThreshold = 65;
constexpr double kScaleEpsilon = 9.999999974752427e-7;
// Slot 0 is the colour group and its 0 is not used as an id; the other slots hold one channel
// each.
constexpr int kSlotIds[5] = {0, DataStorage::kAlphaId, DataStorage::kAlphaId + 1, DataStorage::kAlphaId + 2,
                             DataStorage::kLastExtraId};

// The slot's mask bits: the colour group, or one ChannelId.
uint32_t slotBits(int slot) {
  return slot == 0 ? DataStorage::kColourBits : DataStorage::channelBit(kSlotIds[slot]);
}
// A ChannelId that names the slot's region.
int slotId(int slot, uint32_t mask) {
  if (slot > 0) return kSlotIds[slot];
  // The colour group is addressed through the first colour id in the mask, or 1 when it has none.
  for (int id = DataStorage::kGreyId; id <= DataStorage::kIndexId; ++id)
    if (mask & (1u << id)) return id;
  return 1;
}

int floorDiv(int v, int d) {
  // Plain division rounds towards zero, which would move a negative left edge inwards:
  // floorDiv(-1, 4) is -((1 + 3) / 4) = -1, not 0.
  return v >= 0 ? v / d : -((-v + d - 1) / d);
}
int ceilDiv(int v, int d) {
  return -floorDiv(-v, d);
}

PlanePyramid::Rect scaled(const PlanePyramid::Rect& r, int level) {
  // Rounds outwards so that a partly covered pixel counts: at level 1, the span 3 to 5 becomes 1
  // to 3. Plain division is enough for left and top because the callers clip to level 0 first.
  const int d = 1 << level;
  return {r.left / d, r.top / d, ceilDiv(r.right, d), ceilDiv(r.bottom, d)};
}

PlanePyramid::Rect snapped(const PlanePyramid::Rect& r) {
  const int g = PlanePyramid::kBaseGrid;
  return {floorDiv(r.left, g) * g, floorDiv(r.top, g) * g, ceilDiv(r.right, g) * g, ceilDiv(r.bottom, g) * g};
}
}  // namespace

PlanePyramid::PlanePyramid(const DataStorage::PixelFormat& format, int width, int height, const ProfilePtr& profile,
                           int minimumSize) {
  Init(width, height, format, profile, minimumSize);
}

PlanePyramid::PlanePyramid(uint32_t mask, int type, int width, int height, const ProfilePtr& profile, int minimumSize) {
  Init(width, height, DataStorage::PixelFormat(mask, type), profile, minimumSize);
}

PlanePyramid::PlanePyramid(const PlanePyramid& other) : m_minimumSize(other.m_minimumSize), m_levels(other.m_levels) {
  fixOwners();
}

PlanePyramid& PlanePyramid::operator=(const PlanePyramid& other) {
  if (this != &other) {
    m_minimumSize = other.m_minimumSize;
    m_levels = other.m_levels;
    fixOwners();
  }
  return *this;
}

void PlanePyramid::swap(PlanePyramid& other) {
  std::swap(m_minimumSize, other.m_minimumSize);
  // The levels change hands with their old owner pointers, so both sides need fixing.
  m_levels.swap(other.m_levels);
  fixOwners();
  other.fixOwners();
}

void PlanePyramid::fixOwners() {
  for (Level& l : m_levels) l.owner = this;
}

int PlanePyramid::LevelCount(int width, int height, int minimumSize) {
  int count = DataStorage::levelCountFor(width, height);
  if (count < 1) return 0;
  if (minimumSize >= kMinimumSizeThreshold) {
    const int small = std::max(DataStorage::levelCountFor(minimumSize, minimumSize), 1);
    // A larger minimumSize drops the smallest levels: with 6 levels for the image and 3 for
    // minimumSize, 6 - 3 + 1 = 4 remain.
    count = std::max(count - small + 1, 1);
  }
  return count;
}

void PlanePyramid::Init(int width, int height, const DataStorage::PixelFormat& format, const ProfilePtr& profile,
                        int minimumSize) {
  int count = LevelCount(width, height, minimumSize);
  if (count < 1) {
    // A size without levels still gets one tile-sized level.
    width = height = kBaseGrid;
    count = 1;
  }
  m_minimumSize = minimumSize;
  m_levels.resize(std::size_t(count));
  int w = width, h = height;
  for (int i = 0; i < count; ++i) {
    Level& l = m_levels[std::size_t(i)];
    l.owner = this;
    l.index = uint32_t(i);
    l.plane = DataStorage::PixelPlane(format, w, h, profile);
    l.dirty = DataStorage::ChannelRegions();
    // The plane must be set first, as its channel mask decides what is marked.
    l.SetDirty(l.plane.channelMask(DataStorage::kIdBits));
    std::fill(std::begin(l.granularity), std::end(l.granularity), kBaseGrid);
    w = DataStorage::halvedSide(w);
    h = DataStorage::halvedSide(h);
  }
}

void PlanePyramid::Clear() {
  m_levels.clear();
}

void PlanePyramid::Level::SetDirty(uint32_t mask) {
  mask &= DataStorage::kIdBits;
  if (!mask) return;
  const Rect all = bounds();
  for (int s = 0; s < 5; ++s) {
    const uint32_t bits = mask & slotBits(s);
    if (!bits) continue;
    // Clearing first replaces scattered rectangles by the single full one, so the grid can return
    // to its base size.
    dirty.clear(slotBits(s));
    dirty.add(bits, all);
    granularity[s] = kBaseGrid;
  }
}

// On return, scale is the factor still to apply to the chosen level. With five levels, 0.3 first
// stops at level 2 (0.25), steps back to the larger level 1 and becomes 0.6; 0.25 matches level 2
// and becomes 1. Below the smallest level the last one is used, so with three levels 0.1 gives
// level 2 and 0.4.
int PlanePyramid::LevelForScale(double& scale) const {
  const int n = LevelCount();
  if (n < 1) return 0;
  int level = n;
  for (int i = 0; i < n; ++i) {
    // The tolerance lets a scale that lies a rounding error below a level's own still count as
    // that level.
    if (scale + kScaleEpsilon >= 1.0 / double(1 << i)) {
      level = i;
      break;
    }
  }
  if (level == 0) return 0;
  if (level == n)
    level = n - 1;
  else if (std::fabs(scale - 1.0 / double(1 << level)) > kScaleEpsilon)
    level -= 1;
  scale *= double(1 << level);
  return level;
}

void PlanePyramid::SetProfile(const ProfilePtr& profile) {
  if (m_levels.empty()) return;
  const uint32_t ids = m_levels[0].plane.channelMask(DataStorage::kIdBits);
  for (Level& l : m_levels) {
    l.plane.setProfile(profile);
    // Stored pixels belong to the old profile, so the levels become fully dirty.
    l.dirty = DataStorage::ChannelRegions();
    l.SetDirty(ids);
    std::fill(std::begin(l.granularity), std::end(l.granularity), kBaseGrid);
  }
}

void PlanePyramid::SetDirtyAll(uint32_t mask) {
  for (Level& l : m_levels) l.SetDirty(mask);
}

void PlanePyramid::AddDirtyRect(const Rect& rect, uint32_t mask) {
  if (mask == 0 || rect.isEmpty() || m_levels.empty()) return;
  // Snapping can reach past the image, hence the clipping after it.
  const Rect r = snapped(rect).intersected(m_levels[0].bounds());
  if (r.isEmpty()) return;
  for (std::size_t i = 0; i < m_levels.size(); ++i) {
    Level& l = m_levels[i];
    if (l.dirty.add(mask, i == 0 ? r : scaled(r, int(i)))) l.AdaptGranularity();
  }
}

void PlanePyramid::Update(const DataStorage::ChannelRegions& regions) {
  if (regions.mask() == 0 || m_levels.empty()) return;
  DataStorage::ChannelRegions copy;
  const Rect level0 = m_levels[0].bounds();
  for (int s = 0; s < 5; ++s) {
    const uint32_t bits = regions.mask() & slotBits(s);
    if (!bits) continue;
    for (const Rect& m : regions.region(slotId(s, bits))) copy.add(bits, snapped(m).intersected(level0));
  }
  if (m_levels[0].dirty.unite(copy)) m_levels[0].AdaptGranularity();
  bool anyChanged = false;
  for (int s = 0; s < 5; ++s) {
    const uint32_t bits = copy.mask() & slotBits(s);
    if (!bits) continue;
    const Region& reg = copy.region(slotId(s, bits));
    if (reg.isEmpty()) continue;
    // The |= still calls add once a change has been seen; a short-circuiting || would skip the
    // remaining levels.
    for (std::size_t i = 1; i < m_levels.size(); ++i)
      for (const Rect& m : reg) anyChanged |= m_levels[i].dirty.add(bits, scaled(m, int(i)));
  }
  // Adapting after the whole batch means a level's grid takes at most one step per update.
  if (anyChanged)
    for (std::size_t i = 1; i < m_levels.size(); ++i) m_levels[i].AdaptGranularity();
}

void PlanePyramid::ClearDirty() {
  // Granularity is kept; SetDirty or calmer updates bring it back down.
  for (Level& l : m_levels) l.dirty = DataStorage::ChannelRegions();
}

void PlanePyramid::AddChannel(int id, int type) {
  for (Level& l : m_levels) {
    // Levels that have the channel keep their dirty state; in the others just the new channel is
    // marked.
    if (l.plane.hasChannel(id)) continue;
    l.plane.setChannelType(id, type);
    if (l.width() > 0 && l.height() > 0) l.dirty.add(1u << id, l.bounds());
  }
}

void PlanePyramid::RemoveChannel(int id) {
  for (Level& l : m_levels) {
    if (!l.plane.hasChannel(id)) continue;
    l.plane.removeChannel(id);
    l.dirty.clear(id <= DataStorage::kIndexId ? DataStorage::kColourBits : DataStorage::channelBit(id));
  }
}

bool PlanePyramid::Level::MarkClean(uint32_t mask, const Rect& r) {
  const uint32_t m = mask & dirty.mask();
  if (!m) return false;
  bool changed = false;
  // The colour group is subtracted once through one id, while alpha and the extras go one by one.
  if (m & DataStorage::kColourBits) changed |= dirty.subtract(slotId(0, dirty.mask() & DataStorage::kColourBits), r);
  for (int id = DataStorage::kAlphaId; id <= DataStorage::kLastExtraId; ++id)
    if (m & (1u << id)) changed |= dirty.subtract(id, r);
  return changed;
}

void PlanePyramid::Level::AdaptGranularity() {
  for (int s = 0; s < 5; ++s) {
    Region* reg = dirty.editableRegion(s == 0 ? 1 : kSlotIds[s]);
    int& g = granularity[s];
    // A fragmented region doubles its grid up to kMaxGrid and is aligned to it; a calmer one
    // halves the grid, so four times the base needs two calm calls to return.
    if (reg->size() >= kFragmentedRects) {
      g = g == 0 ? kBaseGrid : std::min(2 * g, kMaxGrid);
      reg->alignToGrid(g, true);
    } else if (g > kBaseGrid) {
      g = std::max(g / 2, kBaseGrid);
    }
  }
}

}  // namespace Tavro::GPU
