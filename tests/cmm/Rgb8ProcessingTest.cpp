// The 8-bit RGB converter of precalculated transforms must give, for a
// lattice through every grid cell, every byte value on each axis, a million
// random colours and runs of repeated pixels, in place or not, exactly the bytes of the
// general per-pixel converter of the same transform, in each of the byte
// orders it serves (the view's display converters among them); and it is
// only chosen for the transforms whose arithmetic it repeats.

#include "cmm/CMMProcessing.h"
#include "cmm/BuiltinProfiles.h"
#include "cmm/Rgb8Processing.h"
#include "cmm/XForm.h"
#include "tests/cmm/ConverterPairs.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace Tavro::CMM;
using Tavro::DataStorage::cRgb8Processing;
using Tavro::Test::ConverterPair;
using Tavro::Test::kRgbConverterPairs;
using Tavro::Test::namedProfile;

namespace {

constexpr uint32_t kRgb8 = 393241;
constexpr int kRandomColours = 1 << 20;
constexpr int kLatticeStep = 5;  // 0, 5, ..., 255: several points in every grid cell

// The general converter with the same two words, built directly.
cProcessing::ptr_t generalOf(const cXForm::ptr_t& xf) {
  return cProcessing::ptr_t(new Tavro::DataStorage::tDefCMMProcessing<kRgb8, kRgb8>(xf));
}

class Rgb8Fast : public ::testing::TestWithParam<ConverterPair> {};

TEST_P(Rgb8Fast, ColoursAsTheGeneralPath) {
  const ConverterPair& c = GetParam();
  cProfile::ptr_t in = namedProfile(c.in), out = namedProfile(c.out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), kRgb8, out.get(), kRgb8, c.intent, c.flags));
  ASSERT_TRUE(xf->isValid());
  cProcessing::ptr_t fast = createCMMProcessing(xf);
  ASSERT_NE(dynamic_cast<cRgb8Processing*>(fast.get()), nullptr) << "the fast converter was not chosen";
  cProcessing::ptr_t general = generalOf(xf);

  std::vector<uint8_t> src;
  auto add = [&](int r, int g, int b) { src.insert(src.end(), {uint8_t(r), uint8_t(g), uint8_t(b)}); };
  for (int r = 0; r <= 255; r += kLatticeStep)
    for (int g = 0; g <= 255; g += kLatticeStep)
      for (int b = 0; b <= 255; b += kLatticeStep) add(r, g, b);
  // Every value of each axis, against both ends and the middle of the others.
  for (int v = 0; v <= 255; ++v)
    for (int o : {0, 128, 255}) add(v, o, o), add(o, v, o), add(o, o, v), add(v, v, o);
  std::mt19937 rng(5);
  for (int i = 0; i < kRandomColours; ++i) add(int(rng() & 0xFF), int(rng() & 0xFF), int(rng() & 0xFF));

  const size_t count = src.size() / 3;
  std::vector<uint8_t> a(src.size()), b(src.size());
  fast->Process(src.data(), a.data(), int32_t(count));
  general->Process(src.data(), b.data(), int32_t(count));
  for (size_t i = 0; i < count; ++i)
    if (std::memcmp(&a[3 * i], &b[3 * i], 3) != 0) {
      ADD_FAILURE() << "colour " << int(src[3 * i]) << ' ' << int(src[3 * i + 1]) << ' ' << int(src[3 * i + 2]) << ": "
                    << int(a[3 * i]) << ' ' << int(a[3 * i + 1]) << ' ' << int(a[3 * i + 2]) << " against "
                    << int(b[3 * i]) << ' ' << int(b[3 * i + 1]) << ' ' << int(b[3 * i + 2]);
      break;
    }
  // In place, each pixel's bytes are read before they are overwritten.
  std::vector<uint8_t> inPlace = src;
  fast->Process(inPlace.data(), inPlace.data(), int32_t(count));
  EXPECT_TRUE(inPlace == b) << "in place";
}

// Runs of equal pixels, broken by single different ones, and a run that
// starts a call: a kept result must never leak into a different pixel or
// across calls.
TEST_P(Rgb8Fast, RepeatedPixelsAsTheGeneralPath) {
  const ConverterPair& c = GetParam();
  cProfile::ptr_t in = namedProfile(c.in), out = namedProfile(c.out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), kRgb8, out.get(), kRgb8, c.intent, c.flags));
  cProcessing::ptr_t fast = createCMMProcessing(xf), general = generalOf(xf);
  std::mt19937 rng(11);
  std::vector<uint8_t> src;
  uint8_t px[3] = {0, 0, 0};
  for (int run = 0; run < 4000; ++run) {
    if (run % 3 != 2)
      for (uint8_t& v : px) v = uint8_t(rng());
    else
      px[rng() % 3] ^= 1;  // a neighbour differing in one channel only
    for (int n = int(rng() % 5); n >= 0; --n) src.insert(src.end(), px, px + 3);
  }
  const int count = int(src.size() / 3);
  std::vector<uint8_t> a(src.size()), b(src.size());
  // In two calls split inside a run.
  const int half = count / 2;
  fast->Process(src.data(), a.data(), half);
  fast->Process(src.data() + 3 * size_t(half), a.data() + 3 * size_t(half), count - half);
  general->Process(src.data(), b.data(), count);
  EXPECT_EQ(a, b);
}

// The interface's 32-bit pixels (blue, green, red, alpha in memory): the
// same colours as the general converter of the display word, alpha kept,
// every alpha value met, in place and not.
TEST_P(Rgb8Fast, BgraPixelsAsTheGeneralPath) {
  const ConverterPair& c = GetParam();
  cProfile::ptr_t in = namedProfile(c.in), out = namedProfile(c.out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), Word::kDisplayBGRA, out.get(), Word::kDisplayBGRA, c.intent, c.flags));
  ASSERT_TRUE(xf->isValid());
  cProcessing::ptr_t fast = createCMMProcessing(xf);
  ASSERT_NE(dynamic_cast<cRgb8Processing*>(fast.get()), nullptr) << "the fast converter was not chosen";
  cProcessing::ptr_t general(new Tavro::DataStorage::cDefCMMProcessing(xf));

  std::vector<uint8_t> src;
  std::mt19937 rng(7);
  auto add = [&](int r, int g, int b) {
    src.insert(src.end(), {uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(src.size() / 4 % 256)});
  };
  for (int r = 0; r <= 255; r += kLatticeStep)
    for (int g = 0; g <= 255; g += kLatticeStep)
      for (int b = 0; b <= 255; b += kLatticeStep) add(r, g, b);
  for (int v = 0; v <= 255; ++v)
    for (int o : {0, 128, 255}) add(v, o, o), add(o, v, o), add(o, o, v);
  for (int i = 0; i < kRandomColours / 4; ++i) {
    add(int(rng() & 0xFF), int(rng() & 0xFF), int(rng() & 0xFF));
    if (i % 7 == 0) add(src[src.size() - 2], src[src.size() - 3], src[src.size() - 4]);  // a repeat, other alpha
  }
  const int count = int(src.size() / 4);
  std::vector<uint8_t> a(src.size()), b(src.size());
  fast->Process(src.data(), a.data(), count);
  general->Process(src.data(), b.data(), count);
  Tavro::Test::expectSameAsGeneral(*fast, src, a, b);
}

// The display converters the view wraps a transform in: from 8-bit RGB with
// alpha (red first), from the display's own pixels and from 8-bit RGB
// without alpha, each to the display's byte order.
struct DisplayRow {
  const char* name;
  uint32_t xfIn, xfOut;
  int pixelBytes;
  cProcessing* (*general)(const cXForm::ptr_t&);
};
constexpr uint32_t kRgba8 = 393369;
void PrintTo(const DisplayRow& r, std::ostream* os) {
  *os << r.name;
}
const DisplayRow kDisplayRows[] = {
    {"RGBA8 to BGRA", kRgba8, Word::kDisplayBGRA, 4,
     [](const cXForm::ptr_t& xf) -> cProcessing* {
       return new Tavro::DataStorage::tDefCMMProcessing<kRgba8, Word::kDisplayBGRA>(xf);
     }},
    {"BGRA to BGRA", Word::kDisplayBGRA, Word::kDisplayBGRA, 4,
     [](const cXForm::ptr_t& xf) -> cProcessing* {
       return new Tavro::DataStorage::tDefCMMProcessing<Word::kDisplayBGRA, Word::kDisplayBGRA>(xf);
     }},
    {"RGB8 to BGR", kRgb8, Word::kDisplayBGR, 3,
     [](const cXForm::ptr_t& xf) -> cProcessing* {
       return new Tavro::DataStorage::tDefCMMProcessing<kRgb8, Word::kDisplayBGR>(xf);
     }},
};

// The lattice, every value of each axis against the ends and the middle of
// the others, a quarter of a million random colours and repeats of the one
// before with another alpha, in memory order; with alpha, alpha takes every
// value.
std::vector<uint8_t> denseSample(int pixelBytes) {
  std::vector<uint8_t> src;
  auto add = [&](int s0, int s1, int s2) {
    src.insert(src.end(), {uint8_t(s0), uint8_t(s1), uint8_t(s2)});
    if (pixelBytes == 4) src.push_back(uint8_t(src.size() / 4 % 256));
  };
  for (int r = 0; r <= 255; r += kLatticeStep)
    for (int g = 0; g <= 255; g += kLatticeStep)
      for (int b = 0; b <= 255; b += kLatticeStep) add(r, g, b);
  for (int v = 0; v <= 255; ++v)
    for (int o : {0, 128, 255}) add(v, o, o), add(o, v, o), add(o, o, v), add(v, v, o);
  std::mt19937 rng(13);
  for (int i = 0; i < kRandomColours / 4; ++i) {
    add(int(rng() & 0xFF), int(rng() & 0xFF), int(rng() & 0xFF));
    if (i % 7 == 0) {
      const size_t at = src.size() - size_t(pixelBytes);
      add(src[at], src[at + 1], src[at + 2]);
    }
  }
  return src;
}

class Rgb8Display : public ::testing::TestWithParam<std::tuple<ConverterPair, DisplayRow>> {};

TEST_P(Rgb8Display, DisplayConverterAsTheGeneralPath) {
  const ConverterPair& c = std::get<0>(GetParam());
  const DisplayRow& row = std::get<1>(GetParam());
  cProfile::ptr_t in = namedProfile(c.in), out = namedProfile(c.out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), row.xfIn, out.get(), row.xfOut, c.intent, c.flags));
  ASSERT_TRUE(xf->isValid());
  cProcessing::ptr_t fast = Tavro::DataStorage::createDisplayProcessing(xf);
  ASSERT_NE(dynamic_cast<cRgb8Processing*>(fast.get()), nullptr) << "the fast converter was not chosen";
  cProcessing::ptr_t general(row.general(xf));

  const std::vector<uint8_t> src = denseSample(row.pixelBytes);
  const size_t n = size_t(row.pixelBytes), count = src.size() / n;
  std::vector<uint8_t> a(src.size()), b(src.size());
  // In two calls split inside the sample.
  const size_t half = count / 2 + 1;
  fast->Process(src.data(), a.data(), int32_t(half));
  fast->Process(src.data() + n * half, a.data() + n * half, int32_t(count - half));
  general->Process(src.data(), b.data(), int32_t(count));
  for (size_t i = 0; i < count; ++i)
    if (std::memcmp(&a[n * i], &b[n * i], n) != 0) {
      ADD_FAILURE() << "pixel " << i << " (bytes " << int(src[n * i]) << ' ' << int(src[n * i + 1]) << ' '
                    << int(src[n * i + 2]) << "): " << int(a[n * i]) << ' ' << int(a[n * i + 1]) << ' '
                    << int(a[n * i + 2]) << " against " << int(b[n * i]) << ' ' << int(b[n * i + 1]) << ' '
                    << int(b[n * i + 2]);
      break;
    }
  EXPECT_TRUE(a == b);
  std::vector<uint8_t> inPlace = src;
  fast->Process(inPlace.data(), inPlace.data(), int32_t(count));
  EXPECT_TRUE(inPlace == b) << "in place";
}

INSTANTIATE_TEST_SUITE_P(Profiles, Rgb8Fast, ::testing::ValuesIn(kRgbConverterPairs));
INSTANTIATE_TEST_SUITE_P(Profiles, Rgb8Display,
                         ::testing::Combine(::testing::ValuesIn(kRgbConverterPairs), ::testing::ValuesIn(kDisplayRows)),
                         [](const ::testing::TestParamInfo<std::tuple<ConverterPair, DisplayRow>>& info) {
                           std::string name = std::to_string(info.index) + "_" + std::get<1>(info.param).name;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// A display converter of a transform that is not one grid lookup stays the
// general one, and other sources keep theirs.
TEST(Rgb8FastChoice, DisplayConvertersOnlyForPlainGridLookups) {
  cProfile::ptr_t srgb = createSRGBProfile(), adobe = namedProfile("AdobeRGB1998.icc");
  if (!adobe) GTEST_SKIP() << "profile files missing";
  auto chosen = [&](uint32_t inWord, uint32_t outWord, uint32_t flags) {
    cXForm::ptr_t xf(new cXForm(srgb.get(), inWord, adobe.get(), outWord, 0, flags));
    return dynamic_cast<cRgb8Processing*>(Tavro::DataStorage::createDisplayProcessing(xf).get()) != nullptr;
  };
  EXPECT_TRUE(chosen(kRgba8, Word::kDisplayBGRA, 0));
  EXPECT_TRUE(chosen(kRgb8, Word::kDisplayBGR, 0));
  EXPECT_FALSE(chosen(kRgba8, Word::kDisplayBGRA, XFormFlags::kNoPrecalculation));
  EXPECT_FALSE(chosen(393370, Word::kDisplayBGRA, 0));  // 16-bit source
  EXPECT_FALSE(chosen(393368, Word::kDisplayBGRA, 0));  // float source
}

// Transforms whose pixel is not one grid lookup, and other words, keep the
// general converters.
TEST(Rgb8FastChoice, OnlyPlainGridLookupsBetween8BitRgb) {
  cProfile::ptr_t srgb = createSRGBProfile(), adobe = namedProfile("AdobeRGB1998.icc");
  if (!adobe) GTEST_SKIP() << "profile files missing";
  auto chosen = [](const cXForm::ptr_t& xf) {
    return dynamic_cast<cRgb8Processing*>(createCMMProcessing(xf).get()) != nullptr;
  };
  EXPECT_FALSE(
      chosen(cXForm::ptr_t(new cXForm(srgb.get(), kRgb8, adobe.get(), kRgb8, 0, XFormFlags::kNoPrecalculation))));
  EXPECT_FALSE(chosen(cXForm::ptr_t(new cXForm(srgb.get(), 393242, adobe.get(), 393242, 0, 0))));  // 16-bit
  EXPECT_FALSE(chosen(cXForm::ptr_t(new cXForm(srgb.get(), 393369, adobe.get(), 393369, 0, 0))));  // with alpha
  EXPECT_FALSE(chosen(cXForm::ptr_t(new cXForm(srgb.get(), kRgb8, adobe.get(), 393242, 0, 0))));   // 8 to 16
  EXPECT_FALSE(
      chosen(cXForm::ptr_t(new cXForm(srgb.get(), kRgb8, srgb.get(), kRgb8, 0, XFormFlags::kNoPrecalculation))));
}

}  // namespace
