#include "retouch/kernels/ToneScan.h"

#include "core/LaneWidth.h"
#include "retouch/kernels/ColorConversions.h"

#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

PixelPlane hsiPlane(int w, int h, float hue, float s, float i) {
  PixelPlane p(kHsiChannels, kTypeF32, w, h);
  p.writableChannel(kChannelHue)->fill(Rect(0, 0, w, h), &hue);
  p.writableChannel(kChannelSaturation)->fill(Rect(0, 0, w, h), &s);
  p.writableChannel(kChannelIntensity)->fill(Rect(0, 0, w, h), &i);
  return p;
}

TEST(ToneScan, CandidateEdges) {
  struct Row {
    const char* name;
    float hue, intensity;
    bool counted;
  } rows[] = {
      {"0°", 0.0f, 0.6f, true},
      {"20°", float(20 * kDeg), 0.6f, true},
      {"30° exactly", 0.5235988f, 0.6f, false},
      {"359°", float(359 * kDeg), 0.6f, true},
      {"354°", float(354 * kDeg), 0.6f, false},
      {"grey", -2.0f, 0.6f, false},
      {"I = 0.35", 0.1f, 0.35f, false},
      {"I above 0.35", 0.1f, 0.3500001f, true},
  };
  for (const Row& r : rows) EXPECT_EQ(isToneCandidate(r.hue, r.intensity), r.counted) << r.name;
}

TEST(ToneScan, OneColourGivesThatColour) {
  const PixelPlane p = hsiPlane(130, 70, float(20 * kDeg), 0.5f, 0.6f);
  const ToneColour c = ScanAuto_PP(p, Rect(0, 0, 130, 70), nullptr);
  EXPECT_NEAR(c.hue, 20 * kDeg, 1e-6);
  EXPECT_NEAR(c.saturation, 0.5f, 1e-6f);
  EXPECT_NEAR(c.intensity, 0.6f, 1e-6f);
}

TEST(ToneScan, GreyOrDarkPlanesGiveZero) {
  const ToneColour grey = ScanAuto_PP(hsiPlane(64, 64, -2.0f, 0.0f, 0.7f), Rect(0, 0, 64, 64), nullptr);
  EXPECT_EQ(grey.hue, 0.0f);
  EXPECT_EQ(grey.saturation, 0.0f);
  EXPECT_EQ(grey.intensity, 0.0f);
  const ToneColour dark = ScanAuto_PP(hsiPlane(64, 64, 0.2f, 0.5f, 0.3f), Rect(0, 0, 64, 64), nullptr);
  EXPECT_EQ(dark.intensity, 0.0f);
}

TEST(ToneScan, HuesAcrossZeroAverageNearZero) {
  PixelPlane p = hsiPlane(64, 64, float(10 * kDeg), 0.5f, 0.6f);
  // Half the pixels at 10°, half at -1° (359°).
  const float h359 = float(359 * kDeg);
  p.writableChannel(kChannelHue)->fill(Rect(0, 0, 64, 32), &h359);
  const ToneColour c = ScanAuto_PP(p, Rect(0, 0, 64, 64), nullptr);
  const double mid = 4.5 * kDeg;
  EXPECT_NEAR(c.hue, mid, 1e-4);
  EXPECT_LT(c.saturation, 0.5f);
  // A mean below 0 comes back just below 2π.
  PixelPlane q = hsiPlane(64, 64, h359, 0.5f, 0.6f);
  const ToneColour d = ScanAuto_PP(q, Rect(0, 0, 64, 64), nullptr);
  EXPECT_NEAR(d.hue, 359 * kDeg, 1e-5);
}

// Millions of equal pixels: float sums would drift away from the pixels'
// own intensity; the double sums keep it.
TEST(ToneScan, LargeImagesAreNotBiased) {
  const PixelPlane p = hsiPlane(4096, 4096, 0.3f, 0.37f, 0.61f);
  const ToneColour c = ScanAuto_PP(p, Rect(0, 0, 4096, 4096), nullptr);
  EXPECT_NEAR(c.intensity, 0.61f, 1e-6f);
  EXPECT_NEAR(c.saturation, 0.37f, 1e-6f);
  EXPECT_NEAR(c.hue, 0.3f, 1e-6f);
}

TEST(ToneScan, ReportsOneStepPerTileAndCancels) {
  const PixelPlane p = hsiPlane(130, 130, 0.2f, 0.5f, 0.6f);
  Tavro::DataStorage::ProgressData progress;
  progress.cancel();
  ToneScanSums sums;
  sums.count = 5;
  sums.sumI = 1.5;
  EXPECT_FALSE(scanToneSums(p, Rect(0, 0, 130, 130), &progress, sums));
  // A stopped scan leaves the sums as they were.
  EXPECT_EQ(sums.count, 5);
  EXPECT_EQ(sums.sumI, 1.5);
  // Uncancelled, every tile is one step and the bar reaches its end.
  Tavro::DataStorage::ProgressData fresh;
  ASSERT_TRUE(scanToneSums(p, Rect(0, 0, 130, 130), &fresh, sums));
  EXPECT_DOUBLE_EQ(fresh.position(), 1.0);
  EXPECT_EQ(sums.count, 5 + 130 * 130);
}

// The sums of a large, irregular plane are exactly those of one walk over
// the tiles, row of tiles by row of tiles, each tile row by row: however
// the work is spread, every double addition comes in that order.
TEST(ToneScan, SumsFollowTheTileWalkExactly) {
  const int w = 1000, h = 1100;
  PixelPlane p(kHsiChannels, kTypeF32, w, h);
  const size_t n = size_t(w) * size_t(h);
  std::vector<float> hue = randomValues<float>(n, 11, -0.6, 6.2831);
  for (size_t i = 0; i < n; i += 7) hue[i] = -1.0f;  // grey pixels have no hue
  const std::vector<float> sat = randomValues<float>(n, 12, 0.0, 1.0);
  const std::vector<float> inten = randomValues<float>(n, 13, 0.0, 1.0);
  writeAll(*p.writableChannel(kChannelHue), hue);
  writeAll(*p.writableChannel(kChannelSaturation), sat);
  writeAll(*p.writableChannel(kChannelIntensity), inten);
  for (const Rect r : {Rect(0, 0, w, h), Rect(37, 21, 990, 1090)}) {
    double sumSin = 0.0, sumCos = 0.0, sumI = 0.0;
    int32_t count = 0;
    for (int ty = r.top / 64; ty * 64 < r.bottom; ++ty)
      for (int tx = r.left / 64; tx * 64 < r.right; ++tx)
        for (int y = std::max(r.top, ty * 64); y < std::min(r.bottom, ty * 64 + 64); ++y)
          for (int x = std::max(r.left, tx * 64); x < std::min(r.right, tx * 64 + 64); ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (!isToneCandidate(hue[i], inten[i])) continue;
            // Hues above π count from below zero.
            const float signedHue = double(hue[i]) > 3.141592653589793 ? hue[i] - 6.2831855f : hue[i];
            const float q = std::sqrt(sat[i]);
            sumI += inten[i];
            sumSin += std::sin(signedHue) * q;
            sumCos += std::cos(signedHue) * q;
            ++count;
          }
    ToneScanSums sums;
    ASSERT_TRUE(scanToneSums(p, r, nullptr, sums));
    EXPECT_GT(count, 40000);
    EXPECT_EQ(sums.count, count);
    EXPECT_EQ(sums.sumI, sumI);
    EXPECT_EQ(sums.sumSin, sumSin);
    EXPECT_EQ(sums.sumCos, sumCos);
  }
}

// Handed the working RGB plane instead of its HSI plane, the scan forms
// hue, saturation and intensity tile by tile: the same sums to the last bit,
// for each sample type and for rectangles off the tile grid.
TEST(ToneScan, FromTheRgbPlaneTheSameSums) {
  const int w = 330, h = 270;
  const size_t n = size_t(w) * size_t(h);
  for (int type : {-1, -2, -3}) {
    PixelPlane rgb(0x1Cu, type, w, h);
    for (int c = 0; c < 3; ++c) {
      // Skin-like red above green above blue, with some grey and dark pixels.
      std::vector<double> f(n);
      const std::vector<double> noise = randomValues<double>(n, 20 + uint32_t(c), 0.0, 0.25);
      for (size_t i = 0; i < n; ++i) f[i] = i % 13 == 0 ? 0.6 : i % 29 == 0 ? 0.1 : 0.95 - 0.2 * c - noise[i];
      writeFractions(*rgb.writableChannel(2 + c), type, f);
    }
    PixelPlane hsi(kHsiChannels, kTypeF32, w, h);
    ASSERT_TRUE(convertRGBtoHSI(rgb, hsi, Rect(0, 0, w, h), nullptr));
    for (const Rect r : {Rect(0, 0, w, h), Rect(37, 21, 301, 250), Rect(64, 128, 200, 192)}) {
      SCOPED_TRACE(::testing::Message() << "type " << type << ", (" << r.left << ", " << r.top << ")");
      ToneScanSums fromHsi, fromRgb;
      ASSERT_TRUE(scanToneSums(hsi, r, nullptr, fromHsi));
      ASSERT_TRUE(scanToneSums(rgb, r, nullptr, fromRgb));
      EXPECT_GT(fromHsi.count, 1000);
      EXPECT_EQ(fromRgb.count, fromHsi.count);
      EXPECT_EQ(fromRgb.sumI, fromHsi.sumI);
      EXPECT_EQ(fromRgb.sumSin, fromHsi.sumSin);
      EXPECT_EQ(fromRgb.sumCos, fromHsi.sumCos);
    }
  }
}

// The scan passes over pixels formed from RGB without their arc cosine
// where the cheap parts rule them out. For every float cosine of the
// widest binade next to the band (exhaustively) and a dense sample of the
// rest, on both sides, a pixel ruled out is never a candidate.
TEST(ToneScan, PassedOverPixelsAreNeverCandidates) {
  auto check = [](float c) {
    for (float side : {1.0f, -1.0f}) {
      const float hue = Detail::hueOf(c, side);
      if (!Detail::mayBeToneCandidate(c, side, 0.9f)) {
        ASSERT_FALSE(isToneCandidate(hue, 0.9f)) << "cosine " << c << " side " << side;
      }
    }
  };
  for (float c = 0.5f; c <= 1.0f; c = std::nextafter(c, 2.0f)) check(c);
  uint32_t bits;
  const float minusOne = -1.0f;
  std::memcpy(&bits, &minusOne, 4);
  // Floats from -1 up to 0 (descending bit patterns), then 0 up to 0.5.
  for (uint32_t b = bits; b > 0x80000000u; b -= b > 0x80000400u ? 211 : 1) {
    float c;
    std::memcpy(&c, &b, 4);
    check(c);
  }
  for (uint32_t b = 0; b < 0x3F000000u; b += 211) {
    float c;
    std::memcpy(&c, &b, 4);
    check(c);
  }
  // The intensity and grey pixels rule out as isToneCandidate does.
  EXPECT_FALSE(Detail::mayBeToneCandidate(1.0f, 1.0f, 0.35f));
  EXPECT_TRUE(Detail::mayBeToneCandidate(1.0f, 1.0f, 0.3500001f));
  EXPECT_FALSE(Detail::mayBeToneCandidate(1.0f, 0.0f, 0.9f));
}

// A row's pixels let through, eight lanes or four, against
// mayBeToneCandidate one pixel at a time: cosines at and beside both
// limits, intensities at and beside 0.35, both sides and grey, numbers
// that are none; every start and length within a tile row, so each pixel
// sits in every lane and every remainder is met.
TEST(ToneScan, RowPicksAsOneByOne) {
  constexpr int kCount = 4096;
  std::vector<float> cosine = randomValues<float>(kCount + 8, 61, -1.0, 1.0),
                     intensity = randomValues<float>(kCount + 8, 62, 0.2, 1.0), side(kCount + 8);
  const float cosines[] = {0.85f,
                           std::nextafter(0.85f, 1.0f),
                           std::nextafter(0.85f, 0.0f),
                           0.99f,
                           std::nextafter(0.99f, 1.0f),
                           std::nextafter(0.99f, 0.0f),
                           1.0f,
                           std::nanf("")};
  const float intensities[] = {0.35f, std::nextafter(0.35f, 1.0f), 0.9f, std::nanf("")};
  const float sides[] = {1.0f, -1.0f, 0.0f, -0.0f};
  // Independent picks, so every edge meets every side.
  const auto pickSide = randomValues<double>(kCount + 8, 63, 0.0, 4.0),
             pickCosine = randomValues<double>(kCount + 8, 64, 0.0, double(std::size(cosines))),
             pickIntensity = randomValues<double>(kCount + 8, 65, 0.0, double(std::size(intensities)));
  for (size_t k = 0; k < kCount + 8; ++k) {
    side[k] = sides[size_t(pickSide[k])];
    if (k % 3 == 1) cosine[k] = cosines[size_t(pickCosine[k])];
    if (k % 5 == 2) intensity[k] = intensities[size_t(pickIntensity[k])];
    if (k % 7 == 4) cosine[k] = 0.995f;
  }
  size_t picked = 0;
  for (int first = 0; first < 64 * 10; first += 61)
    for (int n = 0; n <= 64; ++n) {
      std::vector<int> want;
      for (int i = first; i < first + n; ++i)
        if (Detail::mayBeToneCandidate(cosine[size_t(i)], side[size_t(i)], intensity[size_t(i)])) want.push_back(i);
      for (const bool wide : {true, false}) {
        Tavro::DataStorage::Simd::allowWideLanes(wide);
        std::vector<int> got(size_t(n) + 1, -1);
        const int count =
            Detail::mayBeToneCandidates(cosine.data(), side.data(), intensity.data(), first, n, got.data());
        Tavro::DataStorage::Simd::allowWideLanes(true);
        got.resize(size_t(count));
        ASSERT_EQ(got, want) << "first " << first << ", n " << n << ", wide " << wide;
      }
      picked += want.size();
    }
  EXPECT_GT(picked, 2000u);
}

// Every 8-bit colour, a quarter of them per plane: the sums from the RGB
// plane, which skips the arc cosine of the pixels it rules out, are those of
// the whole HSI plane to the last bit.
TEST(ToneScan, EveryEightBitColourSumsAsFromTheHsiPlane) {
  const int w = 4096, h = 1024;
  int64_t counted = 0;
  for (uint32_t quarter = 0; quarter < 4; ++quarter) {
    const PixelPlane rgb = rgbPlane(w, h, [&](int x, int y) { return (quarter << 22) | uint32_t(y * w + x); });
    PixelPlane hsi(kHsiChannels, kTypeF32, w, h);
    ASSERT_TRUE(convertRGBtoHSI(rgb, hsi, Rect(0, 0, w, h), nullptr));
    for (bool sse : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "quarter " << quarter << (sse ? " sse" : " plain"));
      Tavro::DataStorage::Simd::limitLaneBits(sse ? 512 : 0);
      ToneScanSums fromHsi, fromRgb;
      const bool done = scanToneSums(hsi, Rect(0, 0, w, h), nullptr, fromHsi) &&
                        scanToneSums(rgb, Rect(0, 0, w, h), nullptr, fromRgb);
      Tavro::DataStorage::Simd::limitLaneBits(512);
      ASSERT_TRUE(done);
      EXPECT_EQ(fromRgb.count, fromHsi.count);
      EXPECT_EQ(fromRgb.sumI, fromHsi.sumI);
      EXPECT_EQ(fromRgb.sumSin, fromHsi.sumSin);
      EXPECT_EQ(fromRgb.sumCos, fromHsi.sumCos);
      counted += fromRgb.count;
    }
  }
  EXPECT_GT(counted, 100000);
}

}  // namespace
