// Steps whose tiles or tile rows run at once on the job pool: the tone scan
// (terms formed in parallel, summed in order), the tone mask formed from the
// RGB plane tile by tile, the grain (blurred in place, letting tiles go as
// the workers read them, and warped in bands), the correction's sharpening
// and colour passes, the vignette mask and its colour blend. Each runs on several workers
// over a plane of many tile rows and must give the same result every time.
#include "core/JobsPool.h"
#include "retouch/kernels/Correction.h"
#include "retouch/kernels/NoiseField.h"
#include "retouch/kernels/ToneMask.h"
#include "retouch/kernels/ToneScan.h"
#include "retouch/kernels/Vignette.h"
#include "storage/ChannelCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;

namespace {

constexpr int kW = 700, kH = 650;

std::vector<float> noise(uint32_t seed, float lo, float hi) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> d(lo, hi);
  std::vector<float> v(size_t(kW) * kH);
  for (float& x : v) x = d(gen);
  return v;
}

PixelPlane floatPlane(uint32_t ids, uint32_t seed, float lo, float hi) {
  PixelPlane p(ids, kTypeF32, kW, kH);
  for (int id = 1; id < Tavro::DataStorage::kPlaneIdEnd; ++id) {
    if (!(ids & (1u << id))) continue;
    const std::vector<float> v = noise(seed + uint32_t(id), lo, hi);
    Tavro::DataStorage::setData(*p.writableChannel(id), Rect(0, 0, kW, kH), v.data(), int(sizeof(float)) * kW);
  }
  return p;
}

std::vector<float> readAll(const DataChannel& c) {
  std::vector<float> v(size_t(c.width()) * size_t(c.height()));
  Tavro::DataStorage::getData(c, c.bounds(), v.data(), int(sizeof(float)) * c.width());
  return v;
}

TEST(BandStagesRace, PoolHasSeveralWorkers) {
  EXPECT_GT(Tavro::MT::JobsPool::instance().threadCount(), 1);
}

TEST(BandStagesRace, ToneScanGivesTheSameSumsEveryTime) {
  const PixelPlane hsi = floatPlane(kHsiChannels, 5, 0.0f, 1.0f);
  ToneScanSums first;
  ASSERT_TRUE(scanToneSums(hsi, Rect(0, 0, kW, kH), nullptr, first));
  ASSERT_GT(first.count, 0);
  for (int k = 0; k < 3; ++k) {
    ToneScanSums again;
    ASSERT_TRUE(scanToneSums(hsi, Rect(3, 5, kW, kH - 1), nullptr, again));
    ToneScanSums whole;
    ASSERT_TRUE(scanToneSums(hsi, Rect(0, 0, kW, kH), nullptr, whole));
    EXPECT_EQ(std::memcmp(&whole.sumSin, &first.sumSin, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&whole.sumCos, &first.sumCos, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&whole.sumI, &first.sumI, sizeof(double)), 0);
    EXPECT_EQ(whole.count, first.count);
  }
}

TEST(BandStagesRace, MaskFromTheRgbPlaneIsTheSameEveryTime) {
  const PixelPlane rgb = floatPlane(0x1Cu, 21, 0.3f, 0.9f);
  ToneMaskParams p;
  p.kMAu = 1;
  p.kMFe = 2.0f;
  DataChannel first(kW, kH, kTypeU8);
  QString error;
  ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {kW, kH}, nullptr, PixelPlane(), rgb, p, first, nullptr, error));
  for (int k = 0; k < 3; ++k) {
    DataChannel again(kW, kH, kTypeU8);
    ASSERT_TRUE(BriselMasking(nullptr, {0, 0}, {kW, kH}, nullptr, PixelPlane(), rgb, p, again, nullptr, error));
    std::vector<uint8_t> a(size_t(kW) * kH), b(a.size());
    Tavro::DataStorage::getData(first, first.bounds(), a.data(), kW);
    Tavro::DataStorage::getData(again, again.bounds(), b.data(), kW);
    EXPECT_EQ(a, b);
  }
}

TEST(BandStagesRace, GrainIsTheSameEveryTime) {
  // Tall enough for the warp to go in several bands.
  constexpr int w = 300, h = 3300;
  DataChannel first(w, h, kTypeF32);
  ASSERT_TRUE(MakeNoiseData(Rect(0, 0, w, h), w, h, first, nullptr));
  const std::vector<float> expected = readAll(first);
  for (int k = 0; k < 2; ++k) {
    DataChannel again(w, h, kTypeF32);
    ASSERT_TRUE(MakeNoiseData(Rect(0, 0, w, h), w, h, again, nullptr));
    EXPECT_EQ(readAll(again), expected);
  }
}

// The grain made on its own thread while its reader asks for bands and lets
// the rows it has read go, as the smoothing does, beside the reader's own
// jobs on the pool.
TEST(BandStagesRace, GrainAheadOfItsReaderIsTheSameEveryTime) {
  constexpr int w = 300, h = 3300;
  DataChannel first(w, h, kTypeF32);
  ASSERT_TRUE(MakeNoiseData(Rect(0, 0, w, h), w, h, first, nullptr));
  const std::vector<float> expected = readAll(first);
  DataChannel grain(w, h, kTypeF32);
  std::vector<float> got(size_t(w) * h);
  {
    GrainBands bands(Rect(0, 0, w, h), w, h, grain);
    const float zero = 0.0f;
    for (int y = 0; y < h; y += 192) {
      const int to = std::min(h, y + 192);
      ASSERT_TRUE(bands.waitTo(to));
      Tavro::DataStorage::getData(grain, Rect(0, y, w, to), got.data() + size_t(y) * w, int(sizeof(float)) * w);
      if (to < h) grain.fill(Rect(0, y, w, to / 64 * 64), &zero);
    }
  }
  EXPECT_EQ(got, expected);
}

// Along an image of one row the grain comes in pieces of columns, made on
// its thread while the reader takes and lets go of the pieces before.
TEST(BandStagesRace, GrainAlongARowAheadOfItsReaderIsTheSameEveryTime) {
  constexpr int w = 40000, step = 700;
  DataChannel first(w, 1, kTypeF32);
  ASSERT_TRUE(MakeNoiseData(Rect(0, 0, w, 1), w, 1, first, nullptr));
  const std::vector<float> expected = readAll(first);
  DataChannel grain(w, 1, kTypeF32);
  std::vector<float> got(static_cast<size_t>(w));
  {
    GrainBands bands(Rect(0, 0, w, 1), w, 1, grain);
    const float zero = 0.0f;
    for (int x = 0; x < w; x += step) {
      const int to = std::min(w, x + step);
      ASSERT_TRUE(bands.waitTo(1, to));
      Tavro::DataStorage::getData(grain, Rect(x, 0, to, 1), got.data() + x, int(sizeof(float)) * (to - x));
      if (to < w) grain.fill(Rect(0, 0, to / 64 * 64, 1), &zero);
    }
  }
  EXPECT_EQ(got, expected);
}

TEST(BandStagesRace, CorrectionPassesGiveTheSamePlaneEveryTime) {
  const PixelPlane yuv = floatPlane(kHsiChannels, 9, 0.0f, 1.0f);
  BriselParams params;
  params.correctSharpness = 40;
  params.correctBrightness = 20;
  params.correctContrast = -15;
  params.correctHue = 10;
  params.correctSaturation = 25;
  std::vector<std::vector<float>> first;
  for (int k = 0; k < 3; ++k) {
    PixelPlane out;
    ASSERT_TRUE(MakeCorrection(Rect(0, 0, kW, kH), yuv, params, out, nullptr));
    for (int id : {kChannelY, kChannelU, kChannelV}) {
      const std::vector<float> v = readAll(*out.channel(id));
      if (k == 0)
        first.push_back(v);
      else
        EXPECT_EQ(v, first[size_t(id - kChannelY)]) << "channel " << id;
    }
  }
}

TEST(BandStagesRace, VignetteGivesTheSameMaskAndBlendEveryTime) {
  BriselParams params;
  params.vignetteAmount = -60;
  params.vignetteShiftX = 12;  // off centre: the whole mask is computed
  const QSize size(kW, kH);
  std::vector<float> firstMask, firstBlend;
  for (int k = 0; k < 3; ++k) {
    DataChannel mask(size, Tavro::DataStorage::kTypeF32);
    makeVintageMask(params, mask, size);
    PixelPlane image = floatPlane(0x1Cu, 21, 0.0f, 1.0f);
    const std::vector<float> before = readAll(*image.channel(3));
    QColor tint(Qt::black);
    tint.setAlphaF(0.6);
    blendColorThroughMask(image, mask, tint);
    const std::vector<float> m = readAll(mask), b = readAll(*image.channel(3));
    if (k == 0) {
      // The corners darken: the blend did change the plane.
      ASSERT_NE(b, before);
      firstMask = m, firstBlend = b;
    } else {
      EXPECT_EQ(m, firstMask);
      EXPECT_EQ(b, firstBlend);
    }
  }
}

}  // namespace
