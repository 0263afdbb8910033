/*
 * Applies an operation to a destination region tile by tile, for one to three inputs that may each
 * be shifted. The entry points pack their inputs into an array for drive, which checks types,
 * clips the region to what the channels can supply and cuts tiles into pieces that lie in a single
 * tile of every input. For uniform input or a trivial operation, classify may replace the work by
 * a copy, a fill or nothing; otherwise process computes the piece. An operation can carry state
 * from classify to the next process call, so the two must stay paired for each piece.
 */
#include "processing/ops/ChannelDrivers.h"

#include <QtGlobal>

#include <algorithm>

#include "core/ProgressData.h"
#include "processing/ops/RectList.h"
#include "storage/ConvertMemory.h"
#include "storage/FillKernels.h"
#include "storage/TileGrid.h"

namespace Tavro::DataStorage {

namespace {

using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;
using Region = Tavro::Detail::Region;

// Index 0 is the destination and i + 1 is input i. A mismatch ends the program through qFatal,
// because process casts its untyped pointers to the types the operation was built for.
void checkType(const BaseDataProcessing& op, int i, int channelType) {
  const int t = op.argType(i);
  if (t != channelType) qFatal("Different type of argument%d ( DataChannel: %d, Function: %d )\n", i, channelType, t);
}

// The operation's classify and process slots for k inputs, behind one shape.
template <int K>
struct Slots;
template <>
struct Slots<1> {
  static int classify(BaseDataProcessing& op, const void* const* u) { return op.classify(u[0]); }
  static void process(BaseDataProcessing& op, void* d, const void* const* p, const int32_t* e, int32_t t) {
    op.process(d, p[0], e, t);
  }
};
template <>
struct Slots<2> {
  static int classify(BaseDataProcessing& op, const void* const* u) { return op.classify(u[0], u[1]); }
  static void process(BaseDataProcessing& op, void* d, const void* const* p, const int32_t* e, int32_t t) {
    op.process(d, p[0], p[1], e, t);
  }
};
template <>
struct Slots<3> {
  static int classify(BaseDataProcessing& op, const void* const* u) { return op.classify(u[0], u[1], u[2]); }
  static void process(BaseDataProcessing& op, void* d, const void* const* p, const int32_t* e, int32_t t) {
    op.process(d, p[0], p[1], p[2], e, t);
  }
};

// Fills what is left of the target's region once the processed rectangles
// are taken out of it (all of it when nothing was processed).
void fillOutside(ChannelTarget& target, const Region* processed) {
  DataChannel& dst = *target.channel;
  std::uint8_t value[8] = {target.fillValue};
  if (dst.type() != kTypeU8) convertMemory(value, &target.fillValue, dst.type(), kTypeU8, 1);
  Region rest = target.region;
  if (processed)
    for (const Rect& r : processed->rects()) Detail::clipRects(rest, r);
  for (const Rect& r : rest.rects())
    if (!r.isEmpty()) dst.fill(r, value);
}

template <int K>
void drive(BaseDataProcessing& op, ChannelTarget& target, const ChannelSource* const* in, BaseProgressData* progress) {
  if (progress && progress->isCancelled()) return;
  DataChannel& dst = *target.channel;
  checkType(op, 0, dst.type());
  if (target.region.isEmpty()) return;
  const Rect b = target.region.bounds();
  for (int i = 0; i < K; ++i) checkType(op, i + 1, in[i]->channel->type());

  // Clip: the largest part of the box inside the target and, shifted, inside
  // every input.
  int cutL = std::min(0, b.left), cutT = std::min(0, b.top);
  int cutR = std::max(0, b.right - dst.width()), cutB = std::max(0, b.bottom - dst.height());
  for (int i = 0; i < K; ++i) {
    const ChannelSource& s = *in[i];
    cutL = std::min(cutL, b.left - s.offsetX);
    cutT = std::min(cutT, b.top - s.offsetY);
    cutR = std::max(cutR, b.right - s.offsetX - s.channel->width());
    cutB = std::max(cutB, b.bottom - s.offsetY - s.channel->height());
  }
  // Left and top cuts are at most 0, right and bottom cuts at least 0, so c never grows beyond b.
  // For columns 0 to 100 and an 80-wide input at offsetX 10, cutL is -10 and cutR is 10, so c
  // spans 10 to 90.
  Rect c(b.left - cutL, b.top - cutT, b.right - cutR, b.bottom - cutB);
  const bool clipped = c != b;
  if (c.isEmpty()) {
    // Nothing can be processed: the whole region lies outside.
    if (target.fillOutside) fillOutside(target, nullptr);
    return;
  }
  Region work = target.region;
  if (clipped) {
    Detail::offsetRects(work, -cutL, -cutT, -cutR, -cutB);
    c = work.bounds();
    if (c.isEmpty()) {
      if (target.fillOutside) fillOutside(target, nullptr);
      return;
    }
  }

  // Aligned means that each input's shift is a multiple of the tile size, so its tile edges
  // coincide with the destination's: a shift of 128 qualifies, 10 does not.
  bool aligned = true;
  Rect areas[K];
  Point offsets[K];
  for (int i = 0; i < K; ++i) {
    // The sign flips here: these offsets are added to destination coordinates to get input
    // coordinates.
    offsets[i] = Point(-in[i]->offsetX, -in[i]->offsetY);
    areas[i] = c.translated(offsets[i].x, offsets[i].y);
    aligned = aligned && TileGrid::inTile(c.left + offsets[i].x) == TileGrid::inTile(c.left) &&
              TileGrid::inTile(c.top + offsets[i].y) == TileGrid::inTile(c.top);
  }

  // The total uses the same tile ranges as the main loop, so each step there matches one counted
  // tile; a tile touched by two rectangles counts twice.
  if (progress) {
    int total = 0;
    for (const Rect& r : work.rects()) {
      const int c0 = TileGrid::tileOf(r.left), c1 = std::max(c0 + 1, TileGrid::tilesFor(r.right));
      const int r0 = TileGrid::tileOf(r.top), r1 = std::max(r0 + 1, TileGrid::tilesFor(r.bottom));
      total += (c1 - c0) * (r1 - r0);
    }
    progress->beginSteps(total);
  }

  // A trivial operation is classified even without uniform input. The alpha blend at opacity 0
  // then returns input 1, and at opacity 1 picks the union without the opacity factor.
  const bool trivial = op.isTrivial();
  const int dtype = dst.type();
  const std::uint32_t dsize = dst.elementSize();
  for (const Rect& r : work.rects()) {
    const int c0 = TileGrid::tileOf(r.left), c1 = std::max(c0 + 1, TileGrid::tilesFor(r.right));
    const int r0 = TileGrid::tileOf(r.top), r1 = std::max(r0 + 1, TileGrid::tilesFor(r.bottom));
    for (int ty = r0; ty < r1; ++ty)
      for (int tx = c0; tx < c1; ++tx) {
        DataChannel::TileReadOnly cursors[K];
        bool wasUniform[K] = {};
        for (int i = 0; i < K; ++i) cursors[i].reset(in[i]->channel);
        const std::uint32_t tileNumber = std::uint32_t(ty) * dst.tilesAcross() + std::uint32_t(tx);
        const Rect p = TileGrid::tileRect(tx, ty).intersected(c);
        // Tiles have the same size in all channels, so an input can cut a destination tile at one
        // column and one row at most. K inputs give up to K + 1 columns by K + 1 rows, 16 pieces
        // for three inputs.
        Rect pieces[(K + 1) * (K + 1)];
        int count = 0;
        if (!p.isEmpty()) {
          if (aligned)
            pieces[count++] = p;
          else
            Detail::splitByInputTiles(p, pieces, count, c, areas, offsets);
        }
        for (int pi = 0; pi < count; ++pi) {
          // Pieces are cut from the clip box, so the part outside the current rectangle is dropped
          // here.
          const Rect q = pieces[pi].intersected(r);
          if (q.isEmpty()) continue;
          const int w = q.width(), h = q.height();
          const bool full = w == 64 && h == 64;
          const void* ptrs[K];
          const void* uniform[K];
          std::uint32_t inTiles[K];
          bool anyUniform = false;
          for (int i = 0; i < K; ++i) {
            const DataChannel& ch = *in[i]->channel;
            const int xi = q.left + offsets[i].x, yi = q.top + offsets[i].y;
            const std::uint32_t ti = std::uint32_t(TileGrid::tileOf(yi)) * ch.tilesAcross() +
                                     std::uint32_t(TileGrid::tileOf(xi));
            inTiles[i] = ti;
            bool u;
            if (cursors[i].tileNumber() == ti) {
              // A piece just written may have changed the target's own tile.
              u = wasUniform[i] && &ch != &dst;
            } else {
              cursors[i].switchTo(ti);
              u = cursors[i].uniformState() != 0;
            }
            wasUniform[i] = u;
            ptrs[i] = static_cast<const std::uint8_t*>(cursors[i].data()) +
                      std::size_t(TileGrid::elementInTile(xi, yi)) * ch.elementSize();
            uniform[i] = u ? ptrs[i] : nullptr;
            anyUniform = anyUniform || u;
          }
          const std::size_t dstOffset = std::size_t(TileGrid::elementInTile(q.left, q.top)) * dsize;
          const int32_t stride = int32_t(TileGrid::kTileSize * dsize);
          int res = 0;
          // The result 0 means process the piece, -1 the output is uniform, -2 leave the
          // destination as it is, and 1 to K the output equals that input.
          if (anyUniform || trivial) res = Slots<K>::classify(op, uniform);
          if (res == -2) continue;
          if (res == -1) {
            // A uniform output is computed once and then spread. With F32 channels, a = 0, b = 0.5
            // and opacity 0.5, the alpha blend yields 0.25 here and the piece is filled with it.
            alignas(8) std::uint8_t one[8] = {};
            const int32_t ext[2] = {1, 1};
            Slots<K>::process(op, one, ptrs, ext, int32_t(tileNumber));
            if (full) {
              dst.fillTile(tileNumber, one);
            } else {
              DataChannel::TileReadWrite wc(dst, tileNumber, 0);
              fillPixels(static_cast<std::uint8_t*>(wc.data()) + dstOffset, one, dsize, std::uint32_t(w),
                         std::uint32_t(h), stride);
            }
            continue;
          }
          if (res >= 1 && res <= K) {
            const int n = res - 1;
            const DataChannel& src = *in[n]->channel;
            if (&src == &dst && inTiles[n] == tileNumber && offsets[n] == Point(0, 0)) {
              // The piece already holds its result.
              DataChannel::TileReadWrite wc(dst, tileNumber, 0);
              continue;
            }
            if (!uniform[n]) {
              // A full piece lies in one input tile, so it is that whole tile and can be shared if
              // the types agree. Otherwise only the piece's w by h samples are converted into
              // place.
              if (full && src.type() == dtype) {
                dst.shareTile(tileNumber, src, inTiles[n]);
              } else {
                DataChannel::TileReadWrite wc(dst, tileNumber, 0);
                convertMemoryStrided(static_cast<std::uint8_t*>(wc.data()) + dstOffset, ptrs[n], dtype, src.type(), w,
                                     h, int32_t(dsize), int32_t(src.elementSize()), stride,
                                     int32_t(TileGrid::kTileSize * src.elementSize()));
              }
            } else {
              alignas(8) std::uint8_t v[8] = {};
              const void* value = uniform[n];
              if (src.type() != dtype) {
                convertMemory(v, uniform[n], dtype, src.type(), 1);
                value = v;
              }
              if (full) {
                dst.fillTile(tileNumber, value);
              } else {
                DataChannel::TileReadWrite wc(dst, tileNumber, 0);
                fillPixels(static_cast<std::uint8_t*>(wc.data()) + dstOffset, value, dsize, std::uint32_t(w),
                           std::uint32_t(h), stride);
              }
            }
            continue;
          }
          // Rows of a full-width piece are contiguous in memory, so they are passed as one long
          // row: 64 by 10 becomes 640 by 1. Operations that use the element position, such as the
          // alpha dissolve, see this folded shape, so changing it changes their output.
          const int32_t ext[2] = {w == TileGrid::kTileSize ? TileGrid::kTileSize * h : w,
                                  w == TileGrid::kTileSize ? 1 : h};
          DataChannel::TileReadWrite wc(dst, tileNumber, 0);
          Slots<K>::process(op, static_cast<std::uint8_t*>(wc.data()) + dstOffset, ptrs, ext, int32_t(tileNumber));
        }
        if (progress) {
          progress->step();
          // Cancelling keeps the tiles already written and skips the outside fill.
          if (progress->isCancelled()) return;
        }
      }
  }
  // Without clipping the inputs covered the whole region, so nothing is left to fill.
  if (clipped && target.fillOutside) fillOutside(target, &work);
}

}  // namespace

// The operation must not be null, although the create functions can return null for unsupported
// types.
void applyToChannels1(BaseDataProcessing* op, ChannelTarget& target, const ChannelSource& in1,
                      BaseProgressData* progress) {
  const ChannelSource* in[1] = {&in1};
  drive<1>(*op, target, in, progress);
}

void applyToChannels2(BaseDataProcessing* op, ChannelTarget& target, const ChannelSource& in1, const ChannelSource& in2,
                      BaseProgressData* progress) {
  const ChannelSource* in[2] = {&in1, &in2};
  drive<2>(*op, target, in, progress);
}

void applyToChannels3(BaseDataProcessing* op, ChannelTarget& target, const ChannelSource& in1, const ChannelSource& in2,
                      const ChannelSource& in3, BaseProgressData* progress) {
  // Input order matters: it sets the argument number for the type check and which input a classify
  // result refers to.
  const ChannelSource* in[3] = {&in1, &in2, &in3};
  drive<3>(*op, target, in, progress);
}

}  // namespace Tavro::DataStorage
