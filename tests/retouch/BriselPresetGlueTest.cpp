// The built-in presets the filter offers, read from the compiled-in file,
// and the names under which the combo keeps the user presets.
#include "presets/BuiltInPresets.h"
#include "presets/ParamTree.h"
#include "presets/PresetsComboUI.h"
#include "presets/PresetsPrompts.h"
#include "retouch/filter/BriselPresetGlue.h"
#include "tests/retouch/ToolTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Tavro::Document::Filters;
using Tavro::XmlTools::Preset;

namespace {

const QString kBuiltInPath = QString::fromLatin1(Tavro::XmlTools::kBuiltInPresetsPath);

TEST(loadBuiltInPresets, TheFileGivesExactlyTheEightSmoothingPresetsInOrder) {
  Tavro::Test::EnsureApplication();
  // The file holds 51; only those that just smooth are offered.
  ASSERT_EQ(Tavro::XmlTools::builtInPresets().size(), 51);
  // The source holds 51 presets and 8 come back, so both the filter rule and the kept file order
  // are under test. The null first argument stands for no parent widget.
  const QList<Preset> offered = readBuiltInPresets(nullptr, kBuiltInPath);

  // name, kSSm, kSDe, kSBi, kSNs, kSMO, kMFu, kMLa, kMFe (-1: absent)
  const struct {
    const char* name;
    int v[8];
  } expected[] = {
      {"TAVRO Default", {20, 29, 55, 10, 70, 85, 70, 70}},      {"TAVRO Aphrodite", {25, 40, 80, 30, 80, 30, 75, 75}},
      {"TAVRO Baby Skin", {30, 0, -1, -1, 100, 100, 100, 100}}, {"TAVRO Beautify", {28, 45, 95, 38, 50, 80, 80, 90}},
      {"TAVRO Charming", {16, 50, 70, 5, 56, 85, 85, 95}},      {"TAVRO Nymph", {11, 13, 85, 18, 56, 80, 80, 90}},
      {"TAVRO Satin", {15, 35, 26, 15, 55, 50, 60, 70}},        {"TAVRO Smoothing", {30, 26, -1, -1, 100, 100, 90, 92}},
  };
  // The order here must match the columns of v in the table above, because k indexes both. A code
  // put in another place would compare, say, kSDe with the kSBi column.
  const uint32_t codes[8] = {kSSm, kSDe, kSBi, kSNs, kSMO, kMFu, kMLa, kMFe};
  // This has to be an ASSERT: the loop below indexes offered up to 7 and would run past the end of
  // a shorter list.
  ASSERT_EQ(offered.size(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(offered[i].name, QString::fromLatin1(expected[i].name));
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(offered[i].intValue(codes[k], -1), expected[i].v[k]) << expected[i].name << " " << k;
    // Offered unchanged, with every option of the file.
    EXPECT_EQ(offered[i].intValue(kVMi, -1), 50);
    EXPECT_EQ(offered[i].value(kMC1, QString()), QStringLiteral("RGB(230;200;180)"));
  }
}

// Each case carries a single option, so a rejection can come from that option alone. Brightness -1
// and vignette -30 reject, so there any value but 0 counts, while glow rejects at 1 and passes at
// -4. The midpoint kVMi does not reject on its own, which is why the presets of the file, which
// hold 50 there, can still be offered.
TEST(loadBuiltInPresets, EachSelectionRuleRejects) {
  const struct {
    const char* name;
    uint32_t code;
    const char* value;
    bool offered;
  } cases[] = {
      {"plain", kSSm, "20", true},
      {"manual mask", kMAu, "2", false},
      {"sharpness", kESh, "1", false},
      {"brightness", kEBr, "-1", false},
      {"contrast", kECo, "3", false},
      {"hue", kEHu, "4", false},
      {"saturation", kESa, "5", false},
      {"glow", kGOp, "1", false},
      {"glow below 0", kGOp, "-4", true},
      {"vignette", kVAm, "-30", false},
      {"vignette midpoint", kVMi, "80", true},
  };
  for (const auto& c : cases) {
    Preset p;
    p.name = QString::fromLatin1(c.name);
    p.setValue(c.code, QString::fromLatin1(c.value));
    EXPECT_EQ(selectBuiltInPresets({p}).size(), c.offered ? 1 : 0) << c.name;
  }
}

TEST(loadBuiltInPresets, AFileThatDoesNotReadGivesTheFallback) {
  Tavro::Test::EnsureApplication();
  int boxes = 0;
  // The hook counts the box and answers Ok at once, so that no modal box waits for a user during
  // the test.
  Tavro::XmlTools::PresetsPrompts::setMessageHook([&](auto, QWidget*, const QString&, const QString&) {
    ++boxes;
    return QMessageBox::Ok;
  });
  const QList<Preset> offered = readBuiltInPresets(nullptr, QStringLiteral(":/Resources/no-such.brisel"));
  // The hook refers to the local boxes, so it is taken out before the test can end, and before the
  // ASSERT below, which returns early on failure.
  Tavro::XmlTools::PresetsPrompts::setMessageHook({});
  ASSERT_EQ(offered.size(), 1);
  EXPECT_EQ(offered[0].name, QStringLiteral("TAVRO Default"));
  EXPECT_EQ(offered[0].version, QStringLiteral("1.1"));
  EXPECT_EQ(offered[0].id, 0);
  // The fallback carries only a name, a version and an id; with no options set, a reader gets its
  // own default for each value.
  EXPECT_TRUE(offered[0].options.isEmpty());
  EXPECT_EQ(boxes, 1);
}

TEST(loadBuiltInPresets, TheComboStartsWithTheOfferedPresetsAndLogs) {
  Tavro::Test::EnsureApplication();
  Tavro::XmlTools::PresetsComboUI combo;
  Tavro::Test::LogCapture log;
  loadBuiltInPresets(combo, nullptr);
  // At least 8, not exactly 8: the test fixes the first and last offered preset by position and
  // leaves room for further entries after them.
  ASSERT_GE(combo.presets().size(), 8);
  EXPECT_EQ(combo.presets()[0].name, QStringLiteral("TAVRO Default"));
  EXPECT_EQ(combo.presets()[7].name, QStringLiteral("TAVRO Smoothing"));
  const QStringList lines = log.texts(QtWarningMsg, "default");
  EXPECT_TRUE(lines.contains(QStringLiteral("lPr.++\n")));
  EXPECT_TRUE(lines.contains(QStringLiteral("lPr.--\n")));
}

TEST(userPresetKeyNames, NumberedFromZero) {
  const QMap<int, QString> keys = userPresetKeyNames();
  ASSERT_EQ(keys.size(), 3);
  EXPECT_EQ(keys.value(0), QStringLiteral("UserPresetCount"));
  // The %1 is checked as literal text: it is the place marker that QString::arg replaces.
  EXPECT_EQ(keys.value(1), QStringLiteral("UserPreset%1"));
  EXPECT_EQ(keys.value(2), QStringLiteral("UserCurrentPreset"));
  EXPECT_STREQ(kUserPresetsGroup, "Brisel/Presets");
}

}  // namespace
