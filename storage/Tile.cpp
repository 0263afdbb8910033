/*
 * Implements a tile's life and its uniformity test, and keeps process-wide totals of the bytes
 * held by tile arrays. The constructor obtains and counts the array; references then come and go
 * through one packed atomic word, and the drop that empties it deletes the tile. Whether the
 * elements are all equal is found by scanning on demand and remembered in m_state, with elements
 * of up to four bytes also copied to m_value so that value() need not touch the array.
 */
#include "storage/Tile.h"
#include "storage/TileAllocator.h"
#include "storage/TileMemory.h"

#include <cstring>

namespace Tavro::DataStorage {

namespace {

std::atomic<std::size_t> g_tileBytes{0};
std::atomic<std::size_t> g_tileBytesPeak{0};

}  // namespace

std::size_t tileBytesInUse() noexcept {
  return g_tileBytes.load(std::memory_order_relaxed);
}
std::size_t tileBytesPeak() noexcept {
  return g_tileBytesPeak.load(std::memory_order_relaxed);
}
void resetTileBytesPeak() noexcept {
  g_tileBytesPeak.store(tileBytesInUse(), std::memory_order_relaxed);
}

}  // namespace Tavro::DataStorage

namespace Tavro::DataStorage::Detail {

namespace {

void countAllocated(std::size_t bytes) noexcept {
  const std::size_t now = g_tileBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  std::size_t peak = g_tileBytesPeak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
  // has recorded one at least as large.
  while (now > peak && !g_tileBytesPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

uint32_t firstWord(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// True when every 32-bit word of n bytes equals the first one.
bool wordsEqual(const uint8_t* p, size_t words) {
  const uint32_t w0 = firstWord(p);
  for (size_t i = 1; i < words; ++i)
    if (firstWord(p + 4 * i) != w0) return false;
  return true;
}

template <class E>
bool rectUniform(const uint8_t* data, int l, int t, int r, int b) {
  const auto* e = reinterpret_cast<const E*>(data);
  const E ref = e[l + kTileSize * t];
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x)
      if (e[x + kTileSize * y] != ref) return false;
  return true;
}

}  // namespace

// m_pooled is declared before m_data, so its default is set before allocateTileData writes the
// flag; the reverse order would reset it to false.
Tile::Tile(uint32_t elementSize) : m_data(allocateTileData(elementSize, m_pooled)), m_elementSize(elementSize) {
  countAllocated(std::size_t(kTileElements) * elementSize);
}

Tile::~Tile() {
  freeData();
}

void Tile::freeData() {
  if (!m_data) return;
  freeTileData(m_data, m_elementSize, m_pooled);
  m_data = nullptr;
  g_tileBytes.fetch_sub(std::size_t(kTileElements) * m_elementSize, std::memory_order_relaxed);
}

void Tile::drop(int shift) noexcept {
  const uint64_t before = m_counts.fetch_sub(uint64_t(1) << shift, std::memory_order_acq_rel);
  // The whole word is compared, not one field: with one owner and one reader, dropping the reader
  // sees 2^26 + 1 and keeps the tile, then dropping the owner sees 1 and deletes it.
  if (before == (uint64_t(1) << shift)) delete this;
}

void Tile::acquire(int mode) noexcept {
  add(mode == 1 ? kWriterShift : kReaderShift);
}
void Tile::release(int mode) noexcept {
  drop(mode == 1 ? kWriterShift : kReaderShift);
}
void Tile::addOwner() noexcept {
  add(kOwnerShift);
}
void Tile::releaseOwner() noexcept {
  drop(kOwnerShift);
}

void Tile::setState(uint32_t state) noexcept {
  if (state != NotUniform && m_elementSize <= 4) {
    uint32_t v = 0;
    std::memcpy(&v, m_data, m_elementSize);
    // Stored before the release store of the state, so a thread that reads Uniform through state()
    // also sees this value.
    m_value.store(v, std::memory_order_relaxed);
  }
  m_state.store(state, std::memory_order_release);
}

bool Tile::testUniform(uint32_t elementSize) {
  const uint32_t s = state();
  if (s != Undecided) return s == Uniform;
  const bool uniform = scanUniform(elementSize);
  // Only a positive find is stored; otherwise the state stays Undecided and the next call scans
  // again.
  if (uniform) setState(Uniform);
  return uniform;
}

bool Tile::scanUniform(uint32_t elementSize) const {
  bool uniform;
  switch (elementSize) {
  case 1:
    // Four equal leading bytes make the first word a repeated byte, so comparing whole words then
    // settles every element.
    uniform = m_data[0] == m_data[1] && m_data[0] == m_data[2] && m_data[0] == m_data[3] &&
              wordsEqual(m_data, kTileElements / 4);
    break;
  case 2: uniform = std::memcmp(m_data, m_data + 2, 2) == 0 && wordsEqual(m_data, kTileElements / 2); break;
  case 4: uniform = wordsEqual(m_data, kTileElements); break;
  default:
    uniform = true;
    for (uint32_t i = 1; i < kTileElements && uniform; ++i)
      uniform = std::memcmp(m_data, m_data + size_t(i) * elementSize, elementSize) == 0;
    break;
  }
  return uniform;
}

bool Tile::isUniformIn(uint32_t elementSize, const Tavro::Detail::RectT<int>& rect) const {
  if (state() == Uniform) return true;
  if (rect.isEmpty()) return true;
  // Rounds down to the tile's origin, which needs a power-of-two kTileSize; the rectangle must lie
  // within one tile, as the loops check no bounds.
  const int ox = rect.left & ~(kTileSize - 1), oy = rect.top & ~(kTileSize - 1);
  const int l = rect.left - ox, t = rect.top - oy, r = rect.right - ox, b = rect.bottom - oy;
  switch (elementSize) {
  case 1: return rectUniform<uint8_t>(m_data, l, t, r, b);
  case 2: return rectUniform<uint16_t>(m_data, l, t, r, b);
  case 4: return rectUniform<uint32_t>(m_data, l, t, r, b);
  default: {
    const uint8_t* ref = m_data + size_t(l + kTileSize * t) * elementSize;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if (std::memcmp(ref, m_data + size_t(x + kTileSize * y) * elementSize, elementSize) != 0) return false;
    return true;
  }
  }
}

void Tile::value(void* out) {
  if (m_elementSize <= 4) {
    const uint32_t v = cachedValue();
    std::memcpy(out, &v, m_elementSize);
    return;
  }
  // The caller must already hold a reference, since release(0) deletes the tile if this is the
  // last one.
  acquire(0);
  std::memcpy(out, m_data, m_elementSize);
  release(0);
}

int Tile::uniformState() {
  uint32_t s = state();
  if (s != Undecided) return int(s);
  acquire(0);
  int result = int(state());
  if (result == Undecided) {
    // Concurrent callers may scan together; only the one whose exchange
    // decides the state reports the fresh find (3).
    const bool uniform = scanUniform(m_elementSize);
    if (uniform && m_elementSize <= 4) {
      uint32_t v = 0;
      std::memcpy(&v, m_data, m_elementSize);
      m_value.store(v, std::memory_order_relaxed);
    }
    // On failure the exchange puts the other thread's verdict in expected, which is returned
    // instead of 3.
    uint32_t expected = Undecided;
    const uint32_t next = uniform ? Uniform : NotUniform;
    if (m_state.compare_exchange_strong(expected, next, std::memory_order_acq_rel))
      result = uniform ? 3 : int(NotUniform);
    else
      result = int(expected);
  }
  release(0);
  return result;
}

}  // namespace Tavro::DataStorage::Detail
