#pragma once
// A kTileSize x kTileSize block of channel elements with owner, reader and
// writer counts and a lazily decided uniformity state.

#include "storage/Geometry.h"
#include "storage/TileGrid.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace Tavro::DataStorage::Detail {

struct Tile {
  enum State : uint32_t { NotUniform = 0, Uniform = 1, Undecided = 2 };

  explicit Tile(uint32_t elementSize);
  ~Tile();
  Tile(const Tile&) = delete;
  Tile& operator=(const Tile&) = delete;

  void freeData();

  // Mode 1 is a writer reference, any other a reader reference.
  void acquire(int mode) noexcept;
  void release(int mode) noexcept;
  void addOwner() noexcept;
  void releaseOwner() noexcept;

  int32_t ownerCount() const noexcept { return field(m_counts.load(std::memory_order_acquire), kOwnerShift); }
  int32_t readerCount() const noexcept { return field(m_counts.load(std::memory_order_acquire), kReaderShift); }
  int32_t writerCount() const noexcept { return field(m_counts.load(std::memory_order_acquire), kWriterShift); }

  uint32_t state() const noexcept { return m_state.load(std::memory_order_acquire); }
  void setState(uint32_t state) noexcept;
  bool testUniform(uint32_t elementSize);
  bool isUniformIn(uint32_t elementSize, const Tavro::Detail::RectT<int>& rect) const;
  void value(void* out);
  int uniformState();

  uint8_t* data() const noexcept { return m_data; }
  uint32_t elementSize() const noexcept { return m_elementSize; }
  uint32_t cachedValue() const noexcept { return m_value.load(std::memory_order_relaxed); }

private:
  // The three counts live in one 64-bit word, so the one decrement that
  // leaves all three at zero is unambiguous and frees the tile exactly once,
  // whichever kind of reference goes last. Owners get 26 bits (the shared
  // zero tile sits in every fresh slot of every channel), readers and
  // writers 19 bits each.
  static constexpr int kOwnerShift = 0;
  static constexpr int kReaderShift = 26;
  static constexpr int kWriterShift = 45;
  static int32_t field(uint64_t word, int shift) noexcept {
    const int bits = shift == kOwnerShift ? 26 : 19;
    return int32_t((word >> shift) & ((uint64_t(1) << bits) - 1));
  }
  bool scanUniform(uint32_t elementSize) const;
  void add(int shift) noexcept { m_counts.fetch_add(uint64_t(1) << shift, std::memory_order_relaxed); }
  void drop(int shift) noexcept;

  std::atomic<uint64_t> m_counts{0};
  std::atomic<uint32_t> m_value{0};
  bool m_pooled = false;  // m_data came from the tile pool, not the heap
  uint8_t* m_data;
  std::atomic<uint32_t> m_state{NotUniform};
  uint32_t m_elementSize;
};

// Owning pointer to a tile: one owner count per holder.
class TilePtr {
public:
  TilePtr() noexcept = default;
  explicit TilePtr(Tile* t) noexcept : m_t(t) {
    if (m_t) m_t->addOwner();
  }
  TilePtr(const TilePtr& o) noexcept : TilePtr(o.m_t) {}
  TilePtr(TilePtr&& o) noexcept : m_t(std::exchange(o.m_t, nullptr)) {}
  ~TilePtr() {
    if (m_t) m_t->releaseOwner();
  }
  TilePtr& operator=(TilePtr o) noexcept {
    std::swap(m_t, o.m_t);
    return *this;
  }
  void reset() noexcept { TilePtr().swap(*this); }
  void swap(TilePtr& o) noexcept { std::swap(m_t, o.m_t); }

  Tile* get() const noexcept { return m_t; }
  Tile* operator->() const noexcept { return m_t; }
  explicit operator bool() const noexcept { return m_t != nullptr; }
  friend bool operator==(const TilePtr& a, const TilePtr& b) noexcept { return a.m_t == b.m_t; }
  friend bool operator!=(const TilePtr& a, const TilePtr& b) noexcept { return a.m_t != b.m_t; }

private:
  Tile* m_t = nullptr;
};

}  // namespace Tavro::DataStorage::Detail
