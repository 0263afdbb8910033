// The gradient fill over regions that cut through tiles, for every gradient
// kind, against the fill's formulas evaluated here pixel by pixel, and the
// same pixels whatever the number of workers or the progress object.
#include "core/JobsPool.h"
#include "core/ProgressData.h"
#include "document/layers/FillGradient.h"
#include "document/layers/sGradient.h"
#include "document/layers/sGradientGeometry.h"
#include "storage/ChannelCopy.h"
#include "storage/PixelPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
namespace bands {

using namespace Tavro::Document;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

constexpr uint32_t kGrey = 0x2;
constexpr uint32_t kGreyAlpha = 0x2002;
constexpr double kTwoPi = 6.283185307179586;

template <class T>
std::vector<T> samples(const PixelPlane& p, int id) {
  std::vector<T> v(size_t(p.width()) * size_t(p.height()));
  Tavro::DataStorage::getData(*p.channel(id), Rect(0, 0, p.width(), p.height()), v.data(),
                              int(sizeof(T)) * p.width());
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

// The mixed value between 0 and 1 (the two stops at 0 and 1).
double mixed(double t, float s) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  const float u = float(t);
  const double w = (1.0 - double(s)) * t + double(u * u * (3.0f - 2.0f * u)) * double(s);
  return w;
}

uint8_t to8(double v) {
  const float f = float(v * 255.0);
  const float r = f + 0.5f;
  if (!(r > 0.0f)) return 0;
  if (r >= 255.0f) return 255;
  return uint8_t(int(r));
}

float toFloat(double v) {
  float f = float(v);
  if (!(f > 0.0f)) f = 0.0f;
  return f > 1.0f ? 1.0f : f;
}

TEST(FillGradientBands, EveryKindMatchesItsFormulaOverACutRegion) {
  // 300 × 200 spans partial tiles on both axes; the region starts and ends
  // inside tiles, and outside it the plane stays zero.
  const Rect frame(0, 0, 300, 200), region(13, 7, 290, 190);
  struct Case {
    int type;
    double angle;
    bool reverse;
    int smoothness;
    double offsetX;
  };
  const Case cases[] = {{0, 30, false, 100, 0}, {1, 0, false, 100, 0.1}, {1, 45, true, 37, -0.2},
                        {2, 30, false, 100, 0}, {3, 120, false, 0, 0.05}, {4, 30, true, 100, 0}};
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
    const float sf = float(k.smoothness) * 0.01f;
    Tavro::Detail::Region r;
    r = region;
    PixelPlane grey(kGreyAlpha, -1, 300, 200);
    PixelPlane real(kGrey, -3, 300, 200);
    FillGradient(grey, gradient, g, r, nullptr, 0, nullptr);
    FillGradient(real, gradient, g, r, nullptr, 0, nullptr);
    const std::vector<uint8_t> bytes = samples<uint8_t>(grey, 1);
    const std::vector<uint8_t> alpha = samples<uint8_t>(grey, 13);
    const std::vector<float> floats = samples<float>(real, 1);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 300; ++x) {
        const size_t i = size_t(y) * 300 + size_t(x);
        const bool inside = x >= region.left && x < region.right && y >= region.top && y < region.bottom;
        const double v = mixed(parameter(g, x, y), sf);
        const uint8_t want8 = inside ? to8(v) : 0;
        const float wantF = inside ? toFloat(v) : 0.0f;
        const uint8_t wantA = inside ? 255 : 0;
        if (bytes[i] != want8 || floats[i] != wantF || alpha[i] != wantA) {
          if (++wrong <= 3)
            ADD_FAILURE() << "kind " << k.type << " at " << x << "," << y << ": " << int(bytes[i]) << " vs "
                          << int(want8) << ", " << floats[i] << " vs " << wantF << ", alpha " << int(alpha[i]);
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "kind " << k.type;
  }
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
    PixelPlane plane(kGreyAlpha, -1, 333, 270);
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
