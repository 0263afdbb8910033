#pragma once
// Nearest sampling: the element whose centre is closest to where the
// matrix sends the destination centre, halves rounded away from zero.

#include "processing/transform/TransformFrame.h"

#include <cmath>

namespace Tavro::DataStorage::Detail {

template <class T>
struct NearestRule {
  static constexpr bool kRangeFirst = false;
  // Half an element: positions are taken between element centres.
  static constexpr double kHalf = 0.5;

  DAffineTransform m;
  bool affine = true;
  bool projective = false;

  void setup(const DAffineTransform& matrix, const DAffineTransform&, int, int) {
    m = matrix;
    affine = std::fabs(m.m[2]) <= DAffineTransform::kEpsilon && std::fabs(m.m[5]) <= DAffineTransform::kEpsilon;
    projective = m.hasPerspective();
  }
  TRect grow(const TRect& b) const { return TRect(b.left - 1, b.top - 1, b.right + 1, b.bottom + 1); }
  void reduce(std::vector<T>&, int&, int&) const {}

  DPoint position(double x, double y, bool divide) const {
    const double X = m.m[0] * x + m.m[3] * y + m.m[6];
    const double Y = m.m[1] * x + m.m[4] * y + m.m[7];
    if (!divide) return {X - kHalf, Y - kHalf};
    const double W = m.m[2] * x + m.m[5] * y + m.m[8];
    return {X / W - kHalf, Y / W - kHalf};
  }

  static bool index(double v, int origin, int size, int& out) {
    // Not a number, or too far to be an index: outside.
    if (!(std::fabs(v) < 1e9)) return false;
    const double r = v >= 0.0 ? v + kHalf : v - kHalf;
    out = int(r) - origin;
    return out >= 0 && out < size;
  }

  // Every element of t with the source position of its centre, as
  // put(x, y, position, direct): stepped along the rows and down the
  // columns where the map is affine, mapped one by one (direct) otherwise.
  template <class Put>
  void walk(const TRect& t, Put&& put) const {
    if (!affine) {
      for (int y = t.top; y < t.bottom; ++y)
        for (int x = t.left; x < t.right; ++x) put(x, y, position(x + kHalf, y + kHalf, projective), true);
      return;
    }
    const bool divide = std::fabs(m.m[8] - 1.0) > DAffineTransform::kEpsilon;
    const DPoint p00 = position(t.left + kHalf, t.top + kHalf, divide);
    const DPoint p10 = position(t.right - 1 + kHalf, t.top + kHalf, divide);
    const DPoint p01 = position(t.left + kHalf, t.bottom - 1 + kHalf, divide);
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
  }

  void render(T* tile, const TRect& tileArea, const TRect& t, const TRect& s, const T* buf, int w, int h, T) const {
    walk(t, [&](int x, int y, const DPoint& p, bool) {
      int ix, iy;
      if (index(p.x, s.left, w, ix) && index(p.y, s.top, h, iy))
        tile[(x - tileArea.left) + kTileSize * (y - tileArea.top)] = buf[size_t(iy) * size_t(w) + size_t(ix)];
    });
  }
};

}  // namespace Tavro::DataStorage::Detail

namespace Tavro::DataStorage::Detail {

// A whole-element shift: every destination element takes the source
// element at the same offset, so the samples are copied (aligned tiles
// shared) instead of stepped one by one.
inline bool isWholeShift(const DAffineTransform& m) {
  constexpr double kLimit = 1 << 30;
  return m.m[0] == 1.0 && m.m[1] == 0.0 && m.m[2] == 0.0 && m.m[3] == 0.0 && m.m[4] == 1.0 && m.m[5] == 0.0 &&
         m.m[8] == 1.0 && std::fabs(m.m[6]) < kLimit && std::fabs(m.m[7]) < kLimit && m.m[6] == std::floor(m.m[6]) &&
         m.m[7] == std::floor(m.m[7]);
}

template <class T>
bool transformNearest(const DataChannel& source, DataChannel& destination, const TRect& srcClip, const TRect& dstRect,
                      const DAffineTransform& m, ProgressData* progress, T outside) {
  if (isWholeShift(m)) {
    if (dstRect.isEmpty()) return true;
    const TRect r = intersectRects(dstRect, destination.bounds());
    if (r.isEmpty()) return true;
    FrameProgress prog{progress};
    if (progress) progress->pushRange();
    prog.begin(areaOf(r));
    destination.fill(r, &outside);
    const int tx = int(m.m[6]), ty = int(m.m[7]);
    const TRect from = intersectRects(TRect(r.left + tx, r.top + ty, r.right + tx, r.bottom + ty), source.bounds());
    if (!from.isEmpty())
      Tavro::DataStorage::copy(destination, source, from, Tavro::Detail::PointT<int>(from.left - tx, from.top - ty));
    const bool cancelled = prog.cancelled();
    if (!cancelled) prog.advance(areaOf(r));
    if (progress) progress->popRange();
    return !cancelled;
  }
  NearestRule<T> rule;
  return runTransformFrame<T>(source, destination, srcClip, dstRect, m, progress, outside, rule);
}

}  // namespace Tavro::DataStorage::Detail
