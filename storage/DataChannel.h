#pragma once
// One channel of samples of one channel type, stored as a grid of 64x64
// copy-on-write tiles, and the cursors through which pixel loops reach them.

#include "core/RefCounted.h"
#include "core/SpinLock.h"
#include "storage/ChannelTraits.h"
#include "storage/Geometry.h"
#include "storage/Region.h"
#include "storage/Tile.h"

#include <QSize>

#include <atomic>
#include <cstdint>
#include <vector>

namespace Tavro::DataStorage {

class DataChannel : public Tavro::RefCounted<Tavro::MultiThreadedLocks>, public Tavro::Tagged {
public:
  using ptr_t = Tavro::Ptr<DataChannel>;
  using Rect = Tavro::Detail::RectT<int>;
  using Point = Tavro::Detail::PointT<int>;

  class TileReadOnly;
  class TileReadWrite;
  class TileCross;

  // Tile columns [col0, col1) and rows [row0, row1) that a rectangle touches.
  struct TileRange {
    uint32_t col0, col1, row0, row1;
    uint32_t columns() const { return col1 - col0; }
    uint32_t rows() const { return row1 - row0; }
  };
  static TileRange tileRange(const Rect& r);
  // f(tile, whole, part) for each tile rect touches, row by row: its
  // number, its rectangle and the part of rect inside it (empty where rect
  // runs past the channel).
  template <class F>
  void forEachTileOf(const Rect& rect, F&& f) const {
    const TileRange range = tileRange(rect);
    for (uint32_t row = range.row0; row < range.row1; ++row)
      for (uint32_t col = range.col0; col < range.col1; ++col) {
        const uint32_t tile = row * tilesAcross() + col;
        const Rect whole = tileRect(tile);
        f(tile, whole, whole.intersected(rect));
      }
  }

  DataChannel();
  DataChannel(const QSize& size, ChannelType type);
  DataChannel(int width, int height, ChannelType type) : DataChannel(QSize(width, height), type) {}
  DataChannel(const DataChannel& other);
  DataChannel(const DataChannel& other, ChannelType type);
  DataChannel(DataChannel&& other) noexcept;
  DataChannel& operator=(const DataChannel& other);
  DataChannel& operator=(DataChannel&& other) noexcept;
  ~DataChannel() override;

  friend void swap(DataChannel& a, DataChannel& b) noexcept;

  ChannelType type() const { return m_type; }
  uint32_t elementSize() const { return m_elementSize; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  QSize size() const { return QSize(m_width, m_height); }
  Rect bounds() const { return Rect(0, 0, m_width, m_height); }
  uint32_t tilesAcross() const { return m_tilesAcross; }
  uint32_t tilesDown() const { return m_tilesDown; }
  uint32_t tileCount() const { return m_tilesAcross * m_tilesDown; }
  // The part of tile i inside the channel.
  Rect tileRect(uint32_t i) const;

  void fillTile(uint32_t i, const void* value);
  void shareTile(uint32_t i, const DataChannel& src, uint32_t j);
  void tileValue(uint32_t i, void* out) const;
  bool isTileUniform(uint32_t i) const;
  // Identity of the tile in slot i (after resolving its uniformity), for
  // comparisons only; never dereference it without a cursor.
  const Detail::Tile* tileIdentity(uint32_t i) const;

  void resize(const QSize& size, bool keep);
  void fill(const Rect& r, const void* value);
  bool isUniform(const Rect& r, void* value) const;
  bool isUniform(void* value) const { return isUniform(bounds(), value); }

private:
  friend void changedTiles(const DataChannel& a, const DataChannel& b, Tavro::Detail::Region& out);

  // Slot i is guarded by lock stripe i % kLockStripes, each on a line of
  // its own: the workers of a stage, each on tiles of its own, then seldom
  // wait on one another, where one lock per channel would have them all
  // pass its line around. Whole-channel changes take every stripe, in order.
  static constexpr uint32_t kLockStripes = 32;
  struct alignas(64) SlotLock : MT::SpinLock {};
  SlotLock& stripeOf(uint32_t slot) const noexcept { return m_locks[slot % kLockStripes]; }
  void lock(uint32_t slot) const noexcept;
  void unlock(uint32_t slot) const noexcept;
  void lockAll() const noexcept;
  void unlockAll() const noexcept;
  // Every stripe of two different channels.
  static void lockBoth(const DataChannel& a, const DataChannel& b) noexcept;
  static void unlockBoth(const DataChannel& a, const DataChannel& b) noexcept;
  // Decides a pending uniformity of slot i and hands a just-found uniform
  // tile to the cache; called with slot i's lock held.
  Detail::Tile* resolveLocked(uint32_t i) const;

  ChannelType m_type = kTypeU8;
  uint32_t m_elementSize = 1;
  int32_t m_width = 0;
  int32_t m_height = 0;
  uint32_t m_tilesAcross = 0;
  uint32_t m_tilesDown = 0;
  mutable std::vector<Detail::TilePtr> m_tiles;
  mutable SlotLock m_locks[kLockStripes];
};

// Adds the tile rectangles in which a and b hold different tiles.
void changedTiles(const DataChannel& a, const DataChannel& b, Tavro::Detail::Region& out);

// Stands on one tile with a reader reference; inner loops read data() directly.
class DataChannel::TileReadOnly {
public:
  explicit TileReadOnly(const DataChannel* channel = nullptr) : m_channel(channel) {}
  explicit TileReadOnly(const DataChannel& channel) : m_channel(&channel) {}
  TileReadOnly(const DataChannel* channel, uint32_t tileNumber);
  TileReadOnly(const DataChannel& channel, uint32_t tileNumber) : TileReadOnly(&channel, tileNumber) {}
  TileReadOnly(const TileReadOnly& o);
  TileReadOnly& operator=(const TileReadOnly& o);
  ~TileReadOnly();

  void switchTo(uint32_t tileNumber);
  void switchTo(Point tile);
  void reset(const DataChannel* channel);
  void value(void* out) const;

  const void* data() const { return m_data; }
  template <class T>
  const T* as() const {
    return static_cast<const T*>(m_data);
  }
  Detail::Tile* tile() const { return m_tile; }
  uint32_t tileNumber() const { return m_tileNumber; }
  const DataChannel* channel() const { return m_channel; }
  // Any answer but 0 means the tile holds one value; 0 off a tile.
  int uniformState() const { return m_tile ? m_tile->uniformState() : 0; }

private:
  void enter(uint32_t tileNumber);
  void leave();

  const DataChannel* m_channel = nullptr;
  uint32_t m_tileNumber = ~0u;
  const void* m_data = nullptr;
  Detail::Tile* m_tile = nullptr;
};

// Stands on one tile with a writer reference; the tile is made private to
// the channel on entry, and the last writer to leave decides whether it has
// become uniform.
class DataChannel::TileReadWrite {
public:
  // Test the whole tile for uniformity when the last writer leaves it.
  static constexpr uint32_t kFullTest = 1;
  // The caller writes every element of each tile it enters: a shared tile
  // is replaced by a fresh one without copying what it held.
  static constexpr uint32_t kOverwrite = 2;
  // The caller knows the tile holds two different values when the cursor
  // leaves it (and nothing else writes it meanwhile): it stays not uniform
  // without a test.
  static constexpr uint32_t kUneven = 4;

  explicit TileReadWrite(DataChannel* channel = nullptr) : m_channel(channel) {}
  explicit TileReadWrite(DataChannel& channel) : m_channel(&channel) {}
  TileReadWrite(DataChannel* channel, uint32_t tileNumber, uint32_t flags = 0);
  TileReadWrite(DataChannel& channel, uint32_t tileNumber, uint32_t flags = 0)
      : TileReadWrite(&channel, tileNumber, flags) {}
  TileReadWrite(const TileReadWrite& o);
  TileReadWrite& operator=(const TileReadWrite& o);
  ~TileReadWrite() { release(); }

  void switchTo(uint32_t tileNumber);
  void switchTo(Point tile);
  // switchTo with the flags for this tile and the ones after it.
  void switchTo(uint32_t tileNumber, uint32_t flags);
  void reset(DataChannel* channel);
  // Leaves the current tile.
  void release();

  void* data() const { return m_data; }
  template <class T>
  T* as() const {
    return static_cast<T*>(m_data);
  }
  Detail::Tile* tile() const { return m_tile; }
  uint32_t tileNumber() const { return m_tileNumber; }
  uint32_t flags() const { return m_flags; }
  // Flags for the current tile (and the ones after it).
  void addFlags(uint32_t flags) { m_flags |= flags; }

private:
  void enter(uint32_t tileNumber);

  DataChannel* m_channel = nullptr;
  uint32_t m_tileNumber = ~0u;
  void* m_data = nullptr;
  Detail::Tile* m_tile = nullptr;
  uint32_t m_flags = 0;
};

// Read cursors on a tile and its four neighbours, for filters that read
// across tile borders.
class DataChannel::TileCross {
public:
  explicit TileCross(const DataChannel* channel)
      : centre(channel), upper(channel), left(channel), right(channel), lower(channel) {}
  void switchTo(Point tile);
  void clear();
  Point position() const { return m_position; }

  TileReadOnly centre, upper, left, right, lower;

private:
  Point m_position;
};

}  // namespace Tavro::DataStorage
