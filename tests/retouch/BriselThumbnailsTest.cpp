// The preset thumbnails: the skips, and a render that shows only the
// preset's smoothing and tone mask, against the batch run of those.
#include "presets/ParamTree.h"
#include "retouch/filter/BriselThumbnails.h"
#include "retouch/pipeline/RetouchHarness.h"
#include "tests/retouch/RunFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Tavro::Document::Filters;
using namespace Tavro::Test;
using Tavro::XmlTools::CalcItem;
using Tavro::XmlTools::Preset;

namespace {

CalcItem itemOf(const char* presetName) {
  CalcItem item;
  for (const Preset& p : Tavro::XmlTools::builtInPresets())
    if (p.name == QLatin1String(presetName)) item.preset = p;
  item.image = QImage(3, 3, QImage::Format_RGB32);
  item.image.fill(Qt::green);
  return item;
}

TEST(CalcItemFn, SkipsAnEmptySourceAndACancelledRun) {
  PresetPreviewContext context;
  const CalcItem item = itemOf("TAVRO Default");
  {
    LogCapture log;
    const CalcItem out = CalcItemFn(&context)(item);
    EXPECT_EQ(out.image, item.image);
    EXPECT_TRUE(log.texts(QtWarningMsg, "default").contains(QStringLiteral("CalcItemFn: skip empty image\n")));
  }
  PixelPlane source = skinPlane(40, 30);
  Tavro::DataStorage::ProgressData progress;
  preparePresetPreview(context, source, &progress);
  progress.cancel();
  {
    LogCapture log;
    const CalcItem out = CalcItemFn(&context)(item);
    EXPECT_EQ(out.image, item.image);
    const QStringList lines = log.texts(QtWarningMsg, "default");
    EXPECT_TRUE(lines.contains(QStringLiteral("CalcItemFn: skip by cancel\n")));
    EXPECT_TRUE(lines.contains(QStringLiteral("~CalcItemFn() exec\n")));
  }
}

TEST(CalcItemFn, ShowsOnlyTheSmoothingAndToneMaskOfThePreset) {
  PixelPlane source = skinPlane(160, 120);
  Tavro::DataStorage::ProgressData progress;
  PresetPreviewContext context;
  preparePresetPreview(context, source, &progress);
  ASSERT_TRUE(context.precalc.isReady);

  // The preset's correction, glow and vignette and a manual mask do not
  // reach the thumbnail.
  CalcItem item = itemOf("TAVRO Default");
  item.preset.setValue(kVAm, QStringLiteral("100"));
  item.preset.setValue(kESh, QStringLiteral("30"));
  item.preset.setValue(kGOp, QStringLiteral("40"));
  item.preset.setValue(kMAu, QStringLiteral("2"));
  const CalcItem out = CalcItemFn(&context)(item);
  ASSERT_FALSE(out.image.isNull());
  EXPECT_EQ(out.image.format(), QImage::Format_RGB32);
  EXPECT_EQ(out.image.size(), QSize(160, 120));

  const PixelPlane expected = batchRun(source, presetParams("TAVRO Default"));
  ASSERT_GT(expected.width(), 0);
  const QImage oracle = imageFromPlane(expected).convertToFormat(QImage::Format_RGB32);
  int worst = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const QRgb a = out.image.pixel(x, y), b = oracle.pixel(x, y);
      worst = std::max(
          {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 1);
  // The render changed something: the oracle is not the source.
  EXPECT_NE(maxDifference(samples(expected, Rect(0, 0, 160, 120)), samples(source, Rect(0, 0, 160, 120))), 0);
}

TEST(thumbnailParams, KeepsSmoothingAndMaskValuesAndDropsTheRest) {
  Preset p;
  p.setValue(kSSm, QStringLiteral("25"));
  p.setValue(kMFu, QStringLiteral("40"));
  p.setValue(kMAu, QStringLiteral("2"));
  p.setValue(kEBr, QStringLiteral("50"));
  p.setValue(kVAm, QStringLiteral("-100"));
  p.setValue(kVMi, QStringLiteral("10"));
  const BriselParams t = thumbnailParams(p);
  const BriselParams fresh;
  EXPECT_EQ(t.baseBlur, 25);
  EXPECT_EQ(t.maskingFuzziness, 0.4f);
  EXPECT_EQ(t.maskingMethod, 1);
  EXPECT_EQ(t.correctBrightness, 0);
  EXPECT_EQ(t.vignetteAmount, 0);
  EXPECT_EQ(t.vignetteDistance, fresh.vignetteDistance);
}

}  // namespace
