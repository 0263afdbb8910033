// The 8-bit CMYK to 8-bit RGB converter of precalculated transforms must
// give, for a lattice through every grid cell, every byte value of each ink
// against the ends and the middle of the others, a million random colours
// and runs of repeated pixels, in place or not and split over calls, exactly
// the bytes of the general per-pixel converter of the same transform, red
// first and in the display's blue-first order; and it is only chosen for the
// transforms whose arithmetic it repeats.

#include "cmm/BuiltinProfiles.h"
#include "cmm/CMMProcessing.h"
#include "cmm/Cmyk8Processing.h"
#include "cmm/XForm.h"
#include "tests/cmm/ConverterPairs.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace Tavro::CMM;
using Tavro::DataStorage::cCmyk8Processing;
using Tavro::Test::ConverterPair;
using Tavro::Test::namedProfile;

namespace cmyk8_processing {
namespace {

constexpr uint32_t kCmyk8 = 524321, kRgb8 = 393241;
constexpr int kRandomColours = 1 << 20;

// The built-in press profile and the PostScript interpreter's into sRGB and
// a wide gamut, relative with black point compensation, and a denser grid.
const ConverterPair kPairs[] = {
    {"*CMYK", "*sRGB", 0, 0},
    {"ghostscript/default_cmyk.icc", "colord/sRGB.icc", 0, 0},
    {"ghostscript/default_cmyk.icc", "colord/AdobeRGB1998.icc", 1, XFormFlags::kBlackPointCompensation},
    {"*CMYK", "colord/ProPhotoRGB.icc", 3, 0},
    {"ghostscript/default_cmyk.icc", "*sRGB", 0, XFormFlags::kHighResolution},
};

struct Out {
  const char* name;
  uint32_t word;
  bool display;  // made by the view's display factory, else by the general one
  cProcessing* (*general)(const cXForm::ptr_t&);
};
void PrintTo(const Out& o, std::ostream* os) {
  *os << o.name;
}
const Out kOuts[] = {
    {"RGB8", kRgb8, false,
     [](const cXForm::ptr_t& xf) -> cProcessing* {
       return new Tavro::DataStorage::tDefCMMProcessing<kCmyk8, kRgb8>(xf);
     }},
    {"BGR", Word::kDisplayBGR, true,
     [](const cXForm::ptr_t& xf) -> cProcessing* {
       return new Tavro::DataStorage::tDefCMMProcessing<kCmyk8, Word::kDisplayBGR>(xf);
     }},
};

std::vector<uint8_t> denseSample() {
  std::vector<uint8_t> src;
  std::mt19937 rng(3);
  Tavro::Test::addCmykSweep(src, rng, kRandomColours);
  return src;
}

class Cmyk8Fast : public ::testing::TestWithParam<std::tuple<ConverterPair, Out>> {};

TEST_P(Cmyk8Fast, ColoursAsTheGeneralPath) {
  const ConverterPair& c = std::get<0>(GetParam());
  const Out& o = std::get<1>(GetParam());
  cProfile::ptr_t in = namedProfile(c.in), out = namedProfile(c.out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), kCmyk8, out.get(), o.word, c.intent, c.flags));
  ASSERT_TRUE(xf->isValid());
  cProcessing::ptr_t fast = o.display ? Tavro::DataStorage::createDisplayProcessing(xf) : createCMMProcessing(xf);
  ASSERT_NE(dynamic_cast<cCmyk8Processing*>(fast.get()), nullptr) << "the fast converter was not chosen";
  cProcessing::ptr_t general(o.general(xf));

  const std::vector<uint8_t> src = denseSample();
  const size_t count = src.size() / 4;
  std::vector<uint8_t> a(3 * count), b(3 * count);
  const size_t half = count / 2 + 1;
  fast->Process(src.data(), a.data(), int32_t(half));
  fast->Process(src.data() + 4 * half, a.data() + 3 * half, int32_t(count - half));
  general->Process(src.data(), b.data(), int32_t(count));
  for (size_t i = 0; i < count; ++i)
    if (std::memcmp(&a[3 * i], &b[3 * i], 3) != 0) {
      ADD_FAILURE() << "inks " << int(src[4 * i]) << ' ' << int(src[4 * i + 1]) << ' ' << int(src[4 * i + 2]) << ' '
                    << int(src[4 * i + 3]) << ": " << int(a[3 * i]) << ' ' << int(a[3 * i + 1]) << ' '
                    << int(a[3 * i + 2]) << " against " << int(b[3 * i]) << ' ' << int(b[3 * i + 1]) << ' '
                    << int(b[3 * i + 2]);
      break;
    }
  EXPECT_TRUE(a == b);
  // In place, the output trails the input it was read from.
  std::vector<uint8_t> inPlace = src;
  fast->Process(inPlace.data(), inPlace.data(), int32_t(count));
  EXPECT_TRUE(std::equal(b.begin(), b.end(), inPlace.begin())) << "in place";
}

// Runs of equal pixels, broken by neighbours that differ in one ink by one,
// and a run split over two calls: a kept result must never leak into a
// different pixel or across calls.
TEST_P(Cmyk8Fast, RepeatedPixelsAsTheGeneralPath) {
  const ConverterPair& c = std::get<0>(GetParam());
  const Out& o = std::get<1>(GetParam());
  cProfile::ptr_t in = namedProfile(c.in), out = namedProfile(c.out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), kCmyk8, out.get(), o.word, c.intent, c.flags));
  cProcessing::ptr_t fast = o.display ? Tavro::DataStorage::createDisplayProcessing(xf) : createCMMProcessing(xf);
  cProcessing::ptr_t general(o.general(xf));
  std::mt19937 rng(11);
  std::vector<uint8_t> src;
  Tavro::Test::addCmykRuns(src, rng);
  const int count = int(src.size() / 4);
  std::vector<uint8_t> a(3 * size_t(count)), b(a.size());
  const int half = count / 2;
  fast->Process(src.data(), a.data(), half);
  fast->Process(src.data() + 4 * size_t(half), a.data() + 3 * size_t(half), count - half);
  general->Process(src.data(), b.data(), count);
  EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Profiles, Cmyk8Fast,
                         ::testing::Combine(::testing::ValuesIn(kPairs), ::testing::ValuesIn(kOuts)));

// Transforms whose pixel is not one grid lookup, and other words, keep the
// general converters.
TEST(Cmyk8FastChoice, OnlyPlainGridLookupsFrom8BitCmykTo8BitRgb) {
  cProfile::ptr_t cmyk = createCMYKProfile(), srgb = createSRGBProfile();
  auto chosen = [&](uint32_t inWord, uint32_t outWord, uint32_t flags) {
    cXForm::ptr_t xf(new cXForm(cmyk.get(), inWord, srgb.get(), outWord, 0, flags));
    return dynamic_cast<cCmyk8Processing*>(createCMMProcessing(xf).get()) != nullptr;
  };
  EXPECT_TRUE(chosen(kCmyk8, kRgb8, 0));
  EXPECT_FALSE(chosen(kCmyk8, kRgb8, XFormFlags::kNoPrecalculation));
  EXPECT_FALSE(chosen(kCmyk8, 393369, 0));  // with alpha out
  EXPECT_FALSE(chosen(kCmyk8, 393242, 0));  // 8 to 16
  EXPECT_FALSE(chosen(524322, 393242, 0));  // 16-bit
  EXPECT_FALSE(chosen(kCmyk8, kCmyk8, 0));  // four outputs
}

}  // namespace
}  // namespace cmyk8_processing
