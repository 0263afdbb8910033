// The stage table: the weights each driver gives its steps, the order of
// what the stages read and write, and the batch's lean forms (hue,
// saturation and intensity formed tile by tile, Y alone and given up to the
// smoothing, planes dropped after their last reader) against the whole
// planes of the reference run, for every stage.
#include "retouch/pipeline/StageTable.h"

#include "engine/CalcThread.h"
#include "retouch/kernels/GuidedBlur.h"
#include "retouch/pipeline/StageFrame.h"
#include "storage/ChannelCopy.h"
#include "storage/ChannelTraits.h"
#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using namespace Tavro::Document::Filters;
using Tavro::Test::Rect;
namespace DS = Tavro::DataStorage;

BriselParams everything() {
  BriselParams p;
  p.baseBlur = 20;
  p.noiseAmount = 30;
  p.bigSpotBlur = 40;
  p.correctSharpness = 25;
  p.correctContrast = 10;
  p.correctSaturation = -15;
  p.glowIntensity = 30;
  p.vignetteAmount = -45;
  return p;
}

struct WeightCase {
  const char* what;
  Driver driver;
  BriselParams params;
  bool grey, fromCache, merge;
  std::map<std::string, double> expected;
};

// The step weights of each driver as the stages' frame gives them.
TEST(StageTable, EachDriverWeighsItsSteps) {
  BriselParams glowAtOne;
  glowAtOne.glowIntensity = 1;
  BriselParams glowNegative;
  glowNegative.glowIntensity = -3;
  BriselParams manualEmpty = everything();
  manualEmpty.maskingMethod = 2;
  manualEmpty.maskingToneColor1 = 0;
  const std::vector<WeightCase> cases = {
      {"batch, colour",
       Driver::Batch,
       everything(),
       false,
       false,
       false,
       {{"rgb2yuv", 1}, {"rgb2hsi", 1}, {"masking", 5}, {"smooth", 9}, {"correct", 5}, {"glow", 1}}},
      {"batch, grey",
       Driver::Batch,
       everything(),
       true,
       false,
       false,
       {{"masking", 5}, {"smooth", 9}, {"correct", 5}, {"glow", 1}}},
      {"batch, manual mode without colours",
       Driver::Batch,
       manualEmpty,
       false,
       false,
       false,
       {{"rgb2yuv", 1}, {"smooth", 9}, {"correct", 5}, {"glow", 1}}},
      {"batch, glow at 1",
       Driver::Batch,
       glowAtOne,
       false,
       false,
       false,
       {{"rgb2yuv", 1}, {"rgb2hsi", 1}, {"masking", 5}, {"smooth", 9}, {"glow", 1}}},
      {"batch, glow below 0",
       Driver::Batch,
       glowNegative,
       false,
       false,
       false,
       {{"rgb2yuv", 1}, {"rgb2hsi", 1}, {"masking", 5}, {"smooth", 9}}},
      {"cells",
       Driver::Cells,
       everything(),
       false,
       true,
       true,
       {{"masking", 5}, {"merging", 1}, {"smooth", 15}, {"correct", 5}}},
      {"cells, include mask neutral",
       Driver::Cells,
       everything(),
       false,
       true,
       false,
       {{"masking", 5}, {"smooth", 15}, {"correct", 5}}},
      {"preview before the start-up",
       Driver::Preview,
       everything(),
       false,
       false,
       true,
       {{"masking", 5}, {"merging", 1}, {"smooth", 9}, {"correct", 5}, {"glow", 5}, {"rgb2yuv", 2}}},
      {"preview from the start-up",
       Driver::Preview,
       everything(),
       false,
       true,
       true,
       {{"masking", 5}, {"merging", 1}, {"smooth", 9}, {"correct", 5}, {"glow", 5}}},
      {"preview of a grey image",
       Driver::Preview,
       everything(),
       true,
       false,
       false,
       {{"masking", 5}, {"smooth", 9}, {"correct", 5}, {"glow", 5}}},
      {"preset",
       Driver::Preset,
       everything(),
       false,
       true,
       false,
       {{"masking", 5}, {"smooth", 9}, {"correct", 5}, {"glow", 1}}},
      {"mask run", Driver::MaskRun, everything(), false, true, true, {{"masking", 0.4}, {"merging", 0.1}}},
  };
  const StageCalls calls;
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(c.what);
    StageFrame f(c.driver, c.params, calls);
    f.on = stageSwitchesOf(c.params, c.grey);
    f.on.fromCache = c.fromCache;
    f.on.merge = c.merge;
    const DS::StageWeights w = stageWeights(f, StageId::Rgb, StageId::Copy);
    double total = 0.0;
    for (const auto& [name, weight] : c.expected) total += weight;
    EXPECT_DOUBLE_EQ(w.total(), total);
    for (const char* name :
         {"rgb", "rgb2yuv", "rgb2hsi", "masking", "merging", "smooth", "correct", "glow", "vignette", "copy"}) {
      const auto it = c.expected.find(name);
      EXPECT_DOUBLE_EQ(w.fraction(QLatin1String(name)), it == c.expected.end() ? 0.0 : it->second / total) << name;
    }
  }
}

// A stage never reads a plane that only a later stage makes; the image
// and the include mask come from the driver.
TEST(StageTable, NoStageReadsWhatOnlyALaterOneWrites) {
  const auto& table = stageTable();
  uint32_t made = kSourcePlane | kIncludePlane;
  for (size_t i = 0; i < table.size(); ++i) {
    uint32_t later = 0;
    for (size_t j = i + 1; j < table.size(); ++j) later |= table[j].writes;
    EXPECT_EQ(table[i].reads & later & ~made, 0u) << table[i].name;
    made |= table[i].writes;
    EXPECT_EQ(&stageRow(table[i].id), &table[i]) << table[i].name;
  }
}

DS::PixelPlane skinImage(uint32_t ids, int type, int w, int h) {
  DS::PixelPlane image(ids, type, w, h);
  const double full = type == DS::kTypeU8 ? 255.0 : type == DS::kTypeU16 ? 65535.0 : 1.0;
  const size_t bytes = DS::elementSizeOf(type);
  std::vector<uint8_t> row(size_t(w) * bytes);
  int c = 0;
  for (int id = 1; id <= 4; ++id) {
    if (!image.hasChannel(id)) continue;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Skin with a fine texture and a darker, bluer patch.
        const bool patch = (x / 40 + y / 55) % 4 == 0;
        const double base[3] = {0.88, 0.70, 0.58}, other[3] = {0.3, 0.35, 0.6};
        const double f = (patch ? other[c] : base[c]) - 0.002 * double((x * 7 + y * 3 + c) % 23);
        const double v = std::floor(f * full + 0.5);
        uint8_t* at = &row[size_t(x) * bytes];
        if (type == DS::kTypeU8) {
          *at = uint8_t(v);
        } else {
          const uint16_t u = uint16_t(v);
          std::memcpy(at, &u, 2);
        }
      }
      DS::setData(*image.writableChannel(id), Rect(0, y, w, y + 1), row.data(), int(row.size()));
    }
    ++c;
  }
  return image;
}

// The batch thread run over `image` in place with the parameters.
void runBatch(DS::PixelPlane& image, const BriselParams& p) {
  CalcThread thread;
  thread.image = &image;
  thread.params = &p;
  thread.calculate();
  ASSERT_TRUE(thread.succeeded) << thread.errorText.toStdString();
}

// A channel's samples, the whole plane, as bytes.
std::vector<uint8_t> channelBytes(const DS::PixelPlane& plane, int id) {
  const int w = plane.width(), h = plane.height(), bytes = int(DS::elementSizeOf(plane.channel(id)->type()));
  std::vector<uint8_t> out(size_t(w) * h * size_t(bytes));
  DS::getData(*plane.channel(id), Rect(0, 0, w, h), out.data(), w * bytes);
  return out;
}

// Every stage on, off the tile grid: the batch thread's image is, bit for
// bit, the reference run's over whole planes.
TEST(StageTable, TheBatchGivesTheWholePlaneReferenceWithEveryStageOn) {
  const struct {
    const char* what;
    uint32_t ids;
    int type;
  } cases[] = {{"RGB 8-bit", 0x1C, DS::kTypeU8}, {"RGB 16-bit", 0x1C, DS::kTypeU16}, {"grey 8-bit", 0x2, DS::kTypeU8}};
  const int w = 211, h = 150;
  const BriselParams p = everything();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DS::PixelPlane input = skinImage(c.ids, c.type, w, h);
    DS::PixelPlane reference(input.pixelFormat(), w, h, input.profile());
    Tavro::CMM::ProfilePtr profile;
    QString error;
    ASSERT_TRUE(runRetouchStages(input, p, reference, profile, nullptr, nullptr, error));
    DS::PixelPlane image(input);
    ASSERT_NO_FATAL_FAILURE(runBatch(image, p));
    for (int id = 1; id <= 4; ++id) {
      if (!input.hasChannel(id)) continue;
      const std::vector<uint8_t> a = channelBytes(image, id);
      EXPECT_EQ(a, channelBytes(reference, id)) << "channel " << id;
      EXPECT_NE(a, channelBytes(input, id)) << "channel " << id;
    }
  }
}

// The batch in bands (the luminance made as the blurs read it, the grain a
// few bands ahead, the blurs handing on each strip's part of a band, each
// part copied back as it comes) against the reference over whole planes
// with the blurs made one after the other over whole planes: bit for bit,
// for a table of sizes (tiny, one strip, several strips, taller than many
// bands, off the tile grid), sample types and grey, with the smoothing
// alone and with every stage.
TEST(StageTable, TheBatchInBandsGivesTheBitsOfWholePlanes) {
  struct Case {
    int w, h;
    uint32_t ids;
    int type;
  };
  const Case cases[] = {{1, 1, 0x1C, DS::kTypeU8},      {2, 70, 0x1C, DS::kTypeU8},     {65, 2, 0x1C, DS::kTypeU16},
                        {130, 100, 0x1C, DS::kTypeU8},  {700, 150, 0x1C, DS::kTypeU16}, {2100, 130, 0x1C, DS::kTypeU8},
                        {300, 1300, 0x1C, DS::kTypeU8}, {700, 150, 0x2, DS::kTypeU8}};
  BriselParams smoothing;
  smoothing.noiseAmount = 30;
  smoothing.bigSpotBlur = 40;
  for (const BriselParams& p : {smoothing, everything()})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << ", ids " << c.ids << ", type " << c.type
                                        << (p.correctSharpness ? ", every stage" : ", smoothing"));
      const DS::PixelPlane input = skinImage(c.ids, c.type, c.w, c.h);
      DS::PixelPlane reference(input.pixelFormat(), c.w, c.h, input.profile());
      Tavro::CMM::ProfilePtr profile;
      QString error;
      Detail::setBlurChain(false);
      const bool made = runRetouchStages(input, p, reference, profile, nullptr, nullptr, error);
      Detail::setBlurChain(true);
      ASSERT_TRUE(made);
      DS::PixelPlane image(input);
      ASSERT_NO_FATAL_FAILURE(runBatch(image, p));
      for (int id = 1; id <= 4; ++id) {
        if (!input.hasChannel(id)) continue;
        EXPECT_EQ(channelBytes(image, id), channelBytes(reference, id)) << "channel " << id;
      }
    }
}

}  // namespace
