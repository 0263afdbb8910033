/*
 * Draws all colour channels and the alpha of a plane in one walk, so that each position is
 * computed once for all channels. transformPlaneNearest builds a NearestRun, pre-fills the
 * destination and, if the matrix reaches the source, runs beginTiles, drawTiles and endTiles in
 * that order. For each tile, uniformFootprint tries to settle it with plain fills, and drawTile
 * samples what remains. The two share a contract on alpha: a tile reported opaque already has its
 * destination alpha written, so drawTile leaves alpha alone.
 */
#pragma once
// The nearest plane kernel, included by its three instantiating units.

#include "processing/transform/NearestRule.h"
#include "processing/transform/TransformPlaneNearest.h"

#include <limits>
#include <type_traits>

namespace Tavro::DataStorage::Detail {

template <class T>
constexpr T fullSample() {
  if constexpr (std::is_floating_point_v<T>)
    return T(1);
  else
    return std::numeric_limits<T>::max();
}

// The middle of the range, for elements a projective index misses.
template <class T>
constexpr T middleSample() {
  // 0.5 for floating-point types, 127 for 8 bits and 32767 for 16 bits.
  if constexpr (std::is_floating_point_v<T>)
    return T(0.5);
  else
    return T(std::numeric_limits<T>::max() / 2);
}

// Weights the source sample s by its alpha a and the outside colour o by the rest. For 8 bits, s =
// 200, a = 51 and o = 255 give (10200 + 52020) / 255 = 244.
template <class T>
T blendOutside(T s, T a, T o) {
  if constexpr (std::is_floating_point_v<T>) {
    return s * a + o * (T(1) - a);
  } else {
    // 64-bit arithmetic, because the product of two 16-bit samples can exceed an int. The division
    // truncates.
    constexpr uint64_t full = std::numeric_limits<T>::max();
    return T((uint64_t(s) * a + uint64_t(o) * (full - a)) / full);
  }
}

// One run of the nearest kernel: the colours both planes hold, what lies
// outside the source, and the tile by tile steps.
template <class T>
struct NearestRun {
  static constexpr T kFull = fullSample<T>();

  // Held by reference, like the destination and the matrix, so a run must not outlive its
  // arguments.
  const PixelPlane& source;
  PixelPlane& destination;
  const DAffineTransform& m;
  DAffineTransform minv;
  TRect srcArea;
  // Channels that both planes have. Position c in this list also indexes outsideColour,
  // dstChannels, cursors, buffers and uniform, so all of them must keep its order and length.
  std::vector<int> ids;
  std::vector<T> outsideColour;
  bool dstAlpha = false, alphaUsed = false;
  const DataChannel* srcAlpha = nullptr;
  std::vector<DataChannel*> dstChannels;
  DataChannel* dstAlphaChannel = nullptr;
  std::vector<DataChannel::TileReadWrite> cursors;
  DataChannel::TileReadWrite alphaCursor;
  std::vector<std::vector<T>> buffers;
  std::vector<T> alphaBuffer, uniform;
  NearestRule<T> rule;

  NearestRun(const PixelPlane& src, PixelPlane& dst, const DAffineTransform& matrix, const T* outside)
      : source(src), destination(dst), m(matrix), minv(matrix.inverted()), srcArea(0, 0, src.width(), src.height()) {
    for (int id = kGreyId; id <= kIndexId; ++id)
      if (source.hasChannel(id) && destination.hasChannel(id)) ids.push_back(id);
    const size_t nc = ids.size();
    outsideColour.assign(nc, kFull);
    // The caller's array is read by position in ids, not by channel id, and must hold a value for
    // each shared channel.
    if (outside)
      for (size_t c = 0; c < nc; ++c) outsideColour[c] = outside[c];
    dstAlpha = destination.hasChannel(kAlphaId);
    srcAlpha = source.channel(kAlphaId);
    if (srcAlpha) {
      T v{};
      // A source alpha that is full everywhere is treated like no alpha, which spares fetching it.
      alphaUsed = !(srcAlpha->isUniform(&v) && v == kFull);
    }
    dstChannels.resize(nc);
    for (size_t c = 0; c < nc; ++c) dstChannels[c] = destination.writableChannel(ids[c]);
    dstAlphaChannel = dstAlpha ? destination.writableChannel(kAlphaId) : nullptr;
  }

  // The destination before any tile: transparent where it has alpha, the
  // outside colour otherwise.
  void prefill(const TRect& r) {
    if (dstAlpha) {
      const T zero{};
      dstAlphaChannel->fill(r, &zero);
    } else {
      for (size_t c = 0; c < ids.size(); ++c) dstChannels[c]->fill(r, &outsideColour[c]);
    }
  }

  // Must run once, before drawTiles: it appends one cursor per channel and gives the rule its
  // matrix.
  void beginTiles() {
    rule.setup(m, minv, source.width(), source.height());
    for (DataChannel* ch : dstChannels) cursors.emplace_back(ch);
    alphaCursor.reset(dstAlphaChannel);
    buffers.resize(ids.size());
    uniform.resize(ids.size());
  }

  void endTiles() {
    for (auto& c : cursors) c.release();
    alphaCursor.release();
  }

  // Sets the tile part t to one value. When t covers its tile the whole tile is replaced, and the
  // cursor must let go of it first.
  void writeOver(DataChannel* ch, DataChannel::TileReadWrite& cur, const TRect& t, const TRect& tile, uint32_t number,
                 T v) {
    if (t.left == tile.left && t.top == tile.top && t.right == tile.right && t.bottom == tile.bottom) {
      cur.release();
      ch->fillTile(number, &v);
    } else {
      ch->fill(t, &v);
    }
  }

  // What a tile's source footprint e (inside the source) lets it skip:
  // Done when a uniform footprint filled the tile part t or nothing of the
  // source shows; otherwise whether its alpha still needs handling.
  enum class Footprint { Done, Opaque, WithAlpha };
  Footprint uniformFootprint(const TRect& e, const TRect& t, const TRect& tileArea, uint32_t number) {
    if (alphaUsed) {
      T a{};
      // Nothing has been written at this point, so drawTile handles both alpha and colours.
      if (!srcAlpha->isUniform(e, &a)) return Footprint::WithAlpha;
      // Fully transparent source: the pre-fill is already the right result.
      if (a == T(0)) return Footprint::Done;
      if (dstAlpha) writeOver(dstAlphaChannel, alphaCursor, t, tileArea, number, a);
      // A uniform partial alpha still needs drawTile, which blends the colours if the destination
      // has no alpha.
      if (a != kFull) return Footprint::WithAlpha;
    } else if (dstAlpha) {
      writeOver(dstAlphaChannel, alphaCursor, t, tileArea, number, kFull);
    }
    const size_t nc = ids.size();
    bool all = true;
    // Stops at the first channel that varies; the fills below run just when every channel is
    // uniform.
    for (size_t c = 0; c < nc && all; ++c) all = source.channel(ids[c])->isUniform(e, &uniform[c]);
    if (!all) return Footprint::Opaque;
    for (size_t c = 0; c < nc; ++c) writeOver(dstChannels[c], cursors[c], t, tileArea, number, uniform[c]);
    return Footprint::Done;
  }

  // The tile part t, sample by sample from the source rectangle s around
  // its footprint; alphaHandling when the source's alpha or the
  // destination's takes part.
  void drawTile(const TRect& t, const TRect& tileArea, uint32_t number, const TRect& s, bool alphaHandling) {
    const size_t nc = ids.size();
    const size_t count = size_t(s.width()) * size_t(s.height());
    for (size_t c = 0; c < nc; ++c) {
      buffers[c].resize(count);
      getData(*source.channel(ids[c]), s, buffers[c].data(), int32_t(s.width() * int(sizeof(T))));
      cursors[c].switchTo(number);
    }
    // False also when the source counts as opaque; the alpha of each hit is then taken as full.
    const bool readAlpha = alphaUsed && alphaHandling;
    if (readAlpha) {
      alphaBuffer.resize(count);
      getData(*srcAlpha, s, alphaBuffer.data(), int32_t(s.width() * int(sizeof(T))));
    }
    if (dstAlpha && alphaHandling) alphaCursor.switchTo(number);
    const int w = s.width(), h = s.height();
    auto put = [&](int x, int y, const DPoint& p, bool direct) {
      const int index = (x - tileArea.left) + kTileSize * (y - tileArea.top);
      int ix, iy;
      const bool hit = NearestRule<T>::index(p.x, s.left, w, ix) && NearestRule<T>::index(p.y, s.top, h, iy);
      if (!hit) {
        // The tile's alpha has already been filled, so a miss of a directly mapped position gets a
        // neutral colour. Misses on the stepped affine path keep the pre-fill.
        if (direct && !alphaHandling)
          for (size_t c = 0; c < nc; ++c) cursors[c].template as<T>()[index] = middleSample<T>();
        return;
      }
      const size_t k = size_t(iy) * size_t(w) + size_t(ix);
      if (!alphaHandling) {
        for (size_t c = 0; c < nc; ++c) cursors[c].template as<T>()[index] = buffers[c][k];
        return;
      }
      const T a = readAlpha ? alphaBuffer[k] : kFull;
      // The pre-fill already shows transparency, or the outside colour where there is no alpha.
      if (a == T(0)) return;
      if (dstAlpha) {
        // Colours are copied unblended here, since the alpha stored beside them carries the
        // coverage.
        alphaCursor.template as<T>()[index] = a;
        for (size_t c = 0; c < nc; ++c) cursors[c].template as<T>()[index] = buffers[c][k];
      } else if (a == kFull) {
        for (size_t c = 0; c < nc; ++c) cursors[c].template as<T>()[index] = buffers[c][k];
      } else {
        for (size_t c = 0; c < nc; ++c)
          cursors[c].template as<T>()[index] = blendOutside<T>(buffers[c][k], a, outsideColour[c]);
      }
    };
    rule.walk(t, put);
  }

  // Every tile of r; false when cancelled.
  bool drawTiles(const TRect& r, FrameProgress& prog) {
    const int tx0 = TileGrid::tileOf(r.left), tx1 = TileGrid::tilesFor(r.right);
    const int ty0 = TileGrid::tileOf(r.top), ty1 = TileGrid::tilesFor(r.bottom);
    // Tiles are numbered row by row across the full destination width, not across r.
    const uint32_t across = uint32_t(TileGrid::tilesFor(destination.width()));
    for (int ty = ty0; ty < ty1; ++ty) {
      for (int tx = tx0; tx < tx1; ++tx) {
        const TRect tileArea = TileGrid::tileRect(tx, ty);
        const TRect t = intersectRects(r, tileArea);
        if (t.isEmpty()) continue;
        const uint32_t number = uint32_t(ty) * across + uint32_t(tx);
        // Clipped to the source before it is widened, so a footprint touching the border always
        // sticks out afterwards. In a source 100 wide, columns 40 to 60 widen to 39 to 61 and stay
        // inside, while 0 to 20 becomes -1 to 21.
        const TRect bt = intersectRects(transformedBounds(t, srcArea, m, minv), srcArea);
        if (bt.isEmpty()) {
          prog.advance(areaOf(t));
          continue;
        }
        const TRect e(bt.left - 1, bt.top - 1, bt.right + 1, bt.bottom + 1);
        // Stays true for tiles at the source's border even if the source is opaque: alpha is then
        // written for hits alone, and missed elements stay transparent.
        bool alphaHandling = true;
        if (inside(e, srcArea)) {
          const Footprint f = uniformFootprint(e, t, tileArea, number);
          if (f == Footprint::Done) {
            prog.advance(areaOf(t));
            continue;
          }
          alphaHandling = f == Footprint::WithAlpha;
        }
        drawTile(t, tileArea, number, intersectRects(e, srcArea), alphaHandling);
        // The caller still releases the cursors and closes the progress range after this return.
        if (prog.cancelled()) return false;
        prog.advance(areaOf(t));
      }
    }
    return true;
  }
};

template <class T>
bool transformPlaneNearest(const PixelPlane& source, PixelPlane& destination, const TRect& dstRect,
                           const DAffineTransform& m, ProgressData* progress, const T* outside) {
  // Both empty cases return before the progress range is pushed, so push and pop stay paired.
  if (dstRect.isEmpty()) return true;
  const TRect r = intersectRects(dstRect, TRect(0, 0, destination.width(), destination.height()));
  if (r.isEmpty()) return true;
  FrameProgress prog{progress};
  if (progress) progress->pushRange();
  prog.begin(areaOf(r));

  NearestRun<T> run(source, destination, m, outside);
  run.prefill(r);
  bool finished = true;
  // A singular or non-finite matrix reaches nothing: the pre-fill stays.
  const bool reachable = m.isInvertible() && run.minv.isInvertible() &&
                         !intersectRects(transformedBounds(r, run.srcArea, m, run.minv), run.srcArea).isEmpty();
  if (reachable) {
    run.beginTiles();
    finished = run.drawTiles(r, prog);
    run.endTiles();
  }
  if (progress) progress->popRange();
  return finished;
}

}  // namespace Tavro::DataStorage::Detail
