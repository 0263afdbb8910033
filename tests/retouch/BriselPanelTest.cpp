// The settings panel as the filter builds it: ranges, items, start values,
// the product's arrangement, what it reports of the user's changes, its
// quiet writes and the texts the form's own retranslation leaves alone.
#include "PanelTestSupport.h"
#include "tests/gui/WidgetTestSupport.h"
#include "tests/support/Screenshots.h"

#include "presets/BriselParams.h"
#include "presets/ParamTree.h"
#include "presets/Preset.h"
#include "presets/PresetsComboUI.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <functional>

namespace {

using namespace Tavro::Document::Filters;
using PanelTest::BuiltPanel;

// Shows every lookup as context|source, so a test sees which context a text came from.
class ContextTranslator : public QTranslator {
public:
  // Qt takes the first non-null string a translator returns, so with this one installed every
  // lookup comes back marked. "Aligned" looked up in "Brushes" with the disambiguation
  // "HealingBrush" gives "Brushes|Aligned#HealingBrush"; without a disambiguation the "#" part is
  // left out. The plural count is ignored.
  QString translate(const char* context, const char* source, const char* disambiguation, int) const override {
    QString s = QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(source);
    if (disambiguation) s += QLatin1Char('#') + QString::fromLatin1(disambiguation);
    return s;
  }
  // A QTranslator with no loaded file counts as empty, and Qt's installTranslator returns false
  // for an empty one and sends no language change. This one has no file, so it must say it holds
  // texts.
  bool isEmpty() const override { return false; }
};

// Everything the panel reports, one line per report, in order.
struct Reports {
  // The lambdas keep a pointer to this object, so it has to stay where it was built for as long as
  // the panel can report. Reports made before this constructor runs are not recorded.
  explicit Reports(BriselPanel& panel) {
    // Indexed by the number of the PanelRow value, so the names must stand in the enum's order,
    // and a new row needs a name here or the lookup runs past the end. The lambda below captures
    // the array by value, so it outlives the constructor.
    const char* const rowNames[] = {"BaseBlur", "Detail",    "BigSpot",  "Noise",
                                    "Fade",     "Fuzziness", "Latitude", "Feathering"};
    QObject::connect(&panel, &BriselPanel::rowChanged, &context, [this, rowNames](PanelRow row, int value) {
      lines << QStringLiteral("row %1 %2").arg(QLatin1String(rowNames[int(row)])).arg(value);
    });
    // Identifies the control by its object name and so needs a non-null pointer; the pick report
    // below also accepts null and writes "-".
    QObject::connect(&panel, &BriselPanel::toolOptionChanged, &context,
                     [this](QWidget* control) { lines << QStringLiteral("option ") + control->objectName(); });
    QObject::connect(&panel, &BriselPanel::pickRequested, &context, [this](QAbstractButton* cell) {
      lines << QStringLiteral("pick ") + (cell ? cell->objectName() : QStringLiteral("-"));
    });
    // Makes a slot that writes the given word and the signal's number, for example "size 300".
    // Only the pointer to the word is kept, which is fine for string literals.
    const auto number = [this](const char* what) {
      return [this, what](int n) { lines << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(n); };
    };
    QObject::connect(&panel, &BriselPanel::maskDisplayChosen, &context, number("mask"));
    QObject::connect(&panel, &BriselPanel::colourLockToggled, &context, number("lock"));
    QObject::connect(&panel, &BriselPanel::previewSizeChanged, &context, number("size"));
    QObject::connect(&panel, &BriselPanel::presetChosen, &context, number("preset"));
    // The same for signals whose arguments do not matter: the report is the bare word.
    const auto word = [this](const char* what) { return [this, what] { lines << QLatin1String(what); }; };
    QObject::connect(&panel, &BriselPanel::presetListChanged, &context, word("presets"));
    QObject::connect(&panel, &BriselPanel::manualColourChanged, &context, word("colour"));
    QObject::connect(&panel, &BriselPanel::toolDefaultsPressed, &context, word("defaults"));
    QObject::connect(&panel, &BriselPanel::runPressed, &context, word("run"));
    QObject::connect(&panel, &BriselPanel::okPressed, &context, word("ok"));
    QObject::connect(&panel, &BriselPanel::cancelPressed, &context, word("cancel"));
  }
  // Hands over the lines and leaves the list empty, so each check sees only what was reported
  // since the previous take().
  QStringList take() {
    QStringList out;
    out.swap(lines);
    return out;
  }
  // Receiver of the connections: when it is destroyed, Qt cuts them. The tests declare their
  // Reports after the panel, so it goes first and the panel's teardown cannot call into a dead
  // list.
  QObject context;
  QStringList lines;
};

// Checks the wiring that the other tests rely on: a clean build, the owner's widget, the two cell
// groups and the control table.
TEST(BriselPanel, BuildsWithoutConnectionWarnings) {
  BuiltPanel p;
  EXPECT_EQ(p.warnings, 0);
  EXPECT_EQ(p.panel->objectName(), "BriselUIClass");
  EXPECT_EQ(p.owner.widget(), p.panel.data());
  for (int i : {0, 1}) {
    ASSERT_NE(p.owner.cellGroup(i), nullptr);
    // As a child of the panel widget, the group is destroyed together with it.
    EXPECT_EQ(p.owner.cellGroup(i)->parent(), p.panel.data());
  }
  // An index past the two groups gives null instead of reading outside them.
  EXPECT_EQ(p.owner.cellGroup(2), nullptr);
  // The tool table binds these controls.
  const ToolControls& c = p.owner.toolControls();
  // These compare pointers: the table must name the very widgets of the form, not equal ones.
  EXPECT_EQ(c.penSize, p.ui.toolsPenSize);
  EXPECT_EQ(c.fromRow, p.ui.toolsFromW);
  EXPECT_EQ(c.flipRow, p.ui.widgetFlip);
  EXPECT_EQ(c.optionsGroup, p.ui.grpToolOption);
  EXPECT_EQ(c.defaults, p.ui.toolsDefaults);
}

// Slider limits of the rows that share the common report delay. The compact twins, whose names end
// in _2, must have the same limits as their full rows, because each pair shows one value.
TEST(BriselPanel, RowRanges) {
  BuiltPanel p;
  struct Row {
    TavroParam* row;
    int minimum, maximum;
  };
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
  // Ties the table to the panel's own count: a delayed row added to the panel must be added here
  // too, or the test stops at this line.
  ASSERT_EQ(std::size(rows), size_t(kPanelDelayedRows));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row->objectName().toStdString());
    EXPECT_EQ(r.row->slider()->minimum(), r.minimum);
    EXPECT_EQ(r.row->slider()->maximum(), r.maximum);
    EXPECT_EQ(r.row->delayTimer().interval(), kPanelDelayMs);
  }
  // The preview size row is not in the table: it must keep a delay of its own.
  EXPECT_NE(p.ui.previewSize->delayTimer().interval(), kPanelDelayMs);
}

// The rows hold whole numbers, and doubleValue() maps them linearly to the filter's units. Fade
// and fuzziness divide by 100; feathering runs from 0.5 to 5.5, so a step of 1 adds 0.05.
TEST(BriselPanel, MappedRowsGiveTheirDoubleValues) {
  BuiltPanel p;
  // The fade row cannot go below 10, its double value 0.1.
  p.ui.smoothOpacity->setIntValue(0);
  // 0 lies below the row's minimum and is raised to 10, and 10 / 100 gives the 0.1 checked next.
  EXPECT_EQ(p.ui.smoothOpacity->value(), 10);
  EXPECT_NEAR(p.ui.smoothOpacity->doubleValue(), 0.1, 1e-9);
  p.ui.smoothOpacity->setIntValue(100);
  EXPECT_NEAR(p.ui.smoothOpacity->doubleValue(), 1.0, 1e-9);
  p.ui.briselFeathering->setIntValue(0);
  EXPECT_NEAR(p.ui.briselFeathering->doubleValue(), 0.5, 1e-9);
  p.ui.briselFeathering->setIntValue(100);
  EXPECT_NEAR(p.ui.briselFeathering->doubleValue(), 5.5, 1e-9);
  p.ui.briselFuzziness->setIntValue(50);
  EXPECT_NEAR(p.ui.briselFuzziness->doubleValue(), 0.5, 1e-9);
}

TEST(BriselPanel, ShiftBoxesTakeMinusOneToOne) {
  BuiltPanel p;
  for (QDoubleSpinBox* s : {p.ui.vintageShift_X, p.ui.vintageShift_Y}) {
    EXPECT_DOUBLE_EQ(s->minimum(), -1.0);
    EXPECT_DOUBLE_EQ(s->maximum(), 1.0);
    EXPECT_DOUBLE_EQ(s->singleStep(), 0.01);
    // A value out of range is clamped, not refused: 1.7 becomes 1.0, and -2.0 below becomes -1.0.
    s->setValue(1.7);
    EXPECT_DOUBLE_EQ(s->value(), 1.0);
    s->setValue(-2.0);
    EXPECT_DOUBLE_EQ(s->value(), -1.0);
  }
}

// First a panel with every start value chosen away from its default, so that a setup field the
// panel ignored would show; then one with the default setup.
TEST(BriselPanel, CombosAndStartValues) {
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
    // The item data equals the index here, so the number reported for a chosen mask is the same
    // whichever of the two is read.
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
  // Each combo's window title repeats the text of the label beside it, so the two have to change
  // together.
  EXPECT_EQ(p.ui.toolsModeCombo->windowTitle(), p.ui.toolsModeLabel->text());
  EXPECT_EQ(p.ui.toolsFromCombo->windowTitle(), p.ui.toolsFromLabel->text());
  EXPECT_EQ(p.ui.previewSize->value(), 450);
  EXPECT_EQ(p.ui.previewSize->slider()->minimum(), 200);
  EXPECT_EQ(p.ui.previewSize->slider()->maximum(), 1000);

  // With the default setup the brush mode starts on the second item, "Normal", while the restore
  // source and the mask start on their first.
  BuiltPanel d;
  EXPECT_EQ(d.ui.toolsModeCombo->currentText(), "Normal");
  EXPECT_EQ(d.ui.toolsFromCombo->currentText(), "Original image");
  EXPECT_EQ(d.ui.briselShowMask->currentText(), "None");
  EXPECT_EQ(d.ui.previewSize->value(), 600);
  // These tool rows show percentages; the edge smoothing row below carries no unit.
  for (TavroParam* row :
       {d.ui.toolsPenHard, d.ui.toolsPenPress, d.ui.toolsPenOpacity, d.ui.toolsTolerance, d.ui.toolsPupilSize})
    EXPECT_EQ(row->units(), "%") << row->objectName().toStdString();
  EXPECT_EQ(d.ui.toolsEdgeSmooth->units(), "");
}

// Group 0 holds the automatic page's cells and group 1 the locked ones. Within a group the button
// id is the cell's index, 0 to 2, which lets a cell be found by number.
TEST(BriselPanel, ColourCells) {
  BuiltPanel p;
  const colorButton* autoCells[] = {p.ui.briselColor_1, p.ui.briselColor_2, p.ui.briselColor_3};
  const colorButton* lockedCells[] = {p.ui.lockedColor_1, p.ui.lockedColor_2, p.ui.lockedColor_3};
  for (int i = 0; i < 3; ++i) {
    for (const colorButton* c : {autoCells[i], lockedCells[i]}) {
      // Only the second and third cells can be transparent; the first has no alpha. That fits the
      // start colours below: an opaque first cell and alpha 0 in the other two.
      EXPECT_EQ(c->alphaEnabled(), i > 0) << c->objectName().toStdString();
      EXPECT_EQ(c->clickMode(), 1);
    }
    // QButtonGroup::id() takes a non-const pointer, hence the cast; nothing is modified.
    EXPECT_EQ(p.owner.cellGroup(0)->id(const_cast<colorButton*>(autoCells[i])), i);
    EXPECT_EQ(p.owner.cellGroup(1)->id(const_cast<colorButton*>(lockedCells[i])), i);
  }
  EXPECT_EQ(p.ui.lockedColor_1->color(), QColor(230, 200, 180));
  EXPECT_EQ(p.ui.lockedColor_2->color().alpha(), 0);
  EXPECT_EQ(p.ui.lockedColor_3->color().alpha(), 0);
  EXPECT_FALSE(p.ui.briselLockMode->isChecked());
  EXPECT_EQ(p.ui.stackedColors->currentIndex(), 0);
  // A click on a cell asks for a pick through its group, without a dialog.
  Reports reports(p.owner);
  p.ui.lockedColor_2->click();
  EXPECT_EQ(reports.take(), QStringList{"pick lockedColor_2"});
}

TEST(BriselPanel, ControlsReportWhatChanged) {
  BuiltPanel p;
  Reports reports(p.owner);
  // The value a compact row's twin shows when the report comes.
  int twinAtReport = -1;
  // Listens to the same signal to catch the full row's value at the moment of the report, since
  // reading it afterwards would not prove the order. A report from any other row sets it back to
  // -1, so the Detail case has to stay the last row case in the table.
  QObject::connect(&p.owner, &BriselPanel::rowChanged, &reports.context, [&](PanelRow row, int) {
    twinAtReport = row == PanelRow::Detail ? p.ui.smoothDetail->value() : -1;
  });
  // Sets the value and has the row report at once, so that no test has to wait for the delay
  // timer.
  const auto settle = [](TavroParam* row, int value) {
    row->setIntValue(value);
    row->calculateNowSignal();
  };
  // The cases run in order on one panel and their state carries over. A combo case must pick an
  // index other than the current one, or Qt emits nothing: the mask goes from 0 to 3, the source
  // from 0 to 1, the mode from 1 to 0.
  struct Case {
    std::function<void()> act;
    QStringList expected;
  };
  const Case cases[] = {
      {[&] { settle(p.ui.smoothAmount, 12); }, {"row BaseBlur 12"}},
      {[&] { settle(p.ui.smoothBigSpot, 40); }, {"row BigSpot 40"}},
      {[&] { settle(p.ui.smoothNoised, 5); }, {"row Noise 5"}},
      {[&] { settle(p.ui.smoothOpacity, 55); }, {"row Fade 55"}},
      {[&] { settle(p.ui.briselFuzziness, 60); }, {"row Fuzziness 60"}},
      {[&] { settle(p.ui.briselLatitude, 30); }, {"row Latitude 30"}},
      {[&] { settle(p.ui.briselFeathering, 70); }, {"row Feathering 70"}},
      {[&] { settle(p.ui.smoothDetail_2, 9); }, {"row Detail 9"}},
      {[&] { p.ui.briselShowMask->setCurrentIndex(3); }, {"mask 3"}},
      {[&] { emit p.ui.tonePaletteW->valueChanged(); }, {"option tonePaletteW"}},
      {[&] { emit p.ui.tonePaletteW->pickerClicked(p.ui.briselColor_1); }, {"pick briselColor_1"}},
      {[&] { emit p.ui.toolsPenSize->valueChanged(7); }, {"option toolsPenSize"}},
      {[&] { emit p.ui.toolsPatchSize->valueChanged(7); }, {"option toolsPatchSize"}},
      {[&] { emit p.ui.toolsPenScale->valueChanged(7); }, {"option toolsPenScale"}},
      {[&] { emit p.ui.toolsBlurRadius->valueChanged(7); }, {"option toolsBlurRadius"}},
      {[&] { p.ui.toolsFlipV->toggle(); }, {"option toolsFlipV"}},
      {[&] { p.ui.toolsLipGloss->toggle(); }, {"option toolsLipGloss"}},
      {[&] { p.ui.toolsFromCombo->setCurrentIndex(1); }, {"option toolsFromCombo"}},
      {[&] { p.ui.toolsModeCombo->setCurrentIndex(0); }, {"option toolsModeCombo"}},
      {[&] { emit p.ui.previewSize->valueChanged(300); }, {"size 300"}},
      {[&] { p.ui.btnRun->click(); }, {"run"}},
      {[&] { emit p.ui.buttonBox->accepted(); }, {"ok"}},
      {[&] { emit p.ui.buttonBox->rejected(); }, {"cancel"}},
      {[&] { emit p.ui.framePresets->CurrentChanged(4); }, {"preset 4"}},
      {[&] { emit p.ui.framePresets->PresetListChanged(); }, {"presets"}},
      {[&] { p.ui.toolsDefaults->click(); }, {"defaults"}},
  };
  for (const Case& c : cases) {
    c.act();
    // Compares the whole list, so a second report of the same change fails just as a missing one
    // does.
    EXPECT_EQ(reports.take(), c.expected) << c.expected.join(QLatin1Char(' ')).toStdString();
  }
  // The compact rows and the full ones show one value; the full row had it
  // before the report went out.
  EXPECT_EQ(p.ui.smoothDetail->value(), 9);
  // Still 9 because none of the cases after the Detail one sends a row report.
  EXPECT_EQ(twinAtReport, 9);
  // Now from the full row to its compact twin. The twin follows without a report of its own, so
  // there is one line and not two.
  settle(p.ui.smoothAmount, 20);
  EXPECT_EQ(p.ui.smoothAmount_2->value(), 20);
  EXPECT_EQ(reports.take(), QStringList{"row BaseBlur 20"});

  // The Correction and Effects rows are read on demand only.
  emit p.ui.correctContrast->valueChanged(5);
  // Emitted by hand, so that silence means no report is connected to them and not that a timer is
  // still pending.
  emit p.ui.effVintAmount->valueChanged(5);
  emit p.ui.effGlowOpacity_2->valueChanged(5);
  p.ui.correctReset->click();
  EXPECT_EQ(reports.take(), QStringList());
}

// Values written by the program must not look like the user's changes, or showing a record would
// set off the work that a change asks for. Each write is followed by an empty take() and then by a
// look at the controls.
TEST(BriselPanel, WritesFromCodeReportNothing) {
  BuiltPanel p;
  Reports reports(p.owner);
  BriselParams record;
  record.baseBlur = 22;
  record.detailBlur = 11;
  record.bigSpotBlur = 70;
  record.noiseAmount = 3;
  record.smoothFade = 0.4f;
  // Shown on the row as 25, and the latitude's 0.75 as 75.
  record.maskingFuzziness = 0.25f;
  record.maskingLatitude = 0.75f;
  record.maskingFeathering = 3.0f;  // 50 % of the radius 0.5..5.5
  record.maskingMethod = 2;
  record.maskingToneColor1 = 0xFF102030u;
  // A zero colour must come back as exactly 0, not as an opaque black.
  record.maskingToneColor2 = 0;
  record.maskingToneColor3 = 0xFF405060u;
  record.correctContrast = -20;
  record.glowIntensity = 35;
  record.vignetteAmount = 40;
  // Whole hundredths: 25 stands for 0.25 in the spin box, and -50 for -0.5.
  record.vignetteShiftX = 25;
  record.vignetteShiftY = -50;
  p.owner.showParams(record);
  p.owner.showPreviewSize(450);
  p.owner.showMaskDisplay(2);
  // Must come after showParams(), which writes the record's shift into the same boxes; the later
  // call wins.
  p.owner.showVignetteShift(QPointF(0.5, -0.25));
  EXPECT_EQ(reports.take(), QStringList());

  // The compact twins are up to date although no report went out, so the quiet writes have to set
  // both rows of a pair.
  EXPECT_EQ(p.ui.smoothAmount_2->value(), 22);
  EXPECT_EQ(p.ui.smoothDetail_2->value(), 11);
  EXPECT_EQ(p.ui.correctContrast_2->value(), -20);
  EXPECT_EQ(p.ui.effGlowOpacity_2->value(), 35);
  EXPECT_EQ(p.owner.previewSize(), 450);
  EXPECT_EQ(p.owner.maskDisplay(), 2);
  // The panel's part comes back as it went in; the rest of the record stays.
  BriselParams back;
  // A marker: the contrast row stops at 50, so 99 cannot come from the panel. If it survives,
  // readParams() left the field alone.
  back.correctContrast = 99;
  p.owner.readParams(back);
  EXPECT_EQ(back.baseBlur, 22);
  EXPECT_EQ(back.detailBlur, 11);
  EXPECT_EQ(back.bigSpotBlur, 70);
  EXPECT_EQ(back.noiseAmount, 3);
  EXPECT_FLOAT_EQ(back.smoothFade, 0.4f);
  EXPECT_FLOAT_EQ(back.maskingFuzziness, 0.25f);
  EXPECT_FLOAT_EQ(back.maskingLatitude, 0.75f);
  EXPECT_FLOAT_EQ(back.maskingFeathering, 3.0f);
  EXPECT_EQ(back.maskingMethod, 2);
  EXPECT_EQ(back.maskingToneColor1, 0xFF102030u);
  EXPECT_EQ(back.maskingToneColor2, 0u);
  EXPECT_EQ(back.maskingToneColor3, 0xFF405060u);
  EXPECT_EQ(back.correctContrast, 99);
  // The vignette: the record's shift went into the spin boxes as hundredths,
  // the frame's point replaced it.
  const VignetteRecord v = p.owner.vignette();
  // The amount is still the record's 40, while the shift is the point given last: 0.5 * 100 = 50
  // and -0.25 * 100 = -25.
  EXPECT_EQ(v.amount, 40);
  EXPECT_EQ(v.shiftX, 50);
  EXPECT_EQ(v.shiftY, -25);

  // Preset rows: a code the preset lacks gives the row's start value; the
  // compact rows follow; eight codes come back.
  Tavro::XmlTools::Preset preset;
  // Only two codes are set. The other rows still hold the record's values, detail 11 and fade 40
  // among them, so the 0 and 100 checked below prove a reset and not an untouched row.
  preset.setInt(kSSm, 27);
  preset.setInt(kMLa, 10);
  p.owner.showPresetRows(preset);
  EXPECT_EQ(reports.take(), QStringList());
  EXPECT_EQ(p.ui.smoothAmount_2->value(), 27);
  EXPECT_EQ(p.ui.smoothDetail->value(), 0);
  EXPECT_EQ(p.ui.smoothOpacity->value(), 100);
  EXPECT_EQ(p.ui.briselFeathering->value(), 30);
  Tavro::XmlTools::Preset out;
  p.owner.readPresetRows(out);
  EXPECT_EQ(out.options.size(), 8);
  // The default of -1 tells a code that was not written from one written as 0. kMFu was not in the
  // preset, yet comes out as 100, its row's start value.
  EXPECT_EQ(out.intValue(kSSm, -1), 27);
  EXPECT_EQ(out.intValue(kMLa, -1), 10);
  EXPECT_EQ(out.intValue(kMFu, -1), 100);
}

// Follows the colours between the two sets of cells: the lock goes on, the locked colours move to
// the manual cells, a manual edit breaks the match, and the manual colours are copied back.
TEST(BriselPanel, LockedColoursTakeOverTheManualCells) {
  BuiltPanel p;
  Reports reports(p.owner);
  EXPECT_FALSE(p.owner.colourLockOn());
  // Switching the box itself counts as the user's change and is reported, unlike showColourLock()
  // further down.
  p.ui.briselLockMode->setChecked(true);
  EXPECT_TRUE(p.owner.colourLockOn());
  EXPECT_EQ(reports.take(), QStringList{"lock 1"});
  // The cells start alike, but in the automatic mode they never match.
  EXPECT_FALSE(p.owner.lockedColoursMatch());
  // A locked cell's colour waits for the lock's take-over.
  p.ui.lockedColor_2->setColor(QColor(1, 2, 3));
  EXPECT_EQ(reports.take(), QStringList());
  // Selects the manual mode and copies the locked cells into the manual ones in one quiet step.
  p.owner.takeLockedColours();
  EXPECT_TRUE(p.ui.briselManual->isChecked());
  EXPECT_EQ(p.ui.briselColor_2->color(), QColor(1, 2, 3));
  EXPECT_TRUE(p.owner.lockedColoursMatch());
  EXPECT_EQ(reports.take(), QStringList());
  // Changing a manual cell in the manual mode is reported at once, where a locked cell's change
  // above was not.
  p.ui.briselColor_3->setColor(QColor(9, 9, 9));
  EXPECT_FALSE(p.owner.lockedColoursMatch());
  EXPECT_EQ(reports.take(), QStringList{"colour"});
  // Kept the other way round, quietly.
  p.owner.keepManualColours();
  EXPECT_TRUE(p.owner.lockedColoursMatch());
  // Shows a lock state without a "lock" report. Off brings back page 0 and enables the automatic
  // choice; on turns to page 1 and disables the manual one.
  p.owner.showColourLock(false);
  EXPECT_EQ(p.ui.stackedColors->currentIndex(), 0);
  EXPECT_TRUE(p.ui.briselAuto->isEnabled());
  p.owner.showColourLock(true);
  EXPECT_EQ(p.ui.stackedColors->currentIndex(), 1);
  EXPECT_FALSE(p.ui.briselManual->isEnabled());
  EXPECT_EQ(reports.take(), QStringList());
}

TEST(BriselPanel, RunModeStrip) {
  BriselPanelSetup setup;
  setup.runMode = 2;
  BuiltPanel p(setup);
  Reports reports(p.owner);
  EXPECT_TRUE(p.ui.widgetInnerCtrl->isHidden());
  // click() fires on a hidden button too as long as it is enabled, so the empty list shows that
  // the strip's reports are not connected, not merely that it is out of sight.
  p.ui.btnRun->click();
  EXPECT_EQ(reports.take(), QStringList());
  // Mode 1: shown and reporting once, however often it is switched on.
  Tavro::Test::LogCapture log;
  // The capture starts before the first switch so that it covers each connect and disconnect. Two
  // calls in a row must not connect twice, or one click would give "run" two times.
  p.owner.setInnerControlStrip(true);
  p.owner.setInnerControlStrip(true);
  EXPECT_FALSE(p.ui.widgetInnerCtrl->isHidden());
  p.ui.btnRun->click();
  emit p.ui.buttonBox->accepted();
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(reports.take(), (QStringList{"run", "ok"}));
  // Switching off has to drop the connections as well as hide the strip, as the click and the
  // rejection below check.
  p.owner.setInnerControlStrip(false);
  EXPECT_TRUE(p.ui.widgetInnerCtrl->isHidden());
  p.ui.btnRun->click();
  emit p.ui.buttonBox->rejected();
  EXPECT_EQ(reports.take(), QStringList());
  EXPECT_EQ(PanelTest::connectWarnings(log), 0);
}

TEST(BriselPanel, ProductArrangement) {
  BuiltPanel p;
  // isHidden() looks at the widget's own flag. The panel is never shown in this test, so
  // isVisible() would be false for everything and prove nothing.
  EXPECT_TRUE(p.ui.tabWidget->isHidden());
  // The smoothing page was taken out of the tab widget and put first in the outer layout, so it
  // stays in view while the tabs are hidden.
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
  EXPECT_FALSE(p.ui.tabSmooth->isHidden());
  EXPECT_TRUE(p.ui.grpSmoothing_2->isHidden());
  // Express: only the two compact rows, and no mask shown.
  p.ui.briselShowMask->setCurrentIndex(1);
  Reports reports(p.owner);
  p.owner.setExpressMode(true);
  EXPECT_TRUE(p.ui.tabSmooth->isHidden());
  EXPECT_FALSE(p.ui.grpSmoothing_2->isHidden());
  EXPECT_EQ(p.owner.maskDisplay(), 0);
  // Going express is not a quiet write: the mask's reset is reported like a user's choice.
  EXPECT_EQ(reports.take(), QStringList{"mask 0"});
}

TEST(BriselPanel, RetranslateContextsAndStrengthCaption) {
  BuiltPanel p;
  ContextTranslator translator;
  // Installed for the whole application, so it is removed at the end, or the marked texts would
  // reach the tests that follow. The panel was built before this and starts with plain texts.
  QCoreApplication::installTranslator(&translator);
  struct Case {
    int tool;
    const char* caption;
    const char* tip;
  };
  const Case cases[] = {
      {6, "BriselUIClass|Strength", "BriselUIClass|toolStrength_HINT"},
      {12, "BriselUIClass|Strength", "BriselUIClass|toolStrength_HINT"},
      {2, "BriselUIClass|Opacity", "BriselUIClass|toolOpacity_HINT"},
      {0, "BriselUIClass|Opacity", "BriselUIClass|toolOpacity_HINT"},
  };
  for (const Case& c : cases) {
    // The opacity row's caption depends on the tool: 6 and 12 call it "Strength", 2 and 0
    // "Opacity". The order also checks that the caption changes back after a strength tool.
    p.owner.retranslate(c.tool);
    EXPECT_EQ(p.ui.toolsPenOpacity->text(), c.caption) << c.tool;
    EXPECT_EQ(p.ui.toolsPenOpacity->statusTip(), c.tip) << c.tool;
    EXPECT_EQ(p.ui.toolsPenOpacity->units(), "%");
  }
  EXPECT_EQ(p.ui.smoothAmount->text(), "BriselUIClass|Base Blur");
  EXPECT_EQ(p.ui.smoothAmount->statusTip(), "BriselUIClass|hpassBase_HINT");
  EXPECT_EQ(p.ui.boxRunOptions->text(), "BriselUIClass|Run Options");
  EXPECT_EQ(p.ui.briselShowMask->itemText(3), "BriselUIClass|Transparent");
  EXPECT_EQ(p.ui.toolsFromCombo->itemText(0), "BriselUIClass|Original image");
  EXPECT_EQ(p.ui.toolsFromCombo->windowTitle(), "BriselUIClass|Restore from");
  // The tool options take their texts from the "Brushes" context with a tool's name as
  // disambiguation. Moving such a lookup to the form's context would lose the existing
  // translation.
  EXPECT_EQ(p.ui.toolsUselast->text(), "Brushes|Aligned#HealingBrush");
  EXPECT_EQ(p.ui.toolsUselast->statusTip(), "Brushes|HealingBrush_HINT_Aligned");
  EXPECT_EQ(p.ui.toolsPenScale->text(), "Brushes|Scaling, %#CloneStamp");
  EXPECT_EQ(p.ui.toolsFlipH->statusTip(), "Brushes|CloneStamp_HINT_flipHor");
  // Without a mark: this text does not go through the translator.
  EXPECT_EQ(p.ui.label->text(), "X:");
  QCoreApplication::removeTranslator(&translator);
}

// Saves a picture of the full panel and one of the express arrangement. The test checks that both
// are written and compares them with nothing.
TEST(BriselPanel, Screenshot) {
  // The style needs the application object.
  Tavro::Test::EnsureApplication();
  WidgetTest::ProductStyle style(1.0);
  BuiltPanel p;
  p.panel->resize(260, p.panel->sizeHint().height());
  p.panel->show();
  // A grab before the window is exposed may miss the final layout. The limit is 60 seconds, after
  // which the test stops.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.panel, 60000));
  QCoreApplication::processEvents();
  const QImage shot = p.panel->grab().toImage();
  EXPECT_TRUE(Tavro::Test::savePicture(shot, PanelTest::screenshotPath("BriselUI-panel.png")));
  p.owner.setExpressMode(true);
  // Hiding and showing rows only posts layout requests; they have to be handled before the second
  // grab, or it could show the old arrangement.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Tavro::Test::savePicture(p.panel->grab().toImage(), PanelTest::screenshotPath("BriselUI-express.png")));
}

}  // namespace
