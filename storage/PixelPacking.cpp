#include "storage/PixelPacking.h"

#include <QThreadStorage>
#include <cstring>

namespace Tavro::DataStorage::Detail {

namespace {

// One tile (4,096 pixels) of 16-byte pixels fits without growing.
constexpr size_t kInitialScratch = 65536;

struct ScratchRecord {
  uint64_t capacity1 = kInitialScratch;
  uint64_t capacity2 = kInitialScratch;
  uint8_t* buffer1 = new uint8_t[kInitialScratch];
  uint8_t* buffer2 = new uint8_t[kInitialScratch];
  ~ScratchRecord() {
    delete[] buffer1;
    delete[] buffer2;
  }
};

// Deletes each thread's record when that thread ends.
QThreadStorage<ScratchRecord*> g_scratch;

ScratchRecord& record() {
  if (!g_scratch.hasLocalData()) g_scratch.setLocalData(new ScratchRecord);
  return *g_scratch.localData();
}

uint8_t* buffer(uint8_t*& buf, uint64_t& capacity, size_t size, bool zero) {
  if (capacity < size) {
    uint8_t* fresh = new uint8_t[size];
    delete[] buf;
    buf = fresh;
    capacity = size;
  }
  if (zero) std::memset(buf, 0, size);
  return buf;
}

}  // namespace

uint8_t* scratchBuffer1(size_t size, bool zero) {
  ScratchRecord& r = record();
  return buffer(r.buffer1, r.capacity1, size, zero);
}

uint8_t* scratchBuffer2(size_t size, bool zero) {
  ScratchRecord& r = record();
  return buffer(r.buffer2, r.capacity2, size, zero);
}

}  // namespace Tavro::DataStorage::Detail
