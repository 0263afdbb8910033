// Samples that are not finite taken out of a float plane and put back: the
// stand-ins are neighbour means made in exact double arithmetic here, and
// the pixels come back bit for bit.
#include "storage/NonFiniteSamples.h"

#include "tests/storage/ChannelSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Tavro::Test::NonFiniteTake {
namespace {

using DataStorage::DataChannel;
using DataStorage::NonFiniteSamples;
using DataStorage::PixelPlane;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kRed = 2, kGreen = 3, kBlue = 4;

uint32_t bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}

// A float RGB plane whose samples are v(x, y, channel) = x + 1000 y + channel / 8.
PixelPlane ramp(int w, int h) {
  PixelPlane p((1u << kRed) | (1u << kGreen) | (1u << kBlue), DataStorage::kTypeF32, w, h);
  for (int id : {kRed, kGreen, kBlue})
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) put<float>(*p.writableChannel(id), x, y, float(x + 1000 * y) + float(id) / 8.0f);
  return p;
}

float rampAt(int x, int y, int id) {
  return float(x + 1000 * y) + float(id) / 8.0f;
}

struct Spot {
  int x, y;
};

// The mean of the ramp's red samples around (x, y) that are not at a spot.
float neighbourMean(int w, int h, int x, int y, const std::vector<Spot>& spots) {
  double sum = 0;
  int n = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int qx = x + dx, qy = y + dy;
      if ((dx == 0 && dy == 0) || qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
      bool spot = false;
      for (const Spot& s : spots) spot |= s.x == qx && s.y == qy;
      if (spot) continue;
      sum += double(rampAt(qx, qy, kRed));
      ++n;
    }
  return float(sum / n);
}

TEST(NonFiniteSamples, EachIsTheMeanOfItsFiniteNeighboursAndComesBackAsItWas) {
  struct Case {
    const char* name;
    std::vector<Spot> spots;
  };
  // Inside a tile, at the image's corner, on both sides of a tile border,
  // two beside each other (neither counts for the other).
  const Case cases[] = {
      {"inside", {{10, 20}}},         {"corner", {{0, 0}}},
      {"last corner", {{69, 99}}},    {"tile border", {{63, 64}, {64, 70}}},
      {"pair", {{30, 30}, {31, 30}}},
  };
  const float kinds[] = {kNaN, kInf, -kInf};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelPlane p = ramp(70, 100);
    for (size_t i = 0; i < c.spots.size(); ++i)
      put<float>(*p.writableChannel(kRed), c.spots[i].x, c.spots[i].y, kinds[i % 3]);
    const PixelPlane before = p;
    const NonFiniteSamples bad = NonFiniteSamples::takeOut(p);
    EXPECT_EQ(bad.samples(), c.spots.size());
    EXPECT_EQ(bad.pixels(), c.spots.size());
    for (const Spot& s : c.spots)
      EXPECT_EQ(at<float>(*p.channel(kRed), s.x, s.y), neighbourMean(70, 100, s.x, s.y, c.spots)) << s.x << "," << s.y;
    // The other channels and pixels are not touched.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 70; ++x)
        for (int id : {kGreen, kBlue}) ASSERT_EQ(at<float>(*p.channel(id), x, y), rampAt(x, y, id));

    // What the stages do to the pixels is undone for them alone.
    for (int id : {kRed, kGreen, kBlue}) p.writableChannel(id)->fill(p.writableChannel(id)->bounds(), nullptr);
    bad.putBack(p);
    for (const Spot& s : c.spots)
      for (int id : {kRed, kGreen, kBlue})
        EXPECT_EQ(bits(at<float>(*p.channel(id), s.x, s.y)), bits(at<float>(*before.channel(id), s.x, s.y)));
    EXPECT_EQ(at<float>(*p.channel(kRed), 5, 5), 0.0f);
  }
}

TEST(NonFiniteSamples, AreasFillRingByRingAndAChannelWithoutNumbersTakesZero) {
  // A 3 x 3 block of NaN in a plane of ones: the ring takes the means of
  // its finite neighbours, all 1, and the middle the mean of the ring.
  PixelPlane p(1u << kRed, DataStorage::kTypeF32, 9, 9);
  const float one = 1.0f;
  p.writableChannel(kRed)->fill(p.channel(kRed)->bounds(), &one);
  for (int y = 3; y < 6; ++y)
    for (int x = 3; x < 6; ++x) put<float>(*p.writableChannel(kRed), x, y, kNaN);
  NonFiniteSamples bad = NonFiniteSamples::takeOut(p);
  EXPECT_EQ(bad.samples(), 9u);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(at<float>(*p.channel(kRed), x, y), 1.0f) << x << "," << y;

  // A whole tile of infinities (held as one uniform tile) beside a channel
  // of NaN: the uniform tile is found too; no channel has a number to give.
  PixelPlane q((1u << kRed) | (1u << kGreen), DataStorage::kTypeF32, 64, 64);
  q.writableChannel(kRed)->fill(q.channel(kRed)->bounds(), &kInf);
  q.writableChannel(kGreen)->fill(q.channel(kGreen)->bounds(), &kNaN);
  bad = NonFiniteSamples::takeOut(q);
  EXPECT_EQ(bad.samples(), 2u * 64 * 64);
  EXPECT_EQ(bad.pixels(), 64u * 64);
  float v = -1;
  EXPECT_TRUE(q.channel(kRed)->isUniform(&v));
  EXPECT_EQ(v, 0.0f);
  bad.putBack(q);
  EXPECT_EQ(at<float>(*q.channel(kRed), 17, 40), kInf);
  EXPECT_TRUE(std::isnan(at<float>(*q.channel(kGreen), 63, 63)));
}

TEST(NonFiniteSamples, IntegerChannelsAndOtherSizesAreLeftAlone) {
  PixelPlane p((1u << kRed) | (1u << kGreen) | (1u << kBlue), DataStorage::kTypeU16, 8, 8);
  EXPECT_TRUE(NonFiniteSamples::takeOut(p).empty());

  PixelPlane f = ramp(8, 8);
  put<float>(*f.writableChannel(kBlue), 2, 2, kNaN);
  const NonFiniteSamples bad = NonFiniteSamples::takeOut(f);
  ASSERT_FALSE(bad.empty());
  PixelPlane other = ramp(9, 8);
  bad.putBack(other);
  EXPECT_EQ(at<float>(*other.channel(kBlue), 2, 2), rampAt(2, 2, kBlue));
}

}  // namespace
}  // namespace Tavro::Test::NonFiniteTake
