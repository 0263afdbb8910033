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
  if constexpr (std::is_floating_point_v<T>)
    return T(0.5);
  else
    return T(std::numeric_limits<T>::max() / 2);
}

template <class T>
T blendOutside(T s, T a, T o) {
  if constexpr (std::is_floating_point_v<T>) {
    return s * a + o * (T(1) - a);
  } else {
    constexpr uint64_t full = std::numeric_limits<T>::max();
    return T((uint64_t(s) * a + uint64_t(o) * (full - a)) / full);
  }
}

template <class T>
bool transformPlaneNearest(const PixelPlane& source, PixelPlane& destination, const TRect& dstRect,
                           const DAffineTransform& m, ProgressData* progress, const T* outside) {
  constexpr T full = fullSample<T>();
  if (dstRect.isEmpty()) return true;
  const TRect r = intersectRects(dstRect, TRect(0, 0, destination.width(), destination.height()));
  if (r.isEmpty()) return true;
  FrameProgress prog{progress};
  if (progress) progress->pushRange();
  prog.begin(areaOf(r));

  std::vector<int> ids;
  for (int id = kGreyId; id <= kIndexId; ++id)
    if (source.hasChannel(id) && destination.hasChannel(id)) ids.push_back(id);
  const size_t nc = ids.size();
  std::vector<T> outsideColour(nc, full);
  if (outside)
    for (size_t c = 0; c < nc; ++c) outsideColour[c] = outside[c];
  const bool dstAlpha = destination.hasChannel(kAlphaId);
  const DataChannel* srcAlpha = source.channel(kAlphaId);
  bool alphaUsed = false;
  if (srcAlpha) {
    T v{};
    alphaUsed = !(srcAlpha->isUniform(&v) && v == full);
  }

  std::vector<DataChannel*> dstChannels(nc);
  for (size_t c = 0; c < nc; ++c) dstChannels[c] = destination.writableChannel(ids[c]);
  DataChannel* dstAlphaChannel = dstAlpha ? destination.writableChannel(kAlphaId) : nullptr;
  if (dstAlpha) {
    const T zero{};
    dstAlphaChannel->fill(r, &zero);
  } else {
    for (size_t c = 0; c < nc; ++c) dstChannels[c]->fill(r, &outsideColour[c]);
  }

  const TRect srcArea(0, 0, source.width(), source.height());
  const DAffineTransform minv = m.inverted();
  bool finished = true;
  // A singular or non-finite matrix reaches nothing: the pre-fill stays.
  const bool reachable = m.isInvertible() && minv.isInvertible() &&
                         !intersectRects(transformedBounds(r, srcArea, m, minv), srcArea).isEmpty();
  if (reachable) {
    NearestRule<T> rule;
    rule.setup(m, minv, source.width(), source.height());
    std::vector<DataChannel::TileReadWrite> cursors;
    for (DataChannel* ch : dstChannels) cursors.emplace_back(ch);
    DataChannel::TileReadWrite alphaCursor(dstAlphaChannel);
    std::vector<std::vector<T>> buffers(nc);
    std::vector<T> alphaBuffer;
    std::vector<T> uniform(nc);
    const int tx0 = r.left / kTileSize, tx1 = TileGrid::tilesFor(r.right);
    const int ty0 = r.top / kTileSize, ty1 = TileGrid::tilesFor(r.bottom);
    const uint32_t across = uint32_t(TileGrid::tilesFor(destination.width()));
    auto writeOver = [&](DataChannel* ch, DataChannel::TileReadWrite& cur, const TRect& t, const TRect& tile,
                         uint32_t number, T v) {
      if (t.left == tile.left && t.top == tile.top && t.right == tile.right && t.bottom == tile.bottom) {
        cur.release();
        ch->fillTile(number, &v);
      } else {
        ch->fill(t, &v);
      }
    };
    for (int ty = ty0; ty < ty1 && finished; ++ty) {
      for (int tx = tx0; tx < tx1; ++tx) {
        const TRect tileArea(tx * kTileSize, ty * kTileSize, (tx + 1) * kTileSize, (ty + 1) * kTileSize);
        const TRect t = intersectRects(r, tileArea);
        if (t.isEmpty()) continue;
        const uint32_t number = uint32_t(ty) * across + uint32_t(tx);
        const TRect bt = intersectRects(transformedBounds(t, srcArea, m, minv), srcArea);
        if (bt.isEmpty()) {
          prog.advance(areaOf(t));
          continue;
        }
        const TRect e(bt.left - 1, bt.top - 1, bt.right + 1, bt.bottom + 1);
        bool alphaHandling = true;
        if (inside(e, srcArea)) {
          bool opaque = true;
          if (alphaUsed) {
            T a{};
            if (!srcAlpha->isUniform(e, &a)) {
              opaque = false;
            } else if (a == T(0)) {
              prog.advance(areaOf(t));
              continue;
            } else {
              if (dstAlpha) writeOver(dstAlphaChannel, alphaCursor, t, tileArea, number, a);
              opaque = a == full;
            }
          } else if (dstAlpha) {
            writeOver(dstAlphaChannel, alphaCursor, t, tileArea, number, full);
          }
          if (opaque) {
            bool all = true;
            for (size_t c = 0; c < nc && all; ++c) all = source.channel(ids[c])->isUniform(e, &uniform[c]);
            if (all) {
              for (size_t c = 0; c < nc; ++c) writeOver(dstChannels[c], cursors[c], t, tileArea, number, uniform[c]);
              prog.advance(areaOf(t));
              continue;
            }
            alphaHandling = false;
          }
        }
        const TRect s = intersectRects(e, srcArea);
        const size_t count = size_t(s.width()) * size_t(s.height());
        for (size_t c = 0; c < nc; ++c) {
          buffers[c].resize(count);
          getData(*source.channel(ids[c]), s, buffers[c].data(), int32_t(s.width() * int(sizeof(T))));
          cursors[c].switchTo(number);
        }
        const bool readAlpha = alphaUsed && alphaHandling;
        if (readAlpha) {
          alphaBuffer.resize(count);
          getData(*srcAlpha, s, alphaBuffer.data(), int32_t(s.width() * int(sizeof(T))));
        }
        const bool writeAlpha = dstAlpha && alphaHandling;
        if (writeAlpha) alphaCursor.switchTo(number);
        const int w = s.width(), h = s.height();
        auto put = [&](int x, int y, const DPoint& p, bool direct) {
          const int index = (x - tileArea.left) + kTileSize * (y - tileArea.top);
          int ix, iy;
          const bool hit = NearestRule<T>::index(p.x, s.left, w, ix) && NearestRule<T>::index(p.y, s.top, h, iy);
          if (!hit) {
            if (direct && !alphaHandling)
              for (size_t c = 0; c < nc; ++c) cursors[c].template as<T>()[index] = middleSample<T>();
            return;
          }
          const size_t k = size_t(iy) * size_t(w) + size_t(ix);
          if (!alphaHandling) {
            for (size_t c = 0; c < nc; ++c) cursors[c].template as<T>()[index] = buffers[c][k];
            return;
          }
          const T a = readAlpha ? alphaBuffer[k] : full;
          if (a == T(0)) return;
          if (dstAlpha) {
            alphaCursor.template as<T>()[index] = a;
            for (size_t c = 0; c < nc; ++c) cursors[c].template as<T>()[index] = buffers[c][k];
          } else if (a == full) {
            for (size_t c = 0; c < nc; ++c) cursors[c].template as<T>()[index] = buffers[c][k];
          } else {
            for (size_t c = 0; c < nc; ++c)
              cursors[c].template as<T>()[index] = blendOutside<T>(buffers[c][k], a, outsideColour[c]);
          }
        };
        if (rule.affine) {
          const bool divide = std::fabs(m.m[8] - 1.0) > DAffineTransform::kEpsilon;
          const DPoint p00 = rule.position(t.left + 0.5, t.top + 0.5, divide);
          const DPoint p10 = rule.position(t.right - 1 + 0.5, t.top + 0.5, divide);
          const DPoint p01 = rule.position(t.left + 0.5, t.bottom - 1 + 0.5, divide);
          const int tw = t.width(), th = t.height();
          const DPoint dx = tw >= 2 ? DPoint{(p10.x - p00.x) / (tw - 1), (p10.y - p00.y) / (tw - 1)} : DPoint{};
          const DPoint dy = th >= 2 ? DPoint{(p01.x - p00.x) / (th - 1), (p01.y - p00.y) / (th - 1)} : DPoint{};
          DPoint row = p00;
          for (int y = t.top; y < t.bottom; ++y) {
            DPoint p = row;
            for (int x = t.left; x < t.right; ++x) {
              put(x, y, p, false);
              p.x += dx.x;
              p.y += dx.y;
            }
            row.x += dy.x;
            row.y += dy.y;
          }
        } else {
          for (int y = t.top; y < t.bottom; ++y)
            for (int x = t.left; x < t.right; ++x) put(x, y, rule.position(x + 0.5, y + 0.5, rule.projective), true);
        }
        if (prog.cancelled()) {
          finished = false;
          break;
        }
        prog.advance(areaOf(t));
      }
    }
    for (auto& c : cursors) c.release();
    alphaCursor.release();
  }
  if (progress) progress->popRange();
  return finished;
}

}  // namespace Tavro::DataStorage::Detail
