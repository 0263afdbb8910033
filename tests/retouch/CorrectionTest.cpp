// Tone correction: the factor table, sharpening at its two ends against the
// blur it is built on, the colour step's worked values, and what the stage
// leaves alone.
#include "retouch/kernels/Correction.h"

#include "retouch/kernels/PlaneBlur.h"
#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Test;
namespace F = Tavro::Document::Filters;
using Tavro::DataStorage::ProgressData;
using Tavro::Document::Filters::BriselParams;

BriselParams correction(int sh, int br = 0, int co = 0, int hu = 0, int sa = 0) {
  BriselParams p;
  p.correctSharpness = sh;
  p.correctBrightness = br;
  p.correctContrast = co;
  p.correctHue = hu;
  p.correctSaturation = sa;
  return p;
}

TEST(CorrectionFactors, WorkedValues) {
  struct Case {
    BriselParams p;
    float S;
    int32_t Si;
    float C, con, satCoeff;
  };
  const Case cases[] = {
      {correction(50), 1.0f, 1000, 0.0f, 1.0f, 1.0f},
      {correction(-50), -0.5f, -500, 0.0f, 1.0f, 1.0f},
      {correction(-25), -0.25f, -250, 0.0f, 1.0f, 1.0f},
      {correction(0, 0, 50), 0.0f, 0, 1.2f, 0.64f, 1.0f},
      {correction(0, 0, -50), 0.0f, 0, -0.8f, 0.952f, 1.0f},
      {correction(0, 0, 0, 0, -100), 0.0f, 0, 0.0f, 1.0f, 0.0f},
      {correction(0, 0, 0, 0, 100), 0.0f, 0, 0.0f, 1.0f, 3.0f},
  };
  for (const Case& c : cases) {
    const F::CorrectionFactors f = F::correctionFactorsOf(c.p);
    EXPECT_EQ(f.sharpness, c.S);
    EXPECT_EQ(f.sharpnessI, c.Si);
    EXPECT_FLOAT_EQ(f.contrast, c.C);
    EXPECT_FLOAT_EQ(f.conCoeff, c.con);
    EXPECT_FLOAT_EQ(f.satCoeff, c.satCoeff);
  }
  EXPECT_FLOAT_EQ(F::correctionFactorsOf(correction(0, 0, 0, 100)).hueCoeff, float(0.3 * M_PI));
  EXPECT_FLOAT_EQ(F::correctionFactorsOf(correction(0, 0, 0, -100)).hueCoeff, float(-0.3 * M_PI));
}

template <class T>
PixelPlane greyPlane(int type, int w, int h, uint32_t seed) {
  PixelPlane p(0x2u, type, w, h);
  const double hi = type == kTypeF32 ? 1.0 : type == kTypeU8 ? 255.0 : 65535.0;
  writeAll(*p.writableChannel(1), randomValues<T>(size_t(w) * h, seed, 0, hi));
  return p;
}

template <class T>
void checkSharpenEnds(int type) {
  const int w = 150, h = 90;
  PixelPlane image = greyPlane<T>(type, w, h, 7);
  const std::vector<T> x = readAll<T>(*image.channel(1));
  DataChannel blurred(QSize(w, h), type);
  F::blurChannel(*image.channel(1), blurred, 1.2f, 1.2f, Rect(0, 0, w, h), Rect(0, 0, w, h), nullptr, true);
  const std::vector<T> b = readAll<T>(blurred);

  PixelPlane soft;
  ASSERT_TRUE(F::MakeCorrection(Rect(0, 0, w, h), image, correction(-50), soft, nullptr));
  const std::vector<T> s = readAll<T>(*soft.channel(1));
  PixelPlane sharp;
  ASSERT_TRUE(F::MakeCorrection(Rect(0, 0, w, h), image, correction(50), sharp, nullptr));
  const std::vector<T> t = readAll<T>(*sharp.channel(1));
  const double full = type == kTypeF32 ? 1.0 : type == kTypeU8 ? 255.0 : 65535.0;
  for (size_t i = 0; i < x.size(); ++i) {
    if constexpr (std::is_floating_point_v<T>) {
      ASSERT_NEAR(s[i], b[i], 1e-6) << i;
      ASSERT_NEAR(t[i], std::clamp(3.0 * x[i] - 2.0 * b[i], 0.0, 1.0), 1e-6) << i;
    } else {
      ASSERT_EQ(s[i], b[i]) << i;
      ASSERT_EQ(double(t[i]), std::clamp(3.0 * x[i] - 2.0 * b[i], 0.0, full)) << i;
    }
  }
  EXPECT_EQ(readAll<T>(*image.channel(1)), x);  // the source is never written
}

TEST(MakeCorrection, SharpenAtItsEndsIsTheBlurAndThreeXMinusTwoB) {
  checkSharpenEnds<uint8_t>(-1);
  checkSharpenEnds<uint16_t>(-2);
  checkSharpenEnds<float>(-3);
}

PixelPlane yuvPlane(int w, int h, float y, float u, float v) {
  PixelPlane p(F::kHsiChannels, kTypeF32, w, h);
  p.writableChannel(17)->fill(Rect(0, 0, w, h), &y);
  p.writableChannel(18)->fill(Rect(0, 0, w, h), &u);
  p.writableChannel(19)->fill(Rect(0, 0, w, h), &v);
  return p;
}

float valueAt(const PixelPlane& p, int id, int x, int y) {
  DataChannel::TileReadOnly t(*p.channel(id), uint32_t((y / 64) * int(p.channel(id)->tilesAcross()) + x / 64));
  return t.as<float>()[(x % 64) + 64 * (y % 64)];
}

TEST(MakeCorrection, NeutralParametersDoNothing) {
  PixelPlane yuv = yuvPlane(10, 10, 0.4f, 0.1f, -0.1f);
  PixelPlane out;
  EXPECT_TRUE(F::MakeCorrection(Rect(0, 0, 10, 10), yuv, correction(0), out, nullptr));
  EXPECT_EQ(out.width(), 0);
}

TEST(MakeCorrection, SharpeningAloneLeavesChromaTilesShared) {
  PixelPlane yuv = yuvPlane(100, 70, 0.4f, 0.1f, -0.1f);
  std::vector<float> noise = randomValues<float>(100 * 70, 3, 0, 1);
  writeAll(*yuv.writableChannel(17), noise);
  PixelPlane out;
  ASSERT_TRUE(F::MakeCorrection(Rect(0, 0, 100, 70), yuv, correction(30), out, nullptr));
  for (uint32_t t = 0; t < yuv.channel(18)->tileCount(); ++t) {
    EXPECT_EQ(out.channel(18)->tileIdentity(t), yuv.channel(18)->tileIdentity(t));
    EXPECT_EQ(out.channel(19)->tileIdentity(t), yuv.channel(19)->tileIdentity(t));
  }
  EXPECT_NE(readAll<float>(*out.channel(17)), noise);
}

TEST(MakeCorrection, ColourStepWorkedValues) {
  // A grey pixel keeps its value under hue and saturation.
  {
    PixelPlane yuv = yuvPlane(4, 4, 0.5f, 0.0f, 0.0f);
    ASSERT_TRUE(F::MakeCorrection(Rect(0, 0, 4, 4), yuv, correction(0, 0, 0, 60, 80), yuv, nullptr));
    EXPECT_EQ(valueAt(yuv, 17, 1, 1), 0.5f);
    EXPECT_EQ(valueAt(yuv, 18, 1, 1), 0.0f);
    EXPECT_EQ(valueAt(yuv, 19, 1, 1), 0.0f);
  }
  // Saturation -100 turns a colour grey.
  {
    PixelPlane yuv = yuvPlane(4, 4, 0.5f, 0.1f, 0.15f);
    ASSERT_TRUE(F::MakeCorrection(Rect(0, 0, 4, 4), yuv, correction(0, 0, 0, 0, -100), yuv, nullptr));
    EXPECT_NEAR(valueAt(yuv, 18, 2, 2), 0.0f, 1e-5f);
    EXPECT_NEAR(valueAt(yuv, 19, 2, 2), 0.0f, 1e-5f);
  }
  // Contrast scales the chroma by conCoeff: 0.952 at -50, 0.64 at +50.
  for (auto [co, k] : {std::pair{-50, 0.952f}, std::pair{50, 0.64f}}) {
    PixelPlane yuv = yuvPlane(4, 4, 0.7f, 0.2f, -0.1f);
    ASSERT_TRUE(F::MakeCorrection(Rect(0, 0, 4, 4), yuv, correction(0, 0, co), yuv, nullptr));
    EXPECT_FLOAT_EQ(valueAt(yuv, 18, 0, 0), 0.2f * k);
    EXPECT_FLOAT_EQ(valueAt(yuv, 19, 0, 0), -0.1f * k);
    const double t = 2 * 0.7 - 1;
    EXPECT_NEAR(valueAt(yuv, 17, 0, 0),
                0.7 + 1.5 * F::correctionFactorsOf(correction(0, 0, co)).contrast * (t * t - t * t * t), 1e-6);
  }
}

TEST(MakeCorrection, GreyBrightnessRaisesBySquareRoot) {
  PixelPlane grey(0x2u, kTypeU8, 256, 1);
  std::vector<uint8_t> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[size_t(i)] = uint8_t(i);
  writeAll(*grey.writableChannel(1), ramp);
  ASSERT_TRUE(F::MakeCorrection(Rect(0, 0, 256, 1), grey, correction(0, 100), grey, nullptr));
  const std::vector<uint8_t> out = readAll<uint8_t>(*grey.channel(1));
  for (int v = 0; v < 256; ++v) {
    const double y = v / 255.0;
    const double up = std::min(1.0, y + 0.5 * std::sqrt(v <= 127 ? y : 1 - y));
    EXPECT_NEAR(out[size_t(v)], std::floor(up * 255 + 0.5), 1) << v;
  }
}

TEST(MakeCorrection, OnlyTheAreaChanges) {
  PixelPlane yuv = yuvPlane(130, 80, 0.3f, 0.05f, 0.05f);
  PixelPlane out;
  ASSERT_TRUE(F::MakeCorrection(Rect(10, 10, 70, 50), yuv, correction(20, 30, 10, 20, 30), out, nullptr));
  EXPECT_EQ(valueAt(out, 17, 5, 5), 0.3f);
  EXPECT_EQ(valueAt(out, 18, 100, 60), 0.05f);
  EXPECT_NE(valueAt(out, 17, 20, 20), 0.3f);
}

TEST(MakeCorrection, CancelledRunLeavesTheOutput) {
  PixelPlane yuv = yuvPlane(130, 80, 0.3f, 0.05f, 0.05f);
  PixelPlane out;
  ProgressData progress;
  progress.cancel();
  EXPECT_FALSE(F::MakeCorrection(Rect(0, 0, 130, 80), yuv, correction(0, 30), out, &progress));
  EXPECT_EQ(out.width(), 0);
  EXPECT_EQ(progress.depth(), 0u);
}

}  // namespace
