// Compositing a source with a separate alpha channel into a plane in place.
#include "document/layers/CombineIntoPlane.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

constexpr uint32_t kRgb = 0x1C;
constexpr uint32_t kRgba = 0x201C;

uint8_t at(const PixelPlane& p, int id, int x, int y) {
  uint8_t v = 0;
  Tavro::DataStorage::getData(*p.channel(id), Rect(x, y, x + 1, y + 1), &v, 1);
  return v;
}

void fill(PixelPlane& p, int id, const Rect& r, uint8_t v) {
  p.writableChannel(id)->fill(r, &v);
}

struct Scene {
  PixelPlane source{kRgb, kTypeU8, 128, 64};
  DataChannel alpha{128, 64, kTypeU8};
  Scene() {
    fill(source, 2, Rect(0, 0, 128, 64), 200);
    fill(source, 3, Rect(0, 0, 128, 64), 100);
    fill(source, 4, Rect(0, 0, 128, 64), 0);
    const uint8_t full = 255, half = 128;
    alpha.fill(Rect(0, 0, 32, 64), &full);
    alpha.fill(Rect(32, 0, 64, 64), &half);
  }
  void run(PixelPlane& dst, int mode, bool keepAlpha, int seed = 0, float opacity = 1.0f) {
    WorkingPlaneCache cache;
    Tavro::Detail::Region region;
    region = Rect(0, 0, 128, 64);
    CombineIntoPlane(dst, region, dst.channelMask(), source, &alpha, Point(), Point(), mode, keepAlpha, cache, seed,
                     opacity);
  }
};

TEST(CombineIntoPlane, OpaqueBackdropWithoutAlpha) {
  Scene s;
  PixelPlane dst(kRgb, kTypeU8, 128, 64);
  fill(dst, 2, Rect(0, 0, 128, 64), 0);
  fill(dst, 3, Rect(0, 0, 128, 64), 0);
  fill(dst, 4, Rect(0, 0, 128, 64), 100);
  s.run(dst, 2, true);
  EXPECT_EQ(at(dst, 2, 10, 10), 200);
  EXPECT_EQ(at(dst, 4, 10, 10), 0);
  // Half coverage over an opaque backdrop: halfway, within one step.
  EXPECT_NEAR(at(dst, 2, 40, 10), 100, 1);
  EXPECT_NEAR(at(dst, 4, 40, 10), 50, 1);
  EXPECT_EQ(at(dst, 2, 100, 10), 0);
  EXPECT_EQ(at(dst, 4, 100, 10), 100);
}

TEST(CombineIntoPlane, BackdropAlphaAndKeepAlpha) {
  struct Case {
    bool keep;
    uint8_t alphaInside, alphaHalf;
  } cases[] = {{true, 255, 128}, {false, 0, 0}};
  for (const Case& c : cases) {
    Scene s;
    PixelPlane dst(kRgba, kTypeU8, 128, 64);  // transparent backdrop
    s.run(dst, 2, c.keep);
    EXPECT_EQ(at(dst, 13, 10, 10), c.alphaInside) << c.keep;
    EXPECT_NEAR(at(dst, 13, 40, 10), c.alphaHalf, 1) << c.keep;
    EXPECT_EQ(at(dst, 13, 100, 10), 0) << c.keep;
    // A transparent backdrop takes the source colour where there is coverage.
    EXPECT_EQ(at(dst, 2, 10, 10), 200) << c.keep;
  }
}

TEST(CombineIntoPlane, PassThroughLeavesTheDestination) {
  Scene s;
  PixelPlane dst(kRgba, kTypeU8, 128, 64);
  fill(dst, 2, Rect(0, 0, 128, 64), 7);
  s.run(dst, 1, true);
  EXPECT_EQ(at(dst, 2, 10, 10), 7);
  EXPECT_EQ(at(dst, 13, 10, 10), 0);
}

TEST(CombineIntoPlane, SeededDissolveRepeatsItsPattern) {
  auto pattern = [](int seed) {
    Scene s;
    PixelPlane dst(kRgb, kTypeU8, 128, 64);
    s.run(dst, 3, true, seed, 0.5f);
    std::vector<uint8_t> v;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 32; ++x) v.push_back(at(dst, 2, x, y));
    return v;
  };
  const std::vector<uint8_t> a = pattern(17), b = pattern(17), c = pattern(18);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  int kept = 0;
  for (uint8_t x : a) {
    EXPECT_TRUE(x == 0 || x == 200) << int(x);
    kept += x == 200;
  }
  // About half of the fully covered pixels survive.
  EXPECT_GT(kept, int(a.size()) * 35 / 100);
  EXPECT_LT(kept, int(a.size()) * 65 / 100);
}

}  // namespace
