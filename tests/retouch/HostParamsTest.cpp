// The master's parameter text in the product window: a preset the box does
// not list (with correction, glow and vignette) reaches the panel, the view
// and the result as the batch run computes it, and after a restart the box
// names what the sliders hold.

#include "engine/BatchRun.h"
#include "engine/CalcStages.h"
#include "gui/TavroComboBox.h"
#include "gui/TavroParam.h"
#include "presets/ParamTree.h"
#include "presets/BuiltInPresets.h"
#include "presets/PresetsComboUI.h"
#include "retouch/filter/BriselParamsGlue.h"
#include "retouch/window/ProductActions.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "gui/MonitorColor.h"
#include "gpu/FastViewport.h"
#include "tests/retouch/ProductWindowFixture.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Tavro::Document::Filters::BriselParams;
using Tavro::XmlTools::Preset;
using Tavro::XmlTools::PresetsComboUI;
using namespace Tavro::Document::Filters;  // the four-character codes

constexpr int kParamText = 2;

Preset builtIn(const char* name) {
  for (const Preset& p : Tavro::XmlTools::builtInPresets())
    if (p.name == QLatin1String(name)) return p;
  ADD_FAILURE() << "no built-in preset " << name;
  return Preset();
}

// The record the engine hands the window for a preset's text.
BriselParams recordOf(const Preset& preset) {
  BriselParams p;
  fromPreset(preset, p);
  return p;
}

// The largest difference of any channel of two planes of one size.
int largestDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max(
          {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

QImage portraitImage() {
  return QImage(QString::fromStdString(Tavro::Test::sourcePath("samples/portrait-512.png")))
      .convertToFormat(QImage::Format_RGB32);
}

// The picture the batch run makes of the portrait with the preset's text.
QImage batchResult(const Preset& preset) {
  const QImage portrait = portraitImage();
  Tavro::DataStorage::PixelPlane batched;
  Tavro::BatchHost host;
  host.fetch = [&](Tavro::DataStorage::PixelPlane& plane) {
    plane = planeFromImage(portrait);
    return true;
  };
  host.put = [&](const Tavro::DataStorage::PixelPlane& plane) {
    batched = plane;
    return true;
  };
  QString error;
  const int code = Tavro::runBatch(host, recordOf(preset), Tavro::CalcStages::pipeline(), error);
  EXPECT_EQ(code, 0) << error.toStdString();
  return code == 0 ? imageFromPlane(batched).convertToFormat(QImage::Format_RGB32) : QImage();
}

class HostParams : public Tavro::Test::ProductWindow {
protected:
  Ui::BriselUIClass& ui() { return filter().panel()->form(); }
  PresetsComboUI& combo() { return *filter().presetsCombo(); }

  QString boxText() { return combo().comboBox()->currentText(); }

  // What the last session left: one user preset, chosen and changed, and
  // the sliders as they stood on the screen.
  void rememberChangedUserPreset(const Preset& user, const Preset& screen) {
    QString userText, screenText;
    user.toString(userText);
    screen.toString(screenText);
    services.set("Brisel/Presets/UserPresetCount", 1);
    services.set("Brisel/Presets/UserPreset1", userText);
    services.set("Brisel/Presets/UserCurNamePreset", user.name);
    services.set("Brisel/Presets/UserChangedPreset", true);
    services.set("Brisel/Presets/UserScreenPreset", screenText);
  }
};

TEST_F(HostParams, APresetTheBoxDoesNotListReachesPanelAndResult) {
  const Preset old = builtIn("TAVRO Old Photo");
  openWith(recordOf(old));

  // Every group of the text is in the panel, the shown and the hidden rows.
  const struct {
    TavroParam* Ui::BriselUIClass::*row;
    const char* name;
    uint32_t code;
  } rows[] = {
      {&Ui::BriselUIClass::smoothAmount, "smoothAmount", kSSm},
      {&Ui::BriselUIClass::correctBrightness, "correctBrightness", kEBr},
      {&Ui::BriselUIClass::correctContrast, "correctContrast", kECo},
      {&Ui::BriselUIClass::correctHue, "correctHue", kEHu},
      {&Ui::BriselUIClass::correctSaturation, "correctSaturation", kESa},
      {&Ui::BriselUIClass::effGlowOpacity, "effGlowOpacity", kGOp},
      {&Ui::BriselUIClass::effVintAmount, "effVintAmount", kVAm},
      {&Ui::BriselUIClass::effVintMidp, "effVintMidp", kVMi},
      {&Ui::BriselUIClass::effVintFeather, "effVintFeather", kVFe},
  };
  for (const auto& r : rows) EXPECT_EQ((ui().*r.row)->value(), old.intValue(r.code, -999)) << r.name;
  const BriselParams& p = filter().m_params;
  EXPECT_EQ(p.correctBrightness, 21);
  EXPECT_EQ(p.correctSaturation, -25);
  EXPECT_EQ(p.glowIntensity, 61);
  EXPECT_EQ(p.vignetteAmount, 95);
  EXPECT_EQ(p.vignetteDistance, 41);
  // A built-in the box does not list: the box names it.
  EXPECT_FALSE(combo().isChanged());
  EXPECT_EQ(combo().presets().at(combo().currentIndex()).name, QStringLiteral("TAVRO Old Photo"));

  // A slider moved afterwards keeps the rest of the text.
  QAbstractSlider* slider = ui().smoothAmount->findChild<QAbstractSlider*>();
  ASSERT_NE(slider, nullptr);
  slider->setValue(20);
  Tavro::Test::settle(600);  // the row reports after its typing delay
  idle();
  EXPECT_EQ(filter().m_params.baseBlur, 20);
  EXPECT_EQ(filter().m_params.correctContrast, 25);
  EXPECT_EQ(filter().m_params.glowIntensity, 61);
  slider->setValue(old.intValue(kSSm, -1));
  Tavro::Test::settle(600);
  idle();

  // Apply: the text of the result and the picture are those of the batch run.
  window->actionSet()->applyAction()->trigger();
  ASSERT_TRUE(Tavro::Test::waitUntil([&] { return state->saves > 0; }));
  Preset text;
  ASSERT_TRUE(presetFromText(filter().paramValue(kParamText).toString(), text));
  for (uint32_t code : {kSSm, kEBr, kECo, kEHu, kESa, kGOp, kVAm, kVMi, kVFe})
    EXPECT_EQ(text.intValue(code, -999), old.intValue(code, -998)) << std::hex << code;

  const QImage portrait = portraitImage();
  const QImage batch = batchResult(old);
  ASSERT_FALSE(batch.isNull());
  const QImage applied = imageFromPlane(state->saved);
  ASSERT_EQ(applied.size(), batch.size());
  EXPECT_EQ(largestDifference(applied, batch), 0);
  // And it is an old photo, not the portrait.
  EXPECT_GT(largestDifference(applied, portrait), 40);
}

// What the After view shows at actual pixels is the batch result of the
// same text, read back from the screen.
TEST_F(HostParams, TheAfterViewAtActualPixelsShowsTheBatchResult) {
  const Preset old = builtIn("TAVRO Old Photo");
  QImage expected = batchResult(old);
  ASSERT_FALSE(expected.isNull());
  openWith(recordOf(old));
  Tavro::DataView::ImageWindow& view = *window->mainView;
  ASSERT_EQ(view.SplitMode(), 1);
  view.SetSplitTabbedIndex(0, true);  // tab 0 is After, 1 Before
  idle();
  // A monitor profile other than the untagged one converts what is shown.
  if (const auto toMonitor = Tavro::GUI::monitorProcessing(view.GPUWidget()))
    for (int y = 0; y < expected.height(); ++y)
      toMonitor->Process(expected.scanLine(y), expected.scanLine(y), expected.width());
  view.SetImagePivotZoom(DPoint{256.0, 256.0}, 1.0, false);
  idle();

  Tavro::GPU::FastViewport* vp = view.TabViewport();
  ASSERT_NE(vp, nullptr);
  // The screen, once two reads in a row agree.
  QImage shot;
  for (int i = 0; i < 1000; ++i) {
    window->raise();
    Tavro::Test::settle(60);
    const QImage now = Tavro::Test::screenshotOf(*window, QStringLiteral("PluginUI-after-100.png"))
                           .convertToFormat(QImage::Format_RGB32);
    if (!shot.isNull() && now == shot) break;
    shot = now;
  }
  const QPoint origin = view.GPUWidget()->mapTo(window.get(), QPoint(0, 0)) +
                        QPoint(vp->ViewportRect().left, vp->ViewportRect().top);
  const QRect local = vp->LocalRect();
  int compared = 0, off = 0;
  for (int y = 0; y < local.height(); ++y)
    for (int x = 0; x < local.width(); ++x) {
      const DPoint p = vp->MapViewportToImage(DPoint{x + 0.5, y + 0.5});
      const int ix = int(std::floor(p.x)), iy = int(std::floor(p.y));
      if (ix < 0 || iy < 0 || ix >= expected.width() || iy >= expected.height()) continue;
      ++compared;
      const QRgb seen = shot.pixel(origin + QPoint(x, y)), want = expected.pixel(ix, iy);
      const int d = std::max({std::abs(qRed(seen) - qRed(want)), std::abs(qGreen(seen) - qGreen(want)),
                              std::abs(qBlue(seen) - qBlue(want))});
      if (d > 1 && off++ < 3)
        ADD_FAILURE() << "image pixel " << ix << "," << iy << ": shown " << std::hex << seen << ", batch " << want;
    }
  EXPECT_GT(compared, 200 * 200);
  EXPECT_EQ(off, 0) << "of " << compared;
}

// The last session left a user preset modified in the box; the master's
// text then decides what the box names.
TEST_F(HostParams, AfterARestartTheBoxNamesWhatTheSlidersHold) {
  // The user's "Warm Skin", chosen and changed last time.
  Preset warm = builtIn("TAVRO Default");
  warm.name = QStringLiteral("Warm Skin");
  warm.setInt(kSSm, 22);
  warm.setInt(kSDe, 9);
  Preset screen = warm;
  screen.setInt(kSSm, 24);
  rememberChangedUserPreset(warm, screen);

  // The master's values are those of a built-in preset: the box names it.
  openWith(recordOf(builtIn("TAVRO Aphrodite")));
  EXPECT_FALSE(combo().isChanged());
  EXPECT_EQ(boxText(), QStringLiteral("TAVRO Aphrodite"));
  EXPECT_EQ(ui().smoothAmount->value(), builtIn("TAVRO Aphrodite").intValue(kSSm, -1));
  EXPECT_EQ(combo().presets().at(combo().currentIndex()).name, QStringLiteral("TAVRO Aphrodite"));
}

TEST_F(HostParams, AfterARestartAnUnlistedTextMarksTheEntryItCameFrom) {
  Preset warm = builtIn("TAVRO Default");
  warm.name = QStringLiteral("Warm Skin");
  warm.setInt(kSSm, 22);
  rememberChangedUserPreset(warm, warm);

  // The default sliders with a correction no listed preset has.
  BriselParams params = recordOf(builtIn("TAVRO Default"));
  params.correctBrightness = 12;
  openWith(params);
  EXPECT_TRUE(combo().isChanged());
  EXPECT_EQ(combo().presets().at(combo().currentIndex()).name, QStringLiteral("TAVRO Default"));
  // The changed values are offered under the built-in's name numbered.
  EXPECT_EQ(boxText().toStdString(), "TAVRO Default (1)");
  EXPECT_EQ(ui().smoothAmount->value(), builtIn("TAVRO Default").intValue(kSSm, -1));
  EXPECT_EQ(filter().m_params.correctBrightness, 12);
}

}  // namespace
