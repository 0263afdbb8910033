#include "storage/PlaneUpdatePyramid.h"

#include "storage/PyramidGeometry.h"
#include "storage/Reduction.h"
#include "storage/TileGrid.h"

#include <algorithm>

namespace Tavro::DataStorage {

namespace {

using Rect = PlaneUpdate::Rect;
using Region = PlaneUpdate::Region;

Rect scaled(const Rect& r, int k) {
  const int m = (1 << k) - 1;
  return Rect(r.left >> k, r.top >> k, (r.right + m) >> k, (r.bottom + m) >> k);
}

int highestColourId(ChannelSet mask) {
  const ChannelSet c = mask & kColourBits;
  return c ? 31 - __builtin_clz(c) : 0;
}

}  // namespace

PixelPlane& PlaneUpdate::validate(const Rect& rect, int id, bool clear) {
  if (m_index > 0 && m_plane.hasChannel(id)) {
    Region dirty = m_dirty.region(id);
    if (dirty.intersects(rect)) {
      PlaneUpdate& below = m_owner->level(m_index - 1);
      const int w = m_plane.width(), h = m_plane.height();
      const DataChannel::TileRange range = DataChannel::tileRange(rect);
      for (uint32_t ty = range.row0; ty < range.row1 && int(ty) < m_plane.tilesY(); ++ty)
        for (uint32_t tx = range.col0; tx < range.col1 && int(tx) < m_plane.tilesX(); ++tx) {
          const Rect t = TileGrid::clipTo(TileGrid::tileRect(int(tx), int(ty)), w, h);
          const Rect s(2 * t.left, 2 * t.top, std::min(2 * t.right, below.m_plane.width()),
                       std::min(2 * t.bottom, below.m_plane.height()));
          below.validate(s, id, clear);
          const DataChannel* from = below.m_plane.channel(id);
          DataChannel* to = m_plane.writableChannel(id);
          if (!from || !to) continue;
          if (m_plane.palette())
            Detail::reduceHalfPick(*to, *from, t, s);
          else
            Detail::reduceHalf(*to, *from, t, s);
        }
    }
  }
  if (clear) m_dirty.subtract(id, rect);
  return m_plane;
}

PixelPlane& PlaneUpdate::validate(const Region& list, int id, bool clear) {
  for (const Rect& r : list) validate(r, id, clear);
  if (clear) m_dirty.subtract(id, list);
  return m_plane;
}

PixelPlane& PlaneUpdate::validate(const Rect& rect, ChannelSet mask) {
  const int top = highestColourId(mask);
  for (int id = kGreyId; id <= kIndexId; ++id)
    if (mask & (1u << id)) validate(rect, id, id == top);
  for (int id = kAlphaId; id <= kLastExtraId; ++id)
    if (mask & (1u << id)) validate(rect, id, true);
  return m_plane;
}

PixelPlane& forEachChannelRegion(PlaneUpdate& level, const Region& list, ChannelSet mask) {
  const int top = highestColourId(mask);
  for (int id = kGreyId; id <= kIndexId; ++id)
    if (mask & (1u << id)) level.validate(list, id, id == top);
  for (int id = kAlphaId; id <= kLastExtraId; ++id)
    if (mask & (1u << id)) level.validate(list, id, true);
  return level.m_plane;
}

PixelPlane& PlaneUpdate::validate(const ChannelRegions& regions) {
  const ChannelSet mask = regions.mask();
  const int top = highestColourId(mask);
  // Copies: validating clears this level's own regions, which may be the
  // ones passed in.
  const Region colour = regions.region(1);
  for (int id = kGreyId; id <= kIndexId; ++id)
    if (mask & (1u << id)) validate(colour, id, id == top);
  for (int id = kAlphaId; id <= kLastExtraId; ++id)
    if (mask & (1u << id)) {
      const Region own = regions.region(id);
      validate(own, id, true);
    }
  return m_plane;
}

PlaneUpdatePyramid::PlaneUpdatePyramid(const PixelFormat& format, const QSize& size, const CMM::ProfilePtr& profile,
                                       int limit)
    : m_limit(limit) {
  int w = size.width(), h = size.height();
  int count = levelCountFor(w, h);
  if (count < 1) {
    w = h = kSideWithoutLevels;
    count = 1;
  }
  if (limit > TileGrid::kTileSize) {
    const int limitLevels = levelCountFor(limit, limit);
    count = count > limitLevels ? count - limitLevels + 1 : 1;
  }
  m_levels.resize(size_t(count));
  for (int k = 0; k < count; ++k) {
    if (k > 0) {
      w = halvedSide(w);
      h = halvedSide(h);
    }
    PlaneUpdate& l = m_levels[size_t(k)];
    l.m_index = k;
    l.m_plane = PixelPlane(format, w, h, profile);
    l.m_dirty.set(l.m_plane.channelMask(kIdBits), Rect(0, 0, w, h));
  }
  repoint();
}

PlaneUpdatePyramid::PlaneUpdatePyramid(const PlaneUpdatePyramid& other)
    : m_limit(other.m_limit), m_levels(other.m_levels) {
  repoint();
}

PlaneUpdatePyramid& PlaneUpdatePyramid::operator=(const PlaneUpdatePyramid& other) {
  if (this != &other) {
    PlaneUpdatePyramid tmp(other);
    swap(tmp);
  }
  return *this;
}

void PlaneUpdatePyramid::swap(PlaneUpdatePyramid& other) {
  std::swap(m_limit, other.m_limit);
  m_levels.swap(other.m_levels);
  repoint();
  other.repoint();
}

void PlaneUpdatePyramid::repoint() {
  for (auto& l : m_levels) l.m_owner = this;
}

void PlaneUpdatePyramid::setProfile(const CMM::ProfilePtr& profile) {
  for (auto& l : m_levels) l.m_plane.setProfile(profile);
}

void PlaneUpdatePyramid::markDirty(const Region& region, ChannelSet mask, bool levelZeroValid) {
  if (mask == 0 || region.isEmpty() || m_levels.empty()) return;
  Region r = region;
  r.alignToGrid(Detail::kTileSize, false);
  const PixelPlane& p0 = m_levels[0].m_plane;
  r.intersect(Rect(0, 0, p0.width(), p0.height()));
  if (r.isEmpty()) return;
  if (levelZeroValid) {
    m_levels[0].m_dirty.clear(0xFFFFFFFFu);
  } else if (!m_levels[0].m_dirty.addRegion(mask, r)) {
    return;
  }
  for (int k = 1; k < levelCount(); ++k)
    for (const Rect& rc : r) m_levels[size_t(k)].m_dirty.add(mask, scaled(rc, k));
}

void PlaneUpdatePyramid::markDirty(const ChannelRegions& regions, bool levelZeroValid) {
  if (m_levels.empty()) return;
  ChannelRegions r = regions;
  r.alignToGrid(Detail::kTileSize, false);
  const PixelPlane& p0 = m_levels[0].m_plane;
  r.intersect(Rect(0, 0, p0.width(), p0.height()));
  const ChannelSet mask = r.mask();
  if (mask == 0) return;
  if (levelZeroValid)
    m_levels[0].m_dirty.clear(0xFFFFFFFFu);
  else
    m_levels[0].m_dirty.unite(r);
  for (int k = 1; k < levelCount(); ++k) {
    ChannelRegions& d = m_levels[size_t(k)].m_dirty;
    if (mask & kColourBits)
      for (const Rect& rc : r.region(1)) d.add(mask & kColourBits, scaled(rc, k));
    for (int id = kAlphaId; id <= kLastExtraId; ++id)
      if (mask & (1u << id))
        for (const Rect& rc : r.region(id)) {
          const Rect s = scaled(rc, k);
          if (!s.isEmpty()) d.add(1u << id, s);
        }
  }
}

}  // namespace Tavro::DataStorage
