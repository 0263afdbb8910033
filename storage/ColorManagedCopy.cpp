/*
 * Copies a rectangle or region of one plane into another, converting colour on the way. Each
 * copy() first asks for a conversion between the planes; with one, the converted colour is written
 * first and the non-colour channels follow in a second, plain copy. The rectangle version may
 * split its conversion into parallel bands, the region version converts its rectangles one after
 * another. Both end in Detail::copyConverted(), which packs source samples into pixels, runs the
 * conversion and unpacks the result tile by tile.
 */
#include "storage/ColorManagedCopy.h"

#include "core/JobsPool.h"
#include "storage/PixelPacking.h"
#include "storage/PlaneCopy.h"
#include "storage/TileGrid.h"

#include <algorithm>

namespace Tavro::DataStorage {

namespace {

using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

using TileGrid::clipTo;
using TileGrid::Span;
using TileGrid::tileSpan;

}  // namespace

namespace Detail {

// Clips to the source, moves the result to the destination, clips there and maps back, so sr and
// dr have the same size. With r.left = -10 and p.x = 5, ten columns are dropped, the copy starts
// at x = 15 and dx is 15.
void copyConverted(PixelPlane& d, const PixelPlane& s, CMM::cProcessing& x, const Rect& r, const Point& p) {
  if (r.isEmpty()) return;
  const Rect rc = clipTo(r, s.width(), s.height());
  if (rc.isEmpty()) return;
  const Point pc(p.x + rc.left - r.left, p.y + rc.top - r.top);
  const Rect dr = clipTo(Rect(pc.x, pc.y, pc.x + rc.width(), pc.y + rc.height()), d.width(), d.height());
  if (dr.isEmpty()) return;
  const int dx = pc.x - rc.left, dy = pc.y - rc.top;  // source to destination
  const Rect sr = dr.translated(-dx, -dy);

  const PixelFormat in = pixelFormatFromCMM(x.inputFormat());
  const PixelFormat out = pixelFormatFromCMM(x.outputFormat());
  if (in.count == 0 || out.count == 0) return;
  // Room for one tile of pixels each, the most a single Process() call below handles.
  uint8_t* bufIn = scratchBuffer1(size_t(in.pixelSize) * Detail::kTileElements, false);
  uint8_t* bufOut = scratchBuffer2(size_t(out.pixelSize) * Detail::kTileElements, false);
  DataChannel::TileReadOnly readers[PixelFormat::kMaxEntries];
  DataChannel::TileReadWrite writers[PixelFormat::kMaxEntries];

  const Span rows = tileSpan(sr.top, sr.bottom), cols = tileSpan(sr.left, sr.right);
  for (int ty = rows.first; ty < rows.last; ++ty)
    for (int tx = cols.first; tx < cols.last; ++tx) {
      const Rect piece = sr.intersected(TileGrid::tileRect(tx, ty));
      if (piece.isEmpty()) continue;
      const uint32_t srcTile = uint32_t(ty * s.tilesX() + tx);
      int uniform = openReadCursors(readers, s, in, srcTile);
      // Unless the offset is a multiple of the tile size, the piece of one source tile can
      // straddle destination tiles, up to four of them.
      const Rect moved = piece.translated(dx, dy);
      const Span drows = tileSpan(moved.top, moved.bottom), dcols = tileSpan(moved.left, moved.right);
      for (int uy = drows.first; uy < drows.last; ++uy)
        for (int ux = dcols.first; ux < dcols.last; ++ux) {
          const Rect dp = moved.intersected(TileGrid::tileRect(ux, uy));
          if (dp.isEmpty()) continue;
          const uint32_t dstTile = uint32_t(uy * d.tilesX() + ux);
          openWriteCursors(writers, d, out, dstTile, 0);
          // When every input channel is uniform over this source tile, one converted pixel stands
          // for the whole piece and the destination is filled with it.
          if (uniform == in.count) {
            packPixels(bufIn, readers, in, 0, 1);
            x.Process(bufIn, bufOut, 1);
            int w = 0;
            for (int i = 0; i < out.count; ++i) {
              const int id = out.channels[i].id;
              if (id == 0) continue;
              // The write cursor is given back before fill() works on the same channel. w advances
              // only for entries with an id.
              writers[w++].release();
              if (DataChannel* ch = d.writableChannel(id)) ch->fill(dp, bufOut + out.offsets[out.position(id)]);
            }
            // Later destination tiles of this source tile take the general
            // path, which gives the same pixels.
            uniform = 0;
          } else {
            const int sx = dp.left - dx, sy = dp.top - dy;
            int srcStart = TileGrid::elementInTile(sx, sy);
            int dstStart = TileGrid::elementInTile(dp.left, dp.top);
            // A piece as wide as a tile covers full rows on both sides, so its rows follow each
            // other without gaps and go through as one run. Narrower pieces go row by row,
            // stepping one tile width each time.
            if (dp.width() == Detail::kTileSize) {
              const uint32_t n = uint32_t(Detail::kTileSize * dp.height());
              packPixels(bufIn, readers, in, srcStart, n);
              x.Process(bufIn, bufOut, int32_t(n));
              unpackPixels(writers, bufOut, out, dstStart, n);
            } else {
              for (int row = 0; row < dp.height();
                   ++row, srcStart += Detail::kTileSize, dstStart += Detail::kTileSize) {
                packPixels(bufIn, readers, in, srcStart, uint32_t(dp.width()));
                x.Process(bufIn, bufOut, dp.width());
                unpackPixels(writers, bufOut, out, dstStart, uint32_t(dp.width()));
              }
            }
          }
        }
    }
}

}  // namespace Detail

namespace {

// The converted copy in bands of whole tile rows over the job pool. Where
// the copy keeps the tile grid (it moves by whole tiles down and across),
// each band writes tiles of its own, and each tile is converted exactly as
// the single pass would: the same pieces, the same conversion.
void copyConvertedInBands(PixelPlane& d, const PixelPlane& s, CMM::cProcessing& x, const Rect& r, const Point& p) {
  const Rect rc = clipTo(r, s.width(), s.height());
  const Span rows = tileSpan(rc.top, rc.bottom);
  // A move by whole tiles, in either direction, gives each source tile row a destination tile row
  // of its own. With any other offset two bands could write into the same destination tile.
  const bool keepsGrid = (p.x - r.left) % Detail::kTileSize == 0 && (p.y - r.top) % Detail::kTileSize == 0;
  if (rc.isEmpty() || !keepsGrid || rows.last - rows.first < 2) {
    Detail::copyConverted(d, s, x, r, p);
    return;
  }
  // A channel shared with another plane is made this plane's own once,
  // here, before the bands write into it side by side.
  const PixelFormat out = pixelFormatFromCMM(x.outputFormat());
  for (int i = 0; i < out.count; ++i)
    if (out.channels[i].id > 0 && out.channels[i].id < kPlaneIdEnd) d.writableChannel(out.channels[i].id);
  MT::parallelFor(uint32_t(rows.first), uint32_t(rows.last), [&](uint32_t begin, uint32_t end) {
    // The band is cut to the clipped rectangle and its destination point shifts by the same
    // amount, so every band keeps the source-to-destination offset p - r.
    const Rect band(rc.left, std::max(rc.top, int(begin) * Detail::kTileSize), rc.right,
                    std::min(rc.bottom, int(end) * Detail::kTileSize));
    Detail::copyConverted(d, s, x, band, Point(p.x + band.left - r.left, p.y + band.top - r.top));
  });
}

}  // namespace

void copy(PixelPlane& d, const PixelPlane& s, const Rect& r, const Point& p) {
  CMM::cProcessing::ptr_t x = Detail::makePlaneConversion(s, d);
  if (!x) {
    // The overload with a channel mask is the plain copy, so this is no recursion.
    copy(d, s, s.channelMask(kPlaneIdBits), r, p);
    return;
  }
  copyConvertedInBands(d, s, *x, r, p);
  const ChannelSet extras = s.channelMask(kNonColourBits);
  if (extras) copy(d, s, extras, r, p);
}

void copy(PixelPlane& d, const PixelPlane& s, const Tavro::Detail::Region& region, const Point& o) {
  CMM::cProcessing::ptr_t x = Detail::makePlaneConversion(s, d);
  if (!x) {
    copy(d, s, s.channelMask(kPlaneIdBits), region, o);
    return;
  }
  // copyConverted() takes a destination point and not a distance, so the offset is added to each
  // rectangle's corner.
  for (const Rect& r : region) Detail::copyConverted(d, s, *x, r, Point(r.left + o.x, r.top + o.y));
  const ChannelSet extras = s.channelMask(kNonColourBits);
  if (extras) copy(d, s, extras, region, o);
}

}  // namespace Tavro::DataStorage
