/*
 * Lends out buffers from a fixed set of slots and keeps them after their return, so that later
 * requests of the same or a smaller size need no new memory. Allocate marks a slot as used and
 * Free finds it again by its pointer.
 */
#include "gpu/ScratchHeap.h"

#include <QtGlobal>

namespace Tavro::GPU {

ScratchHeap::~ScratchHeap() {
  for (sSlot& s : m_slots) delete[] s.buffer;
}

ScratchHeap& ScratchHeap::instance() {
  static ScratchHeap heap;
  return heap;
}

uint8_t* ScratchHeap::Allocate(uint64_t n) {
  int chosen = -1;
  for (int i = 0; i < kSlots; ++i) {
    sSlot& s = m_slots[i];
    if (s.inUse) continue;
    // The first free buffer that is large enough wins, even if a later one fits more closely.
    if (s.buffer && s.size >= n) {
      s.inUse = true;
      return s.buffer;
    }
    if (!s.buffer) {
      chosen = i;
      break;
    }
    // Remembers the smallest free buffer as the one to replace, so the larger ones stay available.
    if (chosen < 0 || s.size < m_slots[chosen].size) chosen = i;
  }
  if (chosen < 0) qFatal("Heap is full\n");
  sSlot& c = m_slots[chosen];
  if (c.buffer) {
    // Keep the too-small buffer in an empty slot when there is one.
    int empty = -1;
    for (int i = 0; i < kSlots && empty < 0; ++i)
      if (!m_slots[i].buffer) empty = i;
    if (empty >= 0) {
      m_slots[empty].buffer = c.buffer;
      m_slots[empty].size = c.size;
      m_slots[empty].inUse = false;
    } else {
      delete[] c.buffer;
    }
  }
  c.buffer = new uint8_t[n ? n : 1];
  c.size = n;
  c.inUse = true;
  return c.buffer;
}

void ScratchHeap::Free(void* p) {
  for (sSlot& s : m_slots) {
    // The null test keeps a null pointer from matching an empty slot; it ends in the fatal error
    // below.
    if (s.buffer && s.buffer == p) {
      s.inUse = false;
      return;
    }
  }
  qFatal("Invalid heap pointer\n");
}

void ScratchHeap::Preset(int i, uint64_t n, bool inUse) {
  sSlot& s = m_slots[i];
  // Deletes the old buffer even if it is in use, so a pointer taken from this slot must not be
  // used afterwards.
  delete[] s.buffer;
  s.buffer = n ? new uint8_t[n] : nullptr;
  s.size = n;
  s.inUse = n ? inUse : false;
}

}  // namespace Tavro::GPU
