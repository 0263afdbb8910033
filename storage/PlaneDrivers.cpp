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
struct Calls<1> {
  static int classify(BaseDataProcessing& f, const void* const* u) { return f.classify(u[0]); }
  static void process(BaseDataProcessing& f, void* d, const void* const* p, const int32_t* e, int32_t t) {
    f.process(d, p[0], e, t);
  }
};
template <>
struct Calls<2> {
  static int classify(BaseDataProcessing& f, const void* const* u) { return f.classify(u[0], u[1]); }
  static void process(BaseDataProcessing& f, void* d, const void* const* p, const int32_t* e, int32_t t) {
    f.process(d, p[0], p[1], e, t);
  }
};
template <>
struct Calls<3> {
  static int classify(BaseDataProcessing& f, const void* const* u) { return f.classify(u[0], u[1], u[2]); }
  static void process(BaseDataProcessing& f, void* d, const void* const* p, const int32_t* e, int32_t t) {
    f.process(d, p[0], p[1], p[2], e, t);
  }
};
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

// Fills what is left of the target's region once the processed rectangles
// are taken out of it (all of it when nothing was processed).
void fillOutside(ProcessTarget& target, const Region* work) {
  if (!target.fillUncovered) return;
  DataChannel& dst = target.channel;
  uint8_t value[8] = {target.fillValue};
  if (dst.type() != kTypeU8) convertMemory(value, &target.fillValue, dst.type(), kTypeU8, 1);
  Region rest = target.region;
  if (work)
    for (const Rect& r : *work) Detail::clipRects(rest, r);
  for (const Rect& r : rest) dst.fill(r, value);
}

// The largest part of the box b inside the destination and, shifted by its
// offset, inside every input.
Rect coveredArea(const Rect& b, const DataChannel& dst, const ProcessSource* const* in, int k) {
  int left = std::max(b.left, 0), top = std::max(b.top, 0);
  int right = std::min(b.right, dst.width()), bottom = std::min(b.bottom, dst.height());
  for (int i = 0; i < k; ++i) {
    const Point o = in[i]->offset;
    left = std::max(left, o.x);
    top = std::max(top, o.y);
    right = std::min(right, o.x + in[i]->channel.width());
    bottom = std::min(bottom, o.y + in[i]->channel.height());
  }
  return Rect(left, top, right, bottom);
}

// The tiles the work touches, one progress step each.
int tileVisits(const Region& work) {
  int total = 0;
  for (const Rect& r : work) {
    const int cols = std::max(1, TileGrid::tilesFor(r.right) - TileGrid::tileOf(r.left));
    const int rows = std::max(1, TileGrid::tilesFor(r.bottom) - TileGrid::tileOf(r.top));
    total += cols * rows;
  }
  return total;
}

// What one pass over the work knows: the operation, the destination, the
// inputs and the processed box in each input's coordinates.
template <int K>
struct Pass {
  BaseDataProcessing& f;
  DataChannel& dst;
  const ProcessSource* const* in;
  Rect bw;
  bool aligned = true;
  Rect inputRects[K];
  Point deltas[K];
  bool trivial;
  uint32_t dsize;
  int dtype;

  Pass(BaseDataProcessing& op, DataChannel& d, const ProcessSource* const* inputs, const Rect& box)
      : f(op), dst(d), in(inputs), bw(box), trivial(op.isTrivial()), dsize(d.elementSize()), dtype(d.type()) {
    for (int i = 0; i < K; ++i) {
      const Point o = in[i]->offset;
      aligned = aligned && TileGrid::inTile(bw.left - o.x) == TileGrid::inTile(bw.left) &&
                TileGrid::inTile(bw.top - o.y) == TileGrid::inTile(bw.top);
      inputRects[i] = bw.translated(-o.x, -o.y);
      deltas[i] = Point(-o.x, -o.y);
    }
  }
};

// The inputs' tile cursors within one destination tile: a cursor stays on
// its tile from piece to piece, and so does what it found uniform.
template <int K>
struct Cursors {
  DataChannel::TileReadOnly at[K];
  bool wasUniform[K] = {};
};

// One piece of a destination tile and where its inputs' samples lie.
template <int K>
struct Piece {
  int w = 0, h = 0;
  uint32_t dstTile = 0;
  size_t dstOffset = 0;
  const void* ptrs[K];
  const void* values[K];  // the sample of a uniform input, else null
  uint32_t inTiles[K];
  bool anyUniform = false;

  bool wholeTile() const { return w == Detail::kTileSize && h == Detail::kTileSize; }
};

template <int K>
void readInputs(const Pass<K>& pass, Cursors<K>& cursors, const Rect& p, Piece<K>& piece) {
  for (int i = 0; i < K; ++i) {
    const DataChannel& ch = pass.in[i]->channel;
    const int x = p.left - pass.in[i]->offset.x, y = p.top - pass.in[i]->offset.y;
    const uint32_t t = uint32_t(TileGrid::tileOf(y)) * ch.tilesAcross() + uint32_t(TileGrid::tileOf(x));
    piece.inTiles[i] = t;
    bool uniform;
    if (cursors.at[i].tileNumber() == t) {
      // The destination may have been written since: never trust it.
      uniform = cursors.wasUniform[i] && &ch != &pass.dst;
    } else {
      cursors.at[i].switchTo(t);
      uniform = cursors.at[i].uniformState() != 0;
    }
    cursors.wasUniform[i] = uniform;
    piece.ptrs[i] = static_cast<const uint8_t*>(cursors.at[i].data()) +
                    size_t(TileGrid::elementInTile(x, y)) * ch.elementSize();
    piece.values[i] = uniform ? piece.ptrs[i] : nullptr;
    piece.anyUniform = piece.anyUniform || uniform;
  }
}

// Sets every element of the piece to one value of the destination's type.
template <int K>
void fillPiece(const Pass<K>& pass, const Piece<K>& piece, const void* value) {
  if (piece.wholeTile()) {
    pass.dst.fillTile(piece.dstTile, value);
    return;
  }
  DataChannel::TileReadWrite wc(pass.dst, piece.dstTile, 0);
  fillPixels(static_cast<uint8_t*>(wc.data()) + piece.dstOffset, value, pass.dsize, uint32_t(piece.w),
             uint32_t(piece.h), int32_t(Detail::kTileSize * pass.dsize));
}

// The piece is input n as it is: left where it already lies, else shared,
// converted or filled from it.
template <int K>
void takeInput(const Pass<K>& pass, const Piece<K>& piece, int n) {
  const DataChannel& src = pass.in[n]->channel;
  DataChannel& dst = pass.dst;
  if (&src == &dst && piece.inTiles[n] == piece.dstTile && pass.in[n]->offset == Point(0, 0)) {
    DataChannel::TileReadWrite wc(dst, piece.dstTile, 0);
    return;
  }
  if (piece.values[n]) {
    alignas(8) uint8_t v[8] = {};
    const void* value = piece.values[n];
    if (src.type() != pass.dtype) {
      convertMemory(v, piece.values[n], pass.dtype, src.type(), 1);
      value = v;
    }
    fillPiece(pass, piece, value);
  } else if (src.type() == pass.dtype && piece.wholeTile()) {
    dst.shareTile(piece.dstTile, src, piece.inTiles[n]);
  } else {
    DataChannel::TileReadWrite wc(dst, piece.dstTile, 0);
    convertMemoryStrided(static_cast<uint8_t*>(wc.data()) + piece.dstOffset, piece.ptrs[n], pass.dtype, src.type(),
                         piece.w, piece.h, int32_t(pass.dsize), int32_t(src.elementSize()),
                         int32_t(Detail::kTileSize * pass.dsize), int32_t(Detail::kTileSize * src.elementSize()));
  }
}

// Does what the operation's classification of the piece asks: leave it (-2),
// fill it with one computed value (-1), take one input (1..k) or process it.
template <int K>
void runPiece(const Pass<K>& pass, const Piece<K>& piece) {
  int mode = 0;
  if (piece.anyUniform || pass.trivial) mode = Calls<K>::classify(pass.f, piece.values);
  if (mode == -2) return;
  if (mode == -1) {
    alignas(8) uint8_t one[8] = {};
    const int32_t ext[2] = {1, 1};
    Calls<K>::process(pass.f, one, piece.ptrs, ext, int32_t(piece.dstTile));
    fillPiece(pass, piece, one);
    return;
  }
  if (mode >= 1 && mode <= K) {
    takeInput(pass, piece, mode - 1);
    return;
  }
  const int w = piece.w, h = piece.h;
  const int32_t ext[2] = {w == Detail::kTileSize ? Detail::kTileSize * h : w, w == Detail::kTileSize ? 1 : h};
  DataChannel::TileReadWrite wc(pass.dst, piece.dstTile, 0);
  Calls<K>::process(pass.f, static_cast<uint8_t*>(wc.data()) + piece.dstOffset, piece.ptrs, ext,
                    int32_t(piece.dstTile));
}

// The part of rectangle r in destination tile (tx, ty), cut into pieces that
// each lie inside one tile of every input.
template <int K>
void runTile(const Pass<K>& pass, const Rect& r, int tx, int ty) {
  const Rect tileRect = TileGrid::tileRect(tx, ty);
  const uint32_t dstTile = uint32_t(ty) * pass.dst.tilesAcross() + uint32_t(tx);
  Cursors<K> cursors;
  for (int i = 0; i < K; ++i) cursors.at[i].reset(&pass.in[i]->channel);
  Rect pieces[kMaxPieces];
  int count = 0;
  const Rect a = pass.bw.intersected(tileRect);
  if (!a.isEmpty()) {
    if (pass.aligned)
      pieces[count++] = a;
    else
      Detail::splitByInputTiles(a, pieces, count, pass.bw, pass.inputRects, pass.deltas, K);
  }
  for (int pi = 0; pi < count; ++pi) {
    const Rect p = pieces[pi].intersected(r);
    if (p.isEmpty()) continue;
    Piece<K> piece;
    piece.w = p.width();
    piece.h = p.height();
    piece.dstTile = dstTile;
    piece.dstOffset = size_t(TileGrid::elementInTile(p.left, p.top)) * pass.dsize;
    readInputs(pass, cursors, p, piece);
    runPiece(pass, piece);
  }
}

// Every tile of the work, one progress step each; false once cancelled.
template <int K>
bool runTiles(const Pass<K>& pass, const Region& work, BaseProgressData* progress) {
  for (const Rect& r : work) {
    const int row0 = TileGrid::tileOf(r.top), row1 = std::max(row0 + 1, TileGrid::tilesFor(r.bottom));
    const int col0 = TileGrid::tileOf(r.left), col1 = std::max(col0 + 1, TileGrid::tilesFor(r.right));
    for (int ty = row0; ty < row1; ++ty)
      for (int tx = col0; tx < col1; ++tx) {
        runTile(pass, r, tx, ty);
        if (progress) {
          progress->step();
          if (progress->isCancelled()) return false;
        }
      }
  }
  return true;
}

template <int K>
void drive(BaseDataProcessing& f, ProcessTarget& target, const ProcessSource* const* in, BaseProgressData* progress) {
  if (progress && progress->isCancelled()) return;
  DataChannel& dst = target.channel;
  checkType(f, 0, dst.type());
  if (target.region.isEmpty()) return;
  const Rect b = target.region.bounds();
  for (int i = 0; i < K; ++i) checkType(f, i + 1, in[i]->channel.type());

  const Rect area = coveredArea(b, dst, in, K);
  const bool clipped = area != b;
  if (area.isEmpty()) {
    // Nothing is covered by every input: the whole region is outside.
    fillOutside(target, nullptr);
    return;
  }
  Region work = target.region;
  if (clipped)
    Detail::offsetRects(work, area.left - b.left, area.top - b.top, area.right - b.right, area.bottom - b.bottom);
  const Rect bw = work.isEmpty() ? Rect() : work.bounds();
  if (bw.isEmpty()) {
    fillOutside(target, &work);
    return;
  }

  const Pass<K> pass(f, dst, in, bw);
  if (progress) progress->beginSteps(tileVisits(work));
  if (runTiles(pass, work, progress) && clipped) fillOutside(target, &work);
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

void applyToPlanes(BaseDataProcessing& f, ProcessTarget& dst, const ProcessSource* const* in, int count,
                   BaseProgressData* progress) {
  switch (count) {
  case 1: drive<1>(f, dst, in, progress); return;
  case 2: drive<2>(f, dst, in, progress); return;
  case 3: drive<3>(f, dst, in, progress); return;
  case 4: drive<4>(f, dst, in, progress); return;
  case 5: drive<5>(f, dst, in, progress); return;
  default: qFatal("applyToPlanes: %d inputs (1 to 5 are driven)\n", count);
  }
}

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
