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

  void render(T* tile, const TRect& tileArea, const TRect& t, const TRect& s, const T* buf, int w, int h,
              T) const {
    auto put = [&](int x, int y, const DPoint& p) {
      int ix, iy;
      if (index(p.x, s.left, w, ix) && index(p.y, s.top, h, iy))
        tile[(x - tileArea.left) + kTransformTile * (y - tileArea.top)] = buf[size_t(iy) * size_t(w) + size_t(ix)];
    };
    if (affine) {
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
          put(x, y, p);
          p.x += dx.x;
          p.y += dx.y;
        }
        row.x += dy.x;
        row.y += dy.y;
      }
      return;
    }
    for (int y = t.top; y < t.bottom; ++y)
      for (int x = t.left; x < t.right; ++x) put(x, y, position(x + kHalf, y + kHalf, projective));
  }
};

}  // namespace Tavro::DataStorage::Detail

namespace Tavro::DataStorage::Detail {

template <class T>
bool transformNearest(const DataChannel& source, DataChannel& destination, const TRect& srcClip, const TRect& dstRect,
                      const DAffineTransform& m, ProgressData* progress, T outside) {
  NearestRule<T> rule;
  return runTransformFrame<T>(source, destination, srcClip, dstRect, m, progress, outside, rule);
}

}  // namespace Tavro::DataStorage::Detail
