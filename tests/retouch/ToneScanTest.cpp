#include "retouch/ToneScan.h"

#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

PixelPlane hsiPlane(int w, int h, float hue, float s, float i) {
  PixelPlane p(kHsiChannels, -3, w, h);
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
  EXPECT_FALSE(scanToneSums(p, Rect(0, 0, 130, 130), &progress, sums));
  EXPECT_EQ(sums.count, 64 * 64);
}

}  // namespace
