#pragma once
// Pixel planes that halve in size from level to level, each level with
// per-channel dirty regions on a grid that coarsens while a region is
// fragmented. Owners fill the planes; the pyramid only keeps the books.

#include "storage/CMMInterface.h"
#include "storage/ChannelRegions.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include <cstdint>
#include <vector>

namespace Tavro::GPU {

class PlanePyramid {
public:
  using Rect = Tavro::Detail::RectT<int>;
  using Region = Tavro::Detail::Region;
  using ProfilePtr = Tavro::CMM::ProfilePtr;

  static constexpr int kBaseGrid = 64;
  static constexpr int kMaxGrid = 6400;
  static constexpr std::size_t kFragmentedRects = 100;

  class Level {
  public:
    Level() = default;

    bool MarkClean(uint32_t mask, const Rect& r);
    void AdaptGranularity();

    PlanePyramid* owner = nullptr;
    uint32_t index = uint32_t(-1);
    DataStorage::PixelPlane plane;
    DataStorage::ChannelRegions dirty;
    // Colour region, then ChannelIds 13 to 16.
    int32_t granularity[5] = {kBaseGrid, kBaseGrid, kBaseGrid, kBaseGrid, kBaseGrid};

    int width() const { return plane.width(); }
    int height() const { return plane.height(); }
    Rect bounds() const { return Rect(0, 0, plane.width(), plane.height()); }
    // Marks the whole level dirty for the ChannelIds of the mask.
    void SetDirty(uint32_t mask);
  };

  PlanePyramid() = default;
  PlanePyramid(const DataStorage::PixelFormat& format, int width, int height, const ProfilePtr& profile,
               int minimumSize);
  PlanePyramid(uint32_t mask, int type, int width, int height, const ProfilePtr& profile, int minimumSize);
  PlanePyramid(const PlanePyramid& other);
  PlanePyramid& operator=(const PlanePyramid& other);
  ~PlanePyramid() = default;
  void swap(PlanePyramid& other);

  void Init(int width, int height, const DataStorage::PixelFormat& format, const ProfilePtr& profile, int minimumSize);
  void Clear();
  int LevelForScale(double& scale) const;
  void SetProfile(const ProfilePtr& profile);
  void SetDirtyAll(uint32_t mask);
  void AddDirtyRect(const Rect& r, uint32_t mask);
  void Update(const DataStorage::ChannelRegions& regions);
  void ClearDirty();
  void AddChannel(int id, int type);
  void RemoveChannel(int id);

  int LevelCount() const { return int(m_levels.size()); }
  Level& level(int i) { return m_levels[std::size_t(i)]; }
  const Level& level(int i) const { return m_levels[std::size_t(i)]; }
  int minimumSize() const { return m_minimumSize; }

  // The number of levels for a size and minimum size (0 when the size has none).
  static int LevelCount(int width, int height, int minimumSize);

private:
  void fixOwners();

  int32_t m_minimumSize = -1;
  std::vector<Level> m_levels;
};

}  // namespace Tavro::GPU
