// The gradient fill over regions that cut through tiles, for every gradient
// kind and every kernel width, against the fill's formulas evaluated here
// pixel by pixel; the tiles beyond the gradient's ends, a fill over a filled
// plane, and the same pixels whatever the number of workers or the progress
// object.
#include "core/JobsPool.h"
#include "core/ProgressData.h"
#include "document/layers/FillGradient.h"
#include "document/layers/sGradient.h"
#include "document/layers/sGradientGeometry.h"
#include "storage/ChannelCopy.h"
#include "core/LaneWidth.h"
#include "storage/PixelPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {
namespace bands {

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeF64;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

constexpr uint32_t kGrey = 0x2;
constexpr uint32_t kGreyAlpha = 0x2002;
constexpr double kTwoPi = 6.283185307179586;

template <class T>
std::vector<T> samples(const PixelPlane& p, int id) {
  std::vector<T> v(size_t(p.width()) * size_t(p.height()));
  Tavro::DataStorage::getData(*p.channel(id), Rect(0, 0, p.width(), p.height()), v.data(), int(sizeof(T)) * p.width());
  return v;
}

// t of the default black-to-white gradient at a pixel, straight from the
// definition of each kind.
double parameter(const Private::sGradientGeometry& g, int x, int y) {
  const double ex = g.endX - g.startX, ey = g.endY - g.startY;
  const double length = std::sqrt(ex * ex + ey * ey);
  const double d0 = ex / (length * length), d1 = ey / (length * length);
  const double dx = double(x) - g.startX, dy = double(y) - g.startY;
  const double along = dx * d0 + dy * d1;
  double t = 0.0;
  switch (g.gradientType) {
  case 0: t = along; break;
  case 1: t = std::sqrt(dx * dx + dy * dy) / length; break;
  case 2:
    t = (std::atan2(dy, dx) - std::atan2(d1, d0)) / kTwoPi;
    if (t < 0.0) t += 1.0;
    break;
  case 3: t = std::fabs(along); break;
  default: t = std::fabs(along) + std::fabs(dx * d1 - dy * d0);
  }
  return g.reverse ? 1.0 - t : t;
}

// The mixed value of a black stop at p0 and a white one at p1, as a
// fraction of full scale: before p0 and past p1 the one segment goes on
// (below 0 and above 1); at or beyond the gradient's ends the end stops.
double mixed(double t, float s, float p0 = 0.0f, float p1 = 1.0f) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  const double u = (t - double(p0)) / double(p1 - p0);
  const float x = float(u);
  const double w = (1.0 - double(s)) * u + double(x * x * (3.0f - 2.0f * x)) * double(s);
  return w;
}

// Full scale times v, rounded half away from zero in float and clamped.
template <class T>
T toInt(double v) {
  const double full = double(std::numeric_limits<T>::max());
  const float f = float(v * full);
  const float r = f < 0.0f ? f - 0.5f : f + 0.5f;
  if (!(r > 0.0f)) return 0;
  if (r >= float(full)) return std::numeric_limits<T>::max();
  return T(int32_t(r));
}

uint8_t to8(double v) {
  return toInt<uint8_t>(v);
}

float toFloat(double v) {
  float f = float(v);
  if (!(f > 0.0f)) f = 0.0f;
  return f > 1.0f ? 1.0f : f;
}

double toDouble(double v) {
  return double(toFloat(v));
}

// Caps the lanes for the life of a case: 0 the plain form, 128 bits the
// SSE2 form, 256 the AVX2 one (where the processor has it).
class KernelWidth {
public:
  explicit KernelWidth(int bits) : m_saved(Tavro::DataStorage::Simd::laneBits()) {
    Tavro::DataStorage::Simd::limitLaneBits(bits);
  }
  ~KernelWidth() { Tavro::DataStorage::Simd::limitLaneBits(m_saved); }

private:
  int m_saved;
};

constexpr int kWidths[] = {0, 128, 256};

TEST(FillGradientBands, EveryKindMatchesItsFormulaOverACutRegion) {
  // 300 × 200 spans partial tiles on both axes; the region starts and ends
  // inside tiles, and outside it the plane stays zero. Every kernel width
  // (the widest one runs only where the processor has it) and every plane
  // type writes what the formulas give.
  const Rect frame(0, 0, 300, 200), region(13, 7, 290, 190);
  struct Case {
    int type;
    double angle;
    bool reverse;
    int smoothness;
    double offsetX;
    float first, last;  // stop positions: inside 0..1 the mix runs past 0 and 1
  };
  const Case cases[] = {{0, 30, false, 100, 0, 0, 1},      {1, 0, false, 100, 0.1, 0, 1},
                        {1, 45, true, 37, -0.2, 0, 1},     {2, 30, false, 100, 0, 0, 1},
                        {3, 120, false, 0, 0.05, 0, 1},    {4, 30, true, 100, 0, 0, 1},
                        {1, 0, false, 100, 0, 0.2f, 0.8f}, {0, 60, true, 0, 0.1, 0.3f, 0.9f}};
  for (int width : kWidths) {
    const KernelWidth pinned(width);
    for (const Case& k : cases) {
      sGradientSettings s;
      s.gradientType = k.type;
      s.angle = k.angle;
      s.reverse = k.reverse;
      s.offsetX = k.offsetX;
      s.dither = 0;
      Private::sGradientGeometry g;
      MakeGradientGeometry(g, s, frame);
      sGradient gradient;
      gradient.smoothness = k.smoothness;
      gradient.stops[0].position = k.first;
      gradient.stops[1].position = k.last;
      const float sf = float(k.smoothness) * 0.01f;
      Tavro::Detail::Region r;
      r = region;
      PixelPlane grey(kGreyAlpha, kTypeU8, 300, 200);
      PixelPlane wide(kGrey, kTypeU16, 300, 200);
      PixelPlane real(kGrey, kTypeF32, 300, 200);
      PixelPlane doubles(kGrey, kTypeF64, 300, 200);
      for (PixelPlane* p : {&grey, &wide, &real, &doubles}) FillGradient(*p, gradient, g, r, nullptr, 0, nullptr);
      const std::vector<uint8_t> bytes = samples<uint8_t>(grey, 1);
      const std::vector<uint8_t> alpha = samples<uint8_t>(grey, 13);
      const std::vector<uint16_t> words = samples<uint16_t>(wide, 1);
      const std::vector<float> floats = samples<float>(real, 1);
      const std::vector<double> reals = samples<double>(doubles, 1);
      int wrong = 0;
      for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
          const size_t i = size_t(y) * 300 + size_t(x);
          const bool inside = x >= region.left && x < region.right && y >= region.top && y < region.bottom;
          const double v = mixed(parameter(g, x, y), sf, k.first, k.last);
          const uint8_t want8 = inside ? to8(v) : 0;
          const uint16_t want16 = inside ? toInt<uint16_t>(v) : 0;
          const float wantF = inside ? toFloat(v) : 0.0f;
          const double wantD = inside ? toDouble(v) : 0.0;
          const uint8_t wantA = inside ? 255 : 0;
          if (bytes[i] != want8 || words[i] != want16 || floats[i] != wantF || reals[i] != wantD || alpha[i] != wantA) {
            if (++wrong <= 3)
              ADD_FAILURE() << "width " << width << " kind " << k.type << " at " << x << "," << y << ": "
                            << int(bytes[i]) << " vs " << int(want8) << ", " << words[i] << " vs " << want16 << ", "
                            << floats[i] << " vs " << wantF << ", " << reals[i] << " vs " << wantD << ", alpha "
                            << int(alpha[i]);
          }
        }
      }
      EXPECT_EQ(wrong, 0) << "width " << width << " kind " << k.type;
    }
  }
}

TEST(FillGradientBands, DitherStaysWithinFourTenthsAtEveryWidth) {
  // Smoothness 0 over a frame 256 wide: column x mixes to exactly x/256 of
  // full scale. A dithered sample lies within one step of the rounded value,
  // and differs from it only where the fraction lies within 0.4 of one half;
  // the dither does move some samples, in both sample types.
  sGradient g;
  g.smoothness = 0;
  sGradientSettings s;
  s.dither = 1;
  Private::sGradientGeometry geom;
  MakeGradientGeometry(geom, s, Rect(0, 0, 256, 8));
  for (int width : kWidths) {
    const KernelWidth pinned(width);
    for (int type : {-1, -2}) {
      const double full = type == kTypeU8 ? 255.0 : 65535.0;
      PixelPlane plane(kGreyAlpha, type, 256, 8);
      Tavro::Detail::Region r;
      r = Rect(0, 0, 256, 8);
      FillGradient(plane, g, geom, r, nullptr, 0, nullptr);
      std::vector<int> v, a;
      if (type == kTypeU8) {
        for (uint8_t b : samples<uint8_t>(plane, 1)) v.push_back(b);
        for (uint8_t b : samples<uint8_t>(plane, 13)) a.push_back(b);
      } else {
        for (uint16_t b : samples<uint16_t>(plane, 1)) v.push_back(b);
        for (uint16_t b : samples<uint16_t>(plane, 13)) a.push_back(b);
      }
      int moved = 0, wrong = 0;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 256; ++x) {
          const double exact = x * full / 256.0;
          const double frac = exact - std::floor(exact);
          const int rounded = int(std::floor(exact + 0.5));
          const int got = v[size_t(y) * 256 + size_t(x)];
          const bool mayMove = std::fabs(frac - 0.5) <= 0.4 && x > 0;
          if (mayMove ? std::abs(got - rounded) > 1 : got != rounded) ++wrong;
          moved += got != rounded;
          // The opaque stops' alpha stays at full scale under the dither.
          if (a[size_t(y) * 256 + size_t(x)] != int(full)) ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0) << "width " << width << " type " << type;
      EXPECT_GT(moved, 0) << "width " << width << " type " << type;
    }
  }
}

// The draws of a pixel of the first group of channels: its position
// (y above x) through the 64-bit mixing steps; quarter k of the result
// picks channel k's dither step of 0..10.
uint64_t drawOf(int x, int y) {
  uint64_t h = uint64_t(uint32_t(y)) << 32 | uint32_t(x);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

float ditherOf(int x, int y, int k) {
  const uint32_t q = uint32_t(drawOf(x, y) >> (16 * k)) & 0xFFFFu;
  const int step = int((uint64_t(q) * 11u) >> 16);
  volatile float fifth = float(step - 5) / 5.0f;
  return fifth * 0.4f;
}

// A value in sample units rounded to float, then half away from zero, and
// clamped to 0..full.
int roundedTo(double v, double full) {
  const float f = float(v);
  const float r = f < 0.0f ? f - 0.5f : f + 0.5f;
  if (!(r > 0.0f)) return 0;
  if (r >= float(full)) return int(full);
  return int(r);
}

TEST(FillGradientBands, DitheredRadialMatchesItsFormulaAtEveryWidth) {
  // A dithered radial gradient over RGBA planes of both integer types, the
  // region holding whole tiles and cut ones: each colour channel mixes to
  // w × full scale, adds its own offset and is rounded; the pixels at the
  // ends take the end stops as they are, and the opaque alpha stays at full
  // scale everywhere.
  constexpr uint32_t kRgba = 0x201C;
  const int colourIds[3] = {2, 3, 4};
  const Rect frame(0, 0, 400, 300), region(3, 0, 397, 300);
  for (bool reverse : {false, true}) {
    sGradientSettings s;
    s.gradientType = 1;
    s.reverse = reverse;
    s.offsetX = 0.05;
    s.dither = 1;
    Private::sGradientGeometry g;
    MakeGradientGeometry(g, s, frame);
    sGradient gradient;
    gradient.smoothness = 60;
    const float sf = float(gradient.smoothness) * 0.01f;
    for (int width : kWidths) {
      const KernelWidth pinned(width);
      for (int type : {-1, -2}) {
        const double full = type == kTypeU8 ? 255.0 : 65535.0;
        PixelPlane plane(kRgba, type, 400, 300);
        Tavro::Detail::Region r;
        r = region;
        FillGradient(plane, gradient, g, r, nullptr, 0, nullptr);
        std::vector<std::vector<int>> got(4);
        for (int k = 0; k < 4; ++k) {
          const int id = k < 3 ? colourIds[k] : 13;
          if (type == kTypeU8)
            for (uint8_t b : samples<uint8_t>(plane, id)) got[size_t(k)].push_back(b);
          else
            for (uint16_t b : samples<uint16_t>(plane, id)) got[size_t(k)].push_back(b);
        }
        int wrong = 0;
        for (int y = 0; y < 300; ++y) {
          for (int x = 0; x < 400; ++x) {
            const size_t i = size_t(y) * 400 + size_t(x);
            const bool inside = x >= region.left && x < region.right;
            const double t = parameter(g, x, y);
            const double v = mixed(t, sf);
            for (int k = 0; k < 4; ++k) {
              int want = 0;
              if (inside && k == 3)
                want = int(full);
              else if (inside && !(t > 0.0 && t < 1.0))
                want = v > 0.0 ? int(full) : 0;
              else if (inside)
                want = roundedTo(v * full + double(ditherOf(x, y, k)), full);
              if (got[size_t(k)][i] != want && ++wrong <= 3)
                ADD_FAILURE() << "width " << width << " type " << type << " reverse " << reverse << " channel " << k
                              << " at " << x << "," << y << ": " << got[size_t(k)][i] << " vs " << want;
            }
          }
        }
        EXPECT_EQ(wrong, 0) << "width " << width << " type " << type << " reverse " << reverse;
      }
    }
  }
}

TEST(FillGradientBands, DitheredRadialMatchesItsFormulaAroundEveryCentre) {
  // Radial gradients centred on a pixel (even and odd columns), halfway
  // between two, a quarter of the way (where pixels left and right of the
  // centre do not share their distances bit for bit) and off the plane on
  // each side, at three angles: every width gives each pixel its own
  // parameter's mix and offset. The plane holds whole tiles and cut ones;
  // the fill covers it whole, or a band along the top and a narrow block
  // below it (one rectangle with mirror columns, one without).
  constexpr uint32_t kRgba = 0x201C;
  constexpr int kW = 1000, kH = 130;
  struct Case {
    double cx, cy, angle;
    bool reverse;
  };
  const Case cases[] = {
      {500.0, 64.0, 0.0, false},  {499.0, 64.0, 30.0, false},  {400.5, 70.5, 90.0, false}, {611.0, 20.0, 30.0, true},
      {430.25, 64.0, 0.0, false}, {500.0, 64.75, 30.0, false}, {-40.0, 64.0, 30.0, false}, {1100.0, 64.0, 90.0, false},
      {800.5, -30.0, 0.0, false}, {850.0, 150.0, 30.0, false}, {96.0, 64.0, 0.0, false},
  };
  constexpr double kPi = 3.14159265358979323846;
  sGradient gradient;
  gradient.smoothness = 60;
  const float sf = float(gradient.smoothness) * 0.01f;
  for (const Case& c : cases) {
    Private::sGradientGeometry g;
    g.gradientType = 1;
    g.dither = 1;
    g.reverse = c.reverse;
    g.startX = c.cx;
    g.startY = c.cy;
    g.endX = c.cx + 450.0 * std::cos(c.angle * kPi / 180.0);
    g.endY = c.cy - 450.0 * std::sin(c.angle * kPi / 180.0);
    for (int width : kWidths) {
      const KernelWidth pinned(width);
      for (int type : {-1, -2}) {
        for (bool whole : {true, false}) {
          const double full = type == kTypeU8 ? 255.0 : 65535.0;
          PixelPlane plane(kRgba, type, kW, kH);
          Tavro::Detail::Region r;
          if (whole) {
            r = Rect(0, 0, kW, kH);
          } else {
            r.add(Rect(0, 0, kW, 64));
            r.add(Rect(0, 64, 300, kH));
          }
          FillGradient(plane, gradient, g, r, nullptr, 0, nullptr);
          int wrong = 0;
          for (int k = 0; k < 3; ++k) {
            std::vector<int> got;
            if (type == kTypeU8)
              for (uint8_t b : samples<uint8_t>(plane, 2 + k)) got.push_back(b);
            else
              for (uint16_t b : samples<uint16_t>(plane, 2 + k)) got.push_back(b);
            for (int y = 0; y < kH; ++y) {
              for (int x = 0; x < kW; ++x) {
                const double t = parameter(g, x, y);
                const double v = mixed(t, sf);
                const bool inside = whole || y < 64 || x < 300;
                int want = 0;
                if (inside && !(t > 0.0 && t < 1.0))
                  want = v > 0.0 ? int(full) : 0;
                else if (inside)
                  want = roundedTo(v * full + double(ditherOf(x, y, k)), full);
                const int have = got[size_t(y) * kW + size_t(x)];
                if (have != want && ++wrong <= 3)
                  ADD_FAILURE() << "centre " << c.cx << "," << c.cy << " angle " << c.angle << " width " << width
                                << " type " << type << " channel " << k << " at " << x << "," << y << ": " << have
                                << " vs " << want;
              }
            }
          }
          EXPECT_EQ(wrong, 0) << "centre " << c.cx << "," << c.cy << " width " << width << " type " << type << " whole "
                              << whole;
        }
      }
    }
  }
}

TEST(FillGradientBands, TilesBeyondAnEndHoldOneValue) {
  // A radial gradient of radius 32 in the middle of 256 × 256: the corner
  // tiles lie wholly beyond its end and hold the last stop (or the first,
  // reversed) as uniform tiles; the tiles it crosses hold their pixels.
  for (bool reverse : {false, true}) {
    sGradientSettings s;
    s.gradientType = 1;
    s.scale = 0.25;
    s.reverse = reverse;
    s.dither = 1;
    Private::sGradientGeometry g;
    MakeGradientGeometry(g, s, Rect(0, 0, 256, 256));
    PixelPlane plane(kGreyAlpha, kTypeU8, 256, 256);
    Tavro::Detail::Region r;
    r = Rect(0, 0, 256, 256);
    FillGradient(plane, sGradient(), g, r, nullptr, 0, nullptr);
    const uint8_t end = reverse ? 0 : 255;
    for (uint32_t corner : {0u, 3u, 12u, 15u}) {
      EXPECT_TRUE(plane.channel(1)->isTileUniform(corner)) << corner;
      EXPECT_TRUE(plane.channel(13)->isTileUniform(corner)) << corner;
      uint8_t v = 0;
      plane.channel(1)->tileValue(corner, &v);
      EXPECT_EQ(v, end) << corner;
    }
    EXPECT_FALSE(plane.channel(1)->isTileUniform(5));
    const std::vector<uint8_t> grey = samples<uint8_t>(plane, 1);
    EXPECT_EQ(grey[size_t(128) * 256 + 128], reverse ? 255 : 0);  // the centre
    EXPECT_EQ(grey[0], end);
  }
}

TEST(FillGradientBands, RenderingOverAFilledPlane) {
  // A plane filled once is filled again in place with another gradient: it
  // then holds what a fresh plane gets, tiles that were uniform included,
  // and a copy made in between keeps the first gradient.
  sGradientSettings first, second;
  first.gradientType = 1;
  first.scale = 0.3;
  first.dither = 0;
  second.gradientType = 0;
  second.angle = 20;
  second.reverse = 1;
  second.dither = 0;
  const Rect frame(0, 0, 200, 150);
  Private::sGradientGeometry g1, g2;
  MakeGradientGeometry(g1, first, frame);
  MakeGradientGeometry(g2, second, frame);
  Tavro::Detail::Region r;
  r = frame;
  PixelPlane reused(kGreyAlpha, kTypeU8, 200, 150), fresh(kGreyAlpha, kTypeU8, 200, 150),
      once(kGreyAlpha, kTypeU8, 200, 150);
  FillGradient(reused, sGradient(), g1, r, nullptr, 0, nullptr);
  FillGradient(once, sGradient(), g1, r, nullptr, 0, nullptr);
  const PixelPlane copy(reused);
  FillGradient(reused, sGradient(), g2, r, nullptr, 0, nullptr);
  FillGradient(fresh, sGradient(), g2, r, nullptr, 0, nullptr);
  for (int id : {1, 13}) {
    EXPECT_TRUE(samples<uint8_t>(reused, id) == samples<uint8_t>(fresh, id)) << id;
    EXPECT_TRUE(samples<uint8_t>(copy, id) == samples<uint8_t>(once, id)) << id;
  }
}

TEST(FillGradientBands, RegionPastThePlaneIsCutToIt) {
  // A region reaching past every side of the plane fills the plane as the
  // plane's own rectangle does, and nothing else.
  sGradientSettings s;
  s.gradientType = 4;
  s.dither = 0;
  const Rect frame(0, 0, 100, 70);
  Private::sGradientGeometry g;
  MakeGradientGeometry(g, s, frame);
  Tavro::Detail::Region past, exact;
  past = Rect(-10, -64, 300, 90);
  exact = frame;
  PixelPlane a(kGreyAlpha, kTypeU8, 100, 70), b(kGreyAlpha, kTypeU8, 100, 70);
  FillGradient(a, sGradient(), g, past, nullptr, 0, nullptr);
  FillGradient(b, sGradient(), g, exact, nullptr, 0, nullptr);
  EXPECT_TRUE(samples<uint8_t>(a, 1) == samples<uint8_t>(b, 1));
  EXPECT_TRUE(samples<uint8_t>(a, 13) == samples<uint8_t>(b, 13));
}

TEST(FillGradientBands, SamePixelsForAnyWorkerCountAndWithProgress) {
  // Dithered 8-bit radial fill with a mid stop: every run writes the same
  // samples, with one worker, with many, and through the progress path that
  // fills tile by tile on the calling thread.
  const int saved = Tavro::MT::workerCount;
  sGradientSettings s;
  s.gradientType = 1;
  s.dither = 1;
  Private::sGradientGeometry g;
  const Rect frame(0, 0, 333, 270);
  MakeGradientGeometry(g, s, frame);
  sGradient gradient;
  gradient.InsertStop(0.4f);
  auto run = [&](int workers, bool withProgress) {
    Tavro::MT::workerCount = workers;
    PixelPlane plane(kGreyAlpha, kTypeU8, 333, 270);
    Tavro::Detail::Region r;
    r = frame;
    Tavro::DataStorage::ProgressData progress;
    FillGradient(plane, gradient, g, r, nullptr, 0, withProgress ? &progress : nullptr);
    return samples<uint8_t>(plane, 1);
  };
  const std::vector<uint8_t> one = run(1, false);
  const std::vector<uint8_t> many = run(7, false);
  const std::vector<uint8_t> again = run(7, false);
  const std::vector<uint8_t> serial = run(4, true);
  Tavro::MT::workerCount = saved;
  EXPECT_TRUE(one == many);
  EXPECT_TRUE(many == again);
  EXPECT_TRUE(one == serial);
}

}  // namespace bands
}  // namespace
