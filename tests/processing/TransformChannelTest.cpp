// Rendering a channel through a matrix: worked values of the sampling
// rules, and every kernel against a plain double-precision model of them.
#include "processing/resample/SamplingGeometry.h"
#include "processing/transform/TransformChannel.h"
#include "processing/transform/TransformKernels.h"
#include "storage/ChannelCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

namespace {

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

// Holds the channel transform to a slow double-precision model and to small cases worked by hand.
// Matrices map destination positions to source positions, so translate(2, 0) makes element 0 show
// source element 2. Modes 0, 1 and 2 are nearest, bilinear and bicubic. compareWithModel draws a
// random source, runs one kernel over the matrices of randomMaps and compares each result with
// model; the other tests cover ties, clipping, edges, cancelling, unusable matrices and
// unsupported types. The last test also writes pictures and pins each rendering by its digest.
DAffineTransform translate(double tx, double ty) {
  DAffineTransform m;
  m.m[6] = tx;
  m.m[7] = ty;
  return m;
}

// Copies the whole channel into a packed vector, so element (x, y) is at y * width + x. The stride
// is in bytes and comes from sizeof(T), so T must be the channel's own element type.
template <class T>
std::vector<T> read(const DataChannel& c) {
  std::vector<T> v(size_t(c.width()) * size_t(c.height()));
  getData(c, c.bounds(), v.data(), int32_t(c.width() * sizeof(T)));
  return v;
}

// The reverse of read: v must hold width * height elements of the channel's type, row by row.
template <class T>
void write(DataChannel& c, const std::vector<T>& v) {
  setData(c, c.bounds(), v.data(), int32_t(c.width() * sizeof(T)));
}

// Whatever is neither uint8_t nor uint16_t maps to kTypeF32, double included, so the 64-bit test
// below names its type itself.
template <class T>
constexpr int typeOf() {
  return std::is_same_v<T, uint8_t> ? kTypeU8 : std::is_same_v<T, uint16_t> ? kTypeU16 : kTypeF32;
}

// The same seed gives the same channel again, which lets a failure be repeated. Floats lie in [0,
// 1); integers use their full range.
template <class T>
DataChannel randomChannel(int w, int h, uint32_t seed) {
  DataChannel c(w, h, typeOf<T>());
  std::mt19937 rng(seed);
  std::vector<T> v(size_t(w) * size_t(h));
  for (T& x : v) {
    // The integer branch widens to 32 bits before adding 1, giving 256 or 65536 as the divisor, so
    // the maximum value can occur too. It must not be compiled for float, whose maximum does not
    // fit in 32 bits.
    if constexpr (std::is_floating_point_v<T>)
      x = T(std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
    else
      x = T(rng() % (uint32_t(std::numeric_limits<T>::max()) + 1));
  }
  write(c, v);
  return c;
}

// Maps a point through the matrix, stored column by column: m[0..2] go with x, m[3..5] with y, and
// m[6..8] are the constant part. Without perspective the division by W is left out.
DPoint apply(const DAffineTransform& m, double x, double y) {
  const double X = m.m[0] * x + m.m[3] * y + m.m[6];
  const double Y = m.m[1] * x + m.m[4] * y + m.m[7];
  if (!m.hasPerspective()) return {X, Y};
  const double W = m.m[2] * x + m.m[5] * y + m.m[8];
  return {X / W, Y / W};
}

// The sampling rules written out plainly in double precision over the whole
// source. Entries the rules leave to rounding noise (a position within 1e-6
// of a nearest-rounding tie) are marked not comparable.
template <class T>
struct Model {
  // Row by row, dw to a row; stays 0 where no source is reached.
  std::vector<double> value;
  // Cleared in mode 0 alone; the other modes have no ties to decide.
  std::vector<bool> comparable;
};

// Computes what a kernel should give for a destination starting at (0, 0) and the whole source.
// Mode 0 returns early. Modes 1 and 2 first average the source in blocks if the map shrinks it
// enough, then interpolate on that reduced grid and fade what hangs over the edge. clampFloat
// matters for floats in mode 2 only.
template <class T>
Model<T> model(const std::vector<T>& src, int sw, int sh, int dw, int dh, const DAffineTransform& m, int mode,
               bool clampFloat) {
  Model<T> out;
  out.value.assign(size_t(dw) * size_t(dh), 0.0);
  out.comparable.assign(size_t(dw) * size_t(dh), true);
  auto at = [&](int x, int y) { return double(src[size_t(y) * size_t(sw) + size_t(x)]); };
  if (mode == 0) {
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        // Element x covers x to x + 1, so its centre is mapped and the half taken off again to get
        // an index: under the identity, 3 becomes 3.5 and then 3.
        const DPoint p = apply(m, x + 0.5, y + 0.5);
        const double px = p.x - 0.5, py = p.y - 0.5;
        const size_t i = size_t(y) * size_t(dw) + size_t(x);
        // trunc and the outer fabs treat both signs alike: -0.5 and 0.5 are both ties. So near a
        // tie, single and double precision may pick different neighbours.
        if (std::fabs(std::fabs(px - std::trunc(px)) - 0.5) < 1e-6 ||
            std::fabs(std::fabs(py - std::trunc(py)) - 0.5) < 1e-6) {
          out.comparable[i] = false;
          continue;
        }
        // lround takes halves away from zero, and negative positions above -0.5 still reach
        // element 0: -0.4 gives 0, -0.6 gives -1 and is outside.
        const long ix = std::lround(px), iy = std::lround(py);
        if (ix >= 0 && ix < sw && iy >= 0 && iy < sh) out.value[i] = at(int(ix), int(iy));
      }
    return out;
  }
  // The footprint of an affine map is the same everywhere, so one block size serves all elements.
  // A perspective map gets no reduction.
  const bool affine = std::fabs(m.m[2]) <= DAffineTransform::kEpsilon &&
                      std::fabs(m.m[5]) <= DAffineTransform::kEpsilon;
  double fx = 1, fy = 1;
  int kx = 1, ky = 1;
  if (affine) {
    double lx, ly;
    // The inverse map's step lengths tell how much of a destination element one source element
    // spans; the reciprocal is the footprint in source elements. scale(4, 4) has inverse steps of
    // 0.25, so fx = 4 and kx = 4. A factor of 1.9 truncates to 1, and an enlargement's 0.25
    // truncates to 0, which max lifts to 1.
    Detail::unitStepLengths(m.inverted(), &lx, &ly);
    fx = 1.0 / lx;
    fy = 1.0 / ly;
    kx = std::max(1, int(fx));
    ky = std::max(1, int(fy));
  }
  const bool reduce = kx >= 2 || ky >= 2;
  if (!reduce) kx = ky = 1;
  // Rounded up so that leftover elements get a block of their own: 200 columns with kx = 3 make 67
  // blocks, the last holding columns 198 and 199.
  const int rw = (sw + kx - 1) / kx, rh = (sh + ky - 1) / ky;
  std::vector<double> red(size_t(rw) * size_t(rh));
  for (int j = 0; j < rh; ++j)
    for (int i = 0; i < rw; ++i) {
      double sum = 0;
      int count = 0;
      // Blocks are cut off at the source's end, and count divides by the elements really there;
      // dividing by kx * ky would darken the last row and column.
      for (int y = j * ky; y < std::min(sh, (j + 1) * ky); ++y)
        for (int x = i * kx; x < std::min(sw, (i + 1) * kx); ++x) sum += at(x, y), ++count;
      // Integer means are rounded down, as a block of 10 and 11 gives 10, while float means keep
      // their fraction.
      red[size_t(j) * size_t(rw) + size_t(i)] = std::is_floating_point_v<T> ? sum / count : std::floor(sum / count);
    }
  // Weight of a tap at distance d: 1 at 0, and 0 at 1 and from 2 on, so a sample right on an
  // element returns that element. Half-way, the four taps weigh -0.09375, 0.59375, 0.59375 and
  // -0.09375, which sum to 1; the negative outer ones cause the overshoot.
  auto keys = [](double d) {
    d = std::fabs(d);
    if (d <= 1) return 1.25 * d * d * d - 2.25 * d * d + 1;
    if (d < 2) return -0.75 * d * d * d + 3.75 * d * d - 6 * d + 3;
    return 0.0;
  };
  // Bilinear reads offsets 0 and 1 from the floor, bicubic -1 to 2.
  const int first = mode == 1 ? 0 : -1, taps = mode == 1 ? 2 : 4;
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      const size_t i = size_t(y) * size_t(dw) + size_t(x);
      const DPoint p = apply(m, x + 0.5, y + 0.5);
      // Tested in source elements, before the reduction: more than one block beyond the source,
      // the element keeps its 0.
      if (p.x < -kx || p.y < -ky || p.x > sw + kx || p.y > sh + ky) continue;
      // Index i of the reduced grid answers to source index i * kx: with kx = 4, p.x = 8.5 gives
      // qx = 2.
      const double qx = (p.x - 0.5) / kx, qy = (p.y - 0.5) / ky;
      // floor, not a plain cast, keeps the fractions in [0, 1) left of the source too: -0.25 gives
      // index -1 and fraction 0.75.
      const int ix = int(std::floor(qx)), iy = int(std::floor(qy));
      if (ix < -1 || ix > rw || iy < -1 || iy > rh) continue;
      const double ffx = qx - ix, ffy = qy - iy;
      double v = 0;
      bool inside = true;
      for (int b = 0; b < taps; ++b)
        for (int a = 0; a < taps; ++a) {
          const int cx = ix + first + a, cy = iy + first + b;
          // Any tap off the grid marks the sample as an edge case, but its value still counts,
          // read from the nearest edge element by the clamps below.
          inside = inside && cx >= 0 && cx < rw && cy >= 0 && cy < rh;
          // Bicubic weights depend on the distance from sample to tap: with ffx = 0.25, the tap at
          // offset -1 is 1.25 away.
          const double wx = mode == 1 ? (a == 0 ? 1 - ffx : ffx) : keys(ffx - (first + a));
          const double wy = mode == 1 ? (b == 0 ? 1 - ffy : ffy) : keys(ffy - (first + b));
          v += wx * wy * red[size_t(std::clamp(cy, 0, rh - 1)) * size_t(rw) + size_t(std::clamp(cx, 0, rw - 1))];
        }
      // The repeated edge values alone would stretch the source outwards without end. Scaling by
      // the covered share of the footprint fades them to the outside value 0.
      if (!inside) {
        double footX = fx, footY = fy;
        if (!affine) {
          // A perspective footprint changes from element to element, so it is measured as the
          // distance to the mapped right and lower neighbours, at most 1.
          const DPoint px = apply(m, x + 1.5, y + 0.5), py = apply(m, x + 0.5, y + 1.5);
          footX = std::min(1.0, std::hypot(px.x - p.x, px.y - p.y));
          footY = std::min(1.0, std::hypot(py.x - p.x, py.y - p.y));
        }
        // Share of the interval from pp - f/2 to pp + f/2 that lies in 0 to s. For pp = 0 and f =
        // 1, half hangs over the left edge and 0.5 remains; for pp = s + 0.5 nothing does.
        auto cover = [](double pp, double f, int s) {
          double c = 0;
          if (pp + f / 2 > s)
            c = (pp + f / 2 - s) / f;
          else if (pp - f / 2 < 0)
            c = -(pp - f / 2) / f;
          return std::clamp(1 - c, 0.0, 1.0);
        };
        v *= cover(p.x, footX, sw) * cover(p.y, footY, sh);
      }
      if constexpr (std::is_integral_v<T>) {
        // Clamped after rounding because bicubic weights can push a sample below 0 or above the
        // type's maximum.
        v = std::clamp(std::round(v), 0.0, double(std::numeric_limits<T>::max()));
      } else if (mode == 2 && clampFloat) {
        v = std::clamp(v, 0.0, 1.0);
      }
      out.value[i] = v;
    }
  return out;
}

// Nine matrices from six draws: each draw is a rotation scaled by 0.15 to 3.15, with its y axis
// skewed a little and the translation kept near the source's middle, and every second draw is
// added again with perspective. The scales cover enlargement as well as block reduction. The
// perspective terms stay within 0.001, so W stays above 0.6 over the sizes used here and no
// position runs off to infinity.
std::vector<DAffineTransform> randomMaps(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<DAffineTransform> maps;
  for (int i = 0; i < 6; ++i) {
    const double a = u(rng) * 6.283;
    const double s = 0.15 + u(rng) * 3.0;
    DAffineTransform m;
    m.m[0] = std::cos(a) * s;
    m.m[1] = std::sin(a) * s;
    m.m[3] = -std::sin(a) * s * (0.7 + 0.6 * u(rng));
    m.m[4] = std::cos(a) * s;
    m.m[6] = 100 + (u(rng) - 0.5) * 150;
    m.m[7] = 75 + (u(rng) - 0.5) * 100;
    maps.push_back(m);
    if (i % 2) {
      DAffineTransform p = m;
      p.m[2] = (u(rng) - 0.5) * 2e-3;
      p.m[5] = (u(rng) - 0.5) * 2e-3;
      maps.push_back(p);
    }
  }
  return maps;
}

// Compares one kernel with the model over the maps, every element of a 200 x 160 destination. The
// source is read back so that the model works on exactly what the channel holds.
template <class T>
void compareWithModel(int mode, bool clampFloat) {
  const int sw = 200, sh = 150, dw = 200, dh = 160;
  DataChannel src = randomChannel<T>(sw, sh, 11);
  const std::vector<T> s = read<T>(src);
  // Sample positions are single precision by rule: at |q| up to a few
  // hundred elements they are good to about 2e-5 of an element, which is
  // what the value can move by; integers round on top of that.
  const double tol = std::is_floating_point_v<T> ? 3e-5 : std::is_same_v<T, uint16_t> ? 3.0 : 1.0;
  // The mode is part of the seed, so each mode meets other matrices.
  for (const DAffineTransform& m : randomMaps(5 + uint32_t(mode))) {
    DataChannel dst(dw, dh, typeOf<T>());
    bool done;
    if (mode == 0)
      done = Detail::transformNearest<T>(src, dst, src.bounds(), dst.bounds(), m, nullptr, T(0));
    else if (mode == 1)
      done = Detail::transformBilinear<T>(src, dst, src.bounds(), dst.bounds(), m, nullptr, T(0));
    else
      done = Detail::transformBicubic<T>(src, dst, src.bounds(), dst.bounds(), m, nullptr, T(0), clampFloat);
    ASSERT_TRUE(done);
    // Centre the sample positions: the map's translation relates the centre
    // of the destination to the source.
    const Model<T> expected = model<T>(s, sw, sh, dw, dh, m, mode, clampFloat);
    const std::vector<T> got = read<T>(dst);
    int bad = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      if (!expected.comparable[i]) continue;
      if (std::fabs(double(got[i]) - expected.value[i]) > tol) {
        // Reports the first three bad elements of a map and counts the rest, so a broken kernel
        // does not flood the log.
        if (++bad <= 3)
          ADD_FAILURE() << "mode " << mode << " element " << i % dw << "," << i / dw << ": " << double(got[i]) << " vs "
                        << expected.value[i] << " (m " << m.m[0] << " " << m.m[1] << " " << m.m[2] << ")";
      }
    }
    EXPECT_EQ(bad, 0);
  }
}

TEST(transformChannel, NearestAgainstModel) {
  compareWithModel<uint8_t>(0, false);
  compareWithModel<uint16_t>(0, false);
  compareWithModel<float>(0, false);
}

TEST(transformChannel, BilinearAgainstModel) {
  compareWithModel<uint8_t>(1, false);
  compareWithModel<uint16_t>(1, false);
  compareWithModel<float>(1, false);
}

// Floats run with and without the clamp, since the overshoot survives only without it.
TEST(transformChannel, BicubicAgainstModel) {
  compareWithModel<uint8_t>(2, true);
  compareWithModel<uint16_t>(2, true);
  compareWithModel<float>(2, true);
  compareWithModel<float>(2, false);
}

// Expected bounds run from the floor of the lowest mapped corner to one past the floor of the
// highest. With (0.5, -0.5), 0 to 10 becomes 0.5 to 10.5 in x, so 0 to 11, and -0.5 to 9.5 in y,
// so -1 to 10. The -1 also shows that the clip does not trim the result here. A collapsed axis
// still gets one column, 7 to 8.
TEST(transformedBounds, WorkedValues) {
  const Rect clip(0, 0, 100, 100);
  DAffineTransform collapse;  // every point to x = 7
  collapse.m[0] = 0;
  collapse.m[6] = 7;
  struct Case {
    DAffineTransform m;
    Rect r, expected;
  } cases[] = {
      {DAffineTransform(), Rect(3, 4, 10, 20), Rect(3, 4, 11, 21)},
      {translate(0.5, -0.5), Rect(0, 0, 10, 10), Rect(0, -1, 11, 10)},
      {collapse, Rect(0, 0, 10, 10), Rect(7, 0, 8, 11)},
  };
  for (const Case& c : cases) EXPECT_EQ(Detail::transformedBounds(c.r, clip, c.m, c.m.inverted()), c.expected);
}

// Solving x / (1 - 0.02 x) for -40 and -30 gives x = -200 and -75, the span that the preimage
// covers, well left of r.
TEST(transformedBounds, AcrossTheHorizonFallsBackOnTheClippedPolygon) {
  DAffineTransform m;
  m.m[2] = -0.02;  // w = 1 - 0.02 x crosses zero at x = 50
  const Rect r(0, 0, 64, 64);
  // The clip's preimage lies at x < 0, beside r: nothing of r reaches it.
  const Rect far(-40, 0, -30, 10);
  EXPECT_EQ(Detail::transformedBounds(r, far, m, m.inverted()), Rect(0, 0, 0, 0));
  // Unreached: the whole rectangle shows the outside value.
  DataChannel src = randomChannel<uint8_t>(100, 100, 2), dst(64, 64, kTypeU8);
  const uint8_t seven = 7;
  // Filled with 7 so that a zero below proves a write, not an element left alone.
  dst.fill(dst.bounds(), &seven);
  EXPECT_TRUE(Detail::transformNearest<uint8_t>(src, dst, far, dst.bounds(), m, nullptr, uint8_t(0)));
  for (uint8_t x : read<uint8_t>(dst)) ASSERT_EQ(x, 0);
}

// Covers the ties that the model leaves out. Shift 0.5 puts element 0 at index 0.5, which rounds
// away from zero to element 1, value 11. Shift -0.5 puts it at -0.5, which rounds to -1, outside,
// so 0. Shift 2 takes element 61 to the last one, 63, and 62 past it.
TEST(transformChannel, NearestShiftsAndTies) {
  // Source row 0: 10, 20, 30, ...
  DataChannel src(64, 1, kTypeU8);
  std::vector<uint8_t> row(64);
  for (int i = 0; i < 64; ++i) row[size_t(i)] = uint8_t(10 + i);
  write(src, row);
  struct Case {
    double shift;
    int x;
    int expected;
  } cases[] = {{0.5, 0, 11},  {0.5, 5, 16},  {-0.5, 0, 0}, {-0.5, 1, 11}, {-0.4, 0, 10},
               {0.0, 63, 73}, {-3.0, 5, 12}, {-3.0, 2, 0}, {2.0, 61, 73}, {2.0, 62, 0}};
  for (const Case& c : cases) {
    DataChannel dst(64, 1, kTypeU8);
    transformChannel(src, dst, src.bounds(), dst.bounds(), translate(c.shift, 0), 0, nullptr);
    EXPECT_EQ(read<uint8_t>(dst)[size_t(c.x)], c.expected) << c.shift << " " << c.x;
  }
}

TEST(transformChannel, ClippingAndEmptyRectangles) {
  DataChannel src = randomChannel<uint8_t>(100, 100, 3);
  DataChannel dst(100, 100, kTypeU8);
  const uint8_t seven = 7;
  dst.fill(dst.bounds(), &seven);
  // Left 50 and right 40 make the rectangle empty: the call succeeds and the 7s stay.
  EXPECT_TRUE(transformChannel(src, dst, src.bounds(), Rect(50, 50, 40, 200), DAffineTransform(), 1, nullptr));
  EXPECT_EQ(read<uint8_t>(dst)[0], 7);
  // Reaches far beyond the channel and is cut to its last 10 x 10 elements; everything before them
  // must still be 7.
  EXPECT_TRUE(transformChannel(src, dst, src.bounds(), Rect(90, 90, 500, 500), DAffineTransform(), 0, nullptr));
  EXPECT_EQ(read<uint8_t>(dst), [&] {
    std::vector<uint8_t> e(10000, 7);
    const std::vector<uint8_t> s = read<uint8_t>(src);
    for (int y = 90; y < 100; ++y)
      for (int x = 90; x < 100; ++x) e[size_t(y * 100 + x)] = s[size_t(y * 100 + x)];
    return e;
  }());
}

// Under the identity every sample falls right on an element, so interpolation must not change it.
// Column 149 has taps beyond the source, yet its footprint ends exactly at 150, so it is not faded
// either. Columns from 150 and rows from 90 on give 0.
TEST(transformChannel, IdentityCopiesInEveryMode) {
  DataChannel src = randomChannel<uint16_t>(150, 90, 8);
  for (int mode : {0, 1, 2}) {
    DataChannel dst(160, 100, kTypeU16);
    transformChannel(src, dst, src.bounds(), dst.bounds(), DAffineTransform(), mode, nullptr);
    const std::vector<uint16_t> s = read<uint16_t>(src), d = read<uint16_t>(dst);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 160; ++x) {
        const uint16_t expected = x < 150 && y < 90 ? s[size_t(y * 150 + x)] : 0;
        ASSERT_EQ(d[size_t(y * 160 + x)], expected) << mode << " " << x << "," << y;
      }
  }
}

TEST(transformChannel, EdgeCoverage) {
  // A source of 200 everywhere; p.x = 0 on the left edge gives half coverage.
  DataChannel src(64, 64, kTypeU8);
  std::vector<uint8_t> v(64 * 64, 200);
  // Row 0 is far enough from row 10, the one checked, for no tap to reach this element.
  v[0] = 199;  // not uniform, so the sampling runs
  write(src, v);
  for (int mode : {1, 2}) {
    DataChannel dst(64, 64, kTypeU8);
    transformChannel(src, dst, src.bounds(), dst.bounds(), translate(-0.5, 0), mode, nullptr);
    // The footprint runs from -0.5 to 0.5, half of it outside, and 200 * 0.5 = 100.
    EXPECT_EQ(read<uint8_t>(dst)[size_t(10 * 64)], 100) << mode;
    DataChannel dst2(70, 64, kTypeU8);
    transformChannel(src, dst2, src.bounds(), dst2.bounds(), DAffineTransform(), mode, nullptr);
    // Column 63 ends exactly at the source's edge and keeps its full value; column 64 lies wholly
    // outside.
    EXPECT_EQ(read<uint8_t>(dst2)[size_t(10 * 70 + 63)], 200) << mode;
    EXPECT_EQ(read<uint8_t>(dst2)[size_t(10 * 70 + 64)], 0) << mode;
  }
}

TEST(transformChannel, BicubicOvershootAndTheClampFlag) {
  // A hard step: the Keys kernel rings past both levels halfway between.
  DataChannel src(64, 8, kTypeF32);
  std::vector<float> v(64 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) v[size_t(y * 64 + x)] = x < 32 ? 0.0f : 1.0f;
  write(src, v);
  const DAffineTransform half = DAffineTransform::scale(0.25, 1.0);  // 4x enlargement
  float hi[2];
  for (bool clamp : {false, true}) {
    DataChannel dst(256, 8, kTypeF32);
    Detail::transformBicubic<float>(src, dst, src.bounds(), dst.bounds(), half, nullptr, 0.0f, clamp);
    const std::vector<float> d = read<float>(dst);
    // Row 4 alone, indexed by the flag. Element 131 samples position 32.375, where the dark tap
    // 1.375 away weighs about -0.11, so the unclamped value rises to about 1.11.
    hi[clamp] = *std::max_element(d.begin() + 64 * 4, d.begin() + 64 * 4 + 256);
  }
  EXPECT_GT(hi[0], 1.0f);
  EXPECT_EQ(hi[1], 1.0f);
  DataChannel src8(64, 8, kTypeU8);
  std::vector<uint8_t> v8(64 * 8);
  for (size_t i = 0; i < v8.size(); ++i) v8[i] = v[i] > 0 ? 255 : 0;
  write(src8, v8);
  DataChannel dst8(256, 8, kTypeU8);
  transformChannel(src8, dst8, src8.bounds(), dst8.bounds(), half, 2, nullptr);
  const std::vector<uint8_t> d8 = read<uint8_t>(dst8);
  // Integers have no flag to switch off: the overshoot on both sides of the step must end at 255
  // and 0.
  EXPECT_EQ(*std::max_element(d8.begin(), d8.end()), 255);
  EXPECT_EQ(*std::min_element(d8.begin() + 4 * 256, d8.begin() + 5 * 256), 0);
}

// The model chooses its block size from the same matrix, so a kernel that reduced at 1.9, or
// failed to at 4, would drift from it by more than the rounding allowed here.
TEST(transformChannel, FootprintDecidesTheBoxFactor) {
  // F = 1.9 stays unreduced; F = 4 averages 4 × 4 blocks first.
  DataChannel src = randomChannel<uint8_t>(256, 256, 21);
  const std::vector<uint8_t> s = read<uint8_t>(src);
  for (double f : {1.9, 4.0}) {
    const DAffineTransform m = DAffineTransform::scale(f, f);
    DataChannel dst(64, 64, kTypeU8);
    transformChannel(src, dst, src.bounds(), dst.bounds(), m, 1, nullptr);
    const Model<uint8_t> e = model<uint8_t>(s, 256, 256, 64, 64, m, 1, false);
    const std::vector<uint8_t> d = read<uint8_t>(dst);
    for (size_t i = 0; i < d.size(); ++i) ASSERT_NEAR(double(d[i]), e.value[i], 1.0) << f << " " << i;
  }
}

TEST(transformChannel, UniformSourceGivesSharedUniformTiles) {
  DataChannel src(300, 300, kTypeU16);
  const uint16_t v = 4242;
  src.fill(src.bounds(), &v);
  DataChannel dst(256, 256, kTypeU16);
  DAffineTransform m;
  const double a = 0.5;
  m.m[0] = std::cos(a);
  m.m[1] = std::sin(a);
  m.m[3] = -std::sin(a);
  m.m[4] = std::cos(a);
  m.m[6] = 120;
  transformChannel(src, dst, src.bounds(), Rect(0, 0, 256, 256), m, 2, nullptr);
  // Every whole tile that the source covers holds its uniform value.
  int uniform = 0;
  for (uint32_t i = 0; i < dst.tileCount(); ++i)
    if (dst.isTileUniform(i)) ++uniform;
  EXPECT_GT(uniform, 0);
  const std::vector<uint16_t> d = read<uint16_t>(dst);
  // Element (128, 128) maps to about (171, 174), well inside the source. Since the bicubic weights
  // sum to 1, the value comes back unchanged.
  EXPECT_EQ(d[size_t(128 * 256 + 128)], 4242);
}

TEST(transformChannel, CancelAfterTheFirstTile) {
  DataChannel src = randomChannel<uint8_t>(256, 256, 4);
  for (int mode : {0, 1, 2}) {
    DataChannel dst(256, 256, kTypeU8);
    ProgressData progress;
    // Cancelled before the start, yet the first 64 x 64 tile is still rendered: the call returns
    // false with that tile filled and the others at 0.
    progress.cancel();
    EXPECT_FALSE(transformChannel(src, dst, src.bounds(), dst.bounds(), translate(0.25, 0.25), mode, &progress));
    const std::vector<uint8_t> d = read<uint8_t>(dst), s = read<uint8_t>(src);
    int firstTile = 0, rest = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        if (x < 64 && y < 64)
          firstTile += d[size_t(y * 256 + x)] != 0;
        else
          rest += d[size_t(y * 256 + x)] != 0;
      }
    // Of 4096 elements a few may be 0 by chance in random data, hence a bound instead of an exact
    // count.
    EXPECT_GT(firstTile, 3000) << mode;
    EXPECT_EQ(rest, 0) << mode;
  }
}

TEST(transformChannel, ProgressCountsTheArea) {
  DataChannel src = randomChannel<float>(200, 200, 4);
  DataChannel dst(200, 130, kTypeF32);
  ProgressData progress;
  EXPECT_TRUE(transformChannel(src, dst, src.bounds(), dst.bounds(), translate(3.3, 1.1), 1, &progress));
  EXPECT_FALSE(progress.isCancelled());
}

// The singular matrix sends every x to 0 and the other one yields NaN positions. Neither counts as
// a failure: the call returns true and the whole rectangle takes the outside value, replacing the
// 7s.
TEST(transformChannel, SingularOrNonFiniteMatrixRendersNothingReached) {
  DataChannel src = randomChannel<uint8_t>(64, 64, 9);
  DAffineTransform singular;
  singular.m[0] = 0;
  singular.m[3] = 0;
  DAffineTransform nan;
  nan.m[0] = std::nan("");
  for (const DAffineTransform& m : {singular, nan}) {
    for (int mode : {0, 1, 2}) {
      DataChannel dst(64, 64, kTypeU8);
      const uint8_t seven = 7;
      dst.fill(dst.bounds(), &seven);
      EXPECT_TRUE(transformChannel(src, dst, src.bounds(), dst.bounds(), m, mode, nullptr));
      for (uint8_t x : read<uint8_t>(dst)) ASSERT_EQ(x, 0);
    }
  }
}

// Unlike an unusable matrix, an unsupported element type leaves the destination as it was, and the
// call still returns true.
TEST(transformChannel, OtherTypesRenderNothing) {
  DataChannel src(64, 64, kTypeF64), dst(64, 64, kTypeF64);
  const double seven = 7;
  dst.fill(dst.bounds(), &seven);
  EXPECT_TRUE(transformChannel(src, dst, src.bounds(), dst.bounds(), DAffineTransform(), 0, nullptr));
  EXPECT_EQ(read<double>(dst)[0], 7.0);
}

}  // namespace

namespace {

// A 32-pixel checkerboard mask rotated 30 degrees about its centre in each
// mode, written for review; the rendering is pinned by its checksum.
TEST(transformChannel, RotatedCheckerboardRenderings) {
  const int side = 256;
  DataChannel src(side, side, kTypeU8);
  std::vector<uint8_t> v(size_t(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) v[size_t(y * side + x)] = ((x / 32) + (y / 32)) % 2 ? 255 : 0;
  write(src, v);
  const double a = 30.0 * M_PI / 180.0, c = std::cos(a), s = std::sin(a), h = side / 2.0;
  DAffineTransform m;  // destination → source: rotate about the centre
  m.m[0] = c;
  m.m[1] = s;
  m.m[3] = -s;
  m.m[4] = c;
  // Chosen so that (h, h) maps to itself: c * h - s * h + m[6] = h, and likewise for y. Without it
  // the turn would be about the top left corner.
  m.m[6] = h - c * h + s * h;
  m.m[7] = h - s * h - c * h;
  const char* names[] = {"nearest", "bilinear", "bicubic"};
  // Indexed by mode, in the same order as names.
  const char* pinned[] = {"772addc98c9a3ceab89ea7fe73812017", "273ef7567e44837168e4f09f372074bb",
                          "e86411b0c01c043ec5905f2c7b928cde"};
  // Beside the build's other pictures, wherever the suite runs from.
  const QStringList dirs = {QString::fromStdString(Tavro::Test::buildPath("layer-rendering")),
                            QString::fromStdString(Tavro::Test::buildPath("layers"))};
  for (const QString& dir : dirs) QDir().mkpath(dir);
  for (int mode : {0, 1, 2}) {
    DataChannel dst(side, side, kTypeU8);
    ASSERT_TRUE(transformChannel(src, dst, src.bounds(), dst.bounds(), m, mode, nullptr));
    const std::vector<uint8_t> d = read<uint8_t>(dst);
    QImage image(side, side, QImage::Format_Grayscale8);
    // Copied line by line because QImage pads its scan lines to whole 32-bit words.
    for (int y = 0; y < side; ++y) std::memcpy(image.scanLine(y), &d[size_t(y * side)], size_t(side));
    const QString name = QStringLiteral("checker-rotated-%1.png").arg(names[mode]);
    for (const QString& dir : dirs) image.save(dir + QLatin1Char('/') + name);
    // Hashes the elements, not the saved file, so the PNG encoder has no say. A change of one
    // level in one element gives another digest, so an intended change of rendering needs new
    // pinned values.
    const QByteArray md5 = QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(d.data()), int(d.size())),
                                                    QCryptographicHash::Md5)
                               .toHex();
    // Recorded before the comparison, so the test report shows the actual digest even when it does
    // not match.
    RecordProperty(names[mode], md5.constData());
    EXPECT_EQ(md5, QByteArray(pinned[mode])) << names[mode];
    // Squares turn about the centre: (+8, +8) lands in square (4, 4), dark;
    // (-8, +8) in square (3, 4), light. A corner rotates out of the source.
    EXPECT_EQ(d[size_t(136 * side + 136)], 0) << names[mode];
    // Its centre is (-7.5, +8.5) from the middle and maps to about (117, 132): column 117 / 32 =
    // 3, row 132 / 32 = 4, an odd sum.
    EXPECT_EQ(d[size_t(136 * side + 120)], 255) << names[mode];
    // Maps to a y of about -43, above the source.
    EXPECT_EQ(d[size_t(2 * side + 2)], 0) << names[mode];
  }
}

}  // namespace
