/*
 * Moves a rectangle between a tiled plane and interleaved caller memory. Every exchange first
 * clips the request and derives its tile range, then handles tiles one at a time, locating each
 * tile's part both in the memory and inside the tile. The format-based pair works component by
 * component and splits tile rows among jobs. The colour-managed pair passes whole pixels through a
 * row buffer to the conversion object, on the calling thread.
 */
#include "storage/InterleavedExchange.h"

#include "core/JobsPool.h"
#include "storage/ConvertMemory.h"
#include "storage/FillKernels.h"
#include "storage/PixelPacking.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Tavro::DataStorage {

namespace {

using Rect = Tavro::Detail::RectT<int>;

// Both rectangles are kept because they serve different ends: c decides which pixels are touched,
// while r anchors the memory addresses. The col and row bounds are tile indexes, the second of
// each pair exclusive.
struct Job {
  Rect r;  // as requested
  Rect c;  // clipped to the plane
  uint32_t col0, col1, row0, row1;
  int tilesX;
  uint8_t* memory;
  int64_t stride;
  int pixelSize;
};

// Clips r to the plane and lays out the tile range; false when nothing is left.
bool plan(const PixelPlane& plane, const Rect& r, void* memory, uint32_t stride, int bytesPerPixel, Job& job) {
  if (r.isEmpty()) return false;
  const Rect c(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, plane.width()),
               std::min(r.bottom, plane.height()));
  if (c.isEmpty()) return false;
  job.r = r;
  job.c = c;
  job.col0 = uint32_t(c.left) >> Detail::kTileShift;
  // Adding kTileMask before the shift rounds the exclusive edge up, so a partly covered last tile
  // is included. With 64-pixel tiles, columns 10 to 65 give tiles 0 and 1.
  job.col1 = std::max(job.col0 + 1, uint32_t(c.right + Detail::kTileMask) >> Detail::kTileShift);
  job.row0 = uint32_t(c.top) >> Detail::kTileShift;
  job.row1 = std::max(job.row0 + 1, uint32_t(c.bottom + Detail::kTileMask) >> Detail::kTileShift);
  job.tilesX = plane.tilesX();
  job.memory = static_cast<uint8_t*>(memory);
  // The packed stride uses the requested width, not the clipped one, since the memory holds the
  // whole request.
  job.stride = stride ? int64_t(stride) : int64_t(r.width()) * bytesPerPixel;
  job.pixelSize = bytesPerPixel;
  return true;
}

// The part of tile (tx, ty) inside the clipped rectangle.
struct Piece {
  int x0, y0, w, h;
  uint32_t tile;
  int element;  // first element inside the tile
};
// Tiles come from the planned range, so a piece has at least one pixel. x0 and y0 stay in plane
// coordinates for memoryAt, while element is the same pixel's index inside the tile.
Piece pieceOf(const Job& j, uint32_t tx, uint32_t ty) {
  const Rect tile = TileGrid::tileRect(int(tx), int(ty));
  const int x0 = std::max(tile.left, j.c.left), x1 = std::min(j.c.right, tile.right);
  const int y0 = std::max(tile.top, j.c.top), y1 = std::min(j.c.bottom, tile.bottom);
  return {x0, y0, x1 - x0, y1 - y0, ty * uint32_t(j.tilesX) + tx, TileGrid::elementInTile(x0, y0)};
}

// Same-type components: a plain strided copy, element by element.
template <class T>
void stridedCopy(uint8_t* dst, const uint8_t* src, int w, int h, int dstStep, int srcStep, int64_t dstRow,
                 int64_t srcRow) {
  for (int y = 0; y < h; ++y, dst += dstRow, src += srcRow) {
    uint8_t* d = dst;
    const uint8_t* s = src;
    // memcpy of one element: interleaved components need not be aligned.
    for (int x = 0; x < w; ++x, d += dstStep, s += srcStep) std::memcpy(d, s, sizeof(T));
  }
}

// Converts (or, for equal types of 1, 2 or 4 bytes, copies) w x h elements.
void moveElements(uint8_t* dst, const uint8_t* src, int dstType, int srcType, int w, int h, int dstStep, int srcStep,
                  int64_t dstRow, int64_t srcRow) {
  if (dstType == srcType) {
    switch (elementSizeOf(dstType)) {
    case 1: return stridedCopy<uint8_t>(dst, src, w, h, dstStep, srcStep, dstRow, srcRow);
    case 2: return stridedCopy<uint16_t>(dst, src, w, h, dstStep, srcStep, dstRow, srcRow);
    case 4: return stridedCopy<uint32_t>(dst, src, w, h, dstStep, srcStep, dstRow, srcRow);
    default: break;
    }
  }
  convertMemoryStrided(dst, src, dstType, srcType, w, h, dstStep, srcStep, int32_t(dstRow), int32_t(srcRow));
}

// Offsets count from the requested corner. For columns -10 to 90 at 4 bytes per pixel, plane
// column 0 lies 40 bytes into its row.
uint8_t* memoryAt(const Job& j, int x, int y) {
  return j.memory + (y - j.r.top) * j.stride + int64_t(x - j.r.left) * j.pixelSize;
}

}  // namespace

// Fills a component from one value where its tile is constant and moves elements where it is not.
// A component whose channel is absent keeps whatever the memory held, except alpha, which gets a
// full value.
template <>
void tGetData<PixelPlane>(const PixelPlane& plane, const Rect& r, void* memory, uint32_t stride,
                          const PixelFormat& format) {
  Job job;
  if (!plan(plane, r, memory, stride, format.pixelSize, job)) return;
  const PixelFormat f = format;
  const PixelPlane* p = &plane;
  // The lambda borrows job and f by reference, so both must stay alive until the last tile row is
  // done.
  MT::parallelFor(job.row0, job.row1, [&job, &f, p](uint32_t rowBegin, uint32_t rowEnd) {
    DataChannel::TileReadOnly cursor;
    uint8_t value[8], converted[8];
    for (uint32_t ty = rowBegin; ty < rowEnd; ++ty)
      for (uint32_t tx = job.col0; tx < job.col1; ++tx) {
        const Piece pc = pieceOf(job, tx, ty);
        for (int i = 0; i < f.count; ++i) {
          const int id = f.channels[i].id;
          if (id == 0) continue;
          // Type and offset are both looked up at e, the position the format gives for this id,
          // and not at i.
          const int e = f.position(id);
          const int type = f.channels[e].type;
          const uint32_t esize = elementSizeOf(type);
          uint8_t* dst = memoryAt(job, pc.x0, pc.y0) + f.offsets[e];
          const DataChannel* ch = id < kPlaneIdEnd ? p->channel(id) : nullptr;
          if (ch && ch->isTileUniform(pc.tile)) {
            ch->tileValue(pc.tile, value);
            const void* v = value;
            if (ch->type() != type) {
              convertMemory(converted, value, type, ch->type(), 1);
              v = converted;
            }
            fillPixelsStrided(dst, v, esize, uint32_t(pc.w), uint32_t(pc.h), f.pixelSize, int32_t(job.stride));
          } else if (ch) {
            cursor.reset(ch);
            cursor.switchTo(pc.tile);
            const uint32_t es = ch->elementSize();
            const auto* src = static_cast<const uint8_t*>(cursor.data()) + size_t(pc.element) * es;
            moveElements(dst, src, type, ch->type(), pc.w, pc.h, f.pixelSize, int32_t(es), job.stride,
                         Detail::kTileSize * es);
          } else if (id == kAlphaId) {
            // A plane without alpha reads as fully opaque: the 8-bit value 255 is converted to the
            // component's type and spread over the piece.
            const uint8_t full = 255;
            convertMemory(value, &full, type, kTypeU8, 1);
            fillPixelsStrided(dst, value, esize, uint32_t(pc.w), uint32_t(pc.h), f.pixelSize, int32_t(job.stride));
          }
        }
      }
  });
}

// Components for which the plane has no channel are ignored; none is created for them.
template <>
void tSetData<PixelPlane>(PixelPlane& plane, const Rect& r, const void* memory, uint32_t stride,
                          const PixelFormat& format) {
  Job job;
  // The const is dropped only to share Job with the read path; the memory is not written here.
  if (!plan(plane, r, const_cast<void*>(memory), stride, format.pixelSize, job)) return;
  const PixelFormat f = format;
  // Made private once, before the workers start, so every job writes the
  // same channel object.
  DataChannel* channels[PixelFormat::kMaxEntries] = {};
  for (int i = 0; i < f.count; ++i) {
    const int id = f.channels[i].id;
    if (id != 0 && id < kPlaneIdEnd && plane.hasChannel(id)) channels[i] = plane.writableChannel(id);
  }
  // Each job covers whole tile rows, so no two jobs open the same tile for writing.
  MT::parallelFor(job.row0, job.row1, [&job, &f, &channels](uint32_t rowBegin, uint32_t rowEnd) {
    for (uint32_t ty = rowBegin; ty < rowEnd; ++ty)
      for (uint32_t tx = job.col0; tx < job.col1; ++tx) {
        const Piece pc = pieceOf(job, tx, ty);
        for (int i = 0; i < f.count; ++i) {
          DataChannel* ch = channels[i];
          if (!ch) continue;
          const int e = f.position(f.channels[i].id);
          DataChannel::TileReadWrite w(ch, pc.tile, DataChannel::TileReadWrite::kFullTest);
          const uint32_t es = ch->elementSize();
          auto* dst = static_cast<uint8_t*>(w.data()) + size_t(pc.element) * es;
          const uint8_t* src = memoryAt(job, pc.x0, pc.y0) + f.offsets[e];
          moveElements(dst, src, ch->type(), f.channels[e].type, pc.w, pc.h, int32_t(es), f.pixelSize,
                       Detail::kTileSize * es, job.stride);
        }
      }
  });
}

// The conversion's input side describes the plane and its output side the caller's memory. All
// channels are checked before anything is written, which is why a false result leaves the memory
// untouched. An input format without entries returns true with no work done.
bool getDataCMM(const PixelPlane& plane, const Rect& r, void* memory, uint32_t stride, CMM::cProcessing& x) {
  const PixelFormat in = pixelFormatFromCMM(x.inputFormat());
  const int outBytes = bytesPerPixelOfWord(x.outputFormat());
  if (in.count == 0) return true;
  for (int i = 0; i < in.count; ++i) {
    const int id = in.channels[i].id;
    if (id != 0 && (id >= kPlaneIdEnd || !plane.hasChannel(id))) return false;
  }
  Job job;
  if (!plan(plane, r, memory, stride, outBytes, job)) return true;
  // Room for one tile row of packed pixels, the longest run converted at once.
  std::vector<uint8_t> work(size_t(in.pixelSize) * Detail::kTileSize, 0);
  std::vector<uint8_t> pixel(size_t(outBytes), 0);
  DataChannel::TileReadOnly cursors[PixelFormat::kMaxEntries];
  for (uint32_t ty = job.row0; ty < job.row1; ++ty)
    for (uint32_t tx = job.col0; tx < job.col1; ++tx) {
      const Piece pc = pieceOf(job, tx, ty);
      const int uniform = Detail::openReadCursors(cursors, plane, in, pc.tile);
      uint8_t* out = memoryAt(job, pc.x0, pc.y0);
      // When every entry is constant all pixels of the piece are equal, so one converted pixel is
      // filled across it. A single varying entry is enough to need the row loop.
      if (uniform == in.count) {
        Detail::packPixels(work.data(), cursors, in, 0, 1);
        x.Process(work.data(), pixel.data(), 1);
        fillPixels(out, pixel.data(), uint32_t(outBytes), uint32_t(pc.w), uint32_t(pc.h), int32_t(job.stride));
      } else {
        for (int row = 0; row < pc.h; ++row) {
          Detail::packPixels(work.data(), cursors, in, pc.element + Detail::kTileSize * row, uint32_t(pc.w));
          x.Process(work.data(), out + row * job.stride, pc.w);
        }
      }
    }
  return true;
}

// Runs the opposite way to getDataCMM: here the output side describes the plane. The channel check
// comes before a tile is opened for writing, so a false result leaves the plane unchanged.
bool setDataCMM(PixelPlane& plane, const Rect& r, const void* memory, uint32_t stride, CMM::cProcessing& x) {
  const PixelFormat out = pixelFormatFromCMM(x.outputFormat());
  const int inBytes = bytesPerPixelOfWord(x.inputFormat());
  if (out.count == 0) return true;
  for (int i = 0; i < out.count; ++i) {
    const int id = out.channels[i].id;
    if (id != 0 && (id >= kPlaneIdEnd || !plane.hasChannel(id))) return false;
  }
  Job job;
  if (!plan(plane, r, const_cast<void*>(memory), stride, inBytes, job)) return true;
  std::vector<uint8_t> work(size_t(out.pixelSize) * Detail::kTileSize, 0);
  DataChannel::TileReadWrite cursors[PixelFormat::kMaxEntries];
  for (uint32_t ty = job.row0; ty < job.row1; ++ty)
    for (uint32_t tx = job.col0; tx < job.col1; ++tx) {
      const Piece pc = pieceOf(job, tx, ty);
      Detail::openWriteCursors(cursors, plane, out, pc.tile, DataChannel::TileReadWrite::kFullTest);
      const uint8_t* in = memoryAt(job, pc.x0, pc.y0);
      for (int row = 0; row < pc.h; ++row) {
        // The converted row is interleaved while the plane keeps its channels apart, so it passes
        // through work before being split.
        x.Process(in + row * job.stride, work.data(), pc.w);
        Detail::unpackPixels(cursors, work.data(), out, pc.element + Detail::kTileSize * row, uint32_t(pc.w));
      }
      // The cursors outlive the loop body, so they are released here before the next tile is
      // opened.
      for (auto& c : cursors) c.release();
    }
  return true;
}

}  // namespace Tavro::DataStorage
