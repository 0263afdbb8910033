// Every vector kernel linked in (the retouch stages', the blurs', the layer
// combine's, the gradient fill's, the shapes layer's) under each lane cap: a pass through the stages that use them
// leaves each kernel's record at the width the cap and its widest form
// allow (the scalar form, or the 128-bit one where it has none, under a cap
// of 0), and the same result bits at every cap.

#include "document/layers/FillGradient.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/sGradient.h"
#include "document/layers/sGradientGeometry.h"
#include "processing/kernels/CompositePixels.h"
#include "retouch/kernels/ColorConversions.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/kernels/NoiseField.h"
#include "retouch/kernels/PlaneBlur.h"
#include "retouch/kernels/SkinSmoothing.h"
#include "retouch/brushes/StrokeComposite.h"
#include "retouch/brushes/StrokeContext.h"
#include "retouch/brushes/StrokeDabs.h"
#include "retouch/kernels/ToneMask.h"
#include "retouch/kernels/ToneScan.h"
#include "core/LaneWidth.h"
#include "storage/PlaneCopy.h"
#include "tests/retouch/RetouchFixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using Tavro::DataStorage::kTypeF32;
using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::Document::FillGradient;
using Tavro::Document::MakeGradientGeometry;
using Tavro::Document::sGradient;
using Tavro::Document::sGradientSettings;
using namespace Tavro::Test;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
namespace Simd = Tavro::DataStorage::Simd;

namespace {

// Wider than the warp's period, so the grain takes its periodic warp.
constexpr int kWidth = 1090, kHeight = 70;

template <class T>
void appendBytes(std::vector<uint8_t>& out, const DataChannel& c) {
  const auto v = readAll<T>(c);
  const auto* p = reinterpret_cast<const uint8_t*>(v.data());
  out.insert(out.end(), p, p + v.size() * sizeof(T));
}

// Skin tones, greys and other colours, with a transparent patch.
PixelPlane portrait() {
  PixelPlane rgb = rgbPlane(kWidth, kHeight, [](int x, int y) {
    if ((x / 37 + y / 11) % 5 == 0) return 0x808080u;
    const uint32_t r = 200 + uint32_t(x * 7 + y) % 50, g = 120 + uint32_t(x * 3 + y * 5) % 60,
                   b = 90 + uint32_t(x + y * 9) % 70;
    return x % 97 < 60 ? r << 16 | g << 8 | b : uint32_t(x * 2654435761u) & 0xFFFFFFu;
  });
  DataChannel alpha(kWidth, kHeight, kTypeU8);
  std::vector<uint8_t> a(size_t(kWidth) * kHeight, 255);
  for (size_t k = 0; k < a.size(); ++k)
    if (k % size_t(kWidth) > 700 && k % size_t(kWidth) < 740) a[k] = k % 3 ? 0 : 90;
  writeAll(alpha, a);
  rgb.setChannel(kChannelAlpha, alpha);
  return rgb;
}

// The stages that use the kernels, at the lane cap now set; their results.
std::vector<uint8_t> runStages() {
  std::vector<uint8_t> out;
  const Rect whole(0, 0, kWidth, kHeight);
  const PixelPlane rgb = portrait();
  PixelPlane yuv(kHsiChannels, kTypeF32, kWidth, kHeight), back(0x1Cu, kTypeU8, kWidth, kHeight);
  EXPECT_TRUE(convertRGBtoYUV(rgb, yuv, whole, nullptr));
  EXPECT_TRUE(convertYUVtoRGB(yuv, back, whole, nullptr));
  PixelPlane hsi(kHsiChannels, kTypeF32, kWidth, kHeight);
  EXPECT_TRUE(convertRGBtoHSI(rgb, hsi, whole, nullptr));
  for (int id : {kChannelHue, kChannelSaturation, kChannelIntensity}) appendBytes<float>(out, *hsi.channel(id));
  for (int id = 2; id <= 4; ++id) appendBytes<uint8_t>(out, *back.channel(id));

  ToneScanSums sums;
  EXPECT_TRUE(scanToneSums(rgb, whole, nullptr, sums));
  // Field by field: the struct's padding holds whatever the stack held.
  auto appendValue = [&out](const auto& v) {
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&v), reinterpret_cast<const uint8_t*>(&v + 1));
  };
  appendValue(sums.sumSin);
  appendValue(sums.sumCos);
  appendValue(sums.sumI);
  appendValue(sums.count);

  // The automatic tone's mask from the RGB plane tile by tile, feathered.
  ToneMaskParams params;
  params.kMAu = 1;
  params.kMFu = 0.5f;
  params.kMLa = 0.5f;
  params.kMFe = 3.0f;
  DataChannel mask(kWidth, kHeight, kTypeU8);
  QString error;
  EXPECT_TRUE(
      BriselMasking(nullptr, Point(0, 0), Point(kWidth, kHeight), nullptr, rgb, rgb, params, mask, nullptr, error));
  appendBytes<uint8_t>(out, mask);

  // The skin smoothing with its grain: guided bands, row sums, blurs, noise
  // and the recombination.
  BriselParams smoothing;
  smoothing.noiseAmount = 20;
  smoothing.bigSpotBlur = 30;
  PixelPlane smoothed(0x1Cu, kTypeU8, kWidth, kHeight);
  EXPECT_TRUE(BriselHighpass(whole, kWidth, kHeight, nullptr, rgb, *yuv.channel(kChannelY), mask, smoothing, smoothed,
                             nullptr, error));
  for (int id = 2; id <= 4; ++id) appendBytes<uint8_t>(out, *smoothed.channel(id));

  // The guided filter of 16-bit samples.
  PixelPlane in16(0x1Cu, kTypeU16, kWidth, kHeight), out16(0x1Cu, kTypeU16, kWidth, kHeight);
  Tavro::DataStorage::copy(in16, rgb, 0x1Cu, whole, Point(0, 0));
  EXPECT_TRUE(guidedFilter(in16, out16, *yuv.channel(kChannelY), 6, whole, nullptr));
  for (int id = 2; id <= 4; ++id) appendBytes<uint16_t>(out, *out16.channel(id));

  // Arc cosines of every path.
  std::vector<float> x, acos(64);
  for (int k = 0; k < 64; ++k) x.push_back(float(k - 32) / 31.0f);
  Detail::acosRow(x.data(), int(x.size()), acos.data());
  out.insert(out.end(), reinterpret_cast<const uint8_t*>(acos.data()),
             reinterpret_cast<const uint8_t*>(acos.data() + acos.size()));

  // Coverage dabs of a stroke.
  DataChannel coverage(kWidth, kHeight, kTypeU16);
  StrokeContext ctx;
  ctx.coverage = &coverage;
  ctx.imageRect = whole;
  for (int i = 0; i < 12; ++i)
    paintCoverageDab(ctx, 30.0f + 83.3f * float(i), 35.0f + 20.0f * std::sin(float(i)), 9.0f + float(i % 4) * 7.0f,
                     0.4f, i % 3 == 2 ? 0.6f : 1.0f);
  appendBytes<uint16_t>(out, coverage);

  // The stroke's history composite of 8-bit RGB through that coverage,
  // cut across tiles and groups.
  PixelPlane strokeOut(back);
  StrokeContext composite;
  composite.base = &back;
  composite.effect = &smoothed;
  composite.output = &strokeOut;
  composite.coverage = &coverage;
  composite.imageRect = whole;
  StrokeParams history;
  history[kKeyTool] = int(kToolHistory);
  history[kKeyOpacity] = 1.0f;
  composite.params[1] = history;
  composeStrokeRegion(composite, 1, Rect(5, 3, kWidth - 9, kHeight - 1));
  for (int id = 2; id <= 4; ++id) appendBytes<uint8_t>(out, *strokeOut.channel(id));

  // The Normal compositing of a layer's 8-bit pixels, with and without
  // opacity.
  std::vector<uint8_t> layer(5 * 4096);
  for (size_t k = 0; k < layer.size(); ++k) layer[k] = uint8_t(k * 2654435761u >> 24);
  for (float opacity : {1.0f, 0.4f}) {
    std::vector<uint8_t> colour(layer.begin(), layer.begin() + 4096), alpha(colour);
    Tavro::DataStorage::Simd::PixelRun8 run;
    run.colours = 1;
    run.dst[0] = colour.data();
    run.x1[0] = colour.data();
    run.x2[0] = &layer[4096];
    run.a1 = &layer[2 * 4096];
    run.a2 = &layer[3 * 4096];
    run.alpha = alpha.data();
    Tavro::DataStorage::Simd::compositePixels8(run, 4096, opacity < 1.0f, opacity);
    out.insert(out.end(), colour.begin(), colour.end());
    out.insert(out.end(), alpha.begin(), alpha.end());
  }

  // A dithered radial gradient over part of an 8-bit plane, cut through tiles.
  sGradientSettings settings;
  settings.gradientType = 1;
  settings.dither = 1;
  Tavro::Document::Private::sGradientGeometry geometry;
  MakeGradientGeometry(geometry, settings, Rect(0, 0, kWidth, kHeight));
  PixelPlane filled(0x201Cu, kTypeU8, kWidth, kHeight);
  Tavro::Detail::Region region;
  region = Rect(3, 5, kWidth - 7, kHeight - 2);
  FillGradient(filled, sGradient(), geometry, region, nullptr, 0, nullptr);
  for (int id : {2, 3, 4, 13}) appendBytes<uint8_t>(out, *filled.channel(id));

  // The mask a shapes layer takes from the alpha of its painted pixels.
  QImage painted(kWidth / 4, 3, QImage::Format_ARGB32);
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x) painted.setPixel(x, y, uint32_t(x * 40503 + y * 2654435761u));
  DataChannel shapeMask(painted.width(), painted.height(), -1);
  Tavro::Document::ShapesLayer::WriteMask(shapeMask, painted, Rect(0, 0, painted.width(), painted.height()), 3, 4);
  appendBytes<uint8_t>(out, shapeMask);
  return out;
}

// What a kernel's record shows after a run under the cap: 0 only where the
// kernel has a scalar form. The stroke's lerp groups give way to the lerp's
// own masked kernel where the lanes reach 512 bits, and to the element loop
// under a cap of 0.
bool ranAsAllowed(const Simd::LaneKernel& k, int cap) {
  const int allowed = std::min({cap, k.widest(), Simd::offeredLaneBits()});
  if (std::strcmp(k.name(), "stroke composite: lerp groups") == 0 &&
      (cap == 0 || std::min(cap, Simd::offeredLaneBits()) >= 512))
    return k.lastRun() == -1;
  if (cap == 0) return k.lastRun() == 0 || k.lastRun() == 128;
  return k.lastRun() == allowed;
}

TEST(LaneKernels, TheCapReachesEveryKernelAndChangesNoBit) {
  std::vector<uint8_t> reference;
  for (int cap : {512, 256, 128, 0}) {
    SCOPED_TRACE(testing::Message() << "lanes capped at " << cap << " bits");
    for (const Simd::LaneKernel* k : Simd::laneKernels()) k->forget();
    Simd::limitLaneBits(cap);
    const std::vector<uint8_t> got = runStages();
    Simd::limitLaneBits(512);
    std::map<std::string, int> wrong;
    for (const Simd::LaneKernel* k : Simd::laneKernels()) {
      // The lane type's own test kernels are not run here, nor all of the
      // pixel kernels of processing/ (tests/processing/KernelLanesTest.cpp
      // runs those), nor the colour converters' grid steps
      // (tests/cmm/ConverterLanesTest.cpp).
      if (std::strncmp(k->name(), "lane type test", 14) == 0) continue;
      if (std::strncmp(k->name(), "pixel kernels:", 14) == 0) continue;
      if (std::strncmp(k->name(), "colour converter:", 17) == 0) continue;
      if (!ranAsAllowed(*k, cap)) wrong[k->name()] = k->lastRun();
    }
    for (const auto& [name, ran] : wrong)
      ADD_FAILURE() << name << " ran at " << ran << " (-1: not at all), widest " << cap;
    if (reference.empty())
      reference = got;
    else
      EXPECT_TRUE(got == reference) << "results differ from the widest lanes'";
  }
}

}  // namespace
