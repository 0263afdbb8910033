#pragma once
// Four reusable upload buffers for the whole process, so a steady stream of
// tile uploads allocates nothing.

#include <cstddef>
#include <cstdint>

namespace Tavro::GPU {

class ScratchHeap {
public:
  static constexpr int kSlots = 4;

  struct sSlot {
    uint64_t size = 0;
    uint8_t* buffer = nullptr;
    bool inUse = false;
  };

  ScratchHeap() = default;
  ~ScratchHeap();
  ScratchHeap(const ScratchHeap&) = delete;
  ScratchHeap& operator=(const ScratchHeap&) = delete;

  static ScratchHeap& instance();

  // A buffer of at least n bytes; a full heap is a broken contract (fatal).
  uint8_t* Allocate(uint64_t n);
  // Returns a buffer to its slot, which keeps it for reuse.
  void Free(void* p);

  const sSlot& slot(int i) const { return m_slots[i]; }
  // Places a buffer of n bytes (none for 0) in a slot; for tests of the reuse rules.
  void Preset(int i, uint64_t n, bool inUse);

private:
  sSlot m_slots[kSlots];
};

inline uint8_t* AllocateScratch(uint64_t n) {
  return ScratchHeap::instance().Allocate(n);
}

}  // namespace Tavro::GPU
