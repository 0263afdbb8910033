// The settings panel as the filter builds it: ranges, items, start values,
// the product's arrangement, connections to the filter and the texts the
// form's own retranslation leaves alone.
#include "PanelTestSupport.h"
#include "tests/gui/WidgetTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

namespace {

using namespace Tavro::Document::Filters;
using PanelTest::BuiltPanel;

// Shows every lookup as context|source, so a test sees which context a text came from.
class ContextTranslator : public QTranslator {
public:
  // With context "Brushes", source "Aligned" and disambiguation "HealingBrush" the result is
  // "Brushes|Aligned#HealingBrush". The disambiguation is null for lookups that give none, and
  // then no # part is added. The plural count is ignored.
  QString translate(const char* context, const char* source, const char* disambiguation, int) const override {
    QString s = QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(source);
    if (disambiguation) s += QLatin1Char('#') + QString::fromLatin1(disambiguation);
    return s;
  }
  // A QTranslator without a loaded catalogue counts as empty, and installTranslator() then returns
  // false and sends no LanguageChange event. This one has no catalogue but answers every lookup,
  // so it must report otherwise.
  bool isEmpty() const override { return false; }
};

TEST(BriselUIPanel, BuildsWithoutConnectionWarnings) {
  BuiltPanel p;
  EXPECT_EQ(p.warnings, 0);
  EXPECT_EQ(p.panel->objectName(), "BriselUIClass");
  ASSERT_NE(p.groups[0], nullptr);
  ASSERT_NE(p.groups[1], nullptr);
  // The panel as parent owns both groups and deletes them with itself.
  EXPECT_EQ(p.groups[0]->parent(), p.panel.data());
  EXPECT_EQ(p.groups[1]->parent(), p.panel.data());
  // The zero-delay Retranslate() reaches the filter once.
  EXPECT_EQ(p.filter->count("Retranslate"), 0);
  // Building the panel does not run the event loop, so the count is still 0 before this call; one
  // pass lets the pending call through.
  QCoreApplication::processEvents();
  EXPECT_EQ(p.filter->count("Retranslate"), 1);
}

TEST(BriselUIPanel, RowRanges) {
  BuiltPanel p;
  struct Row {
    TavroParam* row;
    int minimum, maximum;
  };
  // A control and its compact twin, such as smoothAmount and smoothAmount_2, must have the same
  // range, here 0 to 30, or a value valid in one could be cut in the other.
  const Row rows[] = {
      {p.ui.smoothAmount, 0, 30},          {p.ui.smoothAmount_2, 0, 30},      {p.ui.smoothDetail, 0, 50},
      {p.ui.smoothDetail_2, 0, 50},        {p.ui.smoothBigSpot, 0, 100},      {p.ui.smoothNoised, 0, 40},
      {p.ui.smoothOpacity, 10, 100},       {p.ui.briselFuzziness, 0, 100},    {p.ui.briselLatitude, 0, 100},
      {p.ui.briselFeathering, 0, 100},     {p.ui.correctSharpness, -50, 50},  {p.ui.correctBrightness, -100, 100},
      {p.ui.correctContrast, -50, 50},     {p.ui.correctContrast_2, -50, 50}, {p.ui.correctHue, -100, 100},
      {p.ui.correctSaturation, -100, 100}, {p.ui.effGlowOpacity, 0, 100},     {p.ui.effGlowOpacity_2, 0, 100},
      {p.ui.effVintAmount, 0, 100},        {p.ui.effVintMidp, 0, 100},        {p.ui.effVintRndss, -100, 100},
      {p.ui.effVintFeather, 0, 100},
  };
  // Ties the table's 22 entries to the panel's own count of delayed rows, so changing that count
  // without updating the table stops the test here.
  ASSERT_EQ(std::size(rows), size_t(kPanelDelayedRows));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row->objectName().toStdString());
    EXPECT_EQ(r.row->slider()->minimum(), r.minimum);
    EXPECT_EQ(r.row->slider()->maximum(), r.maximum);
    EXPECT_EQ(r.row->delayTimer().interval(), kPanelDelayMs);
  }
  // The preview size row has a different interval, which shows that kPanelDelayMs is not simply
  // what a row has by default.
  EXPECT_NE(p.ui.previewSize->delayTimer().interval(), kPanelDelayMs);
}

TEST(BriselUIPanel, MappedRowsGiveTheirDoubleValues) {
  BuiltPanel p;
  // The fade row cannot go below 10, its double value 0.1.
  p.ui.smoothOpacity->setIntValue(0);
  // The 0 is raised to the row's minimum and not refused. The double value is a hundredth of the
  // integer, so 10 gives 0.1 and 100 gives 1.0.
  EXPECT_EQ(p.ui.smoothOpacity->value(), 10);
  EXPECT_NEAR(p.ui.smoothOpacity->doubleValue(), 0.1, 1e-9);
  p.ui.smoothOpacity->setIntValue(100);
  EXPECT_NEAR(p.ui.smoothOpacity->doubleValue(), 1.0, 1e-9);
  p.ui.briselFeathering->setIntValue(0);
  // This row's double value has an offset: 0 gives 0.5 and 100 gives 5.5, a span of 5. Only the
  // two ends are checked.
  EXPECT_NEAR(p.ui.briselFeathering->doubleValue(), 0.5, 1e-9);
  p.ui.briselFeathering->setIntValue(100);
  EXPECT_NEAR(p.ui.briselFeathering->doubleValue(), 5.5, 1e-9);
  p.ui.briselFuzziness->setIntValue(50);
  EXPECT_NEAR(p.ui.briselFuzziness->doubleValue(), 0.5, 1e-9);
}

TEST(BriselUIPanel, ShiftBoxesTakeMinusOneToOne) {
  BuiltPanel p;
  for (QDoubleSpinBox* s : {p.ui.vintageShift_X, p.ui.vintageShift_Y}) {
    EXPECT_DOUBLE_EQ(s->minimum(), -1.0);
    EXPECT_DOUBLE_EQ(s->maximum(), 1.0);
    EXPECT_DOUBLE_EQ(s->singleStep(), 0.01);
    // A value outside the range moves to the nearest end: 1.7 becomes 1.0. The form's own limits
    // reach to 2, so a box left at them would keep 1.7.
    s->setValue(1.7);
    EXPECT_DOUBLE_EQ(s->value(), 1.0);
    s->setValue(-2.0);
    EXPECT_DOUBLE_EQ(s->value(), -1.0);
  }
}

TEST(BriselUIPanel, CombosAndStartValues) {
  // Each value differs from what the default setup gives in the second half of the test (None,
  // Normal, Original image, 600), so a setting that is ignored cannot pass by chance.
  BriselPanelSetup setup;
  setup.showMask = 2;
  setup.brushMode = 0;
  setup.restoreSource = 1;
  setup.previewSize = 450;
  BuiltPanel p(setup);
  const QStringList mask = {"None", "White", "Black", "Transparent"};
  ASSERT_EQ(p.ui.briselShowMask->count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.ui.briselShowMask->itemText(i), mask[i]);
    // Item data equals the item's position, so index 2 and data 2 both mean Black.
    EXPECT_EQ(p.ui.briselShowMask->itemData(i).toInt(), i);
  }
  EXPECT_EQ(p.ui.briselShowMask->currentIndex(), 2);
  EXPECT_EQ(p.ui.toolsModeCombo->itemText(0), "Overlay");
  EXPECT_EQ(p.ui.toolsModeCombo->itemText(1), "Normal");
  EXPECT_EQ(p.ui.toolsModeCombo->currentIndex(), 0);
  EXPECT_EQ(p.ui.toolsFromCombo->itemText(0), "Original image");
  EXPECT_EQ(p.ui.toolsFromCombo->itemText(1), "Result of processing");
  EXPECT_EQ(p.ui.toolsFromCombo->itemData(1).toInt(), 1);
  EXPECT_EQ(p.ui.toolsFromCombo->currentIndex(), 1);
  // The combo's window title repeats the text of the label beside it, so the two must change
  // together when texts are set again.
  EXPECT_EQ(p.ui.toolsModeCombo->windowTitle(), p.ui.toolsModeLabel->text());
  EXPECT_EQ(p.ui.toolsFromCombo->windowTitle(), p.ui.toolsFromLabel->text());
  EXPECT_EQ(p.ui.previewSize->value(), 450);
  EXPECT_EQ(p.ui.previewSize->slider()->minimum(), 200);
  EXPECT_EQ(p.ui.previewSize->slider()->maximum(), 1000);

  // Built from a default setup while the first panel still exists, to check the start values
  // without any choice made.
  BuiltPanel d;
  EXPECT_EQ(d.ui.toolsModeCombo->currentText(), "Normal");
  EXPECT_EQ(d.ui.toolsFromCombo->currentText(), "Original image");
  EXPECT_EQ(d.ui.briselShowMask->currentText(), "None");
  EXPECT_EQ(d.ui.previewSize->value(), 600);
  for (TavroParam* row :
       {d.ui.toolsPenHard, d.ui.toolsPenPress, d.ui.toolsPenOpacity, d.ui.toolsTolerance, d.ui.toolsPupilSize})
    EXPECT_EQ(row->units(), "%") << row->objectName().toStdString();
  EXPECT_EQ(d.ui.toolsEdgeSmooth->units(), "");
}

TEST(BriselUIPanel, ColourCells) {
  BuiltPanel p;
  const colorButton* autoCells[] = {p.ui.briselColor_1, p.ui.briselColor_2, p.ui.briselColor_3};
  const colorButton* lockedCells[] = {p.ui.lockedColor_1, p.ui.lockedColor_2, p.ui.lockedColor_3};
  for (int i = 0; i < 3; ++i) {
    for (const colorButton* c : {autoCells[i], lockedCells[i]}) {
      // Only the second and third cells take alpha. Both locked ones start with alpha 0, checked
      // below, while the first starts with an opaque colour.
      EXPECT_EQ(c->alphaEnabled(), i > 0) << c->objectName().toStdString();
      EXPECT_EQ(c->clickMode(), 1);
    }
    // id() takes a non-const pointer, hence the cast; the button is not changed. A QButtonGroup
    // returns -1 for a button it does not hold, so this checks membership as well as the number.
    EXPECT_EQ(p.groups[0]->id(const_cast<colorButton*>(autoCells[i])), i);
    EXPECT_EQ(p.groups[1]->id(const_cast<colorButton*>(lockedCells[i])), i);
  }
  EXPECT_EQ(p.ui.lockedColor_1->color(), QColor(230, 200, 180));
  EXPECT_EQ(p.ui.lockedColor_2->color().alpha(), 0);
  EXPECT_EQ(p.ui.lockedColor_3->color().alpha(), 0);
  EXPECT_FALSE(p.ui.briselLockMode->isChecked());
  EXPECT_EQ(p.ui.stackedColors->currentIndex(), 0);
  // A click on a cell reaches the filter through its group, without a dialog.
  p.ui.lockedColor_2->click();
  EXPECT_EQ(p.filter->count("pickerClicked"), 1);
  // The count alone would not tell which cell was clicked; the recorded pointer does.
  EXPECT_EQ(p.filter->lastPicker, p.ui.lockedColor_2);
}

TEST(BriselUIPanel, ControlsReachTheirSlots) {
  BuiltPanel p;
  struct Case {
    std::function<void()> act;
    const char* slot;
  };
  // Emitting a row's signal directly tests the connection alone, without the slider or its delay
  // timer. The combo cases must choose an index other than the current one, since QComboBox
  // reports only a change: both start at 0 here.
  const Case cases[] = {
      {[&] { emit p.ui.smoothAmount->valueChanged(3); }, "OnFilterValueChanged"},
      {[&] { emit p.ui.smoothDetail_2->valueChanged(3); }, "OnFilterValueChanged"},
      {[&] { emit p.ui.briselFeathering->valueChanged(3); }, "OnMaskValueChanged"},
      {[&] { emit p.eyeDrop->colorSelected(Qt::red); }, "colorSelected"},
      {[&] { p.ui.briselShowMask->setCurrentIndex(3); }, "maskBtnClicked"},
      {[&] { emit p.ui.tonePaletteW->valueChanged(); }, "OnToolValueChanged"},
      {[&] { emit p.ui.tonePaletteW->pickerClicked(nullptr); }, "pickerClicked"},
      {[&] { emit p.ui.toolsPenSize->valueChanged(7); }, "OnToolValueChanged"},
      {[&] { emit p.ui.toolsBlurRadius->valueChanged(7); }, "OnToolValueChanged"},
      {[&] { p.ui.toolsFlipV->toggle(); }, "OnToolValueChanged"},
      {[&] { p.ui.toolsFromCombo->setCurrentIndex(1); }, "OnToolValueChanged"},
      {[&] { emit p.ui.previewSize->valueChanged(300); }, "OnOptionValueChanged"},
      {[&] { p.ui.btnRun->click(); }, "OnCheckAndCalcResult"},
      {[&] { emit p.ui.buttonBox->accepted(); }, "OnExitAccepted"},
      {[&] { emit p.ui.buttonBox->rejected(); }, "OnExitCanceled"},
      {[&] { emit p.ui.framePresets->CurrentChanged(4); }, "my_comboPresets_changed"},
      {[&] { emit p.ui.framePresets->PresetListChanged(); }, "my_presetList_changed"},
      {[&] { p.ui.toolsDefaults->click(); }, "OnToolDefaultsClicked"},
  };
  for (const Case& c : cases) {
    // Several cases share a slot, OnToolValueChanged for one, so the count is read again before
    // each action. Exactly one more call is expected, which catches a doubled connection as well
    // as a missing one.
    const int before = p.filter->count(c.slot);
    c.act();
    EXPECT_EQ(p.filter->count(c.slot), before + 1) << c.slot;
  }
  // The Correction and Effects rows are read on demand only.
  p.filter->reset();
  emit p.ui.correctContrast->valueChanged(5);
  emit p.ui.effVintAmount->valueChanged(5);
  emit p.ui.effGlowOpacity_2->valueChanged(5);
  p.ui.correctReset->click();
  // Counts cannot be negative, so a sum of 0 means that none of the three slots was called.
  EXPECT_EQ(p.filter->count("OnFilterValueChanged") + p.filter->count("OnToolValueChanged") +
                p.filter->count("OnOptionValueChanged"),
            0);
}

TEST(BriselUIPanel, RunModeStrip) {
  BriselPanelSetup setup;
  setup.runMode = 2;
  BuiltPanel p(setup);
  // The panel is not shown in this test, so isVisible() would be false for every child. isHidden()
  // tells whether the widget itself was hidden.
  EXPECT_TRUE(p.ui.widgetInnerCtrl->isHidden());
  // click() works on a hidden button as long as it is enabled. The count of 0 below therefore
  // shows that no connection was made, not merely that the strip is out of sight.
  p.ui.btnRun->click();
  EXPECT_EQ(p.filter->count("OnCheckAndCalcResult"), 0);
  // Mode 1: shown and connected once, however often it is switched on.
  Tavro::Test::LogCapture log;
  setInnerControlStrip(p.ui, p.filter.get(), true);
  setInnerControlStrip(p.ui, p.filter.get(), true);
  EXPECT_FALSE(p.ui.widgetInnerCtrl->isHidden());
  p.ui.btnRun->click();
  emit p.ui.buttonBox->accepted();
  // A second connection from the repeated call would make this 2.
  EXPECT_EQ(p.filter->count("OnCheckAndCalcResult"), 1);
  EXPECT_EQ(p.filter->count("OnExitAccepted"), 1);
  setInnerControlStrip(p.ui, p.filter.get(), false);
  EXPECT_TRUE(p.ui.widgetInnerCtrl->isHidden());
  p.ui.btnRun->click();
  emit p.ui.buttonBox->rejected();
  // Still 1 after another click: switching the strip off must also disconnect it, not just hide
  // it.
  EXPECT_EQ(p.filter->count("OnCheckAndCalcResult"), 1);
  EXPECT_EQ(p.filter->count("OnExitCanceled"), 0);
  EXPECT_EQ(PanelTest::connectWarnings(log), 0);
}

TEST(BriselUIPanel, ProductArrangement) {
  BuiltPanel p;
  EXPECT_TRUE(p.ui.tabWidget->isHidden());
  // The page is taken out of the tab widget and put first in verticalLayout_9, which leaves two
  // pages. Code that still uses the form's page numbers for the others would be wrong after this.
  EXPECT_EQ(p.ui.tabWidget->indexOf(p.ui.tabSmooth), -1);
  EXPECT_EQ(p.ui.tabWidget->count(), 2);
  EXPECT_EQ(p.ui.verticalLayout_9->indexOf(p.ui.tabSmooth), 0);
  EXPECT_TRUE(p.ui.grpMakeMode->isHidden());
  EXPECT_TRUE(p.ui.grpCorrect_2->isHidden());
  EXPECT_TRUE(p.ui.grpGlow_2->isHidden());
  EXPECT_TRUE(p.ui.boxToolParams->isHidden());
  EXPECT_TRUE(p.ui.toolBoxLine->isHidden());
  EXPECT_EQ(p.ui.boxRunOptions->content(), p.ui.grpRunOption);
  EXPECT_EQ(p.ui.boxToolParams->content(), p.ui.grpToolOption);
  EXPECT_TRUE(p.ui.boxRunOptions->isExpanded());
  EXPECT_EQ(p.ui.boxRunOptions->text(), "Run Options");
  EXPECT_EQ(p.ui.boxToolParams->text(), "Tool Options");
  // QTabWidget hides pages that are not current, and the form starts on another page. Taking a
  // page out does not show it again, so the build has to do that.
  EXPECT_FALSE(p.ui.tabSmooth->isHidden());
  EXPECT_TRUE(p.ui.grpSmoothing_2->isHidden());
  // Express: only the two compact rows.
  setPanelExpressMode(p.ui, true);
  // tabSmooth and grpSmoothing_2 swap places: in either mode one of them is hidden and the other
  // is not.
  EXPECT_TRUE(p.ui.tabSmooth->isHidden());
  EXPECT_FALSE(p.ui.grpSmoothing_2->isHidden());
}

TEST(BriselUIPanel, RetranslateContextsAndStrengthCaption) {
  BuiltPanel p;
  ContextTranslator translator;
  QCoreApplication::installTranslator(&translator);
  struct Case {
    int tool;
    const char* caption;
    const char* tip;
  };
  // The order goes from tools captioned Strength back to tools captioned Opacity, so the test also
  // covers the caption's return.
  const Case cases[] = {
      {6, "BriselUIClass|Strength", "BriselUIClass|toolStrength_HINT"},
      {12, "BriselUIClass|Strength", "BriselUIClass|toolStrength_HINT"},
      {2, "BriselUIClass|Opacity", "BriselUIClass|toolOpacity_HINT"},
      {0, "BriselUIClass|Opacity", "BriselUIClass|toolOpacity_HINT"},
  };
  for (const Case& c : cases) {
    retranslateBriselPanel(p.ui, p.panel, c.tool);
    EXPECT_EQ(p.ui.toolsPenOpacity->text(), c.caption) << c.tool;
    EXPECT_EQ(p.ui.toolsPenOpacity->statusTip(), c.tip) << c.tool;
    // The unit is no part of the caption, and setting the texts again must not drop it.
    EXPECT_EQ(p.ui.toolsPenOpacity->units(), "%");
  }
  EXPECT_EQ(p.ui.smoothAmount->text(), "BriselUIClass|Base Blur");
  EXPECT_EQ(p.ui.smoothAmount->statusTip(), "BriselUIClass|hpassBase_HINT");
  EXPECT_EQ(p.ui.boxRunOptions->text(), "BriselUIClass|Run Options");
  EXPECT_EQ(p.ui.briselShowMask->itemText(3), "BriselUIClass|Transparent");
  EXPECT_EQ(p.ui.toolsFromCombo->itemText(0), "BriselUIClass|Original image");
  EXPECT_EQ(p.ui.toolsFromCombo->windowTitle(), "BriselUIClass|Restore from");
  // These brush options take their texts from the Brushes context, with the brush as
  // disambiguation for the caption and none for the status tip.
  EXPECT_EQ(p.ui.toolsUselast->text(), "Brushes|Aligned#HealingBrush");
  EXPECT_EQ(p.ui.toolsUselast->statusTip(), "Brushes|HealingBrush_HINT_Aligned");
  EXPECT_EQ(p.ui.toolsPenScale->text(), "Brushes|Scaling, %#CloneStamp");
  EXPECT_EQ(p.ui.toolsFlipH->statusTip(), "Brushes|CloneStamp_HINT_flipHor");
  // A lookup through this translator would have added a context and a bar, so the plain text shows
  // that retranslation left the label alone.
  EXPECT_EQ(p.ui.label->text(), "X:");
  // Failed EXPECT checks do not end the test, so this is reached after them too, and later tests
  // get plain texts again.
  QCoreApplication::removeTranslator(&translator);
}

TEST(BriselUIPanel, Screenshot) {
  // The style needs the application object.
  Tavro::Test::EnsureApplication();
  // Declared before the panel, so it is destroyed after it and is in place for both pictures.
  WidgetTest::ProductStyle style(1.0);
  BuiltPanel p;
  // The height comes from the size hint of the built panel, since the arrangement hides and moves
  // parts of the form.
  p.panel->resize(260, p.panel->sizeHint().height());
  p.panel->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.panel, 60000));
  // Handles what is still queued, including the delayed Retranslate(), before the picture is
  // taken.
  QCoreApplication::processEvents();
  const QImage shot = p.panel->grab().toImage();
  EXPECT_TRUE(Tavro::Test::savePicture(shot, PanelTest::screenshotPath("BriselUI-panel.png")));
  setPanelExpressMode(p.ui, true);
  // Lets the layout settle after the switch to express mode. The test checks that both pictures
  // are saved, not what they show.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Tavro::Test::savePicture(p.panel->grab().toImage(), PanelTest::screenshotPath("BriselUI-express.png")));
}

}  // namespace
