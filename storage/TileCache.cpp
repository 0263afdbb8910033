/*
 * Looks uniform tiles up in one multimap, keyed by element size and leading value bytes, and
 * compares the value itself where keys can collide. uniformTile and share both ask find first and
 * insert only on a miss, so equal values end up on one tile. Access to the map holds one mutex,
 * recursive because those two call find, and share also prune, with it held. An entry owns its
 * tile until prune sees no other owner.
 */
#include "storage/TileCache.h"

#include "storage/FillKernels.h"

#include <mutex>

#include <cstring>
#include <map>

namespace Tavro::DataStorage::Detail {

namespace {

struct Entry {
  uint32_t elementSize;
  TilePtr tile;
};

using Map = std::multimap<uint32_t, Entry>;

// A standard mutex: Qt's own locks bypass pthreads, so ThreadSanitizer
// cannot see them and reports the guarded cache as racy.
std::recursive_mutex& cacheMutex() {
  static std::recursive_mutex m;
  return m;
}

Map& entries() {
  static Map m;
  return m;
}

const uint8_t kZero[256] = {};

}  // namespace

// The shift drops the word's top byte: the 4-byte values 0x01000005 and 0x02000005 both get key
// 0x504. One- and two-byte values keep all their bits, which is why find takes their key as proof.
uint32_t TileCache::keyOf(uint32_t elementSize, const void* value) {
  uint32_t word = 0;
  std::memcpy(&word, value, elementSize < 4 ? elementSize : 4);
  return (word << 8) | elementSize;
}

bool TileCache::find(TilePtr& out, uint32_t& key, uint32_t elementSize, const void* value) {
  std::lock_guard<std::recursive_mutex> lock(cacheMutex());
  key = keyOf(elementSize, value);
  Map& m = entries();
  for (auto it = m.lower_bound(key); it != m.end() && it->first == key; ++it) {
    Tile* t = it->second.tile.get();
    bool match;
    if (elementSize == 1 || elementSize == 2) {
      match = true;
    } else if (elementSize == 4) {
      uint32_t v;
      std::memcpy(&v, value, 4);
      match = t->cachedValue() == v;
    } else {
      if (it->second.elementSize != elementSize) continue;
      uint8_t buf[256];
      t->value(buf);
      match = std::memcmp(buf, value, elementSize) == 0;
    }
    if (match) {
      out = it->second.tile;
      return true;
    }
  }
  return false;
}

void TileCache::uniformTile(TilePtr& out, uint32_t elementSize, const void* value) {
  std::lock_guard<std::recursive_mutex> lock(cacheMutex());
  if (!value) value = kZero;
  uint32_t key;
  if (find(out, key, elementSize, value)) return;
  TilePtr fresh(new Tile(elementSize));
  fresh->acquire(1);
  fillElements(fresh->data(), value, int32_t(elementSize), kTileElements);
  fresh->setState(Tile::Uniform);
  fresh->release(1);
  entries().emplace(key, Entry{elementSize, fresh});
  out = std::move(fresh);
}

// On a hit find overwrites slot, letting go of the tile it held. Pruning comes before the insert
// and may free nothing, so the map can grow past the threshold.
void TileCache::share(TilePtr& slot, uint32_t elementSize) {
  std::lock_guard<std::recursive_mutex> lock(cacheMutex());
  uint8_t value[256];
  slot->value(value);
  uint32_t key;
  if (find(slot, key, elementSize, value)) return;
  if (entries().size() >= kPruneThreshold) prune();
  entries().emplace(key, Entry{elementSize, slot});
}

std::size_t TileCache::prune() {
  std::lock_guard<std::recursive_mutex> lock(cacheMutex());
  Map& m = entries();
  std::size_t removed = 0;
  for (auto it = m.begin(); it != m.end();) {
    // One owner means the entry's own pointer. The walk restarts after an erase, as the iterator
    // is then invalid.
    if (it->second.tile->ownerCount() == 1) {
      m.erase(it);
      ++removed;
      it = m.begin();
    } else {
      ++it;
    }
  }
  return removed;
}

std::size_t TileCache::size() {
  std::lock_guard<std::recursive_mutex> lock(cacheMutex());
  return entries().size();
}

std::size_t TileCache::bytes() {
  std::lock_guard<std::recursive_mutex> lock(cacheMutex());
  std::size_t sum = 0;
  for (const auto& e : entries())
    if (e.second.tile->data()) sum += std::size_t(e.second.tile->elementSize()) * kTileElements;
  return sum;
}

}  // namespace Tavro::DataStorage::Detail
