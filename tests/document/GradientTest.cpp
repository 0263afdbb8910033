// The gradient record, its geometry and the fill, against the worked values
// of the fill's rules (exact arithmetic on the stated formulas).
#include "document/layers/FillGradient.h"
#include "document/layers/sGradient.h"
#include "document/layers/sGradientGeometry.h"
#include "storage/ChannelCopy.h"
#include "storage/PixelPlane.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using Tavro::DataStorage::ColorExchange;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

constexpr uint32_t kGrey = 0x2;
constexpr uint32_t kGreyAlpha = 0x2002;

sGradientStop stop(float pos, int opacity, bool colour, bool opac, QColor c = Qt::black) {
  sGradientStop s;
  s.position = pos;
  s.opacity = opacity;
  s.isColorStop = colour;
  s.isOpacityStop = opac;
  s.color = ColorExchange(c);
  return s;
}

template <class T>
T sampleAt(const PixelPlane& p, int id, int x, int y) {
  T v{};
  Tavro::DataStorage::getData(*p.channel(id), Rect(x, y, x + 1, y + 1), &v, int(sizeof(T)));
  return v;
}

Private::sGradientGeometry geometryFor(int type, const Rect& frame, double angle = 0.0, bool reverse = false) {
  sGradientSettings s;
  s.gradientType = type;
  s.angle = angle;
  s.reverse = reverse;
  s.dither = 0;
  Private::sGradientGeometry g;
  MakeGradientGeometry(g, s, frame);
  return g;
}

void fill(PixelPlane& plane, const sGradient& gradient, const Private::sGradientGeometry& g,
          const DataChannel* mask = nullptr) {
  Tavro::Detail::Region region;
  region = Rect(0, 0, plane.width(), plane.height());
  FillGradient(plane, gradient, g, region, mask, 0, nullptr);
}

TEST(sGradient, DefaultIsBlackToWhiteOpaque) {
  sGradient g;
  ASSERT_EQ(g.stops.size(), 2u);
  EXPECT_EQ(g.smoothness, 100);
  EXPECT_EQ(g.stops[0].position, 0.0f);
  EXPECT_EQ(g.stops[1].position, 1.0f);
  EXPECT_EQ(g.stops[0].color.toQColor(), QColor(Qt::black));
  EXPECT_EQ(g.stops[1].color.toQColor(), QColor(Qt::white));
  EXPECT_EQ(g.stops[0].opacity, 100);
  EXPECT_TRUE(g.AllColorStops());
  EXPECT_TRUE(g.AllOpacityStops());
  g.stops.clear();
  EXPECT_TRUE(g.AllColorStops());
  EXPECT_TRUE(g.AllOpacityStops());
}

TEST(sGradient, DerivedOpacityFollowsSmoothstep) {
  sGradient g;
  g.stops = {stop(0.0f, 0, true, true), stop(0.25f, 77, true, false), stop(1.0f, 100, true, true)};
  g.UpdateStops();
  // w = SmoothStep(0.25) = 0.15625 → 15.625, truncated.
  EXPECT_EQ(g.stops[1].opacity, 15);
  g.smoothness = 0;
  g.UpdateStops();
  EXPECT_EQ(g.stops[1].opacity, 25);
}

TEST(sGradient, DerivedColourMixesLinearly) {
  sGradient g;
  g.stops = {stop(0.0f, 100, true, true, Qt::black), stop(0.5f, 100, false, true, Qt::red),
             stop(1.0f, 100, true, true, Qt::white)};
  g.UpdateStops();
  const QColor c = g.stops[1].color.toQColor();
  EXPECT_NEAR(c.redF(), 0.5, 0.01);
  EXPECT_NEAR(c.greenF(), 0.5, 0.01);
  EXPECT_NEAR(c.blueF(), 0.5, 0.01);
}

TEST(sGradient, UpdateBetweenStopsAtOnePlaceTakesTheLowerOne) {
  sGradient g;
  g.stops = {stop(0.5f, 10, true, true), stop(0.5f, 90, true, false), stop(0.5f, 60, true, true)};
  g.UpdateStops();
  EXPECT_EQ(g.stops[1].opacity, 10);
}

TEST(sGradient, SortStop) {
  struct Case {
    float moved;
    int index;
    int expected;
  } cases[] = {{1.5f, 1, 3}, {-0.5f, 1, 0}, {0.1f, 2, 1}, {0.25f, 2, 2}, {0.5f, 1, 1}, {0.5f, 2, 2}};
  for (const Case& c : cases) {
    sGradient g;
    g.stops = {stop(0.0f, 100, true, true), stop(0.25f, 100, true, true), stop(0.5f, 100, true, true),
               stop(1.0f, 100, true, true)};
    g.stops[size_t(c.index)].position = c.moved;
    EXPECT_EQ(g.SortStop(c.index), c.expected) << c.moved;
    for (size_t i = 1; i < g.stops.size(); ++i) EXPECT_LE(g.stops[i - 1].position, g.stops[i].position);
  }
}

TEST(sGradient, InsertStop) {
  sGradient g;
  g.stops[0].opacity = 0;
  EXPECT_EQ(g.InsertStop(0.25f), 1);
  ASSERT_EQ(g.stops.size(), 3u);
  EXPECT_EQ(g.stops[1].opacity, 25);
  EXPECT_NEAR(g.stops[1].color.toQColor().redF(), 0.25, 0.01);
  // Equal to a stop's position: after it.
  EXPECT_EQ(g.InsertStop(0.25f), 2);
  EXPECT_EQ(g.InsertStop(-0.1f), -1);
  // Past the last stop there is nothing to mix with.
  EXPECT_EQ(g.InsertStop(1.0f), -1);
  EXPECT_EQ(g.stops.size(), 4u);
  sGradient empty;
  empty.stops.clear();
  EXPECT_EQ(empty.InsertStop(0.5f), -1);
}

TEST(sGradient, RemoveStopKeepsEnds) {
  sGradient g;
  g.InsertStop(0.5f);
  g.RemoveStop(0);
  g.RemoveStop(2);
  g.RemoveStop(7);
  EXPECT_EQ(g.stops.size(), 3u);
  g.RemoveStop(1);
  EXPECT_EQ(g.stops.size(), 2u);
}

TEST(MakeGradientGeometry, WorkedValues) {
  struct Case {
    int type;
    double angle;
    Rect frame;
    double sx, sy, ex, ey;
  } cases[] = {
      {0, 0.0, Rect(0, 0, 200, 100), 0, 50, 200, 50},
      {1, 0.0, Rect(0, 0, 200, 100), 100, 50, 200, 50},
      {0, 90.0, Rect(0, 0, 200, 100), 100, 100, 100, 0},
      {0, 45.0, Rect(0, 0, 200, 100), 100 - 50.0, 50 + 50.0, 100 + 50.0, 50 - 50.0},
      {4, 180.0, Rect(10, 20, 30, 40), 20, 30, 10, 30},
      {0, 0.0, Rect(0, 0, 0, 100), 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    sGradientSettings s;
    s.gradientType = c.type;
    s.angle = c.angle;
    Private::sGradientGeometry g;
    MakeGradientGeometry(g, s, c.frame);
    EXPECT_NEAR(g.startX, c.sx, 1e-9) << c.type << " " << c.angle;
    EXPECT_NEAR(g.startY, c.sy, 1e-9) << c.type << " " << c.angle;
    EXPECT_NEAR(g.endX, c.ex, 1e-9) << c.type << " " << c.angle;
    EXPECT_NEAR(g.endY, c.ey, 1e-9) << c.type << " " << c.angle;
  }
}

TEST(FillGradient, LinearColumnsInEveryPlaneType) {
  // Column x has t = x / 200; SmoothStep at 0.5 is 0.5 (127.5 → 128 in 8 bits).
  const Rect frame(0, 0, 200, 100);
  for (int type : {-1, -2, -3, -4}) {
    PixelPlane plane(kGrey, type, 256, 4);
    fill(plane, sGradient(), geometryFor(0, frame));
    if (type == kTypeU8) {
      EXPECT_EQ(sampleAt<uint8_t>(plane, 1, 0, 0), 0);
      EXPECT_EQ(sampleAt<uint8_t>(plane, 1, 100, 1), 128);
      EXPECT_EQ(sampleAt<uint8_t>(plane, 1, 200, 2), 255);
      EXPECT_EQ(sampleAt<uint8_t>(plane, 1, 255, 3), 255);
    } else if (type == kTypeU16) {
      EXPECT_EQ(sampleAt<uint16_t>(plane, 1, 0, 0), 0);
      EXPECT_EQ(sampleAt<uint16_t>(plane, 1, 100, 0), 32768);
      EXPECT_EQ(sampleAt<uint16_t>(plane, 1, 230, 0), 65535);
    } else if (type == kTypeF32) {
      EXPECT_EQ(sampleAt<float>(plane, 1, 100, 0), 0.5f);
      EXPECT_EQ(sampleAt<float>(plane, 1, 250, 0), 1.0f);
    } else {
      EXPECT_EQ(sampleAt<double>(plane, 1, 100, 0), 0.5);
      EXPECT_EQ(sampleAt<double>(plane, 1, 0, 0), 0.0);
    }
  }
}

TEST(FillGradient, SmoothnessAndReverse) {
  const Rect frame(0, 0, 200, 100);
  struct Case {
    int smoothness;
    bool reverse;
    int x;
    int expected;
  } cases[] = {{0, false, 50, 64}, {100, false, 50, 40}, {100, true, 0, 255}, {0, true, 150, 64}};
  for (const Case& c : cases) {
    sGradient g;
    g.smoothness = c.smoothness;
    PixelPlane plane(kGrey, kTypeU8, 200, 1);
    fill(plane, g, geometryFor(0, frame, 0.0, c.reverse));
    EXPECT_EQ(sampleAt<uint8_t>(plane, 1, c.x, 0), c.expected) << c.smoothness << " " << c.reverse;
  }
}

TEST(FillGradient, BeforeTheFirstStopContinuesTheSegment) {
  // First stop at 0.2: t = 0.1 gives u = -0.125.
  sGradient g;
  g.stops[0].position = 0.2f;
  const Rect frame(0, 0, 200, 100);
  struct Case {
    int smoothness;
    int expected;
  } cases[] = {{0, 0}, {100, 13}};
  for (const Case& c : cases) {
    g.smoothness = c.smoothness;
    PixelPlane plane(kGrey, kTypeU8, 64, 1);
    fill(plane, g, geometryFor(0, frame));
    EXPECT_EQ(sampleAt<uint8_t>(plane, 1, 20, 0), c.expected);
    EXPECT_EQ(sampleAt<uint8_t>(plane, 1, 0, 0), 0);
  }
}

TEST(FillGradient, RadialDiamondAndAngle) {
  const Rect frame(0, 0, 200, 100);  // centre (100, 50), L = 100
  sGradient g;
  g.smoothness = 0;
  {
    PixelPlane plane(kGrey, kTypeF32, 256, 128);
    fill(plane, g, geometryFor(1, frame));
    EXPECT_EQ(sampleAt<float>(plane, 1, 100, 50), 0.0f);
    EXPECT_EQ(sampleAt<float>(plane, 1, 200, 50), 1.0f);
    EXPECT_NEAR(sampleAt<float>(plane, 1, 130, 90), 0.5f, 1e-6);  // |(30, 40)| = 50
  }
  {
    PixelPlane plane(kGrey, kTypeF32, 256, 128);
    fill(plane, g, geometryFor(4, frame));
    // (|dx| + |dy|) / L
    EXPECT_NEAR(sampleAt<float>(plane, 1, 130, 70), 0.5f, 1e-6);
    EXPECT_NEAR(sampleAt<float>(plane, 1, 80, 10), 0.6f, 1e-6);
  }
  {
    PixelPlane plane(kGrey, kTypeF32, 256, 128);
    fill(plane, g, geometryFor(2, frame));
    EXPECT_EQ(sampleAt<float>(plane, 1, 150, 50), 0.0f);           // on the ray to the end point
    EXPECT_NEAR(sampleAt<float>(plane, 1, 100, 80), 0.25f, 1e-6);  // y down: a quarter turn clockwise
    EXPECT_GT(sampleAt<float>(plane, 1, 150, 49), 0.99f);          // just counter-clockwise of the ray
  }
}

TEST(FillGradient, EverySixteenInstancesHonourTheMask) {
  // A mask with one set pixel: only that pixel is written, whatever the types.
  const Rect frame(0, 0, 200, 100);
  for (int maskType : {-1, -2, -3, -4}) {
    for (int type : {-1, -2, -3, -4}) {
      PixelPlane plane(kGrey, type, 200, 2);
      DataChannel mask(200, 2, maskType);
      const double one = 1.0;
      const uint16_t one16 = 1;
      const uint8_t one8 = 1;
      const float onef = 1.0f;
      const void* v = maskType == kTypeU8    ? static_cast<const void*>(&one8)
                      : maskType == kTypeU16 ? static_cast<const void*>(&one16)
                      : maskType == kTypeF32 ? static_cast<const void*>(&onef)
                                             : static_cast<const void*>(&one);
      mask.fill(Rect(100, 1, 101, 2), v);
      fill(plane, sGradient(), geometryFor(0, frame), &mask);
      double got = 0, other = 0;
      switch (type) {
      case kTypeU8:
        got = sampleAt<uint8_t>(plane, 1, 100, 1) / 255.0;
        other = sampleAt<uint8_t>(plane, 1, 150, 1);
        break;
      case kTypeU16:
        got = sampleAt<uint16_t>(plane, 1, 100, 1) / 65535.0;
        other = sampleAt<uint16_t>(plane, 1, 150, 1);
        break;
      case kTypeF32:
        got = sampleAt<float>(plane, 1, 100, 1);
        other = sampleAt<float>(plane, 1, 150, 1);
        break;
      default: got = sampleAt<double>(plane, 1, 100, 1); other = sampleAt<double>(plane, 1, 150, 1);
      }
      EXPECT_NEAR(got, 0.5, 0.5 / 255.0 + 1e-9) << maskType << " " << type;
      EXPECT_EQ(other, 0.0) << maskType << " " << type;
    }
  }
}

TEST(FillGradient, StopOpacityGivesTheAlphaEntry) {
  sGradient g;
  g.stops[0].opacity = 50;
  g.stops[1].opacity = 50;
  PixelPlane plane(kGreyAlpha, kTypeU8, 64, 1);
  fill(plane, g, geometryFor(0, Rect(0, 0, 200, 100)));
  EXPECT_EQ(sampleAt<uint8_t>(plane, 13, 0, 0), 127);
  EXPECT_EQ(sampleAt<uint8_t>(plane, 13, 50, 0), 127);
}

TEST(FillGradient, ZeroLengthTakesTheFirstStop) {
  sGradient g;
  g.stops[0].color = ColorExchange(QColor(Qt::gray));
  PixelPlane plane(kGrey, kTypeU8, 8, 8);
  Private::sGradientGeometry geom = geometryFor(1, Rect(0, 0, 200, 100));
  geom.endX = geom.startX;
  geom.endY = geom.startY;
  fill(plane, g, geom);
  const uint8_t first = sampleAt<uint8_t>(plane, 1, 0, 0);
  EXPECT_EQ(sampleAt<uint8_t>(plane, 1, 5, 5), first);
  EXPECT_NE(first, 255);
}

TEST(FillGradient, DitherStaysWithinFourTenths) {
  // Smoothness 0, frame width 255: column x mixes to exactly x, so a
  // dithered sample can differ from it by at most one step, and only where
  // the fractional part lies within 0.4 of one half.
  std::srand(7);
  sGradient g;
  g.smoothness = 0;
  sGradientSettings s;
  s.dither = 1;
  Private::sGradientGeometry geom;
  MakeGradientGeometry(geom, s, Rect(0, 0, 256, 4));
  PixelPlane plane(kGrey, kTypeU8, 256, 4);
  fill(plane, g, geom);
  int changed = 0;
  for (int x = 0; x < 256; ++x) {
    const double exact = x * 255.0 / 256.0;
    const double frac = exact - std::floor(exact);
    const int rounded = int(std::floor(exact + 0.5));
    for (int y = 0; y < 4; ++y) {
      const int v = sampleAt<uint8_t>(plane, 1, x, y);
      if (std::fabs(frac - 0.5) > 0.4 || x == 0)
        EXPECT_EQ(v, rounded) << x;
      else
        EXPECT_LE(std::abs(v - rounded), 1) << x;
      changed += v != rounded;
    }
  }
  EXPECT_GT(changed, 0);
}

}  // namespace
