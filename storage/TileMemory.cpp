#include "storage/TileMemory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace Tavro::DataStorage::Detail {

namespace {

constexpr std::size_t kSmallestSlot = 4096;
constexpr int kClasses = 3;  // 4, 8 and 16 KiB

// Slot 0 of every slab holds its header; slabs are aligned to their size,
// so a tile's slab is its address rounded down.
struct Slab {
  Slab* prev;
  Slab* next;
  uint8_t* freeSlots;  // linked through the first bytes of each free slot
  uint32_t used;
  uint32_t touched;  // slots 1 .. touched have been handed out at least once
  uint32_t capacity;
  bool listed;  // in its class's list of slabs with a free slot
};
static_assert(sizeof(Slab) <= kSmallestSlot);

// A standard mutex, which ThreadSanitizer sees.
struct SizeClass {
  std::mutex lock;
  Slab* head = nullptr;  // slabs with a free slot; the oldest first, so the newer ones can empty
  Slab* tail = nullptr;
  Slab* spare = nullptr;  // one empty slab kept against mapping and unmapping in turn
};

SizeClass& sizeClass(int i) {
  static SizeClass classes[kClasses];
  return classes[i];
}

std::atomic<std::size_t> g_slabs{0};

int classOf(std::size_t bytes) {
  for (int i = 0; i < kClasses; ++i)
    if (bytes == kSmallestSlot << i) return i;
  return -1;
}

std::size_t slotBytes(int cls) { return kSmallestSlot << cls; }

Slab* slabOf(const uint8_t* p) {
  return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(TileMemory::kSlabBytes - 1));
}

void link(SizeClass& c, Slab* s) {
  s->prev = c.tail;
  s->next = nullptr;
  if (c.tail)
    c.tail->next = s;
  else
    c.head = s;
  c.tail = s;
  s->listed = true;
}

void unlink(SizeClass& c, Slab* s) {
  if (s->prev)
    s->prev->next = s->next;
  else
    c.head = s->next;
  if (s->next)
    s->next->prev = s->prev;
  else
    c.tail = s->prev;
  s->prev = s->next = nullptr;
  s->listed = false;
}

// A slab aligned to its size with every page resident: mapping twice the
// size and cutting off both ends gives the alignment.
Slab* mapSlab(int cls) {
  const std::size_t size = TileMemory::kSlabBytes;
  void* raw = ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + size - 1) & ~uintptr_t(size - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  if (aligned + size < start + 2 * size) ::munmap(reinterpret_cast<void*>(aligned + size), start + size - aligned);
  void* base = reinterpret_cast<void*>(aligned);
  // One huge page where the system has one to give: a fault per small
  // page costs far more than the clearing of the memory itself. Where huge
  // pages are refused, all small pages are still made resident in one call
  // (an older kernel faults them in as they are first written).
  ::madvise(base, size, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  ::madvise(base, size, MADV_POPULATE_WRITE);
#endif
  Slab* s = static_cast<Slab*>(base);
  s->prev = s->next = nullptr;
  s->freeSlots = nullptr;
  s->used = 0;
  s->touched = 0;
  s->capacity = uint32_t(size / slotBytes(cls)) - 1;
  s->listed = false;
  g_slabs.fetch_add(1, std::memory_order_relaxed);
  return s;
}

void unmapSlab(Slab* s) {
  ::munmap(s, TileMemory::kSlabBytes);
  g_slabs.fetch_sub(1, std::memory_order_relaxed);
}

uint8_t* takeSlot(Slab* s, std::size_t slot) {
  uint8_t* p;
  if (s->freeSlots) {
    p = s->freeSlots;
    uint8_t* next;
    std::memcpy(&next, p, sizeof next);
    s->freeSlots = next;
  } else {
    ++s->touched;
    p = reinterpret_cast<uint8_t*>(s) + slot * s->touched;
  }
  ++s->used;
  return p;
}

}  // namespace

bool TileMemory::isPooled(std::size_t bytes) { return classOf(bytes) >= 0; }

std::size_t TileMemory::slabCount() { return g_slabs.load(std::memory_order_relaxed); }

uint8_t* TileMemory::allocate(std::size_t bytes) {
  const int cls = classOf(bytes);
  if (cls < 0) return new uint8_t[bytes];
  SizeClass& c = sizeClass(cls);
  const std::size_t slot = slotBytes(cls);
  std::unique_lock<std::mutex> hold(c.lock);
  Slab* s = c.head;
  if (!s) {
    s = c.spare;
    c.spare = nullptr;
    if (!s) {
      // Mapping and populating take a while: other threads may meanwhile
      // take and give back slots of the slabs there are.
      hold.unlock();
      s = mapSlab(cls);
      hold.lock();
    }
    link(c, s);
  }
  uint8_t* p = takeSlot(s, slot);
  if (s->used == s->capacity) unlink(c, s);
  return p;
}

void TileMemory::release(uint8_t* data, std::size_t bytes) noexcept {
  if (!data) return;
  const int cls = classOf(bytes);
  if (cls < 0) {
    delete[] data;
    return;
  }
  SizeClass& c = sizeClass(cls);
  Slab* s = slabOf(data);
  Slab* drop = nullptr;
  {
    std::lock_guard<std::mutex> hold(c.lock);
    std::memcpy(data, &s->freeSlots, sizeof s->freeSlots);
    s->freeSlots = data;
    --s->used;
    if (s->used == 0) {
      if (s->listed) unlink(c, s);
      // Its slots start afresh, so a spare hands them out in address order.
      s->freeSlots = nullptr;
      s->touched = 0;
      if (c.spare)
        drop = s;
      else
        c.spare = s;
    } else if (!s->listed) {
      link(c, s);
    }
  }
  if (drop) unmapSlab(drop);
}

}  // namespace Tavro::DataStorage::Detail
