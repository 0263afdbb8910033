// What the product window shows and computes right after it opens: the
// selected preset's values in every panel control and in the parameters a
// run uses, a preset chosen in the combo taking over the panel, and a
// parameter record handed over by the master winning over the preset.

#include "core/InfoText.h"
#include "gui/TavroComboBox.h"
#include "gui/TavroParam.h"
#include "presets/BriselParams.h"
#include "presets/BuiltInPresets.h"
#include "presets/ParamTree.h"
#include "presets/PresetsComboUI.h"
#include "retouch/filter/BriselParamsGlue.h"
#include "retouch/window/ProductActions.h"
#include "retouch/panel/BriselPanel.h"
#include "retouch/panel/ui_BriselUI.h"
#include "tests/retouch/ProductWindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace {

using Tavro::XmlTools::Preset;
using namespace Tavro::Document::Filters;  // the four-character codes
using Tavro::XmlTools::builtInPresets;
using Tavro::XmlTools::PresetsComboUI;

constexpr int kParamText = 2;

// A panel control the presets fill, its code, the value it shows for a
// preset without that code and the range the control keeps it in.
struct PresetControl {
  TavroParam* Ui::BriselUIClass::*control;
  const char* name;
  uint32_t code;
  int missing;
  int lo;
  int hi;
};

const PresetControl kControls[] = {
    {&Ui::BriselUIClass::smoothAmount, "smoothAmount", kSSm, 15, 0, 30},
    {&Ui::BriselUIClass::smoothDetail, "smoothDetail", kSDe, 0, 0, 50},
    {&Ui::BriselUIClass::smoothBigSpot, "smoothBigSpot", kSBi, 0, 0, 100},
    {&Ui::BriselUIClass::smoothNoised, "smoothNoised", kSNs, 0, 0, 40},
    {&Ui::BriselUIClass::smoothOpacity, "smoothOpacity", kSMO, 100, 10, 100},
    {&Ui::BriselUIClass::briselFuzziness, "briselFuzziness", kMFu, 100, 0, 100},
    {&Ui::BriselUIClass::briselLatitude, "briselLatitude", kMLa, 50, 0, 100},
    {&Ui::BriselUIClass::briselFeathering, "briselFeathering", kMFe, 30, 0, 100},
    {&Ui::BriselUIClass::smoothAmount_2, "smoothAmount_2", kSSm, 15, 0, 30},
    {&Ui::BriselUIClass::smoothDetail_2, "smoothDetail_2", kSDe, 0, 0, 50},
};

// The value a preset puts into a control, straight from the preset file.
int expectedValue(const Preset& preset, const PresetControl& c) {
  return std::clamp(int(preset.intValue(c.code, c.missing)), c.lo, c.hi);
}

// The preset of that name as the built-in file holds it.
Preset fromFile(const QString& name) {
  for (const Preset& p : builtInPresets())
    if (p.name == name) return p;
  ADD_FAILURE() << "no built-in preset " << name.toStdString();
  return Preset();
}

}  // namespace

class PresetStart : public Tavro::Test::ProductWindow {
protected:
  Ui::BriselUIClass& ui() { return filter().panel()->form(); }
  PresetsComboUI& combo() { return *filter().presetsCombo(); }

  // What the engine hands the window for a run whose master sent this
  // parameter text (empty: nothing stored yet).
  void openWithText(const std::string& text) {
    Tavro::Document::Filters::BriselParams params;
    Tavro::Document::Filters::readParams(params,
                                         text.empty() ? boost::property_tree::ptree() : Tavro::readInfoText(text));
    openWith(params);
  }

  // The box's text: the selected entry, or the proposed name while changed.
  QString boxText() {
    TavroComboBox* box = combo().comboBox();
    return box->isEditable() && box->lineEdit() ? box->lineEdit()->text() : box->currentText();
  }

  // Save pressed without typing a name: the entry it stored.
  Preset saveAsProposed() {
    EXPECT_TRUE(combo().saveButton()->isEnabled());
    combo().saveButton()->click();
    idle();
    EXPECT_FALSE(combo().isChanged());
    return combo().presets().at(combo().currentIndex());
  }

  void expectPanelShows(const Preset& preset) {
    for (const PresetControl& c : kControls) {
      const TavroParam* control = ui().*c.control;
      ASSERT_NE(control, nullptr) << c.name;
      EXPECT_EQ(control->value(), expectedValue(preset, c)) << preset.name.toStdString() << " / " << c.name;
    }
  }

  // The parameter text the filter reports for its last whole-image result.
  Preset resultText() {
    Preset text;
    EXPECT_TRUE(Tavro::Document::Filters::presetFromText(filter().paramValue(kParamText).toString(), text));
    return text;
  }

  // Apply as the user presses it, then wait for the whole-image result.
  void applyAndWait() {
    window->actionSet()->applyAction()->trigger();
    ASSERT_TRUE(Tavro::Test::waitUntil([&] { return filter().m_resultReady && !filter().IsWorking(); }));
    idle();
  }
};

TEST_F(PresetStart, OpeningShowsTheSelectedPresetInEveryControl) {
  const Preset first = fromFile(QStringLiteral("TAVRO Default"));
  open();
  ASSERT_EQ(combo().currentIndex(), 0);
  EXPECT_FALSE(combo().isChanged());
  EXPECT_EQ(combo().presets().at(0).name, QStringLiteral("TAVRO Default"));
  EXPECT_EQ(combo().comboBox()->currentText(), QStringLiteral("TAVRO Default"));
  expectPanelShows(first);

  // The record the jobs read holds the same values as the controls.
  const Tavro::Document::Filters::BriselParams& p = filter().m_params;
  EXPECT_EQ(p.baseBlur, first.intValue(kSSm, -1));
  EXPECT_EQ(p.detailBlur, first.intValue(kSDe, -1));
  EXPECT_EQ(p.bigSpotBlur, first.intValue(kSBi, -1));
  EXPECT_EQ(p.noiseAmount, first.intValue(kSNs, -1));
}

TEST_F(PresetStart, ApplyRightAfterOpeningGivesThePresetsParameterText) {
  const Preset wanted = fromFile(QStringLiteral("TAVRO Default"));
  open();
  applyAndWait();
  const Preset text = resultText();
  for (size_t i = 0; i < 8; ++i) {
    const PresetControl& c = kControls[i];
    EXPECT_EQ(text.intValue(c.code, -1), expectedValue(wanted, c)) << c.name;
  }
  // The tone mask as the preset has it, not the form's cell colours.
  EXPECT_EQ(text.intValue(kMAu, -1), wanted.intValue(kMAu, -1));
  for (uint32_t code : {kMC1, kMC2, kMC3})
    EXPECT_EQ(text.value(code, QStringLiteral("?")), wanted.value(code, QStringLiteral("!")));
  Tavro::Document::Filters::BriselParams back;
  window->parameters(back);
  EXPECT_EQ(back.baseBlur, wanted.intValue(kSSm, -1));
  EXPECT_EQ(back.bigSpotBlur, wanted.intValue(kSBi, -1));
}

TEST_F(PresetStart, ChoosingAPresetInTheComboLoadsItsValues) {
  open();
  // The combo offers the file's plain smoothing presets, the separator
  // after them.
  const int builtIns = combo().firstUserIndex() - 1;
  ASSERT_EQ(builtIns, 8);
  // Backwards, so that every choice differs from the one before.
  for (int i = builtIns - 1; i >= 0; --i) {
    const Preset inFile = fromFile(combo().presets().at(i).name);
    combo().OnComboPresetsActivated(i);
    idle();
    EXPECT_EQ(combo().currentIndex(), i);
    expectPanelShows(inFile);
  }
  // A run after the last choice computes with that preset.
  combo().OnComboPresetsActivated(1);
  idle();
  applyAndWait();
  const Preset text = resultText();
  const Preset inFile = fromFile(combo().presets().at(1).name);
  for (size_t k = 0; k < 8; ++k)
    EXPECT_EQ(text.intValue(kControls[k].code, -1), expectedValue(inFile, kControls[k])) << kControls[k].name;
}

TEST_F(PresetStart, ParametersFromTheMasterWinOverThePreset) {
  Tavro::Document::Filters::BriselParams params;
  params.baseBlur = 7;
  params.detailBlur = 12;
  params.bigSpotBlur = 33;
  params.noiseAmount = 5;
  params.smoothFade = 0.4f;
  params.maskingFuzziness = 0.6f;
  params.maskingLatitude = 0.25f;
  openWith(params);

  // No built-in preset holds these values: the panel shows them and the
  // combo is marked modified.
  Preset shown;
  shown.setInt(kSSm, 7);
  shown.setInt(kSDe, 12);
  shown.setInt(kSBi, 33);
  shown.setInt(kSNs, 5);
  shown.setInt(kSMO, 40);
  shown.setInt(kMFu, 60);
  shown.setInt(kMLa, 25);
  shown.setInt(kMFe, 30);  // the record's feathering 2.0
  expectPanelShows(shown);
  EXPECT_TRUE(combo().isChanged());

  applyAndWait();
  const Preset text = resultText();
  for (size_t k = 0; k < 8; ++k)
    EXPECT_EQ(text.intValue(kControls[k].code, -1), expectedValue(shown, kControls[k])) << kControls[k].name;
}

TEST_F(PresetStart, MasterRecordEqualToABuiltInPresetSelectsIt) {
  // The second preset of the combo, as the master would have stored it.
  const Preset second = fromFile(QStringLiteral("TAVRO Aphrodite"));
  Tavro::Document::Filters::BriselParams params;
  Tavro::Document::Filters::fromPreset(second, params);
  openWith(params);
  EXPECT_EQ(combo().currentIndex(), 1);
  EXPECT_EQ(combo().presets().at(1).name, second.name);
  EXPECT_FALSE(combo().isChanged());
  expectPanelShows(second);
}

// Built-in presets the combo does not list, with the master's text for
// them: the sliders take their values and the box names the preset,
// whatever the last session had selected; a change is offered under its
// name numbered.
TEST_F(PresetStart, ABuiltInPresetOutsideTheComboIsNamedInTheBox) {
  struct Row {
    const char* preset;
    const char* lastSession;
  };
  const Row rows[] = {
      {"TAVRO Glamour", nullptr},
      {"TAVRO Old Photo", nullptr},
      {"TAVRO B&W Photo", "TAVRO Beautify"},
      // Its sliders are those of "TAVRO Baby Skin", its glow and vignette not.
      {"TAVRO Sunshine", "TAVRO Default"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.preset);
    services.store.clear();
    if (r.lastSession) services.set("Brisel/Presets/UserCurNamePreset", QString::fromLatin1(r.lastSession));
    const std::optional<std::string> text = Tavro::XmlTools::builtInPresetParamText(QString::fromLatin1(r.preset));
    ASSERT_TRUE(text);
    openWithText(*text);
    const Preset inFile = fromFile(QString::fromLatin1(r.preset));
    expectPanelShows(inFile);
    EXPECT_FALSE(combo().isChanged());
    EXPECT_EQ(boxText().toStdString(), r.preset);
    EXPECT_FALSE(combo().saveButton()->isEnabled());
    EXPECT_LT(combo().currentIndex(), combo().firstUserIndex());
    BriselParams wanted;
    fromPreset(inFile, wanted);
    EXPECT_EQ(filter().m_params.correctBrightness, wanted.correctBrightness);
    EXPECT_EQ(filter().m_params.glowIntensity, wanted.glowIntensity);
    EXPECT_EQ(filter().m_params.vignetteAmount, wanted.vignetteAmount);

    ui().smoothAmount->setIntValue(7);
    filter().OnFilterValueChanged(false);
    idle();
    const Preset saved = saveAsProposed();
    EXPECT_EQ(saved.name.toStdString(), std::string(r.preset) + " (1)");
    EXPECT_GE(combo().currentIndex(), combo().firstUserIndex());
    window.reset();
    Tavro::Test::settle(20);
  }
}

// A run whose master sends no parameters starts from the parameter record's
// own values, as a batch run without them does; the box offers them as a
// change of the preset it restored.
TEST_F(PresetStart, ARunWithoutParametersStartsFromTheRecordsValues) {
  const Preset first = fromFile(QStringLiteral("TAVRO Default"));
  openWithText(std::string());
  Preset none;  // the panel's values for a preset without any code
  expectPanelShows(none);
  EXPECT_TRUE(combo().isChanged());
  EXPECT_EQ(combo().presets().at(combo().currentIndex()).name, QStringLiteral("TAVRO Default"));
  EXPECT_EQ(boxText().toStdString(), "TAVRO Default (1)");
  EXPECT_TRUE(filter().m_params == BriselParams()) << "the record the jobs read is not the record's own";

  // Reset gives the preset itself.
  combo().OnResetParamClicked();
  idle();
  EXPECT_FALSE(combo().isChanged());
  EXPECT_EQ(boxText().toStdString(), "TAVRO Default");
  expectPanelShows(first);

  // Its change saved as proposed, then a second change of the built-in.
  ui().smoothAmount->setIntValue(7);
  filter().OnFilterValueChanged(false);
  idle();
  EXPECT_EQ(boxText().toStdString(), "TAVRO Default (1)");
  const Preset saved = saveAsProposed();
  EXPECT_EQ(saved.name.toStdString(), "TAVRO Default (1)");
  EXPECT_EQ(saved.intValue(kSSm, -1), 7);
  combo().OnComboPresetsActivated(0);
  idle();
  expectPanelShows(first);
  ui().smoothAmount->setIntValue(9);
  filter().OnFilterValueChanged(false);
  idle();
  EXPECT_EQ(boxText().toStdString(), "TAVRO Default (2)");
}
