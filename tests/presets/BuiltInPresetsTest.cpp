#include "core/InfoText.h"
#include "presets/BriselParams.h"
#include "presets/BuiltInPresets.h"
#include "presets/ParamTree.h"

#include <gtest/gtest.h>

#include <QColor>

#include <array>
#include <optional>

namespace {

using namespace Tavro::XmlTools;
using namespace Tavro::Document::Filters;

constexpr int kAbsent = 1000;

// The built-in preset table; columns in the order of kColumns, tone set
// number last-but-one in the row's head.
constexpr std::array<uint32_t, 21> kColumns = {kSSm, kSDe, kSBi, kSNs, kSMO, kMFu, kMLa, kMFe, kMAu, kESh, kEBr,
                                               kECo, kEHu, kESa, kGOp, kVAm, kVMi, kVRn, kVFe, kVSH, kVSV};

struct Row {
  const char* name;
  int toneSet;
  std::array<int, 21> values;
};

const Row kTable[] = {
    {"TAVRO Default", 1, {20, 29, 55, 10, 70, 85, 70, 70, 1, 0, 0, 0, 0, 0, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Aphrodite", 1, {25, 40, 80, 30, 80, 30, 75, 75, 1, 0, 0, 0, 0, 0, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Artistic", 2, {30, 0, kAbsent, kAbsent, 100,  100, 100,  100, 1, 12, 66,
                           23, 0, -67,     46,      -100, 28,  -100, 0,   0, 0}},
    {"TAVRO B&W Photo", 1, {16, 0, kAbsent, kAbsent, 100, 100, 50, 30, 1, 26, 50, 17, 0, -100, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Baby Skin", 1, {30, 0, kAbsent, kAbsent, 100, 100, 100, 100, 1, 0, 0, 0, 0, 0, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Beautify", 1, {28, 45, 95, 38, 50, 80, 80, 90, 1, 0, 0, 0, 0, 0, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Charming", 1, {16, 50, 70, 5, 56, 85, 85, 95, 1, 0, 0, 0, 0, 0, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Chic", 1, {16, 34, kAbsent, kAbsent, 100, 100, 100, 100, 1, 14, 56, 20, -8, 4, 6, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Clear Skin", 3, {25, 25, kAbsent, kAbsent, 100, 100, 74, 50, 1, 27, 10, 2, 0, -4, 0, 0, 0, 0, 0, 0, 0}},
    {"TAVRO Dark Corners", 1, {10, 25, kAbsent, kAbsent, 100, 100, 50, 30, 1, 0, 0, 0, 0, 0, 0, -50, 100, 45, 5, 0, 0}},
    {"TAVRO Dark Edges", 1, {10, 25, kAbsent, kAbsent, 100, 100, 50, 30, 1, 0, 0, 0, 0, 0, 0, -50, 40, -67, 10, 0, 0}},
    {"TAVRO Dark Gaze", 1, {10, 25, kAbsent, kAbsent, 100, 100, 50, 30, 1, 0, 0, 0, 0, 0, 11, -75, 20, 100, 59, 0, 0}},
    {"TAVRO Dark-Key", 1, {10, 20, kAbsent, kAbsent, 100, 100, 50,  30, 1, 20, -20,
                           30, 0,  20,      11,      -60, 20,  100, 93, 0, 0}},
    {"TAVRO Darkening", 1, {25, 0, kAbsent, kAbsent, 77, 100, 100, 90, 1, 0, -10, 9, 0, -7, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Disco Lights", 2, {30, 50,  kAbsent, kAbsent, 100,  100, 100, 100, 1, 10, 66,
                               15, -77, -14,     46,      -100, 59,  0,   54,  0, 0}},
    {"TAVRO Essential", 1, {20, 38, kAbsent, kAbsent, 80, 100, 83, 63, 1, 13, 27, 9, 0, 0, 12, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Expressive", 1, {25, 40, kAbsent, kAbsent, 100, 100, 50, 30, 1, 0, 12, 46, 4, -16, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Faded", 1, {25, 0, kAbsent, kAbsent, 98, 70, 90, 100, 1, 23, -14, -30, 0, -19, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Focusing", 1, {15, 0, kAbsent, kAbsent, 100, 100, 84, 83, 1, 28, 1, 14, 0, 13, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Fresh Look", 1, {17, 28, kAbsent, kAbsent, 100, 100, 100, 100, 1, 2, 37, 10, 0, 4, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Glamour", 1, {28, 5, kAbsent, kAbsent, 95, 90, 80, 95, 1, 0, 11, 12, 0, 13, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Glowing Skin", 1, {30, 0, kAbsent, kAbsent, 100, 100, 100, 100, 1, 12, 66,
                               23, 0, 10,      0,       0,   50,  0,   35,  0, 0}},
    {"TAVRO Healthy Skin", 1, {26, 29, kAbsent, kAbsent, 73, 100, 100, 100, 1, 10, 0,
                               10, 0,  14,      0,       0,  50,  0,   35,  0, 0}},
    {"TAVRO High-Key Lighting", 1, {30, 5, kAbsent, kAbsent, 100, 100, 100, 100, 1, 12, 54,
                                    25, 0, -10,     0,       0,   50,  0,   35,  0, 0}},
    {"TAVRO Hollywood", 4, {15, 29, kAbsent, kAbsent, 80, 100, 98, 75, 0, 21, 32, 19, 0, 7, 12, -75, 40, 15, 77, 0, 0}},
    {"TAVRO Intensive Tones", 1, {20, 33, kAbsent, kAbsent, 80, 100, 50, 30, 1, 8, 0, 9, 0, 18, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Landscape Cold", 1, {10, 25, kAbsent, kAbsent, 100, 100, 50,  30, 1, -20, 10,
                                 35, 24, 18,      27,      -38, 60,  100, 90, 0, 0}},
    {"TAVRO Landscape Misty", 1, {10,  25,  kAbsent, kAbsent, 100, 100, 50,  30, 1, 0, -29,
                                  -10, -50, -35,     20,      61,  60,  100, 95, 0, 0}},
    {"TAVRO Landscape Light", 5, {10, 25, kAbsent, kAbsent, 100, 100, 50, 30, 1, 0, 56,
                                  35, 0,  19,      56,      44,  50,  0,  50, 0, 0}},
    {"TAVRO Landscape Sky", 5, {10, 25, kAbsent, kAbsent, 100, 100, 50, 30, 0, 0, 0,
                                0,  0,  28,      44,      44,  50,  0,  50, 0, 0}},
    {"TAVRO Landscape Sunset", 1, {10, 25,  kAbsent, kAbsent, 100, 100, 50, 30,  1, 0, 33,
                                   18, -46, 27,      13,      -44, 50,  0,  100, 0, 0}},
    {"TAVRO Landscape Warm", 1, {10,  25,  kAbsent, kAbsent, 100, 100, 50,  30, 1, -8, 15,
                                 -26, -20, 41,      59,      -40, 20,  100, 90, 0, 0}},
    {"TAVRO Light Corners", 1, {10, 25, kAbsent, kAbsent, 100, 100, 50, 30, 1, 0, 0, 0, 0, 0, 0, 90, 100, 45, 5, 0, 0}},
    {"TAVRO Light Tones", 1, {25, 35, kAbsent, kAbsent, 95, 100, 85, 100, 1, 0, 22, 20, 0, -17, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Natural Look", 1, {15, 5, kAbsent, kAbsent, 98, 70, 85, 75, 1, 0, 0, 12, 0, 0, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Nymph", 1, {11, 13, 85, 18, 56, 80, 80, 90, 1, 0, 0, 0, 0, 0, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Old Photo", 1, {15, 0, kAbsent, kAbsent, 100, 100, 50, 30, 1, 0, 21, 25, 5, -25, 61, 95, 41, 0, 5, 0, 0}},
    {"TAVRO Pale", 1, {26, 43, kAbsent, kAbsent, 90, 95, 89, 87, 1, 0, 0, 0, 0, -51, 80, 0, 0, 0, 0, 0, 0}},
    {"TAVRO Porcelain Skin", 1, {25, 35, kAbsent, kAbsent, 95, 100, 84, 100, 1, 50, 6,
                                 12, -4, -10,     0,       0,  0,   0,  0,   0, 0}},
    {"TAVRO Portfolio", 1, {25, 0, kAbsent, kAbsent, 90, 90, 90, 90, 1, 30, 30, 10, 0, -20, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Retro Black", 2, {30, 0, kAbsent, kAbsent, 100,  100, 100, 100, 1, 12, 66,
                              23, 0, -67,     46,      -100, 59,  0,   54,  0, 0}},
    {"TAVRO Retro White", 2, {30, 0, kAbsent, kAbsent, 100, 100, 100, 100, 1, 12, 66,
                              23, 0, -67,     46,      68,  59,  0,   54,  0, 0}},
    {"TAVRO Satin", 1, {15, 35, 26, 15, 55, 50, 60, 70, 1, 0, 0, 0, 0, 0, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Smoothing", 1, {30, 26, kAbsent, kAbsent, 100, 100, 90, 92, 1, 0, 0, 0, 0, 0, 0, 0, 50, 0, 35, 0, 0}},
    {"TAVRO Soft Focus", 1, {30, 0, kAbsent, kAbsent, 100, 100, 100, 100, 1, 12, 0,
                             -9, 0, 0,       21,      -65, 44,  0,   41,  0, 0}},
    {"TAVRO Sun Kiss", 1, {10, 25, kAbsent, kAbsent, 90, 100, 50, 30, 1, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0}},
    {"TAVRO Sunshine", 1, {30, 0, kAbsent, kAbsent, 100, 100, 100, 100, 1, 12, 51, 23, 0, 10, 48, 0, 0, 0, 0, 0, 0}},
    {"TAVRO Tone Correction", 6, {15,  20, kAbsent, kAbsent, 100, 100, 50, 30, 0, 0, 0,
                                  -11, 0,  -17,     0,       0,   50,  0,  35, 0, 0}},
    {"TAVRO White Edges", 1, {10, 25, kAbsent, kAbsent, 100, 100, 50, 30, 1, 0, 0, 0, 0, 0, 0, 75, 35, -67, 5, 0, 0}},
    {"TAVRO White Frame", 1, {15, 25, kAbsent, kAbsent, 100, 100, 50, 30, 1, 0, 0, 0, 0, 0, 0, 100, 15, -80, 0, 0, 0}},
    {"TAVRO White Light", 2, {30, 0, kAbsent, kAbsent, 100, 100, 100,  100, 1, 12, 66,
                              23, 0, -67,     46,      100, 28,  -100, 0,   0, 0}},
};

// Tone sets T1..T6: kMC1..kMC3, empty for no colour.
const char* const kToneSets[6][3] = {
    {"RGB(230;200;180)", "", ""},
    {"RGB(229;157;142)", "RGB(227;164;147)", "RGB(150;90;66)"},
    {"RGB(255;218;202)", "RGB(214;124;90)", ""},
    {"RGB(230;200;180)", "RGB(249;207;209)", "RGB(231;195;199)"},
    {"RGB(126;156;190)", "RGB(158;180;201)", "RGB(133;191;179)"},
    {"RGB(234;197;215)", "RGB(227;156;172)", "RGB(234;166;187)"},
};

int column(const Row& row, uint32_t code) {
  for (size_t i = 0; i < kColumns.size(); ++i)
    if (kColumns[i] == code) return row.values[i];
  return kAbsent;
}

TEST(BuiltInPresets, MatchTheTable) {
  const QList<Preset> presets = builtInPresets();
  ASSERT_EQ(presets.size(), 51);
  ASSERT_EQ(std::size(kTable), 51u);
  EXPECT_EQ(presets[0].name, "TAVRO Default");
  EXPECT_EQ(presets[0].options.size(), 24);
  for (int i = 0; i < presets.size(); ++i) {
    const Preset& p = presets[i];
    const Row& row = kTable[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(p.name.toStdString(), row.name);
    EXPECT_EQ(p.version, "1.1");
    const bool hasBig = column(row, kSBi) != kAbsent;
    EXPECT_EQ(p.options.size(), hasBig ? 24 : 22);
    // Options come in table order: the first group, then the colours, then
    // the correct and effects groups.
    QList<quint64> order;
    for (const auto& o : p.options) order.append(o.code);
    QList<quint64> expectedOrder = {kSSm, kSDe};
    if (hasBig) expectedOrder += {kSBi, kSNs};
    expectedOrder += {kSMO, kMFu, kMLa, kMFe, kMAu, kMC1, kMC2, kMC3, kESh, kEBr,
                      kECo, kEHu, kESa, kGOp, kVAm, kVMi, kVRn, kVFe, kVSH, kVSV};
    EXPECT_EQ(order, expectedOrder);
    for (uint32_t code : kColumns) {
      const int v = column(row, code);
      if (v == kAbsent)
        EXPECT_EQ(p.value(code, "absent"), "absent") << fourCCToText(code);
      else
        EXPECT_EQ(p.value(code, "absent").toStdString(), std::to_string(v)) << fourCCToText(code);
    }
    EXPECT_EQ(p.value(kMC1, "absent").toStdString(), kToneSets[row.toneSet - 1][0]);
    EXPECT_EQ(p.value(kMC2, "absent").toStdString(), kToneSets[row.toneSet - 1][1]);
    EXPECT_EQ(p.value(kMC3, "absent").toStdString(), kToneSets[row.toneSet - 1][2]);
    EXPECT_EQ(p.value(kVCo, "absent"), "absent");
  }
  int withBig = 0;
  for (const Row& row : kTable) withBig += column(row, kSBi) != kAbsent;
  EXPECT_EQ(withBig, 6);
}

TEST(BuiltInPresets, NamesInDocumentOrder) {
  const QStringList names = builtInPresetNames();
  ASSERT_EQ(names.size(), 51);
  for (int i = 0; i < names.size(); ++i) EXPECT_EQ(names[i].toStdString(), kTable[i].name);
}

// The record a run gets for a table row, from the read rules: clamps,
// percentages scaled, kMAu 0 meaning manual (2), absent codes at their
// initial values.
BriselParams expectedRecord(const Row& row) {
  BriselParams p;
  auto v = [&](uint32_t code) { return column(row, code); };
  p.baseBlur = v(kSSm);
  p.detailBlur = v(kSDe);
  if (v(kSBi) != kAbsent) p.bigSpotBlur = v(kSBi);
  if (v(kSNs) != kAbsent) p.noiseAmount = v(kSNs);
  p.smoothFade = float(v(kSMO)) / 100.0f;
  p.maskingFuzziness = float(v(kMFu)) / 100.0f;
  p.maskingLatitude = float(v(kMLa)) / 100.0f;
  const volatile float tenth = float(v(kMFe)) / 100.0f;
  const volatile float times5 = tenth * 5.0f;
  p.maskingFeathering = times5 + 0.5f;
  p.maskingMethod = v(kMAu) == 1 ? 1 : 2;
  const QRgb tones[6][3] = {
      {0xFFE6C8B4u, 0, 0},
      {0xFFE59D8Eu, 0xFFE3A493u, 0xFF965A42u},
      {0xFFFFDACAu, 0xFFD67C5Au, 0},
      {0xFFE6C8B4u, 0xFFF9CFD1u, 0xFFE7C3C7u},
      {0xFF7E9CBEu, 0xFF9EB4C9u, 0xFF85BFB3u},
      {0xFFEAC5D7u, 0xFFE39CACu, 0xFFEAA6BBu},
  };
  p.maskingToneColor1 = tones[row.toneSet - 1][0];
  p.maskingToneColor2 = tones[row.toneSet - 1][1];
  p.maskingToneColor3 = tones[row.toneSet - 1][2];
  p.correctSharpness = v(kESh);
  p.correctBrightness = v(kEBr);
  p.correctContrast = v(kECo);
  p.correctHue = v(kEHu);
  p.correctSaturation = v(kESa);
  p.glowIntensity = v(kGOp);
  p.vignetteAmount = v(kVAm);
  p.vignetteDistance = v(kVMi);
  p.vignetteShape = v(kVRn);
  p.vignetteSmoothing = v(kVFe);
  p.vignetteShiftX = v(kVSH);
  p.vignetteShiftY = v(kVSV);
  return p;
}

BriselParams fromText(const std::string& text) {
  BriselParams p;
  readParams(p, Tavro::readInfoText(text));
  return p;
}

TEST(BuiltInPresets, ParameterTextGivesTheTableRecord) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(row.name);
    const std::optional<std::string> text = builtInPresetParamText(QString::fromUtf8(row.name));
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(fromText(*text) == expectedRecord(row));
  }
  EXPECT_FALSE(builtInPresetParamText("TAVRO Nothing").has_value());
  EXPECT_FALSE(builtInPresetParamText("tavro default").has_value());
  EXPECT_FALSE(builtInPresetParamText("").has_value());
}

TEST(BuiltInPresets, RecordSurvivesTheParameterText) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(row.name);
    const BriselParams record = fromText(*builtInPresetParamText(QString::fromUtf8(row.name)));
    boost::property_tree::ptree tree;
    writeParams(record, tree);
    const BriselParams back = fromText(Tavro::writeInfoText(tree));

    // Groups left neutral are not written and come back at initial values.
    BriselParams expected = record;
    if (record.vignetteAmount == 0) {
      const BriselParams initial;
      expected.vignetteColor = initial.vignetteColor;
      expected.vignetteDistance = initial.vignetteDistance;
      expected.vignetteShape = initial.vignetteShape;
      expected.vignetteSmoothing = initial.vignetteSmoothing;
      expected.vignetteShiftX = initial.vignetteShiftX;
      expected.vignetteShiftY = initial.vignetteShiftY;
    }
    EXPECT_TRUE(back == expected);
  }
}

TEST(PresetParamTree, ConvertsOptionsToItems) {
  Preset p;
  p.options = {PresetOption{kVCo, "4294901760"},                                  // 0xFFFF0000, opaque red
               PresetOption{kSSm, "12"},         PresetOption{kSSm, "13"},        // second occurrence: ignored
               PresetOption{kMC2, "RGB(1;2;3)"}, PresetOption{0x41424344u, "5"},  // not a filter parameter
               PresetOption{kMAu, "0"}};
  const boost::property_tree::ptree tree = presetParamTree(p);
  ASSERT_EQ(tree.size(), 4u);
  auto it = tree.begin();
  EXPECT_EQ(it->first, "z");
  EXPECT_EQ(it->second.get<std::string>("n"), "kVCo");
  EXPECT_EQ(it->second.get<int32_t>("v"), static_cast<int32_t>(0xFFFF0000u));
  EXPECT_EQ(it->second.get<std::string>("t"), "long");
  ++it;
  EXPECT_EQ(it->second.get<std::string>("n"), "kSSm");
  EXPECT_EQ(it->second.get<int32_t>("v"), 12);
  ++it;
  EXPECT_EQ(it->second.get<std::string>("n"), "kMC2");
  EXPECT_EQ(it->second.get<std::string>("v"), "RGB(1;2;3)");
  EXPECT_EQ(it->second.get<std::string>("t"), "TEXT");

  BriselParams r;
  readParams(r, tree);
  EXPECT_EQ(r.vignetteColor, QColor(255, 0, 0));
  EXPECT_EQ(r.baseBlur, 12);
  EXPECT_EQ(r.maskingToneColor2, 0xFF010203u);
  EXPECT_EQ(r.maskingMethod, 2);
}

}  // namespace
