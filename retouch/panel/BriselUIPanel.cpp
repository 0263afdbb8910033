/*
 * Builds the panel in one pass and later adjusts its strip, smoothing layout and texts. The build
 * runs in a fixed order: the form, then ranges and start values, then connections to the filter,
 * and the presets once the rows can take values. Start values precede the matching connections, so
 * the filter does not take them for user input. Connections are made by signal and slot name, so a
 * renamed slot still compiles and fails only at run time. With no filter the panel is still built,
 * but unconnected.
 */
#include "retouch/panel/BriselUIPanel.h"

#include "presets/PresetsComboUI.h"
#include "retouch/panel/ui_BriselUI.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"
#include "style/StyleScaling.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QTimer>

namespace Tavro::Document::Filters {

namespace {

constexpr const char* kContext = "BriselUIClass";
constexpr const char* kBrushContext = "Brushes";
constexpr int kTabEffects = 2;
constexpr double kShiftLimit = 1.0;
constexpr double kShiftStep = 0.01;
constexpr int kPreviewMinimum = 200;
constexpr int kPreviewMaximum = 1000;
constexpr int kPreviewStep = 50;
constexpr int kRunIconSide = 24;
const QColor kLockedStartColor(230, 200, 180);

// Translates at the time of the call, so the same stored source text gives new words after a
// language change.
QString tr(const char* text) {
  return QCoreApplication::translate(kContext, text);
}

// Position is meaning here: the index of an entry is what the setup passes in and what the
// filter's slot receives, so entries must not be reordered. The counts given to fillCombo and
// retitleCombo are written by hand and must follow the arrays' lengths.
const char* const kShowMaskItems[] = {
    QT_TRANSLATE_NOOP("BriselUIClass", "None"), QT_TRANSLATE_NOOP("BriselUIClass", "White"),
    QT_TRANSLATE_NOOP("BriselUIClass", "Black"), QT_TRANSLATE_NOOP("BriselUIClass", "Transparent")};
const char* const kModeItems[] = {QT_TRANSLATE_NOOP("BriselUIClass", "Overlay"),
                                  QT_TRANSLATE_NOOP("BriselUIClass", "Normal")};
const char* const kFromItems[] = {QT_TRANSLATE_NOOP("BriselUIClass", "Original image"),
                                  QT_TRANSLATE_NOOP("BriselUIClass", "Result of processing")};

// Each item's data equals its index. Clearing and adding moves the current index, so this runs
// before the combo is connected to the filter.
void fillCombo(QComboBox* combo, const char* const* items, int count) {
  combo->clear();
  for (int i = 0; i < count; ++i) combo->addItem(tr(items[i]), i);
}

// Changes the texts in place. Refilling would lose the user's selection and report index changes
// to the filter. The second bound covers a combo that holds fewer items than the table.
void retitleCombo(QComboBox* combo, const char* const* items, int count) {
  for (int i = 0; i < count && i < combo->count(); ++i) combo->setItemText(i, tr(items[i]));
}

void setRanges(const Ui::BriselUIClass& ui) {
  struct Row {
    TavroParam* row;
    int minimum, maximum;
    bool mapped;
    double doubleMinimum, doubleMaximum;
  };
  // The table must have exactly kPanelDelayedRows entries. One more does not compile, and one
  // fewer leaves a null row that the loops below would use.
  const Row rows[kPanelDelayedRows] = {
      {ui.smoothAmount, 0, 30, false, 0, 0},       {ui.smoothAmount_2, 0, 30, false, 0, 0},
      {ui.smoothDetail, 0, 50, false, 0, 0},       {ui.smoothDetail_2, 0, 50, false, 0, 0},
      {ui.smoothBigSpot, 0, 100, false, 0, 0},     {ui.smoothNoised, 0, 40, false, 0, 0},
      {ui.smoothOpacity, 10, 100, true, 0.1, 1.0}, {ui.briselFuzziness, 0, 100, true, 0.0, 1.0},
      {ui.briselLatitude, 0, 100, true, 0.0, 1.0}, {ui.briselFeathering, 0, 100, true, 0.5, 5.5},
      {ui.correctSharpness, -50, 50, false, 0, 0}, {ui.correctBrightness, -100, 100, false, 0, 0},
      {ui.correctContrast, -50, 50, false, 0, 0},  {ui.correctContrast_2, -50, 50, false, 0, 0},
      {ui.correctHue, -100, 100, false, 0, 0},     {ui.correctSaturation, -100, 100, false, 0, 0},
      {ui.effGlowOpacity, 0, 100, false, 0, 0},    {ui.effGlowOpacity_2, 0, 100, false, 0, 0},
      {ui.effVintAmount, 0, 100, false, 0, 0},     {ui.effVintMidp, 0, 100, false, 0, 0},
      {ui.effVintRndss, -100, 100, false, 0, 0},   {ui.effVintFeather, 0, 100, false, 0, 0},
  };
  for (const Row& r : rows) {
    // A mapped row gets a fractional range beside its whole-number one: briselFeathering runs from
    // 0 to 100 on the row and from 0.5 to 5.5 in the record. The two must match what readParams
    // and showParams expect of doubleValue.
    if (r.mapped)
      r.row->setRange(r.minimum, r.maximum, r.doubleMinimum, r.doubleMaximum);
    else
      r.row->setRange(r.minimum, r.maximum);
  }
  for (QDoubleSpinBox* s : {ui.vintageShift_X, ui.vintageShift_Y}) {
    s->setRange(-kShiftLimit, kShiftLimit);
    // One step of 0.01 equals one unit of the record's shift, which is kept in hundredths.
    s->setSingleStep(kShiftStep);
  }
  for (const Row& r : rows) r.row->setTimerInterval(kPanelDelayMs);
}

// The panel is the group's parent and so deletes it. Button ids 0 to 2 match the cell's place in
// the row.
QButtonGroup* makeCellGroup(QWidget* panel, colorButton* const cells[3]) {
  auto* group = new QButtonGroup(panel);
  for (int i = 0; i < 3; ++i) {
    // The first cell always holds a colour; the others may be empty (transparent).
    cells[i]->setAlphaEnabled(i > 0);
    cells[i]->setClickMode(1);
    group->addButton(cells[i], i);
  }
  return group;
}

}  // namespace

QWidget* buildBriselPanel(Ui::BriselUIClass& ui, const BriselPanelSetup& setup, QButtonGroup* pickGroups[2]) {
  QObject* filter = setup.filter;
  auto* panel = new QWidget();
  // At this point the panel is an empty widget, so the callback may store the pointer but must not
  // expect controls in it.
  if (setup.adoptPanel) setup.adoptPanel(panel);
  ui.setupUi(panel);
  // A zero delay runs the slot once control is back in the event loop, when the build has
  // finished. With the filter as receiver, the call is dropped if the filter is destroyed first.
  if (filter) QTimer::singleShot(0, filter, SLOT(Retranslate()));

  for (QFrame* line : {ui.line_1, ui.line_2, ui.line_3, ui.line_4}) Style::makeLine(line, true);

  ui.tabWidget->setTabShape(QTabWidget::Rounded);
  ui.tabWidget->setUsesScrollButtons(false);
  Style::setButtonShape(ui.tabWidget, Style::Shape::BorderOver);

  // Done before the rows are connected, so a value that moves because of its new range is not
  // reported to the filter.
  setRanges(ui);

  colorButton* const autoCells[3] = {ui.briselColor_1, ui.briselColor_2, ui.briselColor_3};
  colorButton* const lockedCells[3] = {ui.lockedColor_1, ui.lockedColor_2, ui.lockedColor_3};
  pickGroups[0] = makeCellGroup(panel, autoCells);
  pickGroups[1] = makeCellGroup(panel, lockedCells);
  // Both rows start with the parameter record's tone colours: the panel is
  // read back into the record as soon as the first preset is applied, and
  // the form's own cell colour must not reach the run.
  for (colorButton* const* row : {autoCells, lockedCells}) {
    // Read back by readParams, this start state gives 0xFFE6C8B4 for the first tone colour and 0
    // for the other two.
    row[0]->setColor(kLockedStartColor);
    row[1]->setColor(QColor(Qt::transparent));
    row[2]->setColor(QColor(Qt::transparent));
  }
  // The lock button and the page must agree from the start: unlocked goes with page 0, as in
  // showColourLock.
  ui.briselLockMode->setChecked(false);
  ui.stackedColors->setCurrentIndex(0);

  fillCombo(ui.briselShowMask, kShowMaskItems, 4);
  // Set before maskBtnClicked is connected further down, so the start index causes no mask change.
  ui.briselShowMask->setCurrentIndex(setup.showMask);

  if (filter) {
    for (TavroParam* row : {ui.smoothAmount, ui.smoothDetail, ui.smoothBigSpot, ui.smoothNoised, ui.smoothOpacity})
      QObject::connect(row, SIGNAL(valueChanged(int)), filter, SLOT(OnFilterValueChanged()));
    for (TavroParam* row : {ui.briselFuzziness, ui.briselLatitude, ui.briselFeathering})
      QObject::connect(row, SIGNAL(valueChanged(int)), filter, SLOT(OnMaskValueChanged()));
  }
  // The automatic/manual choice and the colour cells stay hidden in this product.
  ui.grpMakeMode->hide();

  if (filter) {
    if (setup.eyeDropTool)
      QObject::connect(setup.eyeDropTool, SIGNAL(colorSelected(QColor)), filter, SLOT(colorSelected(QColor)));
    // Both groups report to one slot, which gets the clicked button itself. Ids would not do,
    // since 0 to 2 occur in each group.
    for (QButtonGroup* g : {pickGroups[0], pickGroups[1]})
      QObject::connect(g, SIGNAL(buttonClicked(QAbstractButton*)), filter, SLOT(pickerClicked(QAbstractButton*)));
    QObject::connect(ui.briselShowMask, SIGNAL(currentIndexChanged(int)), filter, SLOT(maskBtnClicked(int)));
    // The compact rows report through the same slot as the full ones. readParams reads only
    // smoothAmount and smoothDetail, so a change made here has to be copied to those before it
    // counts.
    QObject::connect(ui.smoothAmount_2, SIGNAL(valueChanged(int)), filter, SLOT(OnFilterValueChanged()));
    QObject::connect(ui.smoothDetail_2, SIGNAL(valueChanged(int)), filter, SLOT(OnFilterValueChanged()));
  }

  fillCombo(ui.toolsModeCombo, kModeItems, 2);
  fillCombo(ui.toolsFromCombo, kFromItems, 2);
  ui.toolsModeCombo->setWindowTitle(ui.toolsModeLabel->text());
  ui.toolsFromCombo->setWindowTitle(ui.toolsFromLabel->text());
  // With the default setup, brushMode 1 selects "Normal" and restoreSource 0 selects "Original
  // image".
  ui.toolsModeCombo->setCurrentIndex(setup.brushMode);
  ui.toolsFromCombo->setCurrentIndex(setup.restoreSource);
  for (TavroParam* row : {ui.toolsPenHard, ui.toolsPenPress, ui.toolsPenOpacity, ui.toolsTolerance, ui.toolsPupilSize})
    row->setUnits(QStringLiteral("%"));
  if (filter) {
    QObject::connect(ui.tonePaletteW, SIGNAL(pickerClicked(QAbstractButton*)), filter,
                     SLOT(pickerClicked(QAbstractButton*)));
    QObject::connect(ui.tonePaletteW, SIGNAL(valueChanged()), filter, SLOT(OnToolValueChanged()));
    // The casts give the list a single element type. QWidget needs no valueChanged of its own,
    // because the signal is looked up by name in the object's actual class at run time.
    for (QWidget* row : {static_cast<QWidget*>(ui.toolsPenSize), static_cast<QWidget*>(ui.toolsPenHard),
                         static_cast<QWidget*>(ui.toolsPenPress), static_cast<QWidget*>(ui.toolsPenOpacity),
                         static_cast<QWidget*>(ui.toolsEdgeSmooth), static_cast<QWidget*>(ui.toolsTolerance),
                         static_cast<QWidget*>(ui.toolsPatchSize), static_cast<QWidget*>(ui.toolsPupilSize),
                         static_cast<QWidget*>(ui.toolsBlurRadius), static_cast<QWidget*>(ui.toolsPenScale)})
      QObject::connect(row, SIGNAL(valueChanged(int)), filter, SLOT(OnToolValueChanged()));
    for (QCheckBox* box : {ui.toolsLipGloss, ui.toolsUselast, ui.toolsFlipH, ui.toolsFlipV})
      QObject::connect(box, SIGNAL(toggled(bool)), filter, SLOT(OnToolValueChanged()));
    for (QComboBox* combo : {ui.toolsModeCombo, ui.toolsFromCombo})
      QObject::connect(combo, SIGNAL(currentIndexChanged(int)), filter, SLOT(OnToolValueChanged()));
  }

  // The range comes first so that the start size is set against the right limits, and the
  // connection comes last so that setting it is not reported as an option change.
  ui.previewSize->setRange(kPreviewMinimum, kPreviewMaximum);
  ui.previewSize->setSteps(kPreviewStep);
  ui.previewSize->setIntValue(setup.previewSize);
  if (filter) QObject::connect(ui.previewSize, SIGNAL(valueChanged(int)), filter, SLOT(OnOptionValueChanged()));

  ui.btnRun->setCheckable(false);
  ui.btnRun->setIconSize(QSize(kRunIconSide, kRunIconSide));
  Style::setButtonIcon(ui.btnRun, "tools/run", "");

  // Only runMode 1 starts with the strip. Otherwise it stays hidden and its buttons unconnected
  // until setInnerControlStrip is called with true.
  const bool strip = setup.runMode == 1;
  ui.widgetInnerCtrl->setVisible(strip);
  ui.widgetInnerCtrl->setEnabled(strip);
  if (strip) setInnerControlStrip(ui, filter, true);

  ui.tabWidget->hide();
  // removeTab takes the page out without deleting it, and insertWidget then gives it a new parent.
  // The smoothing page thus stays usable although the tab widget around it is hidden.
  ui.tabWidget->removeTab(ui.tabWidget->indexOf(ui.tabSmooth));
  ui.verticalLayout_9->insertWidget(0, ui.tabSmooth);
  ui.grpCorrect_2->hide();
  ui.grpGlow_2->hide();
  setPanelExpressMode(ui, setup.expressMode);

  // The callbacks must be in place before loadPresets runs, because filling the combo already
  // applies the selected preset through them.
  if (setup.presetToScreen || setup.presetFromScreen)
    ui.framePresets->setCallbacks(setup.presetToScreen, setup.presetFromScreen);
  if (filter) {
    QObject::connect(ui.framePresets, SIGNAL(CurrentChanged(int)), filter, SLOT(my_comboPresets_changed(int)));
    QObject::connect(ui.framePresets, SIGNAL(PresetListChanged()), filter, SLOT(my_presetList_changed()));
  }
  // Comes after ranges, start colours and connections: a preset applied here writes the rows, and
  // the panel may be read back into the record right away.
  if (setup.loadPresets) setup.loadPresets();

  // Freezes the height at the present size hint, so later changes to the content, such as longer
  // translated texts, do not resize the group.
  ui.grpRunOption->setFixedHeight(ui.grpRunOption->sizeHint().height());
  ui.grpToolOption->setFixedHeight(ui.grpToolOption->sizeHint().height());

  ui.boxRunOptions->setContent(ui.grpRunOption, true);
  ui.boxRunOptions->setAnimated(false);
  ui.boxRunOptions->doExpand(true, false);
  ui.boxRunOptions->setText(QCoreApplication::translate("BriselUIClass", "Run Options"));
  ui.boxRunOptions->body()->setContentsMargins(0, 2, 0, 2);
  ui.boxToolParams->setContent(ui.grpToolOption, true);
  ui.boxToolParams->setAnimated(false);
  ui.boxToolParams->doExpand(true, false);
  ui.boxToolParams->setText(QCoreApplication::translate("BriselUIClass", "Tool Options"));
  // The tool options are built expanded but start hidden together with their separator line, and
  // nothing later in this function shows them.
  ui.boxToolParams->hide();
  ui.toolBoxLine->hide();

  if (filter) QObject::connect(ui.toolsDefaults, SIGNAL(clicked()), filter, SLOT(OnToolDefaultsClicked()));
  return panel;
}

// Visibility changes even without a filter; only the connections need one.
void setInnerControlStrip(const Ui::BriselUIClass& ui, QObject* filter, bool shown) {
  if (!ui.widgetInnerCtrl) return;
  ui.widgetInnerCtrl->setVisible(shown);
  ui.widgetInnerCtrl->setEnabled(shown);
  if (!filter) return;
  // Unique connections: a second switch to the same mode connects nothing twice.
  if (shown) {
    QObject::connect(ui.btnRun, SIGNAL(clicked()), filter, SLOT(OnCheckAndCalcResult()), Qt::UniqueConnection);
    QObject::connect(ui.buttonBox, SIGNAL(accepted()), filter, SLOT(OnExitAccepted()), Qt::UniqueConnection);
    QObject::connect(ui.buttonBox, SIGNAL(rejected()), filter, SLOT(OnExitCanceled()), Qt::UniqueConnection);
  } else {
    // Each call names its slot, so other connections of the same buttons stay in place.
    QObject::disconnect(ui.btnRun, SIGNAL(clicked()), filter, SLOT(OnCheckAndCalcResult()));
    QObject::disconnect(ui.buttonBox, SIGNAL(accepted()), filter, SLOT(OnExitAccepted()));
    QObject::disconnect(ui.buttonBox, SIGNAL(rejected()), filter, SLOT(OnExitCanceled()));
  }
}

// Exactly one of the two smoothing layouts is visible. No values are copied on a switch, since
// showParams and showPresetRows fill the rows of both.
void setPanelExpressMode(const Ui::BriselUIClass& ui, bool express) {
  if (!ui.tabSmooth) return;
  ui.tabSmooth->setVisible(!express);
  ui.grpSmoothing_2->setVisible(express);
}

void retranslateBriselPanel(Ui::BriselUIClass& ui, QWidget* panel, int currentTool) {
  if (!panel) return;
  // Must run first: it puts the form's own texts back, which would wipe the captions set below.
  // For tools other than the two tested next, the form's opacity caption simply stands.
  ui.retranslateUi(panel);
  if (currentTool == kStrengthToolTeeth || currentTool == kStrengthToolHistory) {
    ui.toolsPenOpacity->setUnits(QStringLiteral("%"));
    ui.toolsPenOpacity->setText(QCoreApplication::translate("BriselUIClass", "Strength"));
    ui.toolsPenOpacity->setStatusTip(QCoreApplication::translate("BriselUIClass", "toolStrength_HINT"));
  }
  ui.boxRunOptions->setText(QCoreApplication::translate("BriselUIClass", "Run Options"));
  ui.boxToolParams->setText(QCoreApplication::translate("BriselUIClass", "Tool Options"));
  retitleCombo(ui.briselShowMask, kShowMaskItems, 4);
  // The title is copied from the label, so it has to follow retranslateUi to pick up the new
  // language.
  ui.toolsModeCombo->setWindowTitle(ui.toolsModeLabel->text());
  retitleCombo(ui.toolsModeCombo, kModeItems, 2);
  ui.toolsFromCombo->setWindowTitle(ui.toolsFromLabel->text());
  retitleCombo(ui.toolsFromCombo, kFromItems, 2);
  // The third argument is part of the lookup key: it tells this "Aligned" from the same word used
  // elsewhere in the "Brushes" context, and a changed value falls out of the existing
  // translations.
  ui.toolsUselast->setText(QCoreApplication::translate("Brushes", "Aligned", "HealingBrush"));
  ui.toolsUselast->setStatusTip(QCoreApplication::translate("Brushes", "HealingBrush_HINT_Aligned"));
  ui.toolsFlipH->setText(QCoreApplication::translate("Brushes", "Horizontal Flip", "CloneStamp"));
  ui.toolsFlipV->setText(QCoreApplication::translate("Brushes", "Vertical Flip", "CloneStamp"));
  ui.toolsPenScale->setText(QCoreApplication::translate("Brushes", "Scaling, %", "CloneStamp"));
  ui.toolsFlipH->setStatusTip(QCoreApplication::translate("Brushes", "CloneStamp_HINT_flipHor"));
  ui.toolsFlipV->setStatusTip(QCoreApplication::translate("Brushes", "CloneStamp_HINT_flipVert"));
  ui.toolsPenScale->setStatusTip(QCoreApplication::translate("Brushes", "CloneStamp_HINT_Scaling"));
}

}  // namespace Tavro::Document::Filters
