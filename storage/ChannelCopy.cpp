#include "storage/ChannelCopy.h"

#include "core/JobsPool.h"
#include "storage/ConvertMemory.h"
#include "storage/FillKernels.h"

#include <algorithm>
#include <cstring>

namespace Tavro::DataStorage {

using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;
using Detail::kTileSize;
using Detail::Tile;

namespace {

// Transfers use at most three threads: more saturate memory bandwidth
// without speeding the copy.
constexpr uint32_t kTransferThreads = 3;

inline uint32_t tileNumberOf(const DataChannel& c, int tx, int ty) {
  return uint32_t(ty) * c.tilesAcross() + uint32_t(tx);
}

// Copies area a, which lies in one destination tile and one source tile;
// (ox, oy) moves destination coordinates to source coordinates.
void copyPiece(DataChannel& dst, const DataChannel& src, const Rect& a, int ox, int oy) {
  const int dtx = a.left / kTileSize, dty = a.top / kTileSize;
  const int stx = (a.left + ox) / kTileSize, sty = (a.top + oy) / kTileSize;
  const uint32_t dIndex = tileNumberOf(dst, dtx, dty), sIndex = tileNumberOf(src, stx, sty);
  if (a.width() == kTileSize && a.height() == kTileSize && a.left % kTileSize == 0 && a.top % kTileSize == 0 &&
      (a.left + ox) % kTileSize == 0 && (a.top + oy) % kTileSize == 0 && dst.elementSize() == src.elementSize()) {
    dst.shareTile(dIndex, src, sIndex);
    return;
  }
  const uint32_t des = dst.elementSize(), ses = src.elementSize();
  // A piece of a whole tile replaces everything the tile held.
  const bool whole = a.width() == kTileSize && a.height() == kTileSize;
  DataChannel::TileReadWrite out(dst, dIndex, whole ? DataChannel::TileReadWrite::kOverwrite : 0);
  auto* d = out.as<uint8_t>() + size_t((a.left - dtx * kTileSize) + kTileSize * (a.top - dty * kTileSize)) * des;
  const DataChannel::TileReadOnly in(src, sIndex);
  if (in.tile()->state() == Tile::Uniform) {
    uint8_t v[256], converted[256];
    in.value(v);
    const void* fillValue = v;
    if (dst.type() != src.type()) {
      convertMemory(converted, v, dst.type(), src.type(), 1);
      fillValue = converted;
    }
    fillPixels(d, fillValue, des, uint32_t(a.width()), uint32_t(a.height()), int32_t(kTileSize * des));
    return;
  }
  const int sx = a.left + ox - stx * kTileSize, sy = a.top + oy - sty * kTileSize;
  const auto* s = in.as<uint8_t>() + size_t(sx + kTileSize * sy) * ses;
  convertMemoryStrided(d, s, dst.type(), src.type(), a.width(), a.height(), int32_t(des), int32_t(ses),
                       int32_t(kTileSize * des), int32_t(kTileSize * ses));
}

}  // namespace

void copy(DataChannel& dst, const DataChannel& src, Rect srcRect, Point dstPoint) {
  if (srcRect.isEmpty()) return;
  Rect s = srcRect.intersected(src.bounds());
  if (s.isEmpty()) return;
  const int dx = dstPoint.x + (s.left - srcRect.left), dy = dstPoint.y + (s.top - srcRect.top);
  const Rect d0(dx, dy, dx + s.width(), dy + s.height());
  const Rect d = d0.intersected(dst.bounds());
  if (d.isEmpty()) return;
  s = Rect(s.left + (d.left - d0.left), s.top + (d.top - d0.top), s.right - (d0.right - d.right),
           s.bottom - (d0.bottom - d.bottom));
  // Source coordinate = destination coordinate + (ox, oy).
  const int ox = s.left - d.left, oy = s.top - d.top;
  const DataChannel::TileRange sr = DataChannel::tileRange(s);
  for (uint32_t sty = sr.row0; sty < sr.row1; ++sty)
    for (uint32_t stx = sr.col0; stx < sr.col1; ++stx) {
      const Rect sTile(int(stx) * kTileSize, int(sty) * kTileSize, int(stx) * kTileSize + kTileSize,
                       int(sty) * kTileSize + kTileSize);
      const Rect sPart = sTile.intersected(s);
      if (sPart.isEmpty()) continue;
      const Rect dPart = sPart.translated(-ox, -oy);
      const DataChannel::TileRange dr = DataChannel::tileRange(dPart);
      for (uint32_t dty = dr.row0; dty < dr.row1; ++dty)
        for (uint32_t dtx = dr.col0; dtx < dr.col1; ++dtx) {
          const Rect dTile(int(dtx) * kTileSize, int(dty) * kTileSize, int(dtx) * kTileSize + kTileSize,
                           int(dty) * kTileSize + kTileSize);
          const Rect a = dTile.intersected(dPart);
          if (!a.isEmpty()) copyPiece(dst, src, a, ox, oy);
        }
    }
}

void copy(DataChannel& dst, const Tavro::Detail::Region& region, const DataChannel& src, Point offset) {
  for (const Rect& r : region) {
    const Rect s = r.translated(-offset.x, -offset.y).intersected(src.bounds());
    if (!s.isEmpty()) copy(dst, src, s, Point(s.left + offset.x, s.top + offset.y));
  }
}

namespace {

// Calls perTile(cursor, columns x0..x1, rows y0..y1) for each tile of rect.
// Each job is one row of tiles (a fixed piece, whatever the worker count),
// walked left to right so that the band's rows are read or written in
// order. Tiles that rect covers whole are entered with wholeFlags, the
// others with flags.
template <class Cursor, class Channel, class PerTile>
void forEachTile(Channel& channel, const Rect& rect, uint32_t flags, uint32_t wholeFlags, const PerTile& perTile) {
  if (rect.isEmpty()) return;
  const DataChannel::TileRange range = DataChannel::tileRange(rect);
  MT::parallelFor(
      range.row0, range.row1,
      [&](uint32_t begin, uint32_t end) {
        Cursor part(&channel, ~0u, flags);
        Cursor whole(&channel, ~0u, wholeFlags);
        for (uint32_t r = begin; r < end; ++r) {
          const int row = int(r);
          const int y0 = std::max(row * kTileSize, rect.top), y1 = std::min(rect.bottom, row * kTileSize + kTileSize);
          for (uint32_t c = range.col0; c < range.col1; ++c) {
            const int col = int(c);
            const int x0 = std::max(rect.left, col * kTileSize), x1 = std::min(rect.right, col * kTileSize + kTileSize);
            Cursor& cursor = x1 - x0 == kTileSize && y1 - y0 == kTileSize ? whole : part;
            cursor.switchTo(uint32_t(row) * channel.tilesAcross() + c);
            perTile(cursor, x0, x1, y0, y1);
          }
        }
      },
      1, kTransferThreads);
}

struct ReadCursor : DataChannel::TileReadOnly {
  ReadCursor(const DataChannel* c, uint32_t n, uint32_t) : TileReadOnly(c, n) {}
};

// Copies rows y0..y1 of `bytes` bytes each between strided memory; a whole
// tile row of a known element size is one fixed-size move, which the
// compiler turns into a few vector moves instead of a library call.
template <uint32_t kElement>
void copyRows(uint8_t* d, intptr_t dStride, const uint8_t* s, intptr_t sStride, int rows, size_t bytes) {
  if (kElement && bytes == size_t(kTileSize) * kElement) {
    for (int y = 0; y < rows; ++y, d += dStride, s += sStride) std::memcpy(d, s, size_t(kTileSize) * kElement);
    return;
  }
  for (int y = 0; y < rows; ++y, d += dStride, s += sStride) std::memcpy(d, s, bytes);
}

void copyRowsOf(uint32_t es, uint8_t* d, intptr_t dStride, const uint8_t* s, intptr_t sStride, int rows, size_t bytes) {
  switch (es) {
  case 1: copyRows<1>(d, dStride, s, sStride, rows, bytes); break;
  case 2: copyRows<2>(d, dStride, s, sStride, rows, bytes); break;
  case 4: copyRows<4>(d, dStride, s, sStride, rows, bytes); break;
  default: copyRows<0>(d, dStride, s, sStride, rows, bytes); break;
  }
}

}  // namespace

void setData(DataChannel& channel, const Rect& rect, const void* data, int32_t stride) {
  const uint32_t es = channel.elementSize();
  const auto* base = static_cast<const uint8_t*>(data);
  // A tile covered whole replaces what it held (a shared tile, such as a
  // new channel's zero tile, is not copied first).
  forEachTile<DataChannel::TileReadWrite>(
      channel, rect, DataChannel::TileReadWrite::kFullTest,
      DataChannel::TileReadWrite::kFullTest | DataChannel::TileReadWrite::kOverwrite,
      [&](DataChannel::TileReadWrite& cursor, int x0, int x1, int y0, int y1) {
        auto* tile = cursor.as<uint8_t>() + size_t((x0 % kTileSize) + kTileSize * (y0 % kTileSize)) * es;
        const uint8_t* from = base + intptr_t(y0 - rect.top) * stride + intptr_t(x0 - rect.left) * es;
        copyRowsOf(es, tile, intptr_t(kTileSize) * es, from, stride, y1 - y0, size_t(x1 - x0) * es);
      });
}

void getData(const DataChannel& channel, const Rect& rect, void* data, int32_t stride) {
  const uint32_t es = channel.elementSize();
  auto* base = static_cast<uint8_t*>(data);
  forEachTile<ReadCursor>(channel, rect, 0, 0, [&](ReadCursor& cursor, int x0, int x1, int y0, int y1) {
    const auto* tile = cursor.as<uint8_t>() + size_t((x0 % kTileSize) + kTileSize * (y0 % kTileSize)) * es;
    uint8_t* to = base + intptr_t(y0 - rect.top) * stride + intptr_t(x0 - rect.left) * es;
    copyRowsOf(es, to, stride, tile, intptr_t(kTileSize) * es, y1 - y0, size_t(x1 - x0) * es);
  });
}

void prepareWrite(DataChannel& channel, const Rect& rect, uint32_t row0, uint32_t row1) {
  const Rect r = rect.intersected(channel.bounds());
  if (r.isEmpty()) return;
  const DataChannel::TileRange range = DataChannel::tileRange(r);
  const size_t tileBytes = size_t(Detail::kTileElements) * channel.elementSize();
  DataChannel::TileReadWrite cursor(&channel, ~0u, DataChannel::TileReadWrite::kOverwrite);
  for (uint32_t row = std::max(row0, range.row0); row < std::min(row1, range.row1); ++row) {
    if (int(row) * kTileSize < r.top || int(row) * kTileSize + kTileSize > r.bottom) continue;
    for (uint32_t col = range.col0; col < range.col1; ++col) {
      if (int(col) * kTileSize < r.left || int(col) * kTileSize + kTileSize > r.right) continue;
      const uint32_t n = tileNumberOf(channel, int(col), int(row));
      {
        const DataChannel::TileReadOnly look(&channel, n);
        if (look.tile()->ownerCount() < 2) continue;
      }
      // Zeros, as the shared tile of a new channel holds: what the tile
      // reads as only changes with the write that follows.
      cursor.switchTo(n);
      std::memset(cursor.as<uint8_t>(), 0, tileBytes);
    }
  }
}

}  // namespace Tavro::DataStorage
