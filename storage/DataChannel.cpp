/*
 * Keeps a channel as a grid of reference-counted 64x64 tiles and does its copying, resizing and
 * comparing mostly with tile pointers instead of samples. Copies, shared tiles and blank areas
 * point at the same tile until a write cursor gives the channel one of its own. Slots that other
 * threads may reach are handled under their lock stripe; work on a whole channel takes the stripes
 * in index order, and two channels in address order. Before a slot is shared or compared,
 * resolveLocked() settles whether its tile is uniform, so that equal flat tiles can meet in the
 * cache.
 */
#include "storage/DataChannel.h"

#include "storage/ConvertMemory.h"
#include "storage/FillKernels.h"
#include "storage/TileCache.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace Tavro::DataStorage {

using Detail::kTileElements;
using Detail::kTileMask;
using Detail::kTileSize;
using Detail::Tile;
using Detail::TileCache;
using Detail::TilePtr;

namespace {

// Runs in the initializer list ahead of elementSizeOf(), so type 0 throws before any tile is sized
// or allocated.
ChannelType checkedType(ChannelType type) {
  if (type == 0) throw std::runtime_error("DataChannel with element size = 0");
  return type;
}

// Largest element size of an opaque type; values are staged in buffers of it.
constexpr uint32_t kMaxElement = 256;

}  // namespace

// Rounds left and top down and right and bottom up to whole tiles: x from 10 to 70 gives 10 >> 6 =
// 0 and (70 + 63) >> 6 = 2, so columns 0 and 1. The casts to unsigned need coordinates that are
// not negative.
DataChannel::TileRange DataChannel::tileRange(const Rect& r) {
  TileRange t{uint32_t(r.left) >> Detail::kTileShift, (uint32_t(r.right) + Detail::kTileMask) >> Detail::kTileShift,
              uint32_t(r.top) >> Detail::kTileShift, (uint32_t(r.bottom) + Detail::kTileMask) >> Detail::kTileShift};
  // An empty span on a tile border, such as 64 to 64, gives 1 and 1; widening it makes the range
  // cover at least one column.
  if (t.col1 == t.col0) t.col1 = t.col0 + 1;
  if (t.row1 == t.row0) t.row1 = t.row0 + 1;
  return t;
}

void DataChannel::lock(uint32_t slot) const noexcept {
  stripeOf(slot).lock();
}

void DataChannel::unlock(uint32_t slot) const noexcept {
  stripeOf(slot).unlock();
}

// A fixed order keeps two threads that both want the whole channel from each holding stripes the
// other waits for.
void DataChannel::lockAll() const noexcept {
  for (SlotLock& stripe : m_locks) stripe.lock();
}

void DataChannel::unlockAll() const noexcept {
  for (SlotLock& stripe : m_locks) stripe.unlock();
}

// The lower address first, as in every take of two channels' locks, so
// that two threads taking the same pair cannot wait on each other.
void DataChannel::lockBoth(const DataChannel& a, const DataChannel& b) noexcept {
  (&a < &b ? a : b).lockAll();
  (&a < &b ? b : a).lockAll();
}

void DataChannel::unlockBoth(const DataChannel& a, const DataChannel& b) noexcept {
  a.unlockAll();
  b.unlockAll();
}

// May change the slot although the channel is const, which is why m_tiles is mutable. The pointer
// is read after share(), since that call may put the cache's tile in the slot.
Tile* DataChannel::resolveLocked(uint32_t i) const {
  TilePtr& slot = m_tiles[i];
  if (slot->uniformState() == 3) TileCache::share(slot, m_elementSize);
  return slot.get();
}

DataChannel::DataChannel() = default;

// A new channel costs one pointer per tile, as its slots start on a single shared tile. Tile
// counts round up: a width of 130 gives (130 + 63) / 64 = 3 columns, the last with only 2 of its
// 64 samples per row inside the channel.
DataChannel::DataChannel(const QSize& size, ChannelType type)
    : m_type(checkedType(type)),
      m_elementSize(elementSizeOf(type)),
      m_width(size.width()),
      m_height(size.height()),
      m_tilesAcross((uint32_t(size.width()) + kTileMask) / kTileSize),
      m_tilesDown((uint32_t(size.height()) + kTileMask) / kTileSize) {
  const uint32_t n = m_tilesAcross * m_tilesDown;
  if (n == 0) return;
  m_tiles.resize(n);
  TileCache::uniformTile(m_tiles[0], m_elementSize, nullptr);
  for (uint32_t i = 1; i < n; ++i) m_tiles[i] = m_tiles[0];
}

// Copies tile pointers, not samples; a later write on either side first makes its tile private.
// With the source's stripes held throughout, the copy is a snapshot of one moment.
DataChannel::DataChannel(const DataChannel& other)
    : RefCounted(other),
      Tagged(other),
      m_type(other.m_type),
      m_elementSize(other.m_elementSize),
      m_width(other.m_width),
      m_height(other.m_height),
      m_tilesAcross(other.m_tilesAcross),
      m_tilesDown(other.m_tilesDown) {
  m_tiles.reserve(other.m_tiles.size());
  other.lockAll();
  for (uint32_t i = 0; i < other.m_tiles.size(); ++i) {
    other.resolveLocked(i);
    m_tiles.push_back(other.m_tiles[i]);
  }
  other.unlockAll();
}

DataChannel::DataChannel(const DataChannel& other, ChannelType type)
    : RefCounted(other),
      Tagged(other),
      m_type(checkedType(type)),
      m_elementSize(elementSizeOf(type)),
      m_width(other.m_width),
      m_height(other.m_height),
      m_tilesAcross(other.m_tilesAcross),
      m_tilesDown(other.m_tilesDown) {
  if (type == other.m_type) {
    other.lockAll();
    for (uint32_t i = 0; i < other.m_tiles.size(); ++i) {
      other.resolveLocked(i);
      m_tiles.push_back(other.m_tiles[i]);
    }
    other.unlockAll();
    return;
  }
  m_tiles.resize(other.m_tiles.size());
  for (uint32_t i = 0; i < m_tiles.size(); ++i) {
    TileReadOnly src(&other, i);
    // A uniform tile needs one element converted instead of 4096, and the result comes from the
    // cache, so equal flat tiles stay shared after the conversion.
    if (src.tile()->state() == Tile::Uniform) {
      uint8_t v[kMaxElement], converted[kMaxElement];
      src.value(v);
      convertMemory(converted, v, m_type, other.m_type, 1);
      TileCache::uniformTile(m_tiles[i], m_elementSize, converted);
    } else {
      m_tiles[i] = TilePtr(new Tile(m_elementSize));
      TileReadWrite dst(this, i);
      convertMemory(dst.data(), src.data(), m_type, other.m_type, int32_t(kTileElements));
    }
  }
}

// Leaves other as a valid channel of size 0 x 0 with its old type. No stripe is taken, so no other
// thread may be using other.
DataChannel::DataChannel(DataChannel&& other) noexcept
    : RefCounted(other),
      Tagged(other),
      m_type(other.m_type),
      m_elementSize(other.m_elementSize),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)),
      m_tilesAcross(std::exchange(other.m_tilesAcross, 0)),
      m_tilesDown(std::exchange(other.m_tilesDown, 0)),
      m_tiles(std::move(other.m_tiles)) {
  other.m_tiles.clear();
}

// The copy is complete before anything here changes, so a failed allocation leaves this channel as
// it was. The old tiles go with tmp, after swap() has released the locks.
DataChannel& DataChannel::operator=(const DataChannel& other) {
  DataChannel tmp(other);
  swap(*this, tmp);
  return *this;
}

// other ends up with this channel's former contents, not empty.
DataChannel& DataChannel::operator=(DataChannel&& other) noexcept {
  swap(*this, other);
  return *this;
}

DataChannel::~DataChannel() = default;

void swap(DataChannel& a, DataChannel& b) noexcept {
  // Swapping a channel with itself would take its stripes twice. The locks themselves are not
  // swapped, so unlockBoth() releases what lockBoth() took.
  if (&a == &b) return;
  DataChannel::lockBoth(a, b);
  std::swap(a.m_type, b.m_type);
  std::swap(a.m_elementSize, b.m_elementSize);
  std::swap(a.m_width, b.m_width);
  std::swap(a.m_height, b.m_height);
  std::swap(a.m_tilesAcross, b.m_tilesAcross);
  std::swap(a.m_tilesDown, b.m_tilesDown);
  a.m_tiles.swap(b.m_tiles);
  DataChannel::unlockBoth(a, b);
}

// In a channel 130 wide, so 3 tiles across, tile 2 covers x from 128 to 130 and tile 4 is column 1
// of row 1, starting at (64, 64).
DataChannel::Rect DataChannel::tileRect(uint32_t i) const {
  const int tx = int(i % m_tilesAcross), ty = int(i / m_tilesAcross);
  return Rect(tx * kTileSize, ty * kTileSize, std::min(m_width, tx * kTileSize + kTileSize),
              std::min(m_height, ty * kTileSize + kTileSize));
}

// The cache is asked before the stripe is taken, and the replaced tile is let go when cached ends,
// after the unlock, which keeps the locked part to one pointer swap.
void DataChannel::fillTile(uint32_t i, const void* value) {
  TilePtr cached;
  TileCache::uniformTile(cached, m_elementSize, value);
  lock(i);
  m_tiles[i].swap(cached);
  unlock(i);
}

void DataChannel::shareTile(uint32_t i, const DataChannel& src, uint32_t j) {
  // Both slots' stripes, the lower address first, so that two channels
  // sharing into each other cannot wait on each other.
  SlotLock* first = &stripeOf(i);
  SlotLock* second = &src.stripeOf(j);
  if (second < first) std::swap(first, second);
  first->lock();
  // Two slots of one channel can share a stripe, as 5 and 37 do (37 % 32 = 5); it is then taken
  // and released once.
  if (second != first) second->lock();
  src.resolveLocked(j);
  // Taken before the slot changes: it may be the same slot. The old tile is
  // released after the locks, like every other slot change.
  TilePtr incoming = src.m_tiles[j];
  TilePtr old = std::exchange(m_tiles[i], std::move(incoming));
  if (second != first) second->unlock();
  first->unlock();
}

void DataChannel::tileValue(uint32_t i, void* out) const {
  lock(i);
  resolveLocked(i)->value(out);
  unlock(i);
}

bool DataChannel::isTileUniform(uint32_t i) const {
  lock(i);
  const bool uniform = resolveLocked(i)->state() == Tile::Uniform;
  unlock(i);
  return uniform;
}

const Detail::Tile* DataChannel::tileIdentity(uint32_t i) const {
  lock(i);
  const Tile* t = resolveLocked(i);
  unlock(i);
  return t;
}

// Builds the new channel aside and swaps it in at the end. Kept tiles are shared by pointer, so
// only the strips at the old edges are written.
void DataChannel::resize(const QSize& size, bool keep) {
  DataChannel fresh(size, m_type);
  if (keep) {
    const uint32_t across = std::min(m_tilesAcross, fresh.m_tilesAcross);
    const uint32_t down = std::min(m_tilesDown, fresh.m_tilesDown);
    lockAll();
    for (uint32_t ty = 0; ty < down; ++ty)
      for (uint32_t tx = 0; tx < across; ++tx) {
        const uint32_t i = ty * m_tilesAcross + tx;
        resolveLocked(i);
        fresh.m_tiles[ty * fresh.m_tilesAcross + tx] = m_tiles[i];
      }
    unlockAll();
    // Kept edge tiles hold stale samples beyond the old edge; the part the
    // new size exposes must read as new, zero area.
    const int keptRight = std::min(fresh.m_width, int(across) * kTileSize);
    const int keptBottom = std::min(fresh.m_height, int(down) * kTileSize);
    // Going from 100 to 200 wide keeps 2 tile columns, so keptRight is 128 and x from 100 to 128
    // is cleared. The columns from 128 on are new tiles and need nothing.
    if (fresh.m_width > m_width) fresh.fill(Rect(m_width, 0, keptRight, keptBottom), nullptr);
    if (fresh.m_height > m_height) fresh.fill(Rect(0, m_height, keptRight, keptBottom), nullptr);
  }
  swap(*this, fresh);
}

// A null value fills with zeros. Tiles covered whole are swapped for one shared uniform tile; only
// tiles covered in part are written sample by sample.
void DataChannel::fill(const Rect& r, const void* value) {
  if (r.isEmpty()) return;
  const Rect clipped = r.intersected(bounds());
  if (clipped.isEmpty()) return;
  uint8_t v[kMaxElement] = {};
  if (value) std::memcpy(v, value, m_elementSize);
  const TileRange range = tileRange(clipped);
  // The shared tile of v, looked up once for all the whole tiles: the
  // cache's lock is taken once, not per tile.
  TilePtr uniform;
  auto holds = [&](Tile* t) {
    if (t->state() != Tile::Uniform) return false;
    uint8_t held[kMaxElement];
    t->value(held);
    return std::memcmp(held, v, m_elementSize) == 0;
  };
  for (uint32_t ty = range.row0; ty < range.row1; ++ty)
    for (uint32_t tx = range.col0; tx < range.col1; ++tx) {
      const uint32_t i = ty * m_tilesAcross + tx;
      const Rect tr = tileRect(i);
      if (clipped.contains(tr)) {
        // A tile replaced whole is not scanned first: only one known to
        // hold v already stays.
        if (!uniform) TileCache::uniformTile(uniform, m_elementSize, v);
        TilePtr held = uniform;  // after a swap, the tile it held: let go after the lock
        lock(i);
        if (!holds(m_tiles[i].get())) m_tiles[i].swap(held);
        unlock(i);
        continue;
      }
      lock(i);
      // Skipping a tile that already holds v keeps it shared, where a write cursor would make it
      // private first.
      const bool same = holds(resolveLocked(i));
      unlock(i);
      if (same) continue;
      const Rect a = tr.intersected(clipped);
      TileReadWrite cursor(this, i);
      // Offset of the first sample inside the tile: for a.left 70 and a.top 5 in tile column 1,
      // row 0, it is (70 - 64) + 64 * 5 = 326 elements.
      auto* d = cursor.as<uint8_t>() +
                size_t((a.left - int(tx) * kTileSize) + kTileSize * (a.top - int(ty) * kTileSize)) * m_elementSize;
      fillPixels(d, v, m_elementSize, uint32_t(a.width()), uint32_t(a.height()), int32_t(kTileSize * m_elementSize));
    }
}

namespace {

// Compares bit patterns, not numbers, so float samples 0.0 and -0.0 count as different.
template <class E>
bool elementsEqual(const uint8_t* data, const DataChannel::Rect& a, int ox, int oy, const uint8_t* ref) {
  E r;
  std::memcpy(&r, ref, sizeof r);
  const auto* e = reinterpret_cast<const E*>(data);
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x)
      if (e[(x - ox) + kTileSize * (y - oy)] != r) return false;
  return true;
}

}  // namespace

// An empty rectangle, or one outside the channel, answers true and leaves value unwritten.
// Otherwise ref takes the first value met, and each later tile is checked against it.
bool DataChannel::isUniform(const Rect& r, void* value) const {
  if (r.isEmpty()) return true;
  const Rect clipped = r.intersected(bounds());
  if (clipped.isEmpty()) return true;
  uint8_t ref[kMaxElement];
  bool known = false;
  const uint32_t es = m_elementSize;
  const TileRange range = tileRange(clipped);
  for (uint32_t ty = range.row0; ty < range.row1; ++ty)
    for (uint32_t tx = range.col0; tx < range.col1; ++tx) {
      const uint32_t i = ty * m_tilesAcross + tx;
      const TileReadOnly cursor(this, i);
      const Rect tr = tileRect(i);
      if (cursor.tile()->state() == Tile::Uniform) {
        uint8_t v[kMaxElement];
        cursor.value(v);
        if (known && std::memcmp(v, ref, es) != 0) return false;
        if (!known) std::memcpy(ref, v, es);
        known = true;
        continue;
      }
      if (clipped.contains(tr)) return false;
      const Rect a = tr.intersected(clipped);
      const int ox = int(tx) * kTileSize, oy = int(ty) * kTileSize;
      const auto* data = cursor.as<uint8_t>();
      if (!known) {
        std::memcpy(ref, data + size_t((a.left - ox) + kTileSize * (a.top - oy)) * es, es);
        known = true;
      }
      bool equal;
      switch (es) {
      case 1: equal = elementsEqual<uint8_t>(data, a, ox, oy, ref); break;
      case 2: equal = elementsEqual<uint16_t>(data, a, ox, oy, ref); break;
      case 4: equal = elementsEqual<uint32_t>(data, a, ox, oy, ref); break;
      default:
        equal = true;
        for (int y = a.top; y < a.bottom && equal; ++y)
          for (int x = a.left; x < a.right && equal; ++x)
            equal = std::memcmp(data + size_t((x - ox) + kTileSize * (y - oy)) * es, ref, es) == 0;
        break;
      }
      if (!equal) return false;
    }
  if (value) std::memcpy(value, ref, es);
  return true;
}

// Compares tile pointers, not samples: equal pointers prove equal contents, while separate tiles
// with the same samples are still reported. Channels of different size report the whole of a.
void changedTiles(const DataChannel& a, const DataChannel& b, Tavro::Detail::Region& out) {
  if (&a == &b) return;
  const DataChannel::Rect whole = a.bounds();
  if (a.m_width != b.m_width || a.m_height != b.m_height) {
    out.add(whole);
    return;
  }
  if (out.size() == 1 && out.rects().front() == whole) return;
  DataChannel::lockBoth(a, b);
  for (uint32_t ty = 0; ty < a.m_tilesDown; ++ty)
    for (uint32_t tx = 0; tx < a.m_tilesAcross; ++tx) {
      const uint32_t i = ty * a.m_tilesAcross + tx;
      if (a.resolveLocked(i) != b.resolveLocked(i))
        out.add(DataChannel::Rect(int(tx) * kTileSize, int(ty) * kTileSize, int(tx) * kTileSize + kTileSize,
                                  int(ty) * kTileSize + kTileSize));
    }
  // Whole tiles were added above, so edge tiles reach past the channel: at a width of 100 the
  // second column is cut from 64..128 to 64..100.
  out.intersect(whole);
  DataChannel::unlockBoth(a, b);
}

}  // namespace Tavro::DataStorage
