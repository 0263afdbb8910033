/*
 * Moves samples between the separate channels of a plane and interleaved pixels, one tile at a
 * time. openReadCursors() or openWriteCursors() fills an array with one cursor per real channel of
 * a format, and packPixels() or unpackPixels() walks the same format to pair those cursors with
 * byte offsets. Both sides must therefore use the same format. Per-thread scratch buffers and the
 * set-up of a conversion between two planes complete the set.
 */
#include "storage/PixelPacking.h"

#include "storage/PixelPlane.h"

#include <QThreadStorage>
#include <cstring>

namespace Tavro::DataStorage::Detail {

namespace {

// One tile (4,096 pixels) of 16-byte pixels fits without growing.
constexpr size_t kInitialScratch = 65536;

// Owns both buffers, so it is handled by pointer only; a copy would delete them twice. Capacities
// are in bytes.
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

// Each thread gets its record on first use, so the buffers need no lock.
ScratchRecord& record() {
  if (!g_scratch.hasLocalData()) g_scratch.setLocalData(new ScratchRecord);
  return *g_scratch.localData();
}

// Grows but never shrinks. Growing drops the old contents and makes earlier pointers to this
// buffer invalid; without zero the bytes are whatever the last use left. Allocating before
// deleting keeps the record intact if new throws.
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

// Separate from the first buffer, so a thread can hold both at once, and growing one leaves
// pointers to the other valid.
uint8_t* scratchBuffer2(size_t size, bool zero) {
  ScratchRecord& r = record();
  return buffer(r.buffer2, r.capacity2, size, zero);
}

namespace {

// 0 stands for mixed or other types, for which packing and unpacking do nothing.
int commonWidth(const PixelFormat& f) {
  switch (f.commonType) {
  case kTypeU8: return 1;
  case kTypeU16: return 2;
  case kTypeF32: return 4;
  default: return 0;
  }
}

// count samples of w bytes (1, 2 or 4), dstStep and srcStep bytes apart;
// the width is a constant per instance so the copies stay single moves.
template <int W>
void moveSamples(uint8_t* dst, size_t dstStep, const uint8_t* src, size_t srcStep, uint32_t count) {
  // memcpy allows samples at any address, aligned or not.
  for (uint32_t i = 0; i < count; ++i) std::memcpy(dst + size_t(i) * dstStep, src + size_t(i) * srcStep, W);
}

// Any width other than 1 or 2 is moved as 4 bytes, so callers turn away 0 beforehand.
void moveSamples(int w, uint8_t* dst, size_t dstStep, const uint8_t* src, size_t srcStep, uint32_t count) {
  if (w == 1)
    moveSamples<1>(dst, dstStep, src, srcStep, count);
  else if (w == 2)
    moveSamples<2>(dst, dstStep, src, srcStep, count);
  else
    moveSamples<4>(dst, dstStep, src, srcStep, count);
}

// f(cursor, the channel's offset in the pixel) for each channel of the
// format that has a cursor (every id but 0, in order).
template <class Cursor, class F>
void forEachCursor(Cursor* cursors, const PixelFormat& format, F&& f) {
  // k counts real channels only: for ids 4, 0, 2 the cursors at 0 and 1 go with the offsets of
  // entries 0 and 2.
  int k = 0;
  for (int i = 0; i < format.count; ++i)
    if (format.channels[i].id != 0) f(cursors[k++], format.offsets[i]);
}

}  // namespace

// start counts pixels within the tile, while dst is filled from its beginning. With four one-byte
// entries, the one at offset 1 lands in bytes 1, 5, 9 and so on. Placeholder bytes are not
// written.
void packPixels(void* dst, const DataChannel::TileReadOnly* cursors, const PixelFormat& format, int32_t start,
                uint32_t count) {
  const int w = commonWidth(format);
  if (w == 0) return;
  forEachCursor(cursors, format, [&](const DataChannel::TileReadOnly& c, uint32_t offset) {
    const auto* src = static_cast<const uint8_t*>(c.data());
    // A channel without data leaves its bytes in dst as they were.
    if (!src) return;
    moveSamples(w, static_cast<uint8_t*>(dst) + offset, size_t(format.pixelSize), src + size_t(start) * w, size_t(w),
                count);
  });
}

void unpackPixels(DataChannel::TileReadWrite* cursors, const void* src, const PixelFormat& format, int32_t start,
                  uint32_t count) {
  const int w = commonWidth(format);
  if (w == 0) return;
  forEachCursor(cursors, format, [&](DataChannel::TileReadWrite& c, uint32_t offset) {
    auto* d = static_cast<uint8_t*>(c.data());
    if (!d) return;
    moveSamples(w, d + size_t(start) * w, size_t(w), static_cast<const uint8_t*>(src) + offset,
                size_t(format.pixelSize), count);
  });
}

// Returns how many entries are constant over the tile, placeholders included; a result equal to
// format.count means that one pixel describes the whole tile. cursors needs room for each non-zero
// id.
int openReadCursors(DataChannel::TileReadOnly* cursors, const PixelPlane& plane, const PixelFormat& format,
                    uint32_t tileNumber) {
  int uniform = 0, k = 0;
  for (int i = 0; i < format.count; ++i) {
    const int id = format.channels[i].id;
    if (id == 0) {
      ++uniform;
      continue;
    }
    const DataChannel* ch = id < kPlaneIdEnd ? plane.channel(id) : nullptr;
    cursors[k] = ch ? DataChannel::TileReadOnly(ch, tileNumber) : DataChannel::TileReadOnly();
    if (cursors[k].uniformState() != 0) ++uniform;
    ++k;
  }
  return uniform;
}

// False means that at least one id has no channel in the plane. The other cursors are opened all
// the same.
bool openWriteCursors(DataChannel::TileReadWrite* cursors, PixelPlane& plane, const PixelFormat& format,
                      uint32_t tileNumber, uint32_t flags) {
  bool all = true;
  int k = 0;
  for (int i = 0; i < format.count; ++i) {
    const int id = format.channels[i].id;
    if (id == 0) continue;
    DataChannel* ch = id < kPlaneIdEnd ? plane.writableChannel(id) : nullptr;
    // A missing channel still takes its slot, since forEachCursor() pairs cursors and entries by
    // counting.
    if (ch)
      cursors[k] = DataChannel::TileReadWrite(ch, tileNumber, flags);
    else
      cursors[k] = DataChannel::TileReadWrite(static_cast<DataChannel*>(nullptr));
    all = all && ch;
    ++k;
  }
  return all;
}

// Only formats and profiles are taken from the planes; the caller gets what convertPixels() leaves
// in result.
CMM::cProcessing::ptr_t makePlaneConversion(const PixelPlane& from, const PixelPlane& to) {
  const PixelFormat f = from.pixelFormat(kColourBits);
  const PixelFormat t = to.pixelFormat(kColourBits);
  CMM::ProfilePtr fp = from.profile();
  CMM::ProfilePtr tp = to.profile();
  CMM::cProcessing::ptr_t result;
  convertPixels(result, f, fp, t, tp, -1, -1, -1);
  return result;
}

}  // namespace Tavro::DataStorage::Detail
