// The 8-bit CMYK to float RGB converter (the retouch's way from a CMYK image
// into its float working plane) gives, for a lattice through every grid
// cell, every byte value of each ink against the ends and the middle of the
// others, a million random colours and runs of repeated pixels split over
// calls, from interleaved pixels and from rows of inks alike, exactly the
// floats of the general per-pixel converter of the same transform; a
// transform it does not repeat keeps the general converter.

#include "cmm/CMMProcessing.h"
#include "cmm/Cmyk8Processing.h"
#include "cmm/XForm.h"
#include "tests/cmm/ConverterPairs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace Tavro::CMM;
using Tavro::DataStorage::cCmyk8Processing;
using Tavro::Test::ConverterPair;
using Tavro::Test::namedProfile;

namespace cmyk8_float_processing {
namespace {

constexpr uint32_t kCmyk8 = Word::canonical(Word::kCsCmyk, 0, 1);
constexpr uint32_t kRgbFloat = Word::canonical(Word::kCsRgb, 0, 0);
constexpr int kRandomColours = 1 << 20;

const ConverterPair kPairs[] = {
    {"*CMYK", "*sRGB", 0, 0},
    {"ghostscript/default_cmyk.icc", "colord/AdobeRGB1998.icc", 1, XFormFlags::kBlackPointCompensation},
    {"*CMYK", "colord/ProPhotoRGB.icc", 3, 0},
    {"ghostscript/default_cmyk.icc", "*sRGB", 0, XFormFlags::kHighResolution},
};

std::vector<uint8_t> sample() {
  std::vector<uint8_t> src;
  std::mt19937 rng(5);
  Tavro::Test::addCmykSweep(src, rng, kRandomColours);
  Tavro::Test::addCmykRuns(src, rng);
  return src;
}

class Cmyk8ToFloat : public ::testing::TestWithParam<ConverterPair> {};

TEST_P(Cmyk8ToFloat, FloatsAsTheGeneralPath) {
  const ConverterPair& c = GetParam();
  cProfile::ptr_t in = namedProfile(c.in), out = namedProfile(c.out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), kCmyk8, out.get(), kRgbFloat, c.intent, c.flags));
  ASSERT_TRUE(xf->isValid());
  cProcessing::ptr_t fast = createCMMProcessing(xf);
  ASSERT_NE(dynamic_cast<cCmyk8Processing*>(fast.get()), nullptr) << "the fast converter was not chosen";
  cProcessing::ptr_t general(new Tavro::DataStorage::cDefCMMProcessing(xf));

  const std::vector<uint8_t> src = sample();
  const size_t count = src.size() / 4;
  std::vector<float> a(3 * count), b(3 * count);
  // Split over calls mid-run: a kept result must not leak across them.
  const size_t half = count / 2 + 1;
  fast->Process(src.data(), a.data(), int32_t(half));
  fast->Process(src.data() + 4 * half, a.data() + 3 * half, int32_t(count - half));
  general->Process(src.data(), b.data(), int32_t(count));
  for (size_t i = 0; i < count; ++i)
    if (std::memcmp(&a[3 * i], &b[3 * i], 3 * sizeof(float)) != 0) {
      ADD_FAILURE() << "inks " << int(src[4 * i]) << ' ' << int(src[4 * i + 1]) << ' ' << int(src[4 * i + 2]) << ' '
                    << int(src[4 * i + 3]) << ": " << a[3 * i] << ' ' << a[3 * i + 1] << ' ' << a[3 * i + 2]
                    << " against " << b[3 * i] << ' ' << b[3 * i + 1] << ' ' << b[3 * i + 2];
      break;
    }
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);

  // From four rows of inks into three rows of floats, the same values.
  std::vector<uint8_t> inks[4];
  std::vector<float> rgb[3];
  for (int k = 0; k < 4; ++k)
    for (size_t i = 0; i < count; ++i) inks[k].push_back(src[4 * i + size_t(k)]);
  for (auto& r : rgb) r.resize(count);
  const auto* rows = dynamic_cast<cCmyk8Processing*>(fast.get());
  for (size_t from : {size_t(0), half}) {
    const size_t n = from == 0 ? half : count - half;
    const uint8_t* const in4[4] = {&inks[0][from], &inks[1][from], &inks[2][from], &inks[3][from]};
    float* const out3[3] = {&rgb[0][from], &rgb[1][from], &rgb[2][from]};
    rows->toFloatRows(in4, out3, int32_t(n));
  }
  size_t differ = 0;
  for (size_t i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) differ += std::memcmp(&rgb[k][i], &b[3 * i + size_t(k)], sizeof(float)) != 0;
  EXPECT_EQ(differ, 0u) << "floats from rows differ";
}

INSTANTIATE_TEST_SUITE_P(Pairs, Cmyk8ToFloat, ::testing::ValuesIn(kPairs));

// A transform evaluated stage by stage, or one into 16-bit RGB, is not the
// float converter's: the general converter stays.
TEST(Cmyk8ToFloatChoice, OnlyPrecalculatedGridsIntoFloatRgb) {
  cProfile::ptr_t cmyk = namedProfile("*CMYK"), srgb = namedProfile("*sRGB");
  cXForm::ptr_t staged(new cXForm(cmyk.get(), kCmyk8, srgb.get(), kRgbFloat, 0, XFormFlags::kNoPrecalculation));
  ASSERT_TRUE(staged->isValid());
  EXPECT_EQ(dynamic_cast<cCmyk8Processing*>(createCMMProcessing(staged).get()), nullptr);
  cXForm::ptr_t words(new cXForm(cmyk.get(), kCmyk8, srgb.get(), Word::canonical(Word::kCsRgb, 0, 2), 0, 0));
  ASSERT_TRUE(words->isValid());
  EXPECT_EQ(dynamic_cast<cCmyk8Processing*>(createCMMProcessing(words).get()), nullptr);
}

}  // namespace
}  // namespace cmyk8_float_processing
