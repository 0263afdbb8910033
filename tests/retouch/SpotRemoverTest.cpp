// The spot remover: replay with a stored source, the search window at the
// image corner, tiny boxes and uniform surroundings.
#include "retouch/brushes/SpotRemover.h"
#include "RetouchFixtures.h"

#include <gtest/gtest.h>

namespace {
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::PixelPlane;
using Tavro::Test::readAll;
using Rect = Tavro::Detail::RectT<int>;

// A 120 x 100 plane with a dark disc of radius 4 at (60, 50). The ripple adds 0 to 8 to the lowest
// byte only (0x60 to 0x68, no carry), so channel 2 is a flat 0xC0 outside the disc.
PixelPlane skin() {
  return Tavro::Test::rgbPlane(120, 100, [](int x, int y) {
    const bool spot = (x - 60) * (x - 60) + (y - 50) * (y - 50) <= 16;
    return spot ? 0x602020u : uint32_t(0xC08060u + ((x * 13 + y * 7) % 9));
  });
}

TEST(BriselSpot, GivenSourceDrawsNothingAndRepeatsExactly) {
  PixelPlane a = skin(), b = skin();
  SpotRequest ra{QPoint(60, 50), QPoint(75, 50), 20}, rb = ra;
  SpotRandom random(12345);
  const SpotRandom before = random;
  Tavro::Detail::Region ca, cb;
  ASSERT_TRUE(BriselSpot(ra, a, a, ca, random));
  ASSERT_TRUE(BriselSpot(rb, b, b, cb));
  // Only the first call was handed the engine. Its unchanged state, with equal results from both
  // calls, shows that a stored source needs no random draw.
  EXPECT_TRUE(random == before);
  EXPECT_EQ(ra.from, QPoint(75, 50));
  for (int id : {2, 3, 4}) EXPECT_EQ(readAll<uint8_t>(*a.channel(id)), readAll<uint8_t>(*b.channel(id)));
  // Size 20 reaches 10 pixels each way from the centre, and the right and bottom edges are
  // exclusive: 60 - 10 = 50, 60 + 10 + 1 = 71.
  EXPECT_EQ(ca.bounds(), Rect(50, 40, 71, 61));
  // The dark spot is gone.
  EXPECT_GT(readAll<uint8_t>(*a.channel(2))[50 * 120 + 60], 0xB0);
}

TEST(BriselSpot, SearchIsReproducibleWithASeededEngineAndFarEnough) {
  PixelPlane a = skin(), b = skin();
  SpotRequest ra{QPoint(60, 50), QPoint(0, 0), 20}, rb = ra;
  SpotRandom ea(77), eb(77);
  Tavro::Detail::Region ca, cb;
  ASSERT_TRUE(BriselSpot(ra, a, a, ca, ea));
  ASSERT_TRUE(BriselSpot(rb, b, b, cb, eb));
  EXPECT_EQ(ra.from, rb.from);
  const int dx = ra.from.x() - 60, dy = ra.from.y() - 50;
  // Compared as squares to stay in integers: an offset of (12, 16) gives 144 + 256 = 400 and just
  // passes.
  EXPECT_GE(dx * dx + dy * dy, 20 * 20);
  EXPECT_EQ(readAll<uint8_t>(*a.channel(3)), readAll<uint8_t>(*b.channel(3)));
}

TEST(BriselSpot, ClickAtTheCornerSearchesInsideTheImage) {
  PixelPlane p = skin();
  SpotRequest r{QPoint(0, 0), QPoint(0, 0), 20};
  SpotRandom random(5);
  Tavro::Detail::Region changed;
  ASSERT_TRUE(BriselSpot(r, p, p, changed, random));
  // The box would start at -10, so it is cut at the image edge and only 0 to 10 remains.
  EXPECT_EQ(changed.bounds(), Rect(0, 0, 11, 11));
  EXPECT_GE(r.from.x(), 0);
  EXPECT_GE(r.from.y(), 0);
  EXPECT_LT(r.from.x(), 120);
  EXPECT_LT(r.from.y(), 100);
}

TEST(BriselSpot, BoxBelowTwoWritesThePixelBack) {
  PixelPlane p = skin();
  const auto before = readAll<uint8_t>(*p.channel(2));
  SpotRequest r{QPoint(60, 50), QPoint(0, 0), 1};
  Tavro::Detail::Region changed;
  ASSERT_TRUE(BriselSpot(r, p, p, changed));
  // The request went in with (0, 0); the call stores the spot's own position as the source.
  EXPECT_EQ(r.from, QPoint(60, 50));
  EXPECT_EQ(changed.bounds(), Rect(60, 50, 61, 51));
  EXPECT_EQ(readAll<uint8_t>(*p.channel(2)), before);
}

TEST(BriselSpot, OutsideOrEmptyFails) {
  PixelPlane p = skin();
  Tavro::Detail::Region changed;
  // With a width of 120 the last column is 119, so x = 120 is the first position outside.
  SpotRequest r{QPoint(120, 5), QPoint(0, 0), 20};
  EXPECT_FALSE(BriselSpot(r, p, p, changed));
  EXPECT_TRUE(changed.isEmpty());
  PixelPlane empty;
  SpotRequest r2{QPoint(0, 0), QPoint(0, 0), 20};
  EXPECT_FALSE(BriselSpot(r2, empty, empty, changed));
}

TEST(BriselSpot, UniformSurroundingsFillTheDisc) {
  PixelPlane p = Tavro::Test::rgbPlane(
      100, 100, [](int x, int y) { return (x - 30) * (x - 30) + (y - 30) * (y - 30) <= 9 ? 0x000000u : 0x8090A0u; });
  SpotRequest r{QPoint(30, 30), QPoint(40, 30), 16};
  Tavro::Detail::Region changed;
  ASSERT_TRUE(BriselSpot(r, p, p, changed));
  const auto red = readAll<uint8_t>(*p.channel(2));
  // The square's corners lie about 7.1 from the centre, inside the radius of 8. Moved by the
  // source offset of 10 it covers x 35 to 45, clear of the dark disc, which ends at 33.
  for (int y = 25; y <= 35; ++y)
    for (int x = 25; x <= 35; ++x) EXPECT_NEAR(red[size_t(y) * 100 + x], 0x80, 1) << x << "," << y;
}

}  // namespace
