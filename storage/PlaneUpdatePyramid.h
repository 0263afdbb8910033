#pragma once
// An image as a stack of planes at halved sizes, each with its own dirty
// regions per channel group. Writers mark areas dirty; a reader brings the
// tiles it needs of one level up to date, level by level down to level 0.

#include "storage/CMMInterface.h"
#include "storage/ChannelRegions.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QSize>
#include <vector>

namespace Tavro::DataStorage {

class PlaneUpdatePyramid;

class PlaneUpdate {
public:
  using Rect = Tavro::Detail::RectT<int>;
  using Region = Tavro::Detail::Region;

  PixelPlane& validate(const Rect& rect, int id, bool clear);
  PixelPlane& validate(const Region& list, int id, bool clear);
  PixelPlane& validate(const Rect& rect, ChannelSet mask);
  PixelPlane& validate(const ChannelRegions& regions);

  PlaneUpdatePyramid* owner() const { return m_owner; }
  int index() const { return m_index; }
  PixelPlane& plane() { return m_plane; }
  const PixelPlane& plane() const { return m_plane; }
  const ChannelRegions& dirty() const { return m_dirty; }

private:
  friend class PlaneUpdatePyramid;
  friend PixelPlane& forEachChannelRegion(PlaneUpdate& level, const Region& list, ChannelSet mask);

  PlaneUpdatePyramid* m_owner = nullptr;
  int m_index = -1;
  PixelPlane m_plane;
  ChannelRegions m_dirty;
};

PixelPlane& forEachChannelRegion(PlaneUpdate& level, const Tavro::Detail::Region& list, ChannelSet mask);

class PlaneUpdatePyramid {
public:
  PlaneUpdatePyramid() = default;
  PlaneUpdatePyramid(const PixelFormat& format, const QSize& size, const CMM::ProfilePtr& profile, int limit);
  PlaneUpdatePyramid(const PlaneUpdatePyramid& other);
  PlaneUpdatePyramid& operator=(const PlaneUpdatePyramid& other);
  void swap(PlaneUpdatePyramid& other);
  void clear() { m_levels.clear(); }

  void setProfile(const CMM::ProfilePtr& profile);
  void markDirty(const Tavro::Detail::Region& region, ChannelSet mask, bool levelZeroValid);
  void markDirty(const ChannelRegions& regions, bool levelZeroValid);

  int levelCount() const { return int(m_levels.size()); }
  PlaneUpdate& level(int i) { return m_levels[size_t(i)]; }
  const PlaneUpdate& level(int i) const { return m_levels[size_t(i)]; }
  int limit() const { return m_limit; }

private:
  void repoint();

  int32_t m_limit = 0;
  std::vector<PlaneUpdate> m_levels;
};

}  // namespace Tavro::DataStorage
