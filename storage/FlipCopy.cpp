/*
 * Copies a rectangle between channels with columns, rows, both or neither reversed, converting
 * elements where the types differ. The request is first clipped until source and destination have
 * equal size, and an overlap within one channel is removed by a temporary. Jobs then take
 * destination tiles; each tile's area is mapped back to the source, split at source tile borders
 * and copied piece by piece.
 */
#include "storage/FlipCopy.h"

#include "core/JobsPool.h"
#include "storage/ChannelCopy.h"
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

// Read by all jobs and changed by none. It points at the caller's channels, and its two rectangles
// are already clipped and equal in size.
struct FlipWork {
  DataChannel* dst;
  const DataChannel* src;
  DataChannel::TileRange grid;
  Rect dstRect;
  bool flipX, flipY;
  Rect srcRect;
};

// Copies one piece of one source tile to its mirrored place in the tile of
// the write cursor (whose top-left is (tileX, tileY)).
void copyPiece(const FlipWork& w, uint8_t* tile, int tileX, int tileY, uint32_t sIndex, const Rect& piece, int x,
               int y) {
  const uint32_t des = w.dst->elementSize(), ses = w.src->elementSize();
  const bool sameType = w.dst->type() == w.src->type();
  const int width = piece.width(), height = piece.height();
  uint8_t* d = tile + size_t((x - tileX) + kTileSize * (y - tileY)) * des;
  const DataChannel::TileReadOnly in(w.src, sIndex);
  // A constant tile looks the same mirrored, so its value is converted at most once and filled,
  // whichever flags are set.
  if (in.tile()->state() == Tile::Uniform) {
    uint8_t v[256], converted[256];
    in.value(v);
    const void* value = v;
    if (!sameType) {
      convertMemory(converted, v, w.dst->type(), w.src->type(), 1);
      value = converted;
    }
    fillPixels(d, value, des, uint32_t(width), uint32_t(height), int32_t(kTileSize * des));
    return;
  }
  const int sTileX = piece.left & ~(kTileSize - 1), sTileY = piece.top & ~(kTileSize - 1);
  // Reading starts at the source pixel that lands top left in the destination piece, so a mirrored
  // axis starts at its last column or row and steps backwards.
  const int firstCol = (w.flipX ? piece.right - 1 : piece.left) - sTileX;
  const int firstRow = (w.flipY ? piece.bottom - 1 : piece.top) - sTileY;
  const int colStep = w.flipX ? -1 : 1, rowStep = w.flipY ? -kTileSize : kTileSize;
  const uint8_t* s = in.as<uint8_t>() + size_t(firstCol + kTileSize * firstRow) * ses;
  // ses is unsigned, so the row step is widened to a signed type before the product; a negative
  // step would otherwise wrap.
  for (int j = 0; j < height; ++j, d += kTileSize * des, s += intptr_t(rowStep) * ses) {
    // A top-bottom flip alone keeps the order within a row, so rows still copy whole.
    if (sameType && !w.flipX) {
      std::memcpy(d, s, size_t(width) * des);
      continue;
    }
    for (int i = 0; i < width; ++i) {
      const uint8_t* se = s + intptr_t(i) * colStep * intptr_t(ses);
      if (sameType)
        std::memcpy(d + size_t(i) * des, se, des);
      else
        convertMemory(d + size_t(i) * des, se, w.dst->type(), w.src->type(), 1);
    }
  }
}

void runTile(const FlipWork& w, uint32_t index) {
  const uint32_t columns = w.grid.columns();
  const int tx = int(w.grid.col0 + index % columns), ty = int(w.grid.row0 + index / columns);
  const Rect part = Rect(tx * kTileSize, ty * kTileSize, tx * kTileSize + kTileSize, ty * kTileSize + kTileSize)
                        .intersected(w.dstRect);
  DataChannel::TileReadWrite out(w.dst, uint32_t(ty) * w.dst->tilesAcross() + uint32_t(tx));
  // A mirrored axis is measured from the far edge. With 64-pixel tiles, both rectangles spanning
  // columns 0 to 100 and eFlipLeftRight set, the destination part 0 to 64 reads source columns 36
  // to 100.
  const int sl = w.srcRect.left + (w.flipX ? w.dstRect.right - part.right : part.left - w.dstRect.left);
  const int st = w.srcRect.top + (w.flipY ? w.dstRect.bottom - part.bottom : part.top - w.dstRect.top);
  const Rect sPart(sl, st, sl + part.width(), st + part.height());
  const DataChannel::TileRange sr = DataChannel::tileRange(sPart);
  // The source part need not line up with tiles, so it can touch two tile columns and two tile
  // rows.
  for (uint32_t sty = sr.row0; sty < sr.row1; ++sty)
    for (uint32_t stx = sr.col0; stx < sr.col1; ++stx) {
      const Rect piece = Rect(int(stx) * kTileSize, int(sty) * kTileSize, int(stx) * kTileSize + kTileSize,
                              int(sty) * kTileSize + kTileSize)
                             .intersected(sPart);
      if (piece.isEmpty()) continue;
      // In the same example, source piece 36 to 64 goes to x = 100 - 64 = 36 and piece 64 to 100
      // goes to x = 0.
      const int x = part.left + (w.flipX ? sPart.right - piece.right : piece.left - sPart.left);
      const int y = part.top + (w.flipY ? sPart.bottom - piece.bottom : piece.top - sPart.top);
      copyPiece(w, out.as<uint8_t>(), tx * kTileSize, ty * kTileSize, sty * w.src->tilesAcross() + stx, piece, x, y);
    }
}

}  // namespace

void flipCopy(DataChannel& dst, const DataChannel& src, Rect srcRect, Point dstPoint, QFlags<eFlipMode> flags) {
  const bool fx = flags.testFlag(eFlipLeftRight), fy = flags.testFlag(eFlipTopBottom);
  int l = srcRect.left, t = srcRect.top, r = srcRect.right, b = srcRect.bottom;
  int dl = dstPoint.x, dt = dstPoint.y, dr = dl + (r - l), db = dt + (b - t);
  // Each cut on one side moves the matching edge of the other rectangle:
  // the same edge unmirrored, the opposite edge mirrored.
  if (l < 0) {
    // Source columns -10 to 50 mirrored onto 0 to 60 lose 10 here. The missing columns would have
    // landed at the right, so the destination becomes 0 to 50.
    const int cut = -l;
    if (fx)
      dr -= cut;
    else
      dl += cut;
    l = 0;
  }
  if (r > src.width()) {
    const int ex = r - src.width();
    if (fx)
      dl += ex;
    else
      dr -= ex;
    r = src.width();
  }
  if (t < 0) {
    const int cut = -t;
    if (fy)
      db -= cut;
    else
      dt += cut;
    t = 0;
  }
  if (b > src.height()) {
    const int ex = b - src.height();
    if (fy)
      dt += ex;
    else
      db -= ex;
    b = src.height();
  }
  if (dl < 0) {
    const int cut = -dl;
    if (fx)
      r -= cut;
    else
      l += cut;
    dl = 0;
  }
  if (dr > dst.width()) {
    const int ex = dr - dst.width();
    if (fx)
      l += ex;
    else
      r -= ex;
    dr = dst.width();
  }
  if (dt < 0) {
    const int cut = -dt;
    if (fy)
      b -= cut;
    else
      t += cut;
    dt = 0;
  }
  if (db > dst.height()) {
    const int ex = db - dst.height();
    if (fy)
      t += ex;
    else
      b -= ex;
    db = dst.height();
  }
  if (!(r > l && b > t)) return;

  const Rect sRect(l, t, r, b), dRect(dl, dt, dr, db);
  if (&dst == &src && sRect.intersects(dRect)) {
    // Jobs would read pixels that other jobs are overwriting.
    DataChannel copyOfSource(sRect.width(), sRect.height(), src.type());
    // The temporary is a different object from dst, so the nested call cannot take this branch
    // again.
    copy(copyOfSource, src, sRect, Point(0, 0));
    flipCopy(dst, copyOfSource, Rect(0, 0, sRect.width(), sRect.height()), dRect.topLeft(), flags);
    return;
  }
  const FlipWork work{&dst, &src, DataChannel::tileRange(dRect), dRect, fx, fy, sRect};
  const uint32_t count = work.grid.columns() * work.grid.rows();
  MT::parallelFor(
      0, count,
      [&work](uint32_t begin, uint32_t end) {
        for (uint32_t i = begin; i < end; ++i) runTile(work, i);
      },
      1, uint32_t(MT::workerCount));
}

}  // namespace Tavro::DataStorage
