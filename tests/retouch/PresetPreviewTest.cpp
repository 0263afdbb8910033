// The preset thumbnails against the batch run on the same small image, and
// the solid-colour fill of the colour brushes.
#include "retouch/pipeline/PresetPreview.h"

#include "retouch/pipeline/StartupCache.h"
#include "tests/retouch/RunFixtures.h"

#include <gtest/gtest.h>

using Tavro::DataStorage::kTypeU16;
using namespace Tavro::Document::Filters;
using namespace Tavro::Test;

namespace {

// The portrait reduced into a 400-pixel box.
PixelPlane reducedPortrait() {
  // KeepAspectRatio fits the longer side to 400, which the first test asserts before it goes on.
  const QImage portrait(QString::fromStdString(sourcePath("samples/portrait-512.png")));
  return planeFromImage(
      portrait.convertToFormat(QImage::Format_RGB32).scaled(400, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

BriselParams vignetteOnly() {
  BriselParams p;
  p.baseBlur = 0;
  p.vignetteAmount = 60;
  p.vignetteColor = QColor(40, 90, 200);
  return p;
}

// The vignette amount is negative here and positive in vignetteOnly, so the comparison covers both
// signs.
BriselParams everything() {
  BriselParams p;
  p.baseBlur = 30;
  p.noiseAmount = 20;
  p.correctSharpness = 20;
  p.correctContrast = 10;
  p.glowIntensity = 25;
  p.vignetteAmount = -30;
  return p;
}

BriselParams maskOff() {
  BriselParams p;
  p.smoothingOn = false;
  return p;
}

TEST(makePresetPreview, EqualsTheBatchRunOnTheReducedImage) {
  const PixelPlane input = reducedPortrait();
  ASSERT_EQ(std::max(input.width(), input.height()), 400);
  s_briselPrecalc P;
  P.source = input;
  // The source and this flag are set before makeStartup, which is what makes the record ready. One
  // record then serves all the cases.
  P.isInit = true;
  makeStartup(P, nullptr);
  ASSERT_TRUE(P.isReady);
  const struct {
    const char* name;
    BriselParams params;
  } cases[] = {{"defaults", BriselParams()},
               {"TAVRO Default", presetParams("TAVRO Default")},
               {"vignette only", vignetteOnly()},
               {"every stage", everything()},
               {"smoothing without the tone mask", maskOff()}};
  const Rect all(0, 0, input.width(), input.height());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PixelPlane out;
    // Starts with text, so the check after the call proves that success clears an old message.
    QString error = QStringLiteral("old");
    ASSERT_TRUE(makePresetPreview(P, c.params, input, out, nullptr, error));
    EXPECT_TRUE(error.isEmpty());
    const PixelPlane batch = batchRun(input, c.params);
    // Preview and batch may differ by one level in a sample, no more.
    EXPECT_LE(maxDifference(samples(out, all), samples(batch, all)), 1);
  }
  // The prepared planes are not written by the previews.
  PixelPlane fresh;
  // A second record, prepared from the same input after all the previews have run. Its rgb plane
  // must equal that of P exactly, with no tolerance, or a preview has written into the shared
  // record.
  s_briselPrecalc Q;
  Q.source = input;
  Q.isInit = true;
  makeStartup(Q, nullptr);
  EXPECT_EQ(maxDifference(samples(P.rgb, all), samples(Q.rgb, all)), 0);
}

TEST(makePresetPreview, AnUnpreparedRecordOrACancelLeavesTheOutput) {
  const PixelPlane input = skinPlane(64, 64);
  s_briselPrecalc P;
  P.source = input;
  P.isInit = true;
  PixelPlane out;
  QString error;
  // The source is set but makeStartup has not run, so the record is refused and the output stays
  // empty.
  EXPECT_FALSE(makePresetPreview(P, BriselParams(), input, out, nullptr, error));
  EXPECT_EQ(out.width(), 0);
  // From here the record is prepared, so the next two refusals come from the cancel and from the
  // empty input, not from readiness.
  makeStartup(P, nullptr);
  Tavro::DataStorage::ProgressData progress;
  progress.cancel();
  EXPECT_FALSE(makePresetPreview(P, BriselParams(), input, out, &progress, error));
  EXPECT_EQ(out.width(), 0);
  EXPECT_FALSE(makePresetPreview(P, BriselParams(), PixelPlane(), out, nullptr, error));
}

TEST(fillPlaneColour, FillsTheInsidePartAndMakesItOpaque) {
  PixelPlane plane(kRgbOnly | (1u << kChannelAlpha), kTypeU16, 8, 8);
  // Neither 0 nor 65535, so any sample the fill touches shows up in each channel checked.
  const uint16_t half = 1000;
  for (int id : {2, 3, 4, 13}) plane.writableChannel(id)->fill(Rect(0, 0, 8, 8), &half);
  // Right and bottom are exclusive and the negative corner is clipped to 0, so x 0 to 3 and y 0 to
  // 4 are filled, 20 of the 64 pixels. The 8-bit 255 becomes 65535 in a 16-bit plane.
  fillPlaneColour(plane, Rect(-3, -3, 4, 5), Tavro::DataStorage::ColorExchange(QColor(255, 0, 255)));
  const auto r = readAll<uint16_t>(*plane.channel(2));
  const auto g = readAll<uint16_t>(*plane.channel(3));
  const auto a = readAll<uint16_t>(*plane.channel(13));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Samples lie row by row, eight to a row: x 3, y 4 is index 35 and inside, while x 4, y 4 is
      // index 36 and outside.
      const size_t i = size_t(y) * 8 + size_t(x);
      const bool inside = x < 4 && y < 5;
      EXPECT_EQ(r[i], inside ? 65535 : 1000) << x << "," << y;
      EXPECT_EQ(g[i], inside ? 0 : 1000) << x << "," << y;
      EXPECT_EQ(a[i], inside ? 65535 : 1000) << x << "," << y;
    }
  // Wholly outside: nothing changes.
  fillPlaneColour(plane, Rect(10, 10, 20, 20), Tavro::DataStorage::ColorExchange(QColor(0, 0, 0)));
  // Red is 65535 or 1000 everywhere by now, so a black fill touching any pixel would show here.
  EXPECT_EQ(readAll<uint16_t>(*plane.channel(2)), r);
}

}  // namespace
