// The effect-mask merge: the tone mask shifted by the include mask, with
// whole uniform include tiles deciding whole tiles.
#include "retouch/brushes/EffectMaskMerge.h"
#include "retouch/brushes/StrokeContext.h"
#include "RetouchFixtures.h"

#include <gtest/gtest.h>

namespace {
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::Test::readAll;
using Tavro::Test::writeAll;
using Rect = Tavro::Detail::RectT<int>;

// For {16384, 200, 73}, (16384 - 32767) * 255 / 32767 is about -127.5, which truncates toward zero
// to -127 and gives 200 - 127 = 73; rounding down would give 72. In the same way {49151, 100, 227}
// takes +127.5 as 127, where rounding to nearest would give 228.
struct MergeCase {
  uint16_t include;
  uint8_t tone;
  uint8_t expected;
};

// d(I) = trunc((I - 32767) * 255 / 32767); M = clamp(T + d, 0, 255).
const MergeCase kCases[] = {
    {32767, 100, 100}, {32767, 0, 0},    {65534, 10, 255}, {0, 200, 0},     {49151, 100, 227}, {49151, 200, 255},
    {16383, 100, 0},   {16384, 200, 73}, {65535, 0, 255},  {32768, 17, 17}, {40000, 50, 106},
};

TEST(mergeIncludeMask, PerPixelTable) {
  // One non-uniform tile holding every case, over a non-uniform tone mask.
  DataChannel include(64, 64, Tavro::DataStorage::kTypeU16), tone(64, 64, Tavro::DataStorage::kTypeU8),
      effect(64, 64, Tavro::DataStorage::kTypeU8);
  // The cases overwrite only the first pixels. The rest keep a neutral include over tone 3, so
  // they must come out as 3.
  std::vector<uint16_t> I(64 * 64, kIncludeNeutral);
  std::vector<uint8_t> T(64 * 64, 3);
  for (size_t k = 0; k < std::size(kCases); ++k) {
    I[k] = kCases[k].include;
    T[k] = kCases[k].tone;
  }
  writeAll(include, I);
  writeAll(tone, T);
  mergeIncludeMask(Rect(0, 0, 64, 64), effect, include, tone);
  const auto M = readAll<uint8_t>(effect);
  for (size_t k = 0; k < std::size(kCases); ++k)
    EXPECT_EQ(M[k], kCases[k].expected) << "I " << kCases[k].include << " T " << int(kCases[k].tone);
  // Index 4095 is the tile's last pixel, far past the table entries.
  EXPECT_EQ(M[4095], 3);
}

TEST(mergeIncludeMask, UniformIncludeTiles) {
  for (const auto& c : kCases) {
    DataChannel include(64, 64, Tavro::DataStorage::kTypeU16), tone(64, 64, Tavro::DataStorage::kTypeU8),
        effect(64, 64, Tavro::DataStorage::kTypeU8);
    include.fill(include.bounds(), &c.include);
    // Uniform and non-uniform tone tiles take the same path to the same value.
    for (const bool uniformTone : {true, false}) {
      std::vector<uint8_t> T(64 * 64, c.tone);
      // Flipping the lowest bit changes any tone, for example 100 to 101, so one pixel is enough
      // to make the tile non-uniform. Pixel 0, the one checked below, keeps the case's tone.
      if (!uniformTone) T[4095] = uint8_t(c.tone ^ 1);
      writeAll(tone, T);
      mergeIncludeMask(Rect(0, 0, 64, 64), effect, include, tone);
      EXPECT_EQ(readAll<uint8_t>(effect)[0], c.expected) << c.include << " uniform tone " << uniformTone;
    }
  }
}

TEST(mergeIncludeMask, PartlyCoveredFullTileFillsWholeTile) {
  DataChannel include(128, 64, Tavro::DataStorage::kTypeU16), tone(128, 64, Tavro::DataStorage::kTypeU8),
      effect(128, 64, Tavro::DataStorage::kTypeU8);
  const uint16_t full = kIncludeFull;
  include.fill(include.bounds(), &full);
  // The old effect value 7 differs from both the tone and the expected 255, so an untouched pixel
  // can be told from a merged one.
  const uint8_t t = 40, e = 7;
  tone.fill(tone.bounds(), &t);
  effect.fill(effect.bounds(), &e);
  // The rectangle lies wholly inside tile 0, which spans columns 0 to 63.
  mergeIncludeMask(Rect(10, 10, 20, 20), effect, include, tone);
  const auto M = readAll<uint8_t>(effect);
  EXPECT_EQ(M[0], 255);  // tile 0 outside the rectangle, still filled
  EXPECT_EQ(M[50 * 128 + 63], 255);
  EXPECT_EQ(M[50 * 128 + 64], 7);  // tile 1 untouched
  EXPECT_TRUE(effect.isTileUniform(0));
}

TEST(mergeIncludeMask, NeutralIncludeGivesToneExactly) {
  // Neither side is a multiple of 64 (150 = 2 * 64 + 22, 90 = 64 + 26), so the comparison also
  // covers partial tiles at the right and bottom edges.
  DataChannel include(150, 90, Tavro::DataStorage::kTypeU16), tone(150, 90, Tavro::DataStorage::kTypeU8),
      effect(150, 90, Tavro::DataStorage::kTypeU8);
  const uint16_t neutral = kIncludeNeutral;
  include.fill(include.bounds(), &neutral);
  const auto T = Tavro::Test::randomValues<uint8_t>(150 * 90, 5, 0, 255.99);
  writeAll(tone, T);
  mergeIncludeMask(include.bounds(), effect, include, tone);
  EXPECT_EQ(readAll<uint8_t>(effect), T);
}

}  // namespace
