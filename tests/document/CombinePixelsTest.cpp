// Normal, Dissolve and Hard Light through the combiner's entry, pixel by
// pixel against a double-precision model of the compositing rule; the alpha
// step; the working planes.

#include "CombinerTestPlanes.h"

#include "document/combiner/CombineAlpha.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/WorkingPlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using namespace CombinerTest;

namespace {

constexpr int kW = 80, kH = 66;  // crosses tile borders both ways
constexpr int kAlpha = 13;
constexpr uint32_t kRgb = 0x1C;

double hardLight(double cb, double cs) {
  if (cs <= 0.5) return cb * 2.0 * cs;
  const double s = 2.0 * cs - 1.0;
  return cb + s - cb * s;
}

// ar = ab + as' - ab as'; where 0 the backdrop; else the weighted mix over ar.
double compositeModel(int mode, double cb, double ab, double cs, double as, double opacity) {
  const double k = as * std::clamp(opacity, 0.0, 1.0);
  const double ar = ab + k - ab * k;
  if (ar == 0.0) return cb;
  if (mode == 2) return (cs * k + ab * cb * (1.0 - k)) / ar;
  const double co = ab * cb * (1.0 - k) + k * cs * (1.0 - ab) + ab * k * hardLight(cb, cs);
  return std::min(co / ar, 1.0);
}

double tolerance(int type) {
  return type == kTypeU8 ? 1.01 / 255 : type == kTypeU16 ? 1.01 / 65535 : 2e-6;
}

// Deterministic values on the type's grid, with 0 and full among them.
double valueAt(int type, int x, int y, int salt) {
  const int v = (x * 37 + y * 11 + salt * 53) % 256;
  const double u = v / 255.0;
  return type == kTypeF32 ? u : u;
}

struct Layers {
  Layers(int type, uint32_t sourceColour = kRgb)
      : plane(kRgb | 1u << kAlpha, type, kW, kH),
        source(sourceColour, type, kW + 10, kH + 10),
        alpha(kW + 10, kH + 10, type) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        for (int id = 2; id <= 4; ++id) setPixel(*plane.writableChannel(id), x, y, valueAt(type, x, y, id));
        setPixel(*plane.writableChannel(kAlpha), x, y, y % 3 == 0 ? 1.0 : valueAt(type, x, y, 9));
      }
    for (int y = 0; y < kH + 10; ++y)
      for (int x = 0; x < kW + 10; ++x) {
        for (int id = 2; id <= 4; ++id)
          if (source.hasChannel(id)) setPixel(*source.writableChannel(id), x, y, valueAt(type, x, y, id + 5));
        setPixel(alpha, x, y, x % 4 == 0 ? 0.0 : valueAt(type, x, y, 17));
      }
    before = plane;
  }
  PixelPlane plane, source, before;
  DataChannel alpha;
};

}  // namespace

TEST(LayerCombinerCombine, NormalAndHardLightMatchTheModel) {
  struct Case {
    int mode, type;
    float opacity;
    bool follows;
    uint32_t channels;
    uint32_t sourceColour;
  } const cases[] = {
      {2, -1, 1.0f, true, 0x201C, kRgb},   {2, -2, 0.6f, false, 0x201C, kRgb}, {2, -3, 0.3f, true, 0x201C, kRgb},
      {32, -1, 0.8f, false, 0x201C, kRgb}, {32, -2, 1.0f, true, 0x201C, kRgb}, {32, -3, 0.45f, false, 0x201C, kRgb},
      {2, -1, 0.7f, true, 0x1C, kRgb},     {32, -2, 0.7f, true, 0x2000, kRgb}, {2, -3, 0.9f, false, 0x201C, 0xC},
  };
  const Tavro::Detail::PointT<int> offset(-3, -2);  // destination (x, y) reads source (x + 3, y + 2)
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " type " << k.type << " opacity " << k.opacity
                                    << " follows " << k.follows << " channels " << std::hex << k.channels);
    Layers l(k.type, k.sourceColour);
    LayerCombiner c;
    c.SetMode(k.mode);
    c.SetOpacity(k.opacity);
    Tavro::Detail::Region region;
    region.add(Rect(2, 1, 75, 66));
    WorkingPlaneCache cache;
    c.Combine(l.plane, region, k.channels, l.source, &l.alpha, &offset, k.follows, &cache);
    const int ax = k.follows ? 3 : 0, ay = k.follows ? 2 : 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool inside = x >= 2 && x < 75 && y >= 1;
        const double ab = pixel(*l.before.channel(kAlpha), x, y);
        const double as = pixel(l.alpha, x + ax, y + ay);
        for (int id = 2; id <= 4; ++id) {
          const double cb = pixel(*l.before.channel(id), x, y);
          const bool blended = inside && (k.channels >> id & 1) && l.source.hasChannel(id);
          const double expected =
              blended ? compositeModel(k.mode, cb, ab, pixel(*l.source.channel(id), x + 3, y + 2), as, k.opacity) : cb;
          ASSERT_NEAR(pixel(*l.plane.channel(id), x, y), expected, tolerance(k.type)) << x << "," << y << " id " << id;
        }
        const double k2 = k.opacity;
        const double alphaExpected = inside && (k.channels >> kAlpha & 1) ? ab + k2 * as - k2 * ab * as : ab;
        ASSERT_NEAR(pixel(*l.plane.channel(kAlpha), x, y), alphaExpected, tolerance(k.type)) << x << "," << y;
      }
  }
}

TEST(LayerCombinerCombine, DissolveTakesTheSourceWhereItsAlphaIsSet) {
  for (const int type : {-1, -2, -3}) {
    Layers l(type);
    LayerCombiner c;
    c.SetMode(3);
    c.SetOpacity(0.4f);
    Tavro::Detail::Region region;
    region.add(Rect(0, 0, kW, kH));
    const Tavro::Detail::PointT<int> zero;
    c.Combine(l.plane, region, 0x201C, l.source, &l.alpha, &zero, true, nullptr);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double as = pixel(l.alpha, x, y);
        for (int id = 2; id <= 4; ++id) {
          const double expected = as != 0.0 ? pixel(*l.source.channel(id), x, y) : pixel(*l.before.channel(id), x, y);
          ASSERT_EQ(pixel(*l.plane.channel(id), x, y), expected) << type << " " << x << "," << y;
        }
      }
  }
}

TEST(LayerCombinerCombine, PassThroughWritesNothing) {
  Layers l(-1);
  LayerCombiner c;
  c.SetMode(1);
  Tavro::Detail::Region region;
  region.add(Rect(0, 0, kW, kH));
  const Tavro::Detail::PointT<int> zero;
  c.Combine(l.plane, region, 0x201C, l.source, &l.alpha, &zero, true, nullptr);
  for (int id : {2, 3, 4, 13}) EXPECT_EQ(bytes(*l.plane.channel(id)), bytes(*l.before.channel(id))) << id;
}

TEST(CombineAlpha, UnitesTheAlphasAtTheOpacity) {
  struct Case {
    int type;
    float opacity;
    uint32_t channels;
  } const cases[] = {{-1, 0.5f, 0x2000}, {-2, 1.0f, 0x201C}, {-3, 0.25f, 0x2000}, {-1, 0.0f, 0x2000}, {-2, 1.0f, 0x1C}};
  for (const Case& k : cases) {
    Layers l(k.type);
    Tavro::Detail::Region region;
    region.add(Rect(0, 0, 40, 30));
    CombineAlpha(l.plane, region, k.channels, l.before.channel(kAlpha), &l.alpha, {2, 0}, k.opacity);
    for (int y = 0; y < kH; y += 5)
      for (int x = 0; x < kW; x += 3) {
        const double a = pixel(*l.before.channel(kAlpha), x, y);
        const bool inside = x >= 2 && x < 40 && y < 30 && (k.channels >> kAlpha & 1);
        const double b = inside ? pixel(l.alpha, x - 2, y) : 0.0;
        const double expected = inside ? a + k.opacity * b - k.opacity * a * b : a;
        ASSERT_NEAR(pixel(*l.plane.channel(kAlpha), x, y), expected, tolerance(k.type)) << x << "," << y;
      }
  }
}

TEST(WorkingPlane, NamesSizesAndChannels) {
  WorkingPlaneCache cache;
  struct {
    int type;
    const char* key;
  } const names[] = {{-1, "T_8bit"}, {-2, "T_16bit"}, {-3, "T_Float"}, {4, "T"}};
  for (const auto& n : names) {
    PixelPlane* p = WorkingPlane(cache, "T", n.type, QSize(10, 12), 0x1C, true);
    ASSERT_TRUE(cache.count(n.key)) << n.key;
    EXPECT_EQ(cache[n.key].get(), p);
    EXPECT_EQ(p->channelMask(), 0x1Cu);
  }

  PixelPlane* x3 = WorkingPlane(cache, "CmbFn_HSL", kTypeF32, QSize(100, 70), 0x1E0, true);
  EXPECT_EQ(x3->channelMask(), 0x1E0u);
  EXPECT_EQ(x3->channelType(5), -3);
  setPixel(*x3->writableChannel(5), 3, 3, 0.5);
  // More channels, same size: content kept.
  PixelPlane* again = WorkingPlane(cache, "CmbFn_HSL", kTypeF32, QSize(100, 70), 0x1C, true);
  EXPECT_EQ(again, x3);
  EXPECT_EQ(again->channelMask(), 0x1FCu);  // ChannelIds 2 to 8
  EXPECT_EQ(pixel(*again->channel(5), 3, 3), 0.5);
  // Exact size: shrinks, content dropped.
  again = WorkingPlane(cache, "CmbFn_HSL", kTypeF32, QSize(40, 30), 0x1C, true);
  EXPECT_EQ(again, x3);
  EXPECT_EQ(again->width(), 40);
  EXPECT_EQ(again->height(), 30);
  EXPECT_EQ(pixel(*again->channel(5), 3, 3), 0.0);
  // Without exact size: only grows.
  again = WorkingPlane(cache, "CmbFn_HSL", kTypeF32, QSize(20, 50), 0x1C, false);
  EXPECT_EQ(again->width(), 40);
  EXPECT_EQ(again->height(), 50);
  again = WorkingPlane(cache, "CmbFn_HSL", kTypeF32, QSize(10, 10), 0x1C, false);
  EXPECT_EQ(again->width(), 40);
  EXPECT_EQ(again->height(), 50);
  EXPECT_EQ(cache.size(), 5u);
}
