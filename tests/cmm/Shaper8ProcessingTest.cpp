// The converter of the interface's 32-bit pixels between two matrix-shaper
// RGB spaces must give, for every colour of a lattice through the cube, every
// value of each axis and random colours with every alpha, in short calls and
// long ones, in place or not,
// exactly the bytes of the general per-pixel converter of the same
// transform; and it is chosen only for transforms that evaluate their
// combined shaper.

#include "cmm/CMMProcessing.h"
#include "cmm/BuiltinProfiles.h"
#include "cmm/Shaper8Processing.h"
#include "cmm/XForm.h"
#include "tests/cmm/ConverterPairs.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Tavro::CMM;
using Tavro::DataStorage::cShaper8Processing;
using Tavro::Test::namedProfile;

namespace {

struct ShaperPair {
  const char* in;
  const char* out;
};

// The screen conversions the interface makes: the untagged sRGB field into
// wide, narrow and swapped-primaries screens.
const ShaperPair kShaperPairs[] = {
    {"*sRGB", "AdobeRGB1998.icc"},
    {"*sRGB", "ProPhotoRGB.icc"},
    {"sRGB.icc", "Rec709.icc"},
    {"*sRGB", "SwappedRedAndGreen.icc"},
};

class Shaper8Fast : public ::testing::TestWithParam<ShaperPair> {};

TEST_P(Shaper8Fast, BgraPixelsAsTheGeneralPath) {
  cProfile::ptr_t in = namedProfile(GetParam().in), out = namedProfile(GetParam().out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  // Without a precalculated table, as the screen conversions are made.
  cXForm::ptr_t xf(
      new cXForm(in.get(), Word::kDisplayBGRA, out.get(), Word::kDisplayBGRA, 0, XFormFlags::kNoPrecalculation));
  ASSERT_TRUE(xf->isValid());
  ASSERT_EQ(xf->pixelRoutine(), &cXForm::combinedShaperPixel);
  cProcessing::ptr_t fast = createCMMProcessing(xf);
  ASSERT_NE(dynamic_cast<cShaper8Processing*>(fast.get()), nullptr) << "the fast converter was not chosen";
  cProcessing::ptr_t general(new Tavro::DataStorage::cDefCMMProcessing(xf));

  std::vector<uint8_t> src;
  auto add = [&](int r, int g, int b) {
    src.insert(src.end(), {uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(src.size() / 4 * 37 % 256)});
  };
  for (int r = 0; r <= 255; r += 3)
    for (int g = 0; g <= 255; g += 3)
      for (int b = 0; b <= 255; b += 3) add(r, g, b);
  for (int v = 0; v <= 255; ++v)
    for (int o : {0, 1, 128, 254, 255}) add(v, o, o), add(o, v, o), add(o, o, v), add(v, v, v);
  std::mt19937 rng(3);
  for (int i = 0; i < 200000; ++i) {
    const int r = int(rng() & 0xFF), g = int(rng() & 0xFF), b = int(rng() & 0xFF);
    add(r, g, b);
    if (i % 5 == 0) add(r, g, b);  // a repeat with another alpha
  }
  const int count = int(src.size() / 4);
  std::vector<uint8_t> a(src.size()), b(src.size());
  general->Process(src.data(), b.data(), count);
  // Short calls first (single swatches, evaluated per colour), then one long
  // call (through the tables it makes).
  constexpr int kShort = 97, kShortPixels = 50000;
  for (int at = 0; at < kShortPixels; at += kShort)
    fast->Process(&src[4 * size_t(at)], &a[4 * size_t(at)], std::min(kShort, kShortPixels - at));
  EXPECT_TRUE(std::equal(a.begin(), a.begin() + 4 * kShortPixels, b.begin())) << "short calls";
  fast->Process(src.data(), a.data(), count);
  Tavro::Test::expectSameAsGeneral(*fast, src, a, b);
}

INSTANTIATE_TEST_SUITE_P(Screens, Shaper8Fast, ::testing::ValuesIn(kShaperPairs));

// Other words and other pixel routines keep their converters.
TEST(Shaper8FastChoice, OnlyDisplayWordsThroughTheCombinedShaper) {
  cProfile::ptr_t srgb = createSRGBProfile(), adobe = namedProfile("AdobeRGB1998.icc");
  if (!adobe) GTEST_SKIP() << "profile files missing";
  auto chosen = [](const cXForm::ptr_t& xf) {
    return dynamic_cast<cShaper8Processing*>(createCMMProcessing(xf).get()) != nullptr;
  };
  constexpr uint32_t kRgba8 = 393369, kRgb8 = 393241, kBgra = Word::kDisplayBGRA;
  constexpr uint32_t kNoTable = XFormFlags::kNoPrecalculation;
  EXPECT_TRUE(chosen(cXForm::ptr_t(new cXForm(srgb.get(), kBgra, adobe.get(), kBgra, 0, kNoTable))));
  EXPECT_FALSE(chosen(cXForm::ptr_t(new cXForm(srgb.get(), kRgba8, adobe.get(), kRgba8, 0, kNoTable))));
  EXPECT_FALSE(chosen(cXForm::ptr_t(new cXForm(srgb.get(), kRgb8, adobe.get(), kRgb8, 0, kNoTable))));
  // A precalculated table, and a compensation the combined shaper does not make.
  EXPECT_FALSE(chosen(cXForm::ptr_t(new cXForm(srgb.get(), kBgra, adobe.get(), kBgra, 0, 0))));
  EXPECT_FALSE(chosen(cXForm::ptr_t(
      new cXForm(srgb.get(), kBgra, adobe.get(), kBgra, 0, kNoTable | XFormFlags::kBlackPointCompensation))));
}

}  // namespace
