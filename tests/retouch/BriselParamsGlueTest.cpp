// The parameter record against presets: the codes' conversions with the
// panel ranges, the round trip, and which records count as one result.
#include "presets/ParamTree.h"
#include "retouch/filter/BriselParamsGlue.h"
#include "tests/presets/FreshParams.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavro::Document::Filters;
using Tavro::XmlTools::Preset;

namespace {

Preset presetOf(std::initializer_list<std::pair<uint32_t, const char*>> options) {
  Preset p;
  p.name = QStringLiteral("t");
  for (const auto& o : options) p.setValue(o.first, QString::fromLatin1(o.second));
  return p;
}

TEST(fromPreset, ClampsEveryCodeToItsPanelRange) {
  struct Case {
    uint32_t code;
    const char* value;
    int32_t BriselParams::*field;
    int32_t expected;
  };
  const Case cases[] = {
      {kSSm, "45", &BriselParams::baseBlur, 30},
      {kSSm, "-3", &BriselParams::baseBlur, 0},
      {kSDe, "-5", &BriselParams::detailBlur, 0},
      {kSDe, "77", &BriselParams::detailBlur, 50},
      {kSBi, "101", &BriselParams::bigSpotBlur, 100},
      {kSNs, "41", &BriselParams::noiseAmount, 40},
      {kESh, "80", &BriselParams::correctSharpness, 50},
      {kEBr, "-180", &BriselParams::correctBrightness, -100},
      {kECo, "-51", &BriselParams::correctContrast, -50},
      {kEHu, "300", &BriselParams::correctHue, 100},
      {kESa, "-101", &BriselParams::correctSaturation, -100},
      {kGOp, "-5", &BriselParams::glowIntensity, 0},
      {kGOp, "250", &BriselParams::glowIntensity, 100},
      // The vignette amount keeps its sign: negative darkens.
      {kVAm, "-150", &BriselParams::vignetteAmount, -100},
      {kVAm, "-40", &BriselParams::vignetteAmount, -40},
      {kVMi, "120", &BriselParams::vignetteDistance, 100},
      {kVRn, "-120", &BriselParams::vignetteShape, -100},
      {kVFe, "-1", &BriselParams::vignetteSmoothing, 0},
      {kVSH, "1000", &BriselParams::vignetteShiftX, 100},
      {kVSV, "-1000", &BriselParams::vignetteShiftY, -100},
  };
  for (const auto& c : cases) {
    BriselParams p;
    fromPreset(presetOf({{c.code, c.value}}), p);
    EXPECT_EQ(p.*c.field, c.expected) << Tavro::Document::Filters::fourCCToText(c.code) << " " << c.value;
  }
}

TEST(fromPreset, PercentagesBecomeFractionsWithinTheirRanges) {
  struct Case {
    uint32_t code;
    const char* value;
    float BriselParams::*field;
    float expected;
  };
  const Case cases[] = {
      {kMFe, "30", &BriselParams::maskingFeathering, 2.0f},
      {kMFe, "0", &BriselParams::maskingFeathering, 0.5f},
      {kMFe, "100", &BriselParams::maskingFeathering, 5.5f},
      {kMFe, "400", &BriselParams::maskingFeathering, 5.5f},
      {kSMO, "70", &BriselParams::smoothFade, 0.7f},
      // The fade's lowest setting is 10.
      {kSMO, "0", &BriselParams::smoothFade, 0.1f},
      {kSMO, "250", &BriselParams::smoothFade, 1.0f},
      {kMFu, "-20", &BriselParams::maskingFuzziness, 0.0f},
      {kMLa, "85", &BriselParams::maskingLatitude, 0.85f},
  };
  for (const auto& c : cases) {
    BriselParams p;
    fromPreset(presetOf({{c.code, c.value}}), p);
    EXPECT_EQ(p.*c.field, c.expected) << fourCCToText(c.code) << " " << c.value;
  }
}

TEST(fromPreset, MissingCodesGiveTheFreshRecordButTheVignetteStays) {
  BriselParams p;
  p.baseBlur = 3;
  p.smoothFade = 0.4f;
  p.maskingMethod = 2;
  p.maskingToneColor1 = 0;
  p.maskingToneColor2 = 0xFF102030u;
  p.correctHue = 20;
  p.glowIntensity = 40;
  p.smoothingOn = false;
  p.glowRadius = 3;
  p.vignetteAmount = 40;
  p.vignetteShiftY = -7;
  p.vignetteColor = QColor(1, 2, 3);
  fromPreset(Preset(), p);

  const BriselParams fresh;
  EXPECT_EQ(p.baseBlur, 15);
  Tavro::Test::expectFreshFadeAndToneMask(p);
  EXPECT_EQ(p.correctHue, 0);
  EXPECT_EQ(p.glowIntensity, 0);
  EXPECT_TRUE(p.smoothingOn);
  EXPECT_EQ(p.glowRadius, fresh.glowRadius);
  EXPECT_EQ(p.vignetteAmount, 40);
  EXPECT_EQ(p.vignetteShiftY, -7);
  EXPECT_EQ(p.vignetteColor, QColor(1, 2, 3));
}

TEST(fromPreset, ModeAndColours) {
  struct Case {
    const char* mode;
    int32_t expected;
  };
  for (const Case& c : {Case{"0", 2}, Case{"1", 1}, Case{"2", 2}, Case{"7", 2}, Case{"", 2}}) {
    BriselParams p;
    fromPreset(presetOf({{kMAu, c.mode}}), p);
    EXPECT_EQ(p.maskingMethod, c.expected) << c.mode;
  }
  BriselParams p;
  fromPreset(presetOf({{kMC1, ""}, {kMC2, "RGB(1;2;3)"}, {kMC3, "RGB(255;0;128)"}, {kVCo, "16711680"}}), p);
  EXPECT_EQ(p.maskingToneColor1, 0u);
  EXPECT_EQ(p.maskingToneColor2, 0xFF010203u);
  EXPECT_EQ(p.maskingToneColor3, 0xFFFF0080u);
  EXPECT_EQ(p.vignetteColor, QColor(255, 0, 0));
  // The signed form of an opaque colour word reads the same.
  BriselParams q;
  fromPreset(presetOf({{kVCo, "-16776961"}}), q);
  EXPECT_EQ(q.vignetteColor, QColor(0, 0, 255));
}

TEST(toPreset, WritesEveryCodeAndReadsBackTheSameRecord) {
  BriselParams p;
  p.baseBlur = 7;
  p.detailBlur = 11;
  p.bigSpotBlur = 13;
  p.noiseAmount = 17;
  p.smoothFade = 0.55f;
  p.maskingFuzziness = 0.25f;
  p.maskingLatitude = 0.75f;
  p.maskingFeathering = 2.0f;
  p.maskingMethod = 2;
  p.maskingToneColor2 = 0xFF0A0B0Cu;
  p.correctSharpness = -5;
  p.correctSaturation = 9;
  p.glowIntensity = 33;
  p.vignetteColor = QColor(10, 20, 30);
  p.vignetteAmount = -25;
  p.vignetteDistance = 60;
  p.vignetteShape = -40;
  p.vignetteSmoothing = 80;
  p.vignetteShiftX = 12;
  p.vignetteShiftY = -13;

  Preset preset;
  toPreset(p, preset);
  EXPECT_EQ(preset.intValue(kMFe, -1), 30);
  EXPECT_EQ(preset.intValue(kSMO, -1), 55);
  EXPECT_EQ(preset.intValue(kMAu, -1), 2);
  EXPECT_EQ(preset.value(kMC1, QStringLiteral("?")), QStringLiteral("RGB(230;200;180)"));
  EXPECT_EQ(preset.value(kMC3, QStringLiteral("?")), QString());
  EXPECT_EQ(preset.uintValue(kVCo, 0), QColor(10, 20, 30).rgb());
  EXPECT_EQ(preset.options.size(), 25);

  BriselParams back;
  fromPreset(preset, back);
  EXPECT_TRUE(back == p);
}

TEST(toPreset, EveryPercentRoundTrips) {
  // v -> fraction -> v must hold for every setting the panel can show.
  for (int v = 0; v <= 100; ++v) {
    for (uint32_t code : {kMFe, kMFu, kMLa}) {
      BriselParams p;
      fromPreset(presetOf({{code, QByteArray::number(v).constData()}}), p);
      Preset out;
      toPreset(p, out);
      EXPECT_EQ(out.intValue(code, -1), v) << fourCCToText(code);
    }
  }
}

TEST(paramsEqual, GroupsThatAreOffCompareEqual) {
  const BriselParams base;
  struct Case {
    const char* name;
    void (*a)(BriselParams&);
    void (*b)(BriselParams&);
    bool equal;
  };
  const Case cases[] = {
      {"same", [](BriselParams&) {}, [](BriselParams&) {}, true},
      {"smoothing off, opacity differs",
       [](BriselParams& p) {
         p.baseBlur = 0;
         p.smoothFade = 0.3f;
       },
       [](BriselParams& p) {
         p.baseBlur = 0;
         p.smoothFade = 0.9f;
       },
       true},
      {"smoothing off, mask differs",
       [](BriselParams& p) {
         p.baseBlur = 0;
         p.maskingFuzziness = 0.1f;
       },
       [](BriselParams& p) {
         p.baseBlur = 0;
         p.maskingLatitude = 0.9f;
       },
       true},
      {"smoothing off against on", [](BriselParams& p) { p.baseBlur = 0; }, [](BriselParams&) {}, false},
      {"smoothing on against off", [](BriselParams&) {}, [](BriselParams& p) { p.baseBlur = 0; }, false},
      {"opacity differs", [](BriselParams&) {}, [](BriselParams& p) { p.smoothFade = 0.5f; }, false},
      {"detail differs", [](BriselParams&) {}, [](BriselParams& p) { p.detailBlur = 1; }, false},
      {"smoothing flag differs", [](BriselParams&) {}, [](BriselParams& p) { p.smoothingOn = false; }, false},
      {"flag clear, mask differs", [](BriselParams& p) { p.smoothingOn = false; },
       [](BriselParams& p) {
         p.smoothingOn = false;
         p.maskingFeathering = 4.0f;
       },
       true},
      {"flag clear, opacity differs", [](BriselParams& p) { p.smoothingOn = false; },
       [](BriselParams& p) {
         p.smoothingOn = false;
         p.smoothFade = 0.2f;
       },
       true},
      {"automatic, colours differ", [](BriselParams&) {}, [](BriselParams& p) { p.maskingToneColor1 = 0xFF000000u; },
       true},
      {"manual, colours differ", [](BriselParams& p) { p.maskingMethod = 2; },
       [](BriselParams& p) {
         p.maskingMethod = 2;
         p.maskingToneColor3 = 0xFF010101u;
       },
       false},
      {"mode differs", [](BriselParams&) {}, [](BriselParams& p) { p.maskingMethod = 2; }, false},
      {"both colourless manual, fuzziness differs",
       [](BriselParams& p) {
         p.maskingMethod = 2;
         p.maskingToneColor1 = 0;
       },
       [](BriselParams& p) {
         p.maskingMethod = 2;
         p.maskingToneColor1 = 0;
         p.maskingFuzziness = 0.2f;
       },
       true},
      {"colourless manual against automatic",
       [](BriselParams& p) {
         p.maskingMethod = 2;
         p.maskingToneColor1 = 0;
       },
       [](BriselParams&) {}, false},
      {"latitude differs", [](BriselParams&) {}, [](BriselParams& p) { p.maskingLatitude = 0.6f; }, false},
      {"correction differs", [](BriselParams&) {}, [](BriselParams& p) { p.correctHue = 1; }, false},
      {"glow differs", [](BriselParams&) {}, [](BriselParams& p) { p.glowIntensity = 5; }, false},
      {"reserved differs", [](BriselParams&) {}, [](BriselParams& p) { p.glowRadius = 16; }, false},
      {"vignette colour differs", [](BriselParams&) {}, [](BriselParams& p) { p.vignetteColor = QColor(0, 0, 0); },
       false},
      {"vignette shift differs", [](BriselParams&) {}, [](BriselParams& p) { p.vignetteShiftY = 1; }, false},
  };
  for (const auto& c : cases) {
    BriselParams a = base, b = base;
    c.a(a);
    c.b(b);
    EXPECT_EQ(paramsEqual(a, b), c.equal) << c.name;
  }
}

TEST(paramsToText, GivesAPresetTextThatReadsBack) {
  BriselParams p;
  p.baseBlur = 22;
  p.maskingFeathering = 3.0f;
  p.vignetteAmount = -60;
  const QString text = paramsToText(p);
  EXPECT_TRUE(text.startsWith(QStringLiteral("name{=}Default{;}")));
  Preset preset;
  ASSERT_TRUE(presetFromText(text, preset));
  BriselParams back;
  fromPreset(preset, back);
  EXPECT_TRUE(back == p);
  EXPECT_FALSE(presetFromText(QStringLiteral("garbage"), preset));
}

}  // namespace
