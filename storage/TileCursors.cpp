/*
 * Moves read and write cursors from tile to tile of a channel, each keeping a counted hold on the
 * tile it stands on: acquire(0) to read, acquire(1) to write. Entering takes that hold under the
 * tile's channel lock, so the slot cannot change in between. A writer first gives the slot a
 * private copy if the tile is shared; on leaving, it may test the tile for a single value and put
 * the cache's shared tile in the slot. Every acquire must be matched by a release of the same
 * kind.
 */
#include "storage/DataChannel.h"
#include "storage/StorageLog.h"
#include "storage/TileCache.h"

#include <cstring>

namespace Tavro::DataStorage {

using Detail::kTileElements;
using Detail::kTileSize;
using Detail::Tile;
using Detail::TileCache;
using Detail::TilePtr;

namespace {

// Whether a cursor may enter tileNumber of ch; a number past the channel's
// tiles is logged with the cursor's name and the tile it left (old).
bool tileWithin(const DataChannel* ch, uint32_t tileNumber, uint32_t old, const char* cursor) {
  // ~0u means no tile and is refused without a log line. Numbers from 0x80000000 up turn negative
  // as int32_t and are refused too.
  if (tileNumber == ~0u || !ch) return false;
  const uint32_t count = ch->tileCount();
  if (int64_t(int32_t(tileNumber)) >= int64_t(count) || int32_t(tileNumber) < 0) {
    qCDebug(logCategory, "DataChannel::%s::switchTo() -- tNum_ = %d, tileNum = %d, size = %ld\n", cursor, int32_t(old),
            int32_t(tileNumber), long(count));
    return false;
  }
  return true;
}

// With 5 tiles across, tile (2, 3) is number 3 * 5 + 2 = 17.
uint32_t tileAt(const DataChannel* ch, DataChannel::Point tile) {
  return uint32_t(tile.y) * (ch ? ch->tilesAcross() : 0) + uint32_t(tile.x);
}

}  // namespace

// ---- TileReadOnly ---------------------------------------------------------

DataChannel::TileReadOnly::TileReadOnly(const DataChannel* channel, uint32_t tileNumber) : m_channel(channel) {
  m_tileNumber = tileNumber;
  if (channel && tileNumber < channel->tileCount()) enter(tileNumber);
}

DataChannel::TileReadOnly::TileReadOnly(const TileReadOnly& o)
    : m_channel(o.m_channel), m_tileNumber(o.m_tileNumber), m_data(o.m_data), m_tile(o.m_tile) {
  if (m_tile) m_tile->acquire(0);
}

// The new hold is taken before the old one is dropped, so assigning a cursor to itself cannot free
// the tile in between.
DataChannel::TileReadOnly& DataChannel::TileReadOnly::operator=(const TileReadOnly& o) {
  if (o.m_tile) o.m_tile->acquire(0);
  Tile* previous = m_tile;
  m_channel = o.m_channel;
  m_tileNumber = o.m_tileNumber;
  m_data = o.m_data;
  m_tile = o.m_tile;
  if (previous) previous->release(0);
  return *this;
}

DataChannel::TileReadOnly::~TileReadOnly() {
  leave();
}

void DataChannel::TileReadOnly::enter(uint32_t tileNumber) {
  m_channel->lock(tileNumber);
  Tile* t = m_channel->resolveLocked(tileNumber);
  // Taken before the unlock: afterwards a writer may replace the slot, and this hold is what keeps
  // t for the cursor.
  t->acquire(0);
  m_channel->unlock(tileNumber);
  m_tileNumber = tileNumber;
  m_tile = t;
  m_data = t->data();
}

void DataChannel::TileReadOnly::leave() {
  if (m_tile) m_tile->release(0);
  m_tile = nullptr;
  m_data = nullptr;
}

void DataChannel::TileReadOnly::switchTo(uint32_t tileNumber) {
  if (tileNumber == m_tileNumber) return;
  leave();
  const uint32_t old = m_tileNumber;
  // If the new number is refused, the cursor stands on no tile, and its data pointer is null.
  m_tileNumber = ~0u;
  if (tileWithin(m_channel, tileNumber, old, "TileReadOnly")) enter(tileNumber);
}

void DataChannel::TileReadOnly::switchTo(Point tile) {
  switchTo(tileAt(m_channel, tile));
}

void DataChannel::TileReadOnly::reset(const DataChannel* channel) {
  *this = TileReadOnly(channel);
}

// Without a tile, out is left as it was.
void DataChannel::TileReadOnly::value(void* out) const {
  if (m_tile) m_tile->value(out);
}

// ---- TileReadWrite --------------------------------------------------------

DataChannel::TileReadWrite::TileReadWrite(DataChannel* channel, uint32_t tileNumber, uint32_t flags)
    : m_channel(channel), m_tileNumber(tileNumber), m_flags(flags) {
  if (channel && tileNumber < channel->tileCount()) enter(tileNumber);
}

DataChannel::TileReadWrite::TileReadWrite(const TileReadWrite& o)
    : m_channel(o.m_channel), m_tileNumber(o.m_tileNumber), m_data(o.m_data), m_tile(o.m_tile), m_flags(o.m_flags) {
  // The copy counts as a second writer, so whichever cursor lets go first skips the uniform test
  // in release and the last one makes it.
  if (m_tile) m_tile->acquire(1);
}

DataChannel::TileReadWrite& DataChannel::TileReadWrite::operator=(const TileReadWrite& o) {
  // release() clears m_tile, so without this test a self-assignment would lose the tile. It also
  // runs before the members change, as it needs the old channel and flags.
  if (this == &o) return *this;
  if (o.m_tile) o.m_tile->acquire(1);
  release();
  m_channel = o.m_channel;
  m_tileNumber = o.m_tileNumber;
  m_data = o.m_data;
  m_tile = o.m_tile;
  m_flags = o.m_flags;
  return *this;
}

// Gives the cursor a tile that no other slot nor the cache owns, then marks it NotUniform, since
// its samples are about to change.
void DataChannel::TileReadWrite::enter(uint32_t tileNumber) {
  DataChannel& ch = *m_channel;
  const uint32_t es = ch.m_elementSize;
  ch.lock(tileNumber);
  for (;;) {
    Tile* t = ch.m_tiles[tileNumber].get();
    if (t->ownerCount() < 2) {
      t->acquire(1);
      break;
    }
    // Shared with other slots or the cache: write into a private copy. The
    // copy is made outside the lock, since a fresh tile faults its pages in
    // and every other cursor of the channel would wait for that.
    TilePtr keep = ch.m_tiles[tileNumber];
    ch.unlock(tileNumber);
    TilePtr fresh(new Tile(es));
    // With kOverwrite the old samples are not carried over, so the caller has to write every
    // element it relies on.
    if (!(m_flags & kOverwrite)) std::memcpy(fresh->data(), t->data(), size_t(kTileElements) * es);
    ch.lock(tileNumber);
    // Another writer may have replaced the slot meanwhile: then look again.
    if (ch.m_tiles[tileNumber].get() != t) continue;
    fresh->acquire(1);
    ch.m_tiles[tileNumber].swap(fresh);
    break;
  }
  TilePtr& slot = ch.m_tiles[tileNumber];
  slot->setState(Tile::NotUniform);
  m_tile = slot.get();
  ch.unlock(tileNumber);
  m_tileNumber = tileNumber;
  m_data = m_tile->data();
}

namespace {

// The last writer's cheap test: the first and the last 64 bytes all equal
// the first element of the last 64 bytes.
bool quickProbe(const uint8_t* data, uint32_t es) {
  const uint8_t* last = data + size_t(kTileElements) * es - 64;
  if (es == 1 || es == 2 || es == 4) {
    uint32_t w0;
    std::memcpy(&w0, last, 4);
    // A one-byte value must fill the whole word: 0x07070707 passes, 0x07080708 fails.
    if (es == 1 && !((w0 & 0xFF) == ((w0 >> 8) & 0xFF) && (w0 & 0xFFFF) == (w0 >> 16))) return false;
    if (es == 2 && (w0 & 0xFFFF) != (w0 >> 16)) return false;
    for (int i = 0; i < 16; ++i) {
      uint32_t a, b;
      std::memcpy(&a, last + 4 * i, 4);
      std::memcpy(&b, data + 4 * i, 4);
      if (a != w0 || b != w0) return false;
    }
    return true;
  }
  uint32_t n = 64 / es;
  // Elements over 16 bytes are compared three at each end; 16-byte ones still get 64 / 16 = 4.
  if (n < 4) n = 3;
  const uint8_t* ref = data + size_t(kTileElements - n) * es;
  for (uint32_t i = 0; i < n; ++i)
    if (std::memcmp(ref, data + size_t(i) * es, es) != 0 ||
        std::memcmp(ref, data + size_t(kTileElements - n + i) * es, es) != 0)
      return false;
  return true;
}

}  // namespace

// Drops the writer's hold and, if this was the last writer and kUneven is not set, looks for a
// single value. Edge tiles are tested over their valid part, kFullTest tests whole tiles at once,
// and other tiles get only the quick probe.
void DataChannel::TileReadWrite::release() {
  Tile* t = m_tile;
  m_tile = nullptr;
  m_data = nullptr;
  if (!t) return;
  if (t->writerCount() != 1 || (m_flags & kUneven)) {
    t->release(1);
    return;
  }
  DataChannel& ch = *m_channel;
  const uint32_t es = ch.m_elementSize;
  const uint32_t n = m_tileNumber;
  const uint32_t tx = n % ch.m_tilesAcross, ty = n / ch.m_tilesAcross;
  // At width 200 there are 4 tile columns and the last has 200 % 64 = 8 valid ones. Samples beyond
  // the edge must not decide the test, so only tileRect is compared.
  const bool partial = (tx == ch.m_tilesAcross - 1 && ch.m_width % kTileSize != 0) ||
                       (ty == ch.m_tilesDown - 1 && ch.m_height % kTileSize != 0);
  if (partial) {
    if (t->isUniformIn(es, ch.tileRect(n))) {
      uint8_t v[256];
      ch.lock(n);
      // The value is read before the hold goes, as the tile may not outlast it.
      std::memcpy(v, t->data(), es);
      t->release(1);
      TilePtr& slot = ch.m_tiles[n];
      // Only a slot still holding this tile takes the cached one.
      if (slot.get() == t) TileCache::uniformTile(slot, es, v);
      ch.unlock(n);
    } else {
      t->release(1);
    }
    return;
  }
  if (m_flags & kFullTest) {
    t->setState(Tile::Undecided);
    if (t->testUniform(es)) {
      ch.lock(n);
      t->release(1);
      TilePtr& slot = ch.m_tiles[n];
      if (slot.get() == t) TileCache::share(slot, es);
      ch.unlock(n);
    } else {
      t->release(1);
    }
    return;
  }
  // Passing the probe proves nothing about the samples between the two ends, so the tile is only
  // marked Undecided and stays in its slot.
  if (quickProbe(t->data(), es)) t->setState(Tile::Undecided);
  t->release(1);
}

void DataChannel::TileReadWrite::switchTo(uint32_t tileNumber) {
  if (tileNumber == m_tileNumber) return;
  release();
  const uint32_t old = m_tileNumber;
  m_tileNumber = ~0u;
  if (tileWithin(m_channel, tileNumber, old, "TileReadWrite")) enter(tileNumber);
}

void DataChannel::TileReadWrite::switchTo(Point tile) {
  switchTo(tileAt(m_channel, tile));
}

void DataChannel::TileReadWrite::switchTo(uint32_t tileNumber, uint32_t flags) {
  // On the same tile the new flags are ignored too.
  if (tileNumber == m_tileNumber) return;
  // The tile being left is let go under the flags it was entered with.
  release();
  m_flags = flags;
  // This calls release() again, which finds no tile and returns.
  switchTo(tileNumber);
}

void DataChannel::TileReadWrite::reset(DataChannel* channel) {
  *this = TileReadWrite(channel);
}

// ---- TileCross ------------------------------------------------------------

void DataChannel::TileCross::switchTo(Point p) {
  const DataChannel* ch = centre.channel();
  const int a = ch ? int(ch->tilesAcross()) : 0, d = ch ? int(ch->tilesDown()) : 0;
  auto number = [a](int x, int y) { return uint32_t(y * a + x); };
  centre.switchTo(p.x >= 0 && p.x < a && p.y >= 0 && p.y < d ? number(p.x, p.y) : ~0u);
  upper.switchTo(p.x < a && p.y > 0 ? number(p.x, p.y - 1) : ~0u);
  left.switchTo(p.x > 0 && p.y < d ? number(p.x - 1, p.y) : ~0u);
  right.switchTo(p.x + 1 < a && p.y < d ? number(p.x + 1, p.y) : ~0u);
  lower.switchTo(p.x < a && p.y + 1 < d ? number(p.x, p.y + 1) : ~0u);
  m_position = p;
}

// Takes all five cursors off their tiles; m_position keeps its last value.
void DataChannel::TileCross::clear() {
  centre.switchTo(~0u);
  upper.switchTo(~0u);
  left.switchTo(~0u);
  right.switchTo(~0u);
  lower.switchTo(~0u);
}

}  // namespace Tavro::DataStorage
