#pragma once
// One image as a stack of resolution levels for display and reduced-size
// work. One level (the current one) holds the authoritative data; the others
// are rebuilt lazily, tile by tile and channel by channel, when read. Writers
// mark what they change; the changes are announced with process-wide
// transaction numbers.

#include "storage/CMMInterface.h"
#include "storage/DataChannel.h"
#include "storage/DataPalette.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"
#include "storage/PyramidGeometry.h"
#include "storage/Region.h"

#include <QObject>
#include <QSize>

#include <atomic>
#include <memory>
#include <vector>

namespace Tavro::DataStorage {

class PixelPlane;

class DataPyramid : public QObject {
  Q_OBJECT

public:
  using Rect = Tavro::Detail::RectT<int>;
  using Point = Tavro::Detail::PointT<int>;
  using Region = Tavro::Detail::Region;
  using ChannelPtr = DataChannel::ptr_t;
  static constexpr int kLevelSlots = 17;

  class Level {
  public:
    Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    DataPyramid* owner() const { return m_owner; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    QSize size() const { return QSize(m_width, m_height); }
    Rect bounds() const { return Rect(0, 0, m_width, m_height); }
    int tilesX() const { return m_tilesX; }
    int tilesY() const { return m_tilesY; }
    int index() const { return m_index; }

    int channelType(int id) const;
    ChannelSet channelMask(ChannelSet mask) const;
    bool hasChannel(int id) const;
    int channelCount() const;
    PixelFormat pixelFormat(ChannelSet mask) const;
    const DataPalette::ptr_t& palette() const;
    const CMM::ProfilePtr& profile() const;

    // The channel for reading, brought up to date over r first; valid while
    // the slot keeps it.
    DataChannel* channel(const Rect& r, int id);
    // The channel for writing over r: brought up to date, marked changed,
    // and made private when shared.
    DataChannel* writableChannel(const Rect& r, int id);
    void update(const Rect& r, int id);
    void invalidate(const Rect& r);

    void getData(const Rect& r, void* memory, int stride, const PixelFormat& format);
    void getPaletteData(const Rect& r, void* memory, int stride, const DataPalette& palette);
    int tileCursors(DataChannel::TileReadOnly* cursors, const Rect& r, const PixelFormat& format, uint32_t tileNumber);

    const Region& staleRegion() const { return m_stale; }
    const std::vector<uint32_t>& tileStates() const { return m_states; }

    void lock() const;
    void unlock() const { m_lock.store(0, std::memory_order_release); }

  private:
    friend class DataPyramid;
    void init(DataPyramid* owner, int index, int width, int height, const PixelFormat& format, bool noChannels);
    void copyFrom(const Level& other, DataPyramid* owner);
    void staleAllTiles();
    bool isCurrent() const;
    // Reads the memory form for one level; level 0 decides what exists
    // when asked through the pyramid.
    void readInto(const Rect& r, void* memory, int stride, const PixelFormat& format);

    DataPyramid* m_owner = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_tilesX = 0;
    int32_t m_tilesY = 0;
    int32_t m_index = -1;
    ChannelPtr m_channels[kLevelSlots];
    Region m_stale;
    std::vector<uint32_t> m_states;
    mutable std::atomic<uint8_t> m_lock{0};
  };

  DataPyramid();
  explicit DataPyramid(const PixelPlane& plane);
  DataPyramid(const DataPalette::ptr_t& palette, const QSize& size, const CMM::ProfilePtr& profile);
  DataPyramid(int type, const QSize& size);
  DataPyramid(ChannelSet mask, int type, const QSize& size, const CMM::ProfilePtr& profile);
  DataPyramid(const PixelFormat& format, const QSize& size, const CMM::ProfilePtr& profile);
  DataPyramid(const DataPyramid& other);
  ~DataPyramid() override;

  DataPyramid& operator=(const DataPyramid& other);
  void swap(DataPyramid& other);
  void setPlane(const PixelPlane& plane);
  void resize(const QSize& size);
  void setCurrentLevel(int n, bool keep);

  int levelCount() const { return int(m_levels.size()); }
  Level& level(int i) { return *m_levels[size_t(i)]; }
  const Level& level(int i) const { return *m_levels[size_t(i)]; }
  int currentLevel() const { return m_current; }
  const DataPalette::ptr_t& palette() const { return m_palette; }
  const CMM::ProfilePtr& profile() const { return m_profile; }
  const Region& changedRegion() const { return m_changed; }
  bool smoothing() const { return m_smoothing != 0; }
  void setSmoothing(bool on) { m_smoothing = on ? 1 : 0; }
  // The smoothing flags word: any bit smooths when reduced, bit 1 (value 2)
  // also when magnified.
  static constexpr uint32_t kSmoothMagnified = 0x2;
  uint32_t smoothingFlags() const { return uint32_t(m_smoothing); }
  void setSmoothingFlags(uint32_t flags) { m_smoothing = int32_t(flags); }
  ChannelSet channelMask(ChannelSet mask = kIdBits) const;
  int levelForScale(double& scale) const { return Tavro::DataStorage::levelForScale(levelCount(), scale); }

  DataChannel* channel(int id);
  DataChannel* updateLevel(int id);
  void clearDirty();
  void setProfile(const CMM::ProfilePtr& profile);

  // Writes into the current level; announced by clearDirty, except where a
  // whole matching plane or channel is taken over.
  void setData(const PixelPlane& plane, ChannelSet mask, const Rect& src, const Point& dst);
  void setData(const DataChannel& channel, int id, const Rect& src, const Point& dst);
  void setData(const PixelPlane& plane, ChannelSet mask, const Region& region, const Point& offset);
  void setData(const DataChannel& channel, int id, const Region& region, const Point& offset);
  void setData(const Region& region, const DataChannel& channel, int id, const Point& offset);
  void replaceChannel(int id, const DataChannel& channel, const Region& region);
  void fill(const Region& region, const void* pixel, const PixelFormat& format);

  void getData(DataChannel& dst, int id, const Rect& src, const Point& dstPoint);
  void getData(const Rect& r, void* memory, int stride, const PixelFormat& format);

signals:
  void Recreated(int transaction);
  void Updated(int transaction);
  void PaletteChanged(int transaction);
  void ProfileChanged(int transaction);

private:
  friend class Level;
  void reset(QSize size, const PixelFormat& format, const DataPalette::ptr_t& palette, const CMM::ProfilePtr& profile,
             bool levelZeroEmpty);
  void assignShared(const DataPyramid& source, const Region& r);
  void sharePlane(const PixelPlane& plane, const Region& r);
  // Announces a sharing step's result and empties the changed region.
  void announceShared(const CMM::ProfilePtr& profile, const DataPalette::ptr_t& palette);
  void moveCurrentToZero();
  void repointOwners();
  bool hasPlaneGeometry(const PixelPlane& plane, bool withPalettePresence) const;
  bool planeFastPath(const PixelPlane& plane, ChannelSet mask, const Rect& src, const Point& dst) const;
  bool channelFastPath(const DataChannel& channel, int id) const;
  void placeAndCopy(const DataChannel& src, int id, const Rect& srcRect, const Point& dst);
  // The region's pieces of channel into the current level's channel id at
  // offset, unless the whole channel is taken over. The pieces are clipped to
  // the channel when the region is given in the level's coordinates, else
  // to the level.
  void setChannelRegion(const DataChannel& channel, int id, const Region& region, const Point& offset,
                        bool regionInLevel);

  Region m_changed;
  int32_t m_current = 0;
  std::vector<std::unique_ptr<Level>> m_levels;
  DataPalette::ptr_t m_palette;
  CMM::ProfilePtr m_profile;
  int32_t m_smoothing = 1;
};

}  // namespace Tavro::DataStorage
