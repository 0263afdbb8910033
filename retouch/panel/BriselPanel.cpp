// The panel's build and arrangement: ranges, items, start colours, the
// product's arrangement, the links from the form's widgets to the panel's
// signals, and the texts that the form's own retranslation does not set.

#include "retouch/panel/BriselPanel.h"

#include "presets/PresetsComboUI.h"
#include "retouch/panel/ui_BriselUI.h"
#include "style/StyleIcons.h"
#include "style/StyleOptions.h"
#include "style/StyleScaling.h"

#include <QButtonGroup>
#include <QCoreApplication>

namespace Tavro::Document::Filters {

namespace {

// The QT_TRANSLATE_NOOP tables below repeat this context as a literal, because the text extractor
// reads literals only. Both spellings must stay equal: a lookup under another context finds no
// entry and gives back the English source text.
constexpr const char* kContext = "BriselUIClass";
constexpr double kShiftLimit = 1.0;
constexpr double kShiftStep = 0.01;
constexpr int kPreviewMinimum = 200;
constexpr int kPreviewMaximum = 1000;
constexpr int kPreviewStep = 50;
constexpr int kRunIconSide = 24;
const QColor kLockedStartColor(230, 200, 180);

// The form's own context: the panel's class would translate in its own.
QString formText(const char* text) {
  return QCoreApplication::translate(kContext, text);
}

// The position is the meaning: an item's index is the mask display number that maskDisplayChosen
// reports, so White must stay 1 and Transparent 3. The calls of fillCombo and retitleCombo pass
// the length by hand, so a new item needs the 4 changed in both.
const char* const kShowMaskItems[] = {
    QT_TRANSLATE_NOOP("BriselUIClass", "None"), QT_TRANSLATE_NOOP("BriselUIClass", "White"),
    QT_TRANSLATE_NOOP("BriselUIClass", "Black"), QT_TRANSLATE_NOOP("BriselUIClass", "Transparent")};
const char* const kModeItems[] = {QT_TRANSLATE_NOOP("BriselUIClass", "Overlay"),
                                  QT_TRANSLATE_NOOP("BriselUIClass", "Normal")};
const char* const kFromItems[] = {QT_TRANSLATE_NOOP("BriselUIClass", "Original image"),
                                  QT_TRANSLATE_NOOP("BriselUIClass", "Result of processing")};

// Clearing first makes a refill give the same items again, and each item carries its index as
// data. The first item added to an empty combo becomes current and signals that, so build fills
// each combo before it links the combo's index signal.
void fillCombo(QComboBox* combo, const char* const* items, int count) {
  combo->clear();
  for (int i = 0; i < count; ++i) combo->addItem(formText(items[i]), i);
}

// Changes the texts in place, which keeps the current index and the item data. Clearing and
// refilling would drop the user's choice back to item 0 and report it as a change. The second
// bound lets a combo with fewer items than the table pass.
void retitleCombo(QComboBox* combo, const char* const* items, int count) {
  for (int i = 0; i < count && i < combo->count(); ++i) combo->setItemText(i, formText(items[i]));
}

// The group becomes a child of the panel widget and goes with it. A cell's id in the group is its
// position, 0 to 2. The 3 in the parameter is not enforced by the compiler, so callers must pass
// at least three cells.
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

BriselPanel::BriselPanel() = default;

BriselPanel::~BriselPanel() = default;

QWidget* BriselPanel::widget() const {
  return m_widget;
}

// Gives the 22 delayed rows their ranges and their common delay. It needs the widgets that setupUi
// makes, and build calls it before connectRows so that a value moved by a new range is not
// reported as a change.
void BriselPanel::setRanges() {
  const Ui::BriselUIClass& ui = *m_ui;
  struct Row {
    TavroParam* row;
    int minimum, maximum;
    bool mapped;
    double doubleMinimum, doubleMaximum;
  };
  // The table and kPanelDelayedRows must change together. One row too many does not compile, but
  // one too few leaves a last entry with a null row, which the loops below would dereference. The
  // full and compact rows of base blur (0 to 30) and detail (0 to 50) have equal ranges because
  // connectRows copies values between them.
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
    // A mapped row also gets the real values of its two ends: feathering runs from 0 to 100 on the
    // slider and stands for 0.5 to 5.5.
    if (r.mapped)
      r.row->setRange(r.minimum, r.maximum, r.doubleMinimum, r.doubleMaximum);
    else
      r.row->setRange(r.minimum, r.maximum);
  }
  for (QDoubleSpinBox* s : {ui.vintageShift_X, ui.vintageShift_Y}) {
    s->setRange(-kShiftLimit, kShiftLimit);
    s->setSingleStep(kShiftStep);
  }
  // Only the rows in the table get the delay here. The tool option rows and the preview size are
  // not among them.
  for (const Row& r : rows) r.row->setTimerInterval(kPanelDelayMs);
}

// Needs m_widget as the groups' parent and must come before connectToolControls, which links both
// groups. The index in m_cellGroups is the number that cellGroup takes.
void BriselPanel::makeCellGroups() {
  const Ui::BriselUIClass& ui = *m_ui;
  colorButton* const autoCells[3] = {ui.briselColor_1, ui.briselColor_2, ui.briselColor_3};
  colorButton* const lockedCells[3] = {ui.lockedColor_1, ui.lockedColor_2, ui.lockedColor_3};
  m_cellGroups[0] = makeCellGroup(m_widget, autoCells);
  m_cellGroups[1] = makeCellGroup(m_widget, lockedCells);
  // Both rows start with the parameter record's tone colours: the panel is
  // read back into the record as soon as the first preset is applied, and
  // the form's own cell colour must not reach the run.
  for (colorButton* const* row : {autoCells, lockedCells}) {
    row[0]->setColor(kLockedStartColor);
    row[1]->setColor(QColor(Qt::transparent));
    row[2]->setColor(QColor(Qt::transparent));
  }
}

void BriselPanel::connectRows() {
  const Ui::BriselUIClass& ui = *m_ui;
  // The full and the compact panel show the same base blur and detail: a
  // change of either row shows in its twin before it is reported.
  const struct {
    TavroParam* row;
    PanelRow id;
    TavroParam* twin;
  } rows[] = {
      {ui.smoothAmount, PanelRow::BaseBlur, ui.smoothAmount_2},
      {ui.smoothDetail, PanelRow::Detail, ui.smoothDetail_2},
      {ui.smoothBigSpot, PanelRow::BigSpot, nullptr},
      {ui.smoothNoised, PanelRow::Noise, nullptr},
      {ui.smoothOpacity, PanelRow::Fade, nullptr},
      {ui.briselFuzziness, PanelRow::Fuzziness, nullptr},
      {ui.briselLatitude, PanelRow::Latitude, nullptr},
      {ui.briselFeathering, PanelRow::Feathering, nullptr},
      {ui.smoothAmount_2, PanelRow::BaseBlur, ui.smoothAmount},
      {ui.smoothDetail_2, PanelRow::Detail, ui.smoothDetail},
  };
  // The table is local to this function, so each handler captures copies of the pointers and the
  // id. A captured reference to r would dangle once the loop moves on.
  for (const auto& r : rows) {
    TavroParam* row = r.row;
    TavroParam* twin = r.twin;
    const PanelRow id = r.id;
    connect(row, qOverload<int>(&TavroParam::valueChanged), this, [this, row, twin, id](int value) {
      if (twin) {
        // The twin is linked to a handler like this one, so an unblocked write could bring the
        // value back here and report the row twice. With the compact base blur moved to 12, the
        // full row is set to 12 silently and rowChanged(BaseBlur, 12) goes out once. Restoring the
        // former state, not plain false, keeps a block that somebody else had set.
        const bool was = twin->blockSignals(true);
        twin->setIntValue(row->value());
        twin->blockSignals(was);
      }
      emit rowChanged(id, value);
    });
  }
}

// Only the manual cells report a new colour; the locked cells are not linked here, so writing
// colours into them raises no manualColourChanged.
void BriselPanel::connectColourLock() {
  const Ui::BriselUIClass& ui = *m_ui;
  connect(ui.briselLockMode, &QCheckBox::toggled, this, &BriselPanel::colourLockToggled);
  for (colorButton* cell : {ui.briselColor_1, ui.briselColor_2, ui.briselColor_3})
    connect(cell, &colorButton::valueChanged, this, &BriselPanel::manualColourChanged);
}

void BriselPanel::connectToolControls() {
  const Ui::BriselUIClass& ui = *m_ui;
  // One signal serves all six cells and the tone palette; the receiver tells them apart by the
  // button it is given.
  for (QButtonGroup* g : {m_cellGroups[0], m_cellGroups[1]})
    connect(g, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this, &BriselPanel::pickRequested);
  connect(ui.tonePaletteW, &TonePalette::pickerClicked, this, &BriselPanel::pickRequested);
  connect(ui.tonePaletteW, &TonePalette::valueChanged, this, [this] { emit toolOptionChanged(m_ui->tonePaletteW); });
  // Makes a handler for one control that drops the signal's own arguments and passes the control,
  // so the receiver reads the value from the control itself. The loops below are split by widget
  // type because the items of a braced list must share one type.
  const auto report = [this](QWidget* control) { return [this, control] { emit toolOptionChanged(control); }; };
  for (TavroParam* row : {ui.toolsPenHard, ui.toolsPenPress, ui.toolsPenOpacity, ui.toolsEdgeSmooth, ui.toolsTolerance,
                          ui.toolsPatchSize, ui.toolsPupilSize})
    connect(row, qOverload<int>(&TavroParam::valueChanged), this, report(row));
  for (PowerParam* row : {ui.toolsPenSize, ui.toolsPenScale})
    connect(row, &PowerParam::valueChanged, this, report(row));
  connect(ui.toolsBlurRadius, qOverload<int>(&TavroParamDouble::valueChanged), this, report(ui.toolsBlurRadius));
  for (QCheckBox* box : {ui.toolsLipGloss, ui.toolsUselast, ui.toolsFlipH, ui.toolsFlipV})
    connect(box, &QCheckBox::toggled, this, report(box));
  for (QComboBox* combo : {ui.toolsModeCombo, ui.toolsFromCombo})
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, report(combo));
}

// The pointers are borrowed from the form's widget tree: they are valid only while widget() is not
// null, and nobody may delete through them.
void BriselPanel::fillToolControls() {
  const Ui::BriselUIClass& ui = *m_ui;
  ToolControls& c = m_toolControls;
  c.penSize = ui.toolsPenSize;
  c.penHard = ui.toolsPenHard;
  c.penPress = ui.toolsPenPress;
  c.penOpacity = ui.toolsPenOpacity;
  c.edgeSmooth = ui.toolsEdgeSmooth;
  c.tolerance = ui.toolsTolerance;
  c.patchSize = ui.toolsPatchSize;
  c.pupilSize = ui.toolsPupilSize;
  c.blurRadius = ui.toolsBlurRadius;
  c.penScale = ui.toolsPenScale;
  c.modeCombo = ui.toolsModeCombo;
  c.fromCombo = ui.toolsFromCombo;
  c.fromRow = ui.toolsFromW;
  c.lipGloss = ui.toolsLipGloss;
  // The form's name for this box differs from its role: retranslate gives it the caption
  // "Aligned".
  c.aligned = ui.toolsUselast;
  c.flipH = ui.toolsFlipH;
  c.flipV = ui.toolsFlipV;
  c.flipRow = ui.widgetFlip;
  c.tonePalette = ui.tonePaletteW;
  c.optionsGroup = ui.grpToolOption;
  c.defaultsFrame = ui.toolsDefaultsFrame;
  c.defaults = ui.toolsDefaults;
}

// The order carries the rules here: widgets first, then ranges, items and start values, then the
// links that report changes, and arrange last, because loading the presets there may already use
// all of these.
QWidget* BriselPanel::build(const BriselPanelSetup& setup) {
  m_ui = std::make_unique<Ui::BriselUIClass>();
  m_toolControls = ToolControls();
  Ui::BriselUIClass& ui = *m_ui;
  // The panel keeps only a guarded pointer to this widget and its destructor does not delete it;
  // whoever takes the returned widget has to give it a parent or delete it.
  m_widget = new QWidget();
  if (setup.adoptPanel) setup.adoptPanel(m_widget);
  // The form's pointers are null until this call, so adoptPanel, which runs before it, may use the
  // bare widget but none of the form's controls.
  ui.setupUi(m_widget);

  for (QFrame* line : {ui.line_1, ui.line_2, ui.line_3, ui.line_4}) Style::makeLine(line, true);

  ui.tabWidget->setTabShape(QTabWidget::Rounded);
  ui.tabWidget->setUsesScrollButtons(false);
  Style::setButtonShape(ui.tabWidget, Style::Shape::BorderOver);

  setRanges();
  makeCellGroups();
  ui.briselLockMode->setChecked(false);
  ui.stackedColors->setCurrentIndex(0);

  fillCombo(ui.briselShowMask, kShowMaskItems, 4);
  // Set before maskDisplayChosen is linked below, so the stored choice is shown without being
  // reported as a new one.
  ui.briselShowMask->setCurrentIndex(setup.showMask);
  connectRows();
  // After the start colours and the lock's start state, which are no change.
  connectColourLock();
  // The automatic/manual choice and the colour cells stay hidden in this product.
  ui.grpMakeMode->hide();
  connect(ui.briselShowMask, qOverload<int>(&QComboBox::currentIndexChanged), this, &BriselPanel::maskDisplayChosen);

  fillCombo(ui.toolsModeCombo, kModeItems, 2);
  fillCombo(ui.toolsFromCombo, kFromItems, 2);
  ui.toolsModeCombo->setWindowTitle(ui.toolsModeLabel->text());
  ui.toolsFromCombo->setWindowTitle(ui.toolsFromLabel->text());
  // These two indexes also go in before connectToolControls. With the setup's defaults, brush mode
  // 1 shows "Normal" and restore source 0 shows "Original image".
  ui.toolsModeCombo->setCurrentIndex(setup.brushMode);
  ui.toolsFromCombo->setCurrentIndex(setup.restoreSource);
  for (TavroParam* row : {ui.toolsPenHard, ui.toolsPenPress, ui.toolsPenOpacity, ui.toolsTolerance, ui.toolsPupilSize})
    row->setUnits(QStringLiteral("%"));
  connectToolControls();
  fillToolControls();

  // The range comes before the value, so that the start size is set against 200 to 1000, and the
  // link comes after it, so that the start size is not reported.
  ui.previewSize->setRange(kPreviewMinimum, kPreviewMaximum);
  ui.previewSize->setSteps(kPreviewStep);
  ui.previewSize->setIntValue(setup.previewSize);
  connect(ui.previewSize, qOverload<int>(&TavroParam::valueChanged), this, &BriselPanel::previewSizeChanged);

  arrange(setup);
  return m_widget;
}

// Called once, at the end of build. It decides what is visible before the heights are fixed, and
// prepares the presets combo before it is filled.
void BriselPanel::arrange(const BriselPanelSetup& setup) {
  Ui::BriselUIClass& ui = *m_ui;
  ui.btnRun->setCheckable(false);
  ui.btnRun->setIconSize(QSize(kRunIconSide, kRunIconSide));
  Style::setButtonIcon(ui.btnRun, "tools/run", "");

  // Run mode 1 alone has the strip. In the other modes nothing is linked yet, so hiding and
  // disabling it is enough and setInnerControlStrip(false) is not needed.
  const bool strip = setup.runMode == 1;
  ui.widgetInnerCtrl->setVisible(strip);
  ui.widgetInnerCtrl->setEnabled(strip);
  if (strip) setInnerControlStrip(true);

  ui.tabWidget->hide();
  // removeTab takes the page out of the tab widget without deleting it, and insertWidget then
  // gives it a new parent at the top of the layout. Without that move the page would stay out of
  // sight with the hidden tab widget. Its visibility is set explicitly below.
  ui.tabWidget->removeTab(ui.tabWidget->indexOf(ui.tabSmooth));
  ui.verticalLayout_9->insertWidget(0, ui.tabSmooth);
  ui.grpCorrect_2->hide();
  ui.grpGlow_2->hide();
  // Exactly one of the full smoothing page and the compact group is shown; setExpressMode keeps
  // the same rule later.
  ui.tabSmooth->setVisible(!setup.expressMode);
  ui.grpSmoothing_2->setVisible(setup.expressMode);

  // One callback is enough for the call; the other is then passed on empty.
  if (setup.presetToScreen || setup.presetFromScreen)
    ui.framePresets->setCallbacks(setup.presetToScreen, setup.presetFromScreen);
  // Both links and the callbacks must be in place before loadPresets, since filling the combo can
  // already apply a preset and announce it.
  connect(ui.framePresets, &XmlTools::PresetsComboUI::CurrentChanged, this, &BriselPanel::presetChosen);
  connect(ui.framePresets, &XmlTools::PresetsComboUI::PresetListChanged, this, &BriselPanel::presetListChanged);
  if (setup.loadPresets) setup.loadPresets();

  // A layout's size hint leaves out hidden widgets, so this has to follow the visibility choices
  // above.
  fixHeights();
  ui.boxRunOptions->setContent(ui.grpRunOption, true);
  ui.boxRunOptions->setAnimated(false);
  ui.boxRunOptions->doExpand(true, false);
  ui.boxRunOptions->setText(QCoreApplication::translate("BriselUIClass", "Run Options"));
  ui.boxRunOptions->body()->setContentsMargins(0, 2, 0, 2);
  ui.boxToolParams->setContent(ui.grpToolOption, true);
  ui.boxToolParams->setAnimated(false);
  ui.boxToolParams->doExpand(true, false);
  ui.boxToolParams->setText(QCoreApplication::translate("BriselUIClass", "Tool Options"));
  // Filled and expanded before it is hidden, so that it is already open when it is shown.
  ui.boxToolParams->hide();
  ui.toolBoxLine->hide();

  connect(ui.toolsDefaults, &QPushButton::clicked, this, &BriselPanel::toolDefaultsPressed);
}

// Does nothing before the build. Visibility, enabled state and the three button links change
// together, so a hidden strip reports nothing.
void BriselPanel::setInnerControlStrip(bool shown) {
  if (!m_ui || !m_ui->widgetInnerCtrl) return;
  const Ui::BriselUIClass& ui = *m_ui;
  ui.widgetInnerCtrl->setVisible(shown);
  ui.widgetInnerCtrl->setEnabled(shown);
  // Unique connections: a second switch to the same mode connects nothing twice.
  if (shown) {
    connect(ui.btnRun, &QToolButton::clicked, this, &BriselPanel::runPressed, Qt::UniqueConnection);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &BriselPanel::okPressed, Qt::UniqueConnection);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &BriselPanel::cancelPressed, Qt::UniqueConnection);
  } else {
    // Disconnecting a link that does not exist only returns false, so hiding the strip twice, or
    // one that was never shown, does no harm.
    disconnect(ui.btnRun, &QToolButton::clicked, this, &BriselPanel::runPressed);
    disconnect(ui.buttonBox, &QDialogButtonBox::accepted, this, &BriselPanel::okPressed);
    disconnect(ui.buttonBox, &QDialogButtonBox::rejected, this, &BriselPanel::cancelPressed);
  }
}

void BriselPanel::setExpressMode(bool express) {
  if (!m_ui || !m_ui->tabSmooth) return;
  m_ui->tabSmooth->setVisible(!express);
  m_ui->grpSmoothing_2->setVisible(express);
  // The height was fixed for the other smoothing rows and would not follow the switch by itself.
  // The tool group is left alone, as its content does not change here.
  m_ui->grpRunOption->setFixedHeight(m_ui->grpRunOption->sizeHint().height());
  // The express panel has no mask display.
  if (express && m_ui->briselShowMask->currentIndex() > 0) m_ui->briselShowMask->setCurrentIndex(0);
}

// May be called again at any time: the hint is computed from the group's layout and not from the
// height fixed earlier, so each call measures afresh.
void BriselPanel::fixHeights() {
  if (!m_ui || !m_ui->grpRunOption) return;
  m_ui->grpRunOption->setFixedHeight(m_ui->grpRunOption->sizeHint().height());
  m_ui->grpToolOption->setFixedHeight(m_ui->grpToolOption->sizeHint().height());
}

void BriselPanel::ignoreScaleOfOptionGroups() {
  if (!m_ui || !m_ui->grpRunOption) return;
  Style::setIgnoreScale(m_ui->grpRunOption, true, false);
  Style::setIgnoreScale(m_ui->grpToolOption, true, false);
}

// Any other number gives null, and so do 0 and 1 before the build, so callers have to check the
// result.
QButtonGroup* BriselPanel::cellGroup(int which) const {
  return which == 0 || which == 1 ? m_cellGroups[which] : nullptr;
}

void BriselPanel::retranslate(int currentTool) {
  if (!m_widget || !m_ui) return;
  Ui::BriselUIClass& ui = *m_ui;
  // Must come first: it puts the form's own texts back over those set from code, and everything
  // after it sets the latter again.
  ui.retranslateUi(m_widget);
  // For tools 6 and 12 the opacity row is renamed; for any other tool it keeps the caption that
  // retranslateUi has just restored, so no branch has to undo "Strength".
  if (currentTool == kStrengthToolTeeth || currentTool == kStrengthToolHistory) {
    ui.toolsPenOpacity->setUnits(QStringLiteral("%"));
    ui.toolsPenOpacity->setText(QCoreApplication::translate("BriselUIClass", "Strength"));
    ui.toolsPenOpacity->setStatusTip(QCoreApplication::translate("BriselUIClass", "toolStrength_HINT"));
  }
  ui.boxRunOptions->setText(QCoreApplication::translate("BriselUIClass", "Run Options"));
  ui.boxToolParams->setText(QCoreApplication::translate("BriselUIClass", "Tool Options"));
  retitleCombo(ui.briselShowMask, kShowMaskItems, 4);
  // Read from the label after retranslateUi, so the title is in the new language.
  ui.toolsModeCombo->setWindowTitle(ui.toolsModeLabel->text());
  retitleCombo(ui.toolsModeCombo, kModeItems, 2);
  ui.toolsFromCombo->setWindowTitle(ui.toolsFromLabel->text());
  retitleCombo(ui.toolsFromCombo, kFromItems, 2);
  // These texts are looked up under "Brushes", not the form's context, and the last argument tells
  // equal source texts apart, so both must match the catalogue's entries. The status tips use keys
  // as source text: without an entry the user would see the key, such as
  // HealingBrush_HINT_Aligned.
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
