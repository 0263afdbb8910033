#include "storage/PlaneDrivers.h"

#include "core/ProgressData.h"
#include "storage/ConvertMemory.h"
#include "storage/FillKernels.h"
#include "storage/RectList.h"
#include "storage/TileGrid.h"

#include <QtGlobal>
#include <algorithm>

namespace Tavro::DataStorage {

namespace {

using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;
using Region = Tavro::Detail::Region;

constexpr int kMaxPieces = 64;

void checkType(const BaseDataProcessing& f, int i, int channelType) {
  const int t = f.argType(i);
  if (t != channelType) qFatal("Different type of argument%d ( DataChannel: %d, Function: %d )\n", i, channelType, t);
}

// The operation's entry points for k inputs, behind one shape.
template <int K>
struct Calls;
template <>
struct Calls<4> {
  static int classify(BaseDataProcessing& f, const void* const* u) { return f.classify(u[0], u[1], u[2], u[3]); }
  static void process(BaseDataProcessing& f, void* d, const void* const* p, const int32_t* e, int32_t t) {
    f.process(d, p[0], p[1], p[2], p[3], e, t);
  }
};
template <>
struct Calls<5> {
  static int classify(BaseDataProcessing& f, const void* const* u) { return f.classify(u[0], u[1], u[2], u[3], u[4]); }
  static void process(BaseDataProcessing& f, void* d, const void* const* p, const int32_t* e, int32_t t) {
    f.process(d, p[0], p[1], p[2], p[3], p[4], e, t);
  }
};

template <int K>
void drive(BaseDataProcessing& f, ProcessTarget& target, const ProcessSource* const* in, BaseProgressData* progress) {
  if (progress && progress->isCancelled()) return;
  DataChannel& dst = target.channel;
  checkType(f, 0, dst.type());
  if (target.region.isEmpty()) return;
  const Rect b = target.region.bounds();
  for (int i = 0; i < K; ++i) checkType(f, i + 1, in[i]->channel.type());

  int left = std::max(b.left, 0), top = std::max(b.top, 0);
  int right = std::min(b.right, dst.width()), bottom = std::min(b.bottom, dst.height());
  for (int i = 0; i < K; ++i) {
    const Point o = in[i]->offset;
    left = std::max(left, o.x);
    top = std::max(top, o.y);
    right = std::min(right, o.x + in[i]->channel.width());
    bottom = std::min(bottom, o.y + in[i]->channel.height());
  }
  const Rect area(left, top, right, bottom);
  const bool clipped = area != b;
  auto fillOutside = [&](const Region* work) {
    if (!target.fillUncovered) return;
    uint8_t value[8];
    convertMemory(value, &target.fillValue, dst.type(), kTypeU8, 1);
    Region rest = target.region;
    if (work)
      for (const Rect& r : *work) Detail::clipRects(rest, r);
    for (const Rect& r : rest) dst.fill(r, value);
  };
  if (area.isEmpty()) {
    // Nothing is covered by every input: the whole region is outside.
    fillOutside(nullptr);
    return;
  }
  Region work = target.region;
  if (clipped)
    Detail::offsetRects(work, area.left - b.left, area.top - b.top, area.right - b.right, area.bottom - b.bottom);
  const Rect bw = work.isEmpty() ? Rect() : work.bounds();
  if (bw.isEmpty()) {
    fillOutside(&work);
    return;
  }

  bool aligned = true;
  Rect inputRects[K];
  Point deltas[K];
  for (int i = 0; i < K; ++i) {
    const Point o = in[i]->offset;
    aligned = aligned && TileGrid::inTile(bw.left - o.x) == TileGrid::inTile(bw.left) &&
              TileGrid::inTile(bw.top - o.y) == TileGrid::inTile(bw.top);
    inputRects[i] = bw.translated(-o.x, -o.y);
    deltas[i] = Point(-o.x, -o.y);
  }

  if (progress) {
    int total = 0;
    for (const Rect& r : work) {
      const int cols = std::max(1, TileGrid::tilesFor(r.right) - TileGrid::tileOf(r.left));
      const int rows = std::max(1, TileGrid::tilesFor(r.bottom) - TileGrid::tileOf(r.top));
      total += cols * rows;
    }
    progress->beginSteps(total);
  }

  const bool trivial = f.isTrivial();
  const uint32_t dsize = dst.elementSize();
  const int dtype = dst.type();
  bool cancelled = false;
  for (const Rect& r : work) {
    const int row0 = TileGrid::tileOf(r.top), row1 = std::max(row0 + 1, TileGrid::tilesFor(r.bottom));
    const int col0 = TileGrid::tileOf(r.left), col1 = std::max(col0 + 1, TileGrid::tilesFor(r.right));
    for (int ty = row0; ty < row1 && !cancelled; ++ty)
      for (int tx = col0; tx < col1; ++tx) {
        const Rect tileRect = TileGrid::tileRect(tx, ty);
        const uint32_t dstTile = uint32_t(ty) * dst.tilesAcross() + uint32_t(tx);
        DataChannel::TileReadOnly cursors[K];
        bool wasUniform[K] = {};
        for (int i = 0; i < K; ++i) cursors[i].reset(&in[i]->channel);
        Rect pieces[kMaxPieces];
        int count = 0;
        const Rect a = bw.intersected(tileRect);
        if (!a.isEmpty()) {
          if (aligned)
            pieces[count++] = a;
          else
            Detail::splitByInputTiles(a, pieces, count, bw, inputRects, deltas, K);
        }
        for (int pi = 0; pi < count; ++pi) {
          const Rect p = pieces[pi].intersected(r);
          if (p.isEmpty()) continue;
          const int w = p.width(), h = p.height();
          const void* ptrs[K];
          const void* values[K];
          uint32_t inTiles[K];
          bool anyUniform = false;
          for (int i = 0; i < K; ++i) {
            const DataChannel& ch = in[i]->channel;
            const int x = p.left - in[i]->offset.x, y = p.top - in[i]->offset.y;
            const uint32_t t = uint32_t(TileGrid::tileOf(y)) * ch.tilesAcross() + uint32_t(TileGrid::tileOf(x));
            inTiles[i] = t;
            bool uniform;
            if (cursors[i].tileNumber() == t) {
              // The destination may have been written since: never trust it.
              uniform = wasUniform[i] && &ch != &dst;
            } else {
              cursors[i].switchTo(t);
              uniform = cursors[i].uniformState() != 0;
            }
            wasUniform[i] = uniform;
            ptrs[i] = static_cast<const uint8_t*>(cursors[i].data()) +
                      size_t(TileGrid::elementInTile(x, y)) * ch.elementSize();
            values[i] = uniform ? ptrs[i] : nullptr;
            anyUniform = anyUniform || uniform;
          }
          const bool wholeTile = w == Detail::kTileSize && h == Detail::kTileSize;
          const size_t dstOffset = size_t(TileGrid::elementInTile(p.left, p.top)) * dsize;
          int mode = 0;
          if (anyUniform || trivial) mode = Calls<K>::classify(f, values);
          if (mode == -2) continue;
          if (mode == -1) {
            uint8_t one[8] = {};
            const int32_t ext[2] = {1, 1};
            Calls<K>::process(f, one, values, ext, int32_t(dstTile));
            if (wholeTile) {
              dst.fillTile(dstTile, one);
            } else {
              DataChannel::TileReadWrite wc(dst, dstTile, 0);
              fillPixels(static_cast<uint8_t*>(wc.data()) + dstOffset, one, dsize, uint32_t(w), uint32_t(h),
                         int32_t(Detail::kTileSize * dsize));
            }
            continue;
          }
          if (mode >= 1 && mode <= K) {
            const int n = mode - 1;
            const DataChannel& src = in[n]->channel;
            if (&src == &dst && inTiles[n] == dstTile && in[n]->offset == Point(0, 0)) {
              DataChannel::TileReadWrite wc(dst, dstTile, 0);
              continue;
            }
            if (!values[n]) {
              if (src.type() == dtype && wholeTile) {
                dst.shareTile(dstTile, src, inTiles[n]);
              } else {
                DataChannel::TileReadWrite wc(dst, dstTile, 0);
                convertMemoryStrided(static_cast<uint8_t*>(wc.data()) + dstOffset, ptrs[n], dtype, src.type(), w, h,
                                     int32_t(dsize), int32_t(src.elementSize()), int32_t(Detail::kTileSize * dsize),
                                     int32_t(Detail::kTileSize * src.elementSize()));
              }
            } else {
              uint8_t v[8];
              const void* value = values[n];
              if (src.type() != dtype) {
                convertMemory(v, values[n], dtype, src.type(), 1);
                value = v;
              }
              if (wholeTile) {
                dst.fillTile(dstTile, value);
              } else {
                DataChannel::TileReadWrite wc(dst, dstTile, 0);
                fillPixels(static_cast<uint8_t*>(wc.data()) + dstOffset, value, dsize, uint32_t(w), uint32_t(h),
                           int32_t(Detail::kTileSize * dsize));
              }
            }
            continue;
          }
          const int32_t ext[2] = {w == Detail::kTileSize ? Detail::kTileSize * h : w, w == Detail::kTileSize ? 1 : h};
          DataChannel::TileReadWrite wc(dst, dstTile, 0);
          Calls<K>::process(f, static_cast<uint8_t*>(wc.data()) + dstOffset, ptrs, ext, int32_t(dstTile));
        }
        if (progress) {
          progress->step();
          if (progress->isCancelled()) {
            cancelled = true;
            break;
          }
        }
      }
    if (cancelled) break;
  }
  if (!cancelled && clipped) fillOutside(&work);
}

}  // namespace

namespace Detail {

void splitByInputTiles(const Rect& a, Rect* out, int& count, const Rect& bounds, const Rect* inputRects,
                       const Point* deltas, int inputs) {
  if (a.isEmpty() || count >= kMaxPieces) return;
  Rect p = a;
  for (int i = 0; i < inputs && !p.isEmpty(); ++i) {
    const int x = p.left + deltas[i].x, y = p.top + deltas[i].y;
    const Rect tile = TileGrid::tileRect(TileGrid::tileOf(x), TileGrid::tileOf(y));
    const Rect back = tile.intersected(inputRects[i]).translated(-deltas[i].x, -deltas[i].y);
    p = p.intersected(back);
  }
  if (p.isEmpty()) return;
  p = p.intersected(bounds);
  out[count++] = p;
  Rect bands[4];
  const int n = subtractRect(a, p, bands);
  for (int i = 0; i < n; ++i) splitByInputTiles(bands[i], out, count, bounds, inputRects, deltas, inputs);
}

}  // namespace Detail

void applyToPlanes4(BaseDataProcessing& f, ProcessTarget& dst, const ProcessSource& s1, const ProcessSource& s2,
                    const ProcessSource& s3, const ProcessSource& s4, BaseProgressData* progress) {
  const ProcessSource* in[4] = {&s1, &s2, &s3, &s4};
  drive<4>(f, dst, in, progress);
}

void applyToPlanes5(BaseDataProcessing& f, ProcessTarget& dst, const ProcessSource& s1, const ProcessSource& s2,
                    const ProcessSource& s3, const ProcessSource& s4, const ProcessSource& s5,
                    BaseProgressData* progress) {
  const ProcessSource* in[5] = {&s1, &s2, &s3, &s4, &s5};
  drive<5>(f, dst, in, progress);
}

}  // namespace Tavro::DataStorage
