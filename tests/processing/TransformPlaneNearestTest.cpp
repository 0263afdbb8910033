// Rendering a whole plane through a matrix by nearest sampling, with its
// transparency.
#include "processing/transform/TransformPlaneNearest.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

constexpr uint32_t kRgb = 0x1C;
constexpr uint32_t kRgba = 0x201C;

template <class T>
T at(const PixelPlane& p, int id, int x, int y) {
  T v{};
  getData(*p.channel(id), Rect(x, y, x + 1, y + 1), &v, int32_t(sizeof(T)));
  return v;
}

template <class T>
void put(PixelPlane& p, int id, const Rect& r, T v) {
  p.writableChannel(id)->fill(r, &v);
}

TEST(transformPlaneNearest, IdentityCopiesColourAndAlpha) {
  PixelPlane src(kRgba, kTypeU8, 100, 80), dst(kRgba, kTypeU8, 128, 128);
  std::mt19937 rng(3);
  for (int id : {2, 3, 4, 13}) {
    std::vector<uint8_t> v(100 * 80);
    for (uint8_t& x : v) x = uint8_t(rng());
    setData(*src.writableChannel(id), Rect(0, 0, 100, 80), v.data(), 100);
  }
  put<uint8_t>(dst, 13, Rect(0, 0, 128, 128), 99);
  EXPECT_TRUE(transformPlaneNearest(src, dst, Rect(0, 0, 128, 128), DAffineTransform(), nullptr));
  for (int y = 0; y < 128; y += 7)
    for (int x = 0; x < 128; x += 5) {
      const bool in = x < 100 && y < 80;
      EXPECT_EQ(at<uint8_t>(dst, 13, x, y), in ? at<uint8_t>(src, 13, x, y) : 0) << x << "," << y;
      if (in && at<uint8_t>(src, 13, x, y)) {
        EXPECT_EQ(at<uint8_t>(dst, 3, x, y), at<uint8_t>(src, 3, x, y)) << x << "," << y;
      }
    }
}

TEST(transformPlaneNearest, BlendTowardWhiteWithoutDestinationAlpha) {
  struct Case {
    int type;
    double alpha, expected;
  } cases[] = {{-1, 128, 127}, {-1, 0, 255}, {-1, 255, 0}, {-2, 32768, 32767}, {-3, 0.25, 0.75}};
  for (const Case& c : cases) {
    PixelPlane src(kRgba, c.type, 64, 64), dst(kRgb, c.type, 64, 64);
    // Pixel value 0 with the case's alpha; one differing pixel keeps the
    // sampling from taking a uniform shortcut.
    if (c.type == kTypeU8) {
      put<uint8_t>(src, 13, Rect(0, 0, 64, 64), uint8_t(c.alpha));
      put<uint8_t>(src, 2, Rect(63, 63, 64, 64), 1);
    } else if (c.type == kTypeU16) {
      put<uint16_t>(src, 13, Rect(0, 0, 64, 64), uint16_t(c.alpha));
      put<uint16_t>(src, 2, Rect(63, 63, 64, 64), 1);
    } else {
      put<float>(src, 13, Rect(0, 0, 64, 64), float(c.alpha));
      put<float>(src, 2, Rect(63, 63, 64, 64), 0.5f);
    }
    transformPlaneNearest(src, dst, Rect(0, 0, 64, 64), DAffineTransform(), nullptr);
    double got = c.type == kTypeU8    ? at<uint8_t>(dst, 3, 10, 10)
                 : c.type == kTypeU16 ? at<uint16_t>(dst, 3, 10, 10)
                                      : at<float>(dst, 3, 10, 10);
    EXPECT_EQ(got, c.expected) << c.type << " " << c.alpha;
  }
}

TEST(transformPlaneNearest, OpaqueUniformAreasBecomeUniformTilesInEveryChannel) {
  PixelPlane src(kRgba, kTypeU8, 256, 256), dst(kRgba, kTypeU8, 128, 128);
  put<uint8_t>(src, 2, Rect(0, 0, 256, 256), 10);
  put<uint8_t>(src, 3, Rect(0, 0, 256, 256), 20);
  put<uint8_t>(src, 4, Rect(0, 0, 256, 256), 30);
  put<uint8_t>(src, 13, Rect(0, 0, 256, 256), 255);
  put<uint8_t>(src, 2, Rect(250, 250, 251, 251), 11);
  DAffineTransform m;
  m.m[6] = 40.25;
  m.m[7] = 17.75;
  transformPlaneNearest(src, dst, Rect(0, 0, 128, 128), m, nullptr);
  for (int id : {2, 3, 4, 13})
    for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(dst.channel(id)->isTileUniform(i)) << id << " " << i;
  EXPECT_EQ(at<uint8_t>(dst, 4, 100, 100), 30);
  EXPECT_EQ(at<uint8_t>(dst, 13, 100, 100), 255);
}

TEST(transformPlaneNearest, TransparentSourceAreaWritesNothing) {
  PixelPlane src(kRgba, kTypeU8, 256, 256), dst(kRgb, kTypeU8, 64, 64);
  put<uint8_t>(src, 2, Rect(0, 0, 256, 256), 10);
  put<uint8_t>(src, 13, Rect(200, 200, 256, 256), 255);  // not uniform overall
  transformPlaneNearest(src, dst, Rect(0, 0, 64, 64), DAffineTransform(), nullptr);
  EXPECT_EQ(at<uint8_t>(dst, 2, 30, 30), 255);
}

TEST(transformPlaneNearest, CancelAfterTheFirstComputedTile) {
  PixelPlane src(kRgba, kTypeU16, 256, 256), dst(kRgba, kTypeU16, 256, 256);
  std::vector<uint16_t> v(256 * 256);
  for (size_t i = 0; i < v.size(); ++i) v[i] = uint16_t(i * 37 + 1);
  setData(*src.writableChannel(2), Rect(0, 0, 256, 256), v.data(), 512);
  put<uint16_t>(src, 13, Rect(0, 0, 256, 256), 65535);
  ProgressData progress;
  progress.cancel();
  EXPECT_FALSE(transformPlaneNearest(src, dst, Rect(0, 0, 256, 256), DAffineTransform(), &progress));
  EXPECT_EQ(at<uint16_t>(dst, 2, 10, 10), v[10 * 256 + 10]);
  EXPECT_EQ(at<uint16_t>(dst, 13, 10, 10), 65535);
  EXPECT_EQ(at<uint16_t>(dst, 13, 200, 200), 0);
}

TEST(transformPlaneNearest, SingularMatrixLeavesThePreFill) {
  PixelPlane src(kRgba, kTypeU8, 64, 64), dst(kRgba, kTypeU8, 64, 64);
  put<uint8_t>(src, 13, Rect(0, 0, 64, 64), 200);
  DAffineTransform m;
  m.m[0] = 0;
  m.m[3] = 0;
  EXPECT_TRUE(transformPlaneNearest(src, dst, Rect(0, 0, 64, 64), m, nullptr));
  EXPECT_EQ(at<uint8_t>(dst, 13, 5, 5), 0);
}

}  // namespace
