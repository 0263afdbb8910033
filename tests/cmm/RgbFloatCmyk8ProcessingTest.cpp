// The float RGB to 8-bit CMYK converter (the retouch's way from its float
// working plane back to a CMYK image) gives, from interleaved pixels and
// from three rows alike, at every lane cap the processor offers, exactly
// the bytes of the general per-pixel converter of the same transform: for a
// lattice through every grid cell, every 16-bit word of each channel against
// the ends and the middle of the others, the floats at the rounding ties
// and outside the range (negative zero, below 0, above 1, the infinities,
// NaN), random colours and runs of repeated pixels split over calls. A
// transform it does not repeat keeps the general converter.

#include "cmm/CMMProcessing.h"
#include "cmm/RgbFloatCmyk8Processing.h"
#include "cmm/XForm.h"
#include "core/LaneWidth.h"
#include "tests/cmm/ConverterPairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Tavro::CMM;
using Tavro::DataStorage::cRgbFloatCmyk8Processing;
using Tavro::Test::ConverterPair;
using Tavro::Test::namedProfile;
namespace Simd = Tavro::DataStorage::Simd;

namespace rgb_float_cmyk8_processing {
namespace {

constexpr uint32_t kRgbFloat = Word::canonical(Word::kCsRgb, 0, 0);
constexpr uint32_t kCmyk8 = Word::canonical(Word::kCsCmyk, 0, 1);

// The working space of CMYK images and a wide gamut into the built-in press
// profile and Debian's, with each intent, black point compensation and a
// denser grid.
const ConverterPair kPairs[] = {
    {"AdobeRGB1998.icc", "*CMYK", 0, 0},
    {"*sRGB", "*CMYK", 1, XFormFlags::kBlackPointCompensation},
    {"AdobeRGB1998.icc", "ghostscript/default_cmyk.icc", 0, 0},
    {"ProPhotoRGB.icc", "ghostscript/default_cmyk.icc", 3, 0},
    {"*sRGB", "*CMYK", 2, XFormFlags::kHighResolution},
};

// Three floats a pixel.
std::vector<float> sample() {
  std::vector<float> f;
  auto add = [&](float r, float g, float b) { f.insert(f.end(), {r, g, b}); };
  auto word = [](int w) { return float(w) / 65535.0f; };
  for (int r = 0; r <= 65535; r += 2048)
    for (int g = 0; g <= 65535; g += 2048)
      for (int b = 0; b <= 65535; b += 2048) add(word(r), word(g), word(b));
  for (int w = 0; w <= 65535; ++w)
    for (float o : {0.0f, 0.5f, 1.0f}) add(word(w), o, o), add(o, word(w), o), add(o, o, word(w));
  // Halfway between two words, and the floats on either side of it.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (int w = 0; w < 65535; w += 97) {
    const float tie = (float(w) + 0.5f) / 65535.0f;
    for (float t : {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 1.0f)}) add(t, 0.25f, 0.75f), add(0.3f, t, t);
  }
  for (float odd : {-0.0f, -1e-30f, -0.25f, -1.0f, 1e-30f, 1.0f, std::nextafter(1.0f, 2.0f), 1.5f, 65535.0f, 1e30f, inf,
                    -inf, nan, -nan})
    add(odd, 0.5f, 0.5f), add(0.5f, odd, 0.5f), add(0.5f, 0.5f, odd), add(odd, odd, odd);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> wide(-0.1f, 1.1f);
  for (int i = 0; i < 1 << 19; ++i) add(wide(rng), wide(rng), wide(rng));
  // Runs of one colour, as flat skin gives.
  for (int run = 1; run < 40; ++run) {
    const float r = wide(rng), g = wide(rng), b = wide(rng);
    for (int i = 0; i < run; ++i) add(r, g, b);
  }
  return f;
}

const Simd::LaneKernel* recordNamed(const std::string& name) {
  for (const Simd::LaneKernel* k : Simd::laneKernels())
    if (name == k->name()) return k;
  return nullptr;
}

class RgbFloatToCmyk8 : public ::testing::TestWithParam<ConverterPair> {
protected:
  void TearDown() override { Simd::limitLaneBits(m_before); }
  const int m_before = Simd::laneBits();
};

TEST_P(RgbFloatToCmyk8, InksAsTheGeneralPathAtEveryCap) {
  const ConverterPair& c = GetParam();
  cProfile::ptr_t in = namedProfile(c.in), out = namedProfile(c.out);
  if (!in || !out) GTEST_SKIP() << "profile files missing";
  cXForm::ptr_t xf(new cXForm(in.get(), kRgbFloat, out.get(), kCmyk8, c.intent, c.flags));
  ASSERT_TRUE(xf->isValid());
  cProcessing::ptr_t fast = createCMMProcessing(xf);
  const auto* converter = dynamic_cast<cRgbFloatCmyk8Processing*>(fast.get());
  ASSERT_NE(converter, nullptr) << "the fast converter was not chosen";
  cProcessing::ptr_t general(new Tavro::DataStorage::cDefCMMProcessing(xf));
  const Simd::LaneKernel* widen = recordNamed("colour converter: float rgb to words");
  const Simd::LaneKernel* cells = recordNamed("colour converter: rgb to cmyk8 grid cells");
  ASSERT_TRUE(widen && cells);

  const std::vector<float> src = sample();
  const size_t count = src.size() / 3;
  std::vector<uint8_t> want(4 * count);
  general->Process(src.data(), want.data(), int32_t(count));
  std::vector<float> rows[3];
  for (auto& r : rows) r.resize(count);
  for (size_t i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) rows[k][i] = src[3 * i + size_t(k)];

  auto firstDifference = [&](const std::vector<uint8_t>& got) {
    for (size_t i = 0; i < count; ++i)
      if (std::memcmp(&got[4 * i], &want[4 * i], 4) != 0) return i;
    return count;
  };
  for (int cap : {0, 128, 256, 512}) {
    if (cap > Simd::offeredLaneBits()) continue;
    SCOPED_TRACE("cap " + std::to_string(cap));
    Simd::limitLaneBits(cap);
    widen->forget();
    // Split over calls mid-run: a kept result must not leak across them.
    const size_t half = count / 2 + 1;
    std::vector<uint8_t> interleaved(4 * count), planar(4 * count);
    fast->Process(src.data(), interleaved.data(), int32_t(half));
    fast->Process(src.data() + 3 * half, interleaved.data() + 4 * half, int32_t(count - half));
    converter->convertRows(rows[0].data(), rows[1].data(), rows[2].data(), planar.data(), int32_t(half));
    converter->convertRows(rows[0].data() + half, rows[1].data() + half, rows[2].data() + half,
                           planar.data() + 4 * half, int32_t(count - half));
    for (const auto* got : {&interleaved, &planar}) {
      const size_t i = firstDifference(*got);
      EXPECT_EQ(i, count) << (got == &planar ? "rows" : "interleaved") << ", pixel " << src[3 * i] << ' '
                          << src[3 * i + 1] << ' ' << src[3 * i + 2] << ": " << int((*got)[4 * i]) << ' '
                          << int((*got)[4 * i + 1]) << ' ' << int((*got)[4 * i + 2]) << ' ' << int((*got)[4 * i + 3])
                          << " against " << int(want[4 * i]) << ' ' << int(want[4 * i + 1]) << ' '
                          << int(want[4 * i + 2]) << ' ' << int(want[4 * i + 3]);
    }
    EXPECT_EQ(cells->lastRun(), std::min(cap, 128));
    EXPECT_EQ(widen->lastRun(), cap == 0 ? -1 : cap) << "the rows' widening ran at another width";
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, RgbFloatToCmyk8, ::testing::ValuesIn(kPairs));

// A transform evaluated stage by stage, one into 16-bit inks or one from
// 8-bit RGB is not this converter's: the general converter stays.
TEST(RgbFloatToCmyk8Choice, OnlyPrecalculatedGridsFromFloatRgbTo8BitInks) {
  cProfile::ptr_t cmyk = namedProfile("*CMYK"), srgb = namedProfile("*sRGB");
  const struct {
    const char* what;
    uint32_t in, out, flags;
  } cases[] = {
      {"stage by stage", kRgbFloat, kCmyk8, XFormFlags::kNoPrecalculation},
      {"16-bit inks", kRgbFloat, Word::canonical(Word::kCsCmyk, 0, 2), 0},
      {"8-bit RGB", Word::canonical(Word::kCsRgb, 0, 1), kCmyk8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cXForm::ptr_t xf(new cXForm(srgb.get(), c.in, cmyk.get(), c.out, 0, c.flags));
    ASSERT_TRUE(xf->isValid());
    EXPECT_EQ(dynamic_cast<cRgbFloatCmyk8Processing*>(createCMMProcessing(xf).get()), nullptr);
  }
}

}  // namespace
}  // namespace rgb_float_cmyk8_processing
