/*
 * Supplies the shared tile frame with its bilinear and bicubic sampling, and the two entry points
 * that build a rule and run it. The frame calls setup once, then grow for each tile the source
 * reaches, and reduce and render, in that order, where the tile needs sampling. The factors kx and
 * ky from setup tie these steps together: grow widens and aligns the fetch by them, reduce shrinks
 * the buffer by them, and render divides positions by them. Elements that render skips keep what
 * the frame filled in beforehand.
 */
#pragma once
// Bilinear and bicubic sampling through a transform: whole-factor box
// reduction of the fetched source when the transform shrinks by two or
// more, taps clamped to the fetched area near the source's border with the
// result blended toward the outside value by how much of the element's
// footprint lies outside the source. The filter supplies tap count, weights
// and how results are stored.

#include "processing/resample/SamplingGeometry.h"
#include "processing/transform/BoxReduceInPlace.h"
#include "processing/transform/TransformFrame.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace Tavro::DataStorage::Detail {

// Weights of the two taps at ix, ix + 1.
struct BilinearFilter {
  static constexpr int kTaps = 2;
  static constexpr int kFirst = 0;
  // Elements the fetch is widened by on each side, before multiplication by the reduction factor.
  static constexpr int kMarginFactor = 1;
  static void weights(float f, float* w) {
    w[0] = 1.0f - f;
    w[1] = f;
  }
};

// Cubic convolution (Keys, a = -0.75) over the taps ix - 1 .. ix + 2.
struct KeysFilter {
  static constexpr int kTaps = 4;
  static constexpr int kFirst = -1;
  static constexpr int kMarginFactor = 2;
  // Weight of a tap at distance 1 to 2, as a nested cubic. It is zero at both ends and negative
  // between them, which is where overshoot comes from.
  static float outer(float d) {
    const float a = -0.75f * (d - 5.0f);
    const float b = a * d - 6.0f;
    const float c = b * d;
    return c + 3.0f;
  }
  // Weight of a tap at distance 0 to 1, falling from 1 to 0.
  static float inner(float d) {
    const float a = 1.25f * d + 0.75f - 3.0f;
    const float b = a * d * d;
    return b + 1.0f;
  }
  // The arguments are the taps' distances from the sample position. For f = 0.5 the weights are
  // -0.09375, 0.59375, 0.59375 and -0.09375, which add up to 1.
  static void weights(float f, float* w) {
    w[0] = outer(1.0f + f);
    w[1] = inner(f);
    w[2] = inner(1.0f - f);
    w[3] = outer(2.0f - f);
  }
};

template <class T, class Filter>
struct InterpolatingRule {
  // Makes the frame open its progress range before its early returns.
  static constexpr bool kRangeFirst = true;
  static constexpr double kHalf = 0.5;

  // Read by store for floating-point samples; integer samples are limited there regardless.
  bool clampResult = false;  // bicubic: always for integers, on request for floats
  DAffineTransform m;
  // Judged from m[2] and m[5] alone and decides whether boxes are reduced; projective decides
  // whether map divides.
  bool affine = true;
  bool projective = false;
  double fx = 1.0, fy = 1.0;
  int kx = 1, ky = 1;
  bool reduceBoxes = false;
  double bigKx = 1.0, bigKy = 1.0;
  // Size of the whole source, not of the fetched part, so border blending does not depend on the
  // tile.
  int srcW = 0, srcH = 0;

  void setup(const DAffineTransform& matrix, const DAffineTransform& minv, int width, int height) {
    m = matrix;
    srcW = width;
    srcH = height;
    affine = std::fabs(m.m[2]) <= DAffineTransform::kEpsilon && std::fabs(m.m[5]) <= DAffineTransform::kEpsilon;
    projective = m.hasPerspective();
    fx = fy = 1.0;
    kx = ky = 1;
    if (affine) {
      double lx = 0, ly = 0;
      unitStepLengths(minv, &lx, &ly);
      // A step length near zero would give a huge factor, so it counts as 1. A length of 0.25
      // gives a factor of 4.
      fx = std::fabs(lx) <= DAffineTransform::kEpsilon ? 1.0 : 1.0 / lx;
      fy = std::fabs(ly) <= DAffineTransform::kEpsilon ? 1.0 : 1.0 / ly;
      // Factors beyond the source gain nothing and must fit an int.
      const double limitX = std::max(1, width), limitY = std::max(1, height);
      // Truncated to whole boxes: a factor of 2.7 reduces by 2. Factors below 1, which enlarge,
      // leave the source unreduced.
      kx = std::fabs(fx) >= 1.0 ? int(std::min(std::fabs(fx), limitX)) : 1;
      ky = std::fabs(fy) >= 1.0 ? int(std::min(std::fabs(fy), limitY)) : 1;
    }
    reduceBoxes = kx >= 2 || ky >= 2;
    bigKx = reduceBoxes ? double(kx) : 1.0;
    bigKy = reduceBoxes ? double(ky) : 1.0;
  }

  // The remainder of a negative v is not positive, so negative edges come back unchanged; the
  // frame clips them to the source afterwards.
  static int alignDown(int v, int k) {
    const int r = v % k;
    return r > 0 ? v - r : v;
  }
  static int alignUp(int v, int k) {
    const int r = v % k;
    return r > 0 ? v + (k - r) : v;
  }

  // Aligning to multiples of the factor makes neighbouring tiles average the same boxes. With
  // bilinear taps and kx = 3, columns 10 to 20 widen to 7 to 23 and align to 6 to 24.
  TRect grow(const TRect& b) const {
    const int mx = Filter::kMarginFactor * kx, my = Filter::kMarginFactor * ky;
    TRect e(b.left - mx, b.top - my, b.right + mx, b.bottom + my);
    if (reduceBoxes) {
      if (kx >= 2) {
        e.left = alignDown(e.left, kx);
        e.right = alignUp(e.right, kx);
      }
      if (ky >= 2) {
        e.top = alignDown(e.top, ky);
        e.bottom = alignUp(e.bottom, ky);
      }
    }
    return e;
  }

  void reduce(std::vector<T>& buffer, int& w, int& h) const {
    if (!reduceBoxes) return;
    boxReduceInPlace<T>(kx, ky, w, h, buffer.data());
    // Rounded up so that a partial last box keeps its column: 10 columns reduced by 4 leave 3. The
    // caller's w and h change because render uses w as its row stride.
    w = (w + kx - 1) / kx;
    h = (h + ky - 1) / ky;
  }

  // m[0] to m[2] multiply x, m[3] to m[5] multiply y, and m[6] to m[8] are the constant terms. A
  // zero W yields infinity or NaN, which the range test in render rejects.
  DPoint map(double x, double y) const {
    const double X = m.m[0] * x + m.m[3] * y + m.m[6];
    const double Y = m.m[1] * x + m.m[4] * y + m.m[7];
    if (!projective) return {X, Y};
    const double W = m.m[2] * x + m.m[5] * y + m.m[8];
    return {X / W, Y / W};
  }

  // The cast truncates toward zero, so negative fractions need one less: -0.25 casts to 0 and
  // becomes -1, while -2.0 stays -2.
  static int floorIndex(float q) {
    int i = int(q);
    if (q - float(i) < 0.0f) i -= 1;
    return i;
  }

  // Share of a footprint centred on p that lies within 0 to size on one axis. For p = 0.25 and a
  // footprint of 1, a quarter hangs over the left edge and the result is 0.75. A footprint that is
  // zero, negative or NaN turns this into a plain inside test.
  static double axisCover(double p, double footprint, int size) {
    if (!(footprint > 0.0)) return p >= 0.0 && p <= double(size) ? 1.0 : 0.0;
    const float h = float(footprint / 2.0);
    const float s = float(size);
    const float pf = float(p);
    double c = 0.0;
    if (pf + h > s)
      c = double((pf + h) - s) / footprint;
    else if (pf - h < 0.0f)
      c = double(-(pf - h)) / footprint;
    const double cover = 1.0 - c;
    return cover < 0.0 ? 0.0 : std::min(1.0, cover);
  }

  // Integers round to nearest, so 12.5 becomes 13 and 254.6 becomes 255 for 8 bits. The limits are
  // tested before the cast because converting an out-of-range double is undefined.
  T store(double v) const {
    if constexpr (std::is_integral_v<T>) {
      const double r = v < 0.0 ? v - 0.5 : v + 0.5;
      constexpr double full = double(std::numeric_limits<T>::max());
      // Clamped in every case: a value outside the type has no sample, and
      // the bicubic filter's overshoot is clamped by rule.
      if (!(r > 0.0)) return T(0);
      if (r >= full) return T(std::numeric_limits<T>::max());
      return T(int64_t(r));
    } else {
      float f = float(v);
      if (clampResult) {
        if (!(f > 0.0f)) f = 0.0f;
        if (f > 1.0f) f = 1.0f;
      }
      return T(f);
    }
  }

  void render(T* tile, const TRect& tileArea, const TRect& t, const TRect& s, const T* buf, int w, int h,
              T outside) const {
    constexpr int n = Filter::kTaps;
    for (int y = t.top; y < t.bottom; ++y) {
      for (int x = t.left; x < t.right; ++x) {
        const DPoint p = map(x + kHalf, y + kHalf);
        // Infinite positions fail here as well, before any conversion to int.
        if (!(p.x >= -kx && p.y >= -ky && p.x <= srcW + kx && p.y <= srcH + ky)) continue;  // also NaN
        const float qx = float((p.x - kHalf - s.left) / bigKx);
        const float qy = float((p.y - kHalf - s.top) / bigKy);
        const int ix = floorIndex(qx), iy = floorIndex(qy);
        if (ix < -1 || ix > w || iy < -1 || iy > h) continue;
        const float fxr = qx - float(ix), fyr = qy - float(iy);
        float wx[n], wy[n];
        Filter::weights(fxr, wx);
        Filter::weights(fyr, wy);
        const int c0 = ix + Filter::kFirst, r0 = iy + Filter::kFirst;
        // Tested against the fetched buffer, which may end inside the source. There axisCover
        // still returns 1 on both axes, so the blend leaves the value as it is.
        const bool allInside = c0 >= 0 && c0 + n - 1 <= w - 1 && r0 >= 0 && r0 + n - 1 <= h - 1;
        float sum = 0.0f;
        for (int j = 0; j < n; ++j) {
          const int row = std::min(std::max(r0 + j, 0), h - 1);
          const T* line = buf + size_t(row) * size_t(w);
          for (int i = 0; i < n; ++i) {
            const int col = std::min(std::max(c0 + i, 0), w - 1);
            const float weight = wx[i] * wy[j];
            sum += weight * float(line[col]);
          }
        }
        double v = double(sum);
        if (!allInside) {
          double footX = fx, footY = fy;
          // Without an affine map the footprint varies by position, so it is measured as the
          // distance to the mapped centres of the next element right and below, at most 1.
          if (!affine) {
            const DPoint px = map(x + 1.5, y + kHalf), py = map(x + kHalf, y + 1.5);
            footX = std::min(1.0, std::hypot(px.x - p.x, px.y - p.y));
            footY = std::min(1.0, std::hypot(py.x - p.x, py.y - p.y));
          }
          const double a = axisCover(p.x, footX, srcW) * axisCover(p.y, footY, srcH);
          v = a * v + (1.0 - a) * double(outside);
        }
        // Infinite or NaN source samples leave the pre-filled value in place.
        if (!std::isfinite(v)) continue;
        tile[(x - tileArea.left) + kTileSize * (y - tileArea.top)] = store(v);
      }
    }
  }
};

}  // namespace Tavro::DataStorage::Detail

namespace Tavro::DataStorage::Detail {

template <class T>
bool transformBilinear(const DataChannel& source, DataChannel& destination, const TRect& srcClip, const TRect& dstRect,
                       const DAffineTransform& m, ProgressData* progress, T outside) {
  InterpolatingRule<T, BilinearFilter> rule;
  // clampResult stays false: bilinear weights are not negative and add up to 1, so the filter does
  // not overshoot its taps.
  return runTransformFrame<T>(source, destination, srcClip, dstRect, m, progress, outside, rule);
}

template <class T>
bool transformBicubic(const DataChannel& source, DataChannel& destination, const TRect& srcClip, const TRect& dstRect,
                      const DAffineTransform& m, ProgressData* progress, T outside, bool clamp) {
  InterpolatingRule<T, KeysFilter> rule;
  // Integer samples always clamp: the filter overshoots.
  rule.clampResult = clamp || std::is_integral_v<T>;
  return runTransformFrame<T>(source, destination, srcClip, dstRect, m, progress, outside, rule);
}

}  // namespace Tavro::DataStorage::Detail
