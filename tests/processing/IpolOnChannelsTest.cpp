// The interpolation operations under their drivers, on channels with
// uniform and varying tiles, against the formulas written out per element.

#include "processing/ipol/Ipol3.h"
#include "processing/ipol/Ipol5.h"
#include "processing/ops/ChannelDrivers.h"

#include "OpsTestChannels.h"
#include "storage/PlaneDrivers.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavro::DataStorage;
using namespace OpsTest;
using Rect = Tavro::Detail::RectT<int>;

Tavro::Detail::Region regionOf(const Rect& r) {
  Tavro::Detail::Region g;
  g = r;
  return g;
}

// 8-bit: t = round(m o / 255), r = round(((255 - t) a + t b) / 255).
uint8_t lerp8(uint32_t a, uint32_t b, uint32_t m, uint32_t o) {
  // Adding 127 before dividing by 255 rounds to nearest, and an odd divisor leaves no ties. The
  // weight is rounded before it is used: m = 77 and o = 153 give t = 46, and a = 100 with b = 230
  // then gives 123.
  const uint32_t t = (m * o + 127) / 255;
  return uint8_t(((255 - t) * a + t * b + 127) / 255);
}

TEST(IpolOnChannels, ThreeOperandsTileByTileAndInPlace) {
  const int w = 150, h = 100;
  DataChannel a(w, h, kTypeU8), b(w, h, kTypeU8), m(w, h, kTypeU8), dst(w, h, kTypeU8);
  fillRandom<kTypeU8>(a, 1);
  fillRandom<kTypeU8>(m, 2);
  const uint8_t b0 = 230, m0 = 77;
  b.fill(b.bounds(), &b0);
  // Must follow the random fill, which would otherwise overwrite the uniform tile.
  m.fill(Rect(64, 0, 128, 64), &m0);  // one uniform weight tile (mode 2)
  auto op = createIpol3(kTypeU8, kTypeU8, kTypeU8, kTypeU8);
  op->setOpacity(0.6f);  // 153
  // None of the edges falls on a multiple of 64, so the driver has to handle partly covered tiles
  // on every side.
  const Rect region(3, 2, 141, 97);
  ChannelTarget target{&dst, regionOf(region)};
  applyToChannels3(op.get(), target, {&a, 0, 0}, {&b, 0, 0}, {&m, 0, 0});
  // The in-place run works on a copy, because the checks below still need the original values of
  // a.
  DataChannel inPlace(a);
  ChannelTarget self{&inPlace, regionOf(region)};
  applyToChannels3(op.get(), self, {&inPlace, 0, 0}, {&b, 0, 0}, {&m, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= region.left && x < region.right && y >= region.top && y < region.bottom;
      const uint8_t expected = lerp8(get<kTypeU8>(a, x, y), b0, get<kTypeU8>(m, x, y), 153);
      // Outside the half-open region the separate destination keeps its initial 0, and the
      // in-place channel keeps the values of a.
      ASSERT_EQ(get<kTypeU8>(dst, x, y), inside ? expected : 0) << x << "," << y;
      ASSERT_EQ(get<kTypeU8>(inPlace, x, y), inside ? expected : get<kTypeU8>(a, x, y)) << x << "," << y;
    }
}

TEST(IpolOnChannels, ThreeOperandsShortcutsShareTheInputs) {
  DataChannel a(128, 64, kTypeU16), b(128, 64, kTypeU16), m(128, 64, kTypeU16), dst(128, 64, kTypeU16);
  fillRandom<kTypeU16>(a, 4);
  fillRandom<kTypeU16>(b, 5);
  const uint16_t zero = 0, full = 65535;
  m.fill(Rect(0, 0, 64, 64), &zero);
  m.fill(Rect(64, 0, 128, 64), &full);
  // The opacity stays at its default of 1; at a lower one the full weights in the second tile
  // would no longer select b unchanged.
  auto op = createIpol3(kTypeU16, kTypeU16, kTypeU16, kTypeU16);
  ChannelTarget target{&dst, regionOf(Rect(0, 0, 128, 64))};
  applyToChannels3(op.get(), target, {&a, 0, 0}, {&b, 0, 0}, {&m, 0, 0});
  // Equal identities show that the destination took over the input's tile itself, which a
  // comparison of sample values could not tell from a copy.
  EXPECT_EQ(dst.tileIdentity(0), a.tileIdentity(0));
  EXPECT_EQ(dst.tileIdentity(1), b.tileIdentity(1));
}

// 8-bit pairs and mask, 8-bit destination, written out from the rules.
uint8_t mix8(uint32_t a1, uint32_t w1, uint32_t a2, uint32_t w2, uint32_t m, uint32_t op16) {
  // The order of the tests matters: a zero mask wins over everything, and a full mix gives a2 even
  // where w2 is zero.
  if (m == 0) return uint8_t(a1);
  // The factor 257 widens the mask to 16 bits. The largest sum, 65535 * 65535 + 32767, still fits
  // in 32 unsigned bits.
  const uint32_t t16 = (m * 257 * op16 + 32767) / 65535;
  if (t16 == 65535) return uint8_t(a2);
  if (w2 == 0) return uint8_t(a1);
  if (w1 == 0) return uint8_t(a2);
  // Colours are multiplied by their weights in 8 bits and then widened, so small weights lose
  // precision: with a1 = 100, w1 = 3 and t16 = 0, q1 is 257, d16 is 771, and the result is 85, not
  // 100.
  const uint32_t q1 = (a1 * w1 + 127) / 255 * 257, q2 = (a2 * w2 + 127) / 255 * 257;
  const uint32_t n = (q2 * t16 + q1 * (65535 - t16) + 32767) / 65535;
  const uint32_t t8 = (t16 + 127) / 257;
  const uint32_t d16 = (t8 * w2 + (255 - t8) * w1 + 127) / 255 * 257;
  if (d16 == 0) return uint8_t(a1);
  // The division truncates, and the cap holds a quotient above full scale at 65535.
  const uint32_t r = std::min<uint32_t>(65535, uint32_t(uint64_t(n) * 65535 / d16));
  return uint8_t((r + 127) / 257);
}

TEST(IpolOnChannels, FiveOperandsUnderThePlaneDriver) {
  const int w = 130, h = 70;
  DataChannel a1(w, h, kTypeU8), w1(w, h, kTypeU8), a2(w, h, kTypeU8), w2(w, h, kTypeU8), m(w, h, kTypeU8),
      dst(w, h, kTypeU8);
  fillRandom<kTypeU8>(a1, 11);
  fillRandom<kTypeU8>(w1, 12);
  fillRandom<kTypeU8>(a2, 13);
  fillRandom<kTypeU8>(w2, 14);
  fillRandom<kTypeU8>(m, 15);
  const uint8_t zero = 0;
  w2.fill(Rect(0, 0, 64, 64), &zero);  // classified as a copy of a1
  auto op = createIpol5(kTypeU8, kTypeU8, kTypeU8, kTypeU8);
  // 0.8 * 65535 = 52428, so t16 never reaches 65535 and the full-mix shortcut stays out of play.
  // Every sample of the tile with zero w2 is therefore a1.
  op->setOpacity(0.8f);  // op16 = 52428
  ProcessTarget target{dst, regionOf(Rect(0, 0, w, h))};
  const ProcessSource s1{a1, {0, 0}}, s2{w1, {0, 0}}, s3{a2, {0, 0}}, s4{w2, {0, 0}}, s5{m, {0, 0}};
  applyToPlanes5(*op, target, s1, s2, s3, s4, s5);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(get<kTypeU8>(dst, x, y), mix8(get<kTypeU8>(a1, x, y), get<kTypeU8>(w1, x, y), get<kTypeU8>(a2, x, y),
                                              get<kTypeU8>(w2, x, y), get<kTypeU8>(m, x, y), 52428))
          << x << "," << y;
}

}  // namespace
