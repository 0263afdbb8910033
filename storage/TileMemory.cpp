#include "storage/TileMemory.h"

#include <sys/mman.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <unordered_map>
#include <vector>

namespace Tavro::DataStorage::Detail {

namespace {

constexpr std::size_t kSmallestSlot = 4096;
constexpr int kClasses = 3;  // 4, 8 and 16 KiB

// The header of a slab lives on the heap, not in the slab: every slot of the
// slab holds samples (a slot given to a header would cost 0.2-0.8 % of all
// tile memory).
struct Slab {
  uint8_t* base;
  uint8_t* freeSlots;  // linked through the first bytes of each free slot
  uint32_t used;
  uint32_t touched;  // slots 0 .. touched - 1 have been handed out at least once
  uint32_t capacity;
  int cls;
};

struct LowerBase {
  bool operator()(const Slab* a, const Slab* b) const { return a->base < b->base; }
};

// One lock for all sizes (a standard mutex, which ThreadSanitizer sees):
// taking and giving back a slot is a few pointer moves, far less than the
// work on a tile, and empty slabs move between sizes.
struct Pool {
  std::mutex lock;
  // Slabs with a free slot and at least one used, lowest address first:
  // new tiles fill the lowest slabs, so the others empty and go back to the
  // system rather than each keeping a few live tiles resident.
  std::set<Slab*, LowerBase> open[kClasses];
  // Every mapped slab by its base, spares included.
  std::unordered_map<uintptr_t, Slab*> slabs;
  // Empty slabs kept resident for whichever size needs one next.
  std::vector<Slab*> spares;
};

Pool& pool() {
  static Pool* p = new Pool;  // outlives static channels destroyed at exit
  return *p;
}

int classOf(std::size_t bytes) {
  for (int i = 0; i < kClasses; ++i)
    if (bytes == kSmallestSlot << i) return i;
  return -1;
}

std::size_t slotBytes(int cls) { return kSmallestSlot << cls; }

uintptr_t baseOf(const uint8_t* p) { return reinterpret_cast<uintptr_t>(p) & ~uintptr_t(TileMemory::kSlabBytes - 1); }

// A slab aligned to its size with every page resident: mapping twice the
// size and cutting off both ends gives the alignment.
uint8_t* mapSlab() {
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
  return static_cast<uint8_t*>(base);
}

void format(Slab* s, int cls) {
  s->freeSlots = nullptr;
  s->used = 0;
  s->touched = 0;
  s->capacity = uint32_t(TileMemory::kSlabBytes / slotBytes(cls));
  s->cls = cls;
}

uint8_t* takeSlot(Slab* s) {
  uint8_t* p;
  if (s->freeSlots) {
    p = s->freeSlots;
    uint8_t* next;
    std::memcpy(&next, p, sizeof next);
    s->freeSlots = next;
  } else {
    p = s->base + slotBytes(s->cls) * s->touched;
    ++s->touched;
  }
  ++s->used;
  return p;
}

}  // namespace

bool TileMemory::isPooled(std::size_t bytes) { return classOf(bytes) >= 0; }

std::size_t TileMemory::slabCount() {
  Pool& p = pool();
  std::lock_guard<std::mutex> hold(p.lock);
  return p.slabs.size();
}

std::size_t TileMemory::spareSlabCount() {
  Pool& p = pool();
  std::lock_guard<std::mutex> hold(p.lock);
  return p.spares.size();
}

uint8_t* TileMemory::allocate(std::size_t bytes) {
  const int cls = classOf(bytes);
  if (cls < 0) return new uint8_t[bytes];
  Pool& p = pool();
  std::unique_lock<std::mutex> hold(p.lock);
  std::set<Slab*, LowerBase>& open = p.open[cls];
  if (open.empty()) {
    Slab* s;
    if (!p.spares.empty()) {
      s = p.spares.back();
      p.spares.pop_back();
    } else {
      // Mapping and populating take a while: other threads may meanwhile
      // take and give back slots of the slabs there are.
      hold.unlock();
      auto header = std::make_unique<Slab>();
      header->base = mapSlab();
      hold.lock();
      s = header.release();
      p.slabs.emplace(reinterpret_cast<uintptr_t>(s->base), s);
    }
    format(s, cls);
    open.insert(s);
  }
  Slab* s = *open.begin();
  uint8_t* data = takeSlot(s);
  if (s->used == s->capacity) open.erase(open.begin());
  return data;
}

void TileMemory::release(uint8_t* data, std::size_t bytes) noexcept {
  if (!data) return;
  const int cls = classOf(bytes);
  if (cls < 0) {
    delete[] data;
    return;
  }
  Pool& p = pool();
  Slab* drop = nullptr;
  {
    std::lock_guard<std::mutex> hold(p.lock);
    Slab* s = p.slabs.find(baseOf(data))->second;
    const bool wasFull = s->used == s->capacity;
    std::memcpy(data, &s->freeSlots, sizeof s->freeSlots);
    s->freeSlots = data;
    --s->used;
    if (s->used == 0) {
      if (!wasFull) p.open[cls].erase(s);
      if (p.spares.size() < kSpareSlabs) {
        p.spares.push_back(s);
      } else {
        p.slabs.erase(reinterpret_cast<uintptr_t>(s->base));
        drop = s;
      }
    } else if (wasFull) {
      p.open[cls].insert(s);
    }
  }
  if (drop) {
    ::munmap(drop->base, kSlabBytes);
    delete drop;
  }
}

}  // namespace Tavro::DataStorage::Detail
