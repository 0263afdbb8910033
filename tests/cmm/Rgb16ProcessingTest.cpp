// The 16-bit RGB converter of precalculated transforms must give, for a
// lattice through the cube, every value of each axis against the ends and
// the middle of the others, the values next to both ends, a million random
// colours and runs of repeated pixels, in place or not and split over calls,
// exactly the samples of the general per-pixel converter of the same
// transform; and it is only chosen for the transforms whose arithmetic it
// repeats.

#include "cmm/CMMProcessing.h"
#include "cmm/BuiltinProfiles.h"
#include "cmm/Rgb16Processing.h"
#include "cmm/XForm.h"
#include "tests/cmm/ConverterPairs.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace Tavro::CMM;
using Tavro::DataStorage::cRgb16Processing;
using Tavro::Test::ConverterPair;
using Tavro::Test::kRgbConverterPairs;
using Tavro::Test::namedProfile;

namespace rgb16_processing {
namespace {

constexpr uint32_t kRgb16 = 393242;
constexpr int kRandomColours = 1 << 20;
constexpr int kLatticeStep = 1285;  // 52 values an axis, ends included

std::vector<uint16_t> denseSample() {
  std::vector<uint16_t> src;
  auto add = [&](int r, int g, int b) { src.insert(src.end(), {uint16_t(r), uint16_t(g), uint16_t(b)}); };
  for (int r = 0; r <= 65535; r += kLatticeStep)
    for (int g = 0; g <= 65535; g += kLatticeStep)
      for (int b = 0; b <= 65535; b += kLatticeStep) add(r, g, b);
  for (int v = 0; v <= 65535; ++v)
    for (int o : {0, 32768, 65535}) add(v, o, o), add(o, v, o), add(o, o, v), add(v, v, o);
  for (int a : {0, 1, 65534, 65535})
    for (int b : {0, 1, 65534, 65535})
      for (int c : {0, 1, 65534, 65535}) add(a, b, c);
  std::mt19937 rng(5);
  for (int i = 0; i < kRandomColours; ++i) add(int(rng() & 0xFFFF), int(rng() & 0xFFFF), int(rng() & 0xFFFF));
  return src;
}

class Rgb16Fast : public ::testing::TestWithParam<ConverterPair> {};

TEST_P(Rgb16Fast, ColoursAsTheGeneralPath) {
  const ConverterPair& c = GetParam();
  cProfile::ptr_t in = namedProfile(c.in), out = namedProfile(c.out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), kRgb16, out.get(), kRgb16, c.intent, c.flags));
  ASSERT_TRUE(xf->isValid());
  cProcessing::ptr_t fast = createCMMProcessing(xf);
  ASSERT_NE(dynamic_cast<cRgb16Processing*>(fast.get()), nullptr) << "the fast converter was not chosen";
  cProcessing::ptr_t general(new Tavro::DataStorage::tDefCMMProcessing<kRgb16, kRgb16>(xf));

  const std::vector<uint16_t> src = denseSample();
  const size_t count = src.size() / 3;
  std::vector<uint16_t> a(src.size()), b(src.size());
  const size_t half = count / 2 + 1;
  fast->Process(src.data(), a.data(), int32_t(half));
  fast->Process(src.data() + 3 * half, a.data() + 3 * half, int32_t(count - half));
  general->Process(src.data(), b.data(), int32_t(count));
  for (size_t i = 0; i < count; ++i)
    if (std::memcmp(&a[3 * i], &b[3 * i], 6) != 0) {
      ADD_FAILURE() << "colour " << src[3 * i] << ' ' << src[3 * i + 1] << ' ' << src[3 * i + 2] << ": " << a[3 * i]
                    << ' ' << a[3 * i + 1] << ' ' << a[3 * i + 2] << " against " << b[3 * i] << ' ' << b[3 * i + 1]
                    << ' ' << b[3 * i + 2];
      break;
    }
  EXPECT_TRUE(a == b);
  // In place, each pixel's samples are read before they are overwritten.
  std::vector<uint16_t> inPlace = src;
  fast->Process(inPlace.data(), inPlace.data(), int32_t(count));
  EXPECT_TRUE(inPlace == b) << "in place";
}

// Runs of equal pixels, broken by neighbours that differ in one sample by
// one, and a run split over two calls: a kept result must never leak into a
// different pixel or across calls.
TEST_P(Rgb16Fast, RepeatedPixelsAsTheGeneralPath) {
  const ConverterPair& c = GetParam();
  cProfile::ptr_t in = namedProfile(c.in), out = namedProfile(c.out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), kRgb16, out.get(), kRgb16, c.intent, c.flags));
  cProcessing::ptr_t fast = createCMMProcessing(xf);
  cProcessing::ptr_t general(new Tavro::DataStorage::tDefCMMProcessing<kRgb16, kRgb16>(xf));
  std::mt19937 rng(11);
  std::vector<uint16_t> src;
  uint16_t px[3] = {0, 0, 0};
  for (int run = 0; run < 4000; ++run) {
    if (run % 3 != 2)
      for (uint16_t& v : px) v = uint16_t(rng());
    else
      px[rng() % 3] ^= 1;
    for (int n = int(rng() % 5); n >= 0; --n) src.insert(src.end(), px, px + 3);
  }
  const int count = int(src.size() / 3);
  std::vector<uint16_t> a(src.size()), b(src.size());
  const int half = count / 2;
  fast->Process(src.data(), a.data(), half);
  fast->Process(src.data() + 3 * size_t(half), a.data() + 3 * size_t(half), count - half);
  general->Process(src.data(), b.data(), count);
  EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Profiles, Rgb16Fast, ::testing::ValuesIn(kRgbConverterPairs));

// Transforms whose pixel is not one grid lookup, and other words, keep the
// general converters.
TEST(Rgb16FastChoice, OnlyPlainGridLookupsBetween16BitRgb) {
  cProfile::ptr_t srgb = createSRGBProfile(), adobe = namedProfile("AdobeRGB1998.icc");
  if (!adobe) GTEST_SKIP() << "profile files missing";
  auto chosen = [&](uint32_t inWord, uint32_t outWord, uint32_t flags) {
    cXForm::ptr_t xf(new cXForm(srgb.get(), inWord, adobe.get(), outWord, 0, flags));
    return dynamic_cast<cRgb16Processing*>(createCMMProcessing(xf).get()) != nullptr;
  };
  EXPECT_TRUE(chosen(kRgb16, kRgb16, 0));
  // Both forms of the table the pairs above meet: behind curves and bare.
  cXForm::ptr_t curves(new cXForm(srgb.get(), kRgb16, adobe.get(), kRgb16, 0, 0));
  EXPECT_EQ(curves->pixelRoutine(), &cXForm::curvesTetrahedralPixel);
  cProfile::ptr_t proPhoto = namedProfile("ProPhotoRGB.icc");
  ASSERT_TRUE(proPhoto);
  cXForm::ptr_t bare(new cXForm(srgb.get(), kRgb16, proPhoto.get(), kRgb16, 0, XFormFlags::kNoPrelinearization));
  EXPECT_EQ(bare->pixelRoutine(), &cXForm::tetrahedralPixel);
  EXPECT_NE(dynamic_cast<cRgb16Processing*>(createCMMProcessing(bare).get()), nullptr);
  EXPECT_FALSE(chosen(kRgb16, kRgb16, XFormFlags::kNoPrecalculation));
  EXPECT_FALSE(chosen(393370, 393370, 0));  // with alpha
  EXPECT_FALSE(chosen(kRgb16, 393241, 0));  // 16 to 8
  EXPECT_FALSE(chosen(393241, kRgb16, 0));  // 8 to 16
}

}  // namespace
}  // namespace rgb16_processing
