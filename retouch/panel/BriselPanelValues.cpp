// The panel's values as the filter reads and writes them: its part of the
// parameter record, the hidden groups, the preset rows, the colour lock, the
// vignette controls, the preview size and the mask display. Every write from
// code is quiet: only the user's changes are reported.

#include "retouch/panel/BriselPanel.h"

#include "presets/BriselParams.h"
#include "presets/ParamTree.h"
#include "presets/Preset.h"
#include "presets/PresetsComboUI.h"
#include "retouch/panel/ui_BriselUI.h"

#include <QSignalBlocker>

namespace Tavro::Document::Filters {

namespace {

constexpr int32_t kAutomaticMask = 1;
constexpr int32_t kManualMask = 2;
// The record keeps the vignette shift in hundredths and the controls show it as a fraction, so a
// stored 25 becomes 0.25. Being a double, the divisor also keeps an integer shift from being cut
// to 0.
constexpr double kShiftScale = 100.0;

// Runs write on the widget at once, with the widget's own signals blocked until the call returns.
// A null widget is skipped, so callers may pass form fields unchecked. Whatever else listens to
// the widget hears nothing either, so controls that mirror each other have to be written one by
// one.
template <class W, class F>
void quietly(W* widget, F write) {
  if (!widget) return;
  const QSignalBlocker block(widget);
  write(widget);
}

void showInt(TavroParam* row, int value) {
  quietly(row, [value](TavroParam* w) { w->setIntValue(value); });
}

void showDouble(TavroParam* row, double value) {
  quietly(row, [value](TavroParam* w) { w->setDoubleValue(value); });
}

// An empty colour cell holds a transparent colour; the record holds 0.
QRgb cellColour(const colorButton* cell) {
  // An invalid QColor would give opaque black through rgba(), and a cell with alpha 0 could still
  // carry red, green and blue: (10, 20, 30, 0) would read as 0x000A141E. Both are stored as plain
  // 0 instead.
  const QColor c = cell->color();
  return c.isValid() && c.alpha() != 0 ? c.rgba() : 0u;
}

// Inverse of cellColour. fromRgba is needed because the QColor constructor that takes a QRgb
// ignores its alpha.
QColor recordColour(QRgb rgba) {
  return qAlpha(rgba) == 0 ? QColor(Qt::transparent) : QColor::fromRgba(rgba);
}

// Panel rows a preset fills, with the value of a code the preset does not hold.
struct PresetRow {
  // A pointer to a form member, not to a widget, so the table can be constant and is applied to
  // whichever form the panel owns.
  TavroParam* Ui::BriselUIClass::*row;
  uint32_t code;
  int32_t missing;
};

// Order matters: the first kPresetCodes entries have distinct codes, and the last two show kSSm
// and kSDe a second time. A row with a new code goes before those two, and kPresetCodes grows with
// it.
constexpr PresetRow kPresetRows[] = {
    {&Ui::BriselUIClass::smoothAmount, kSSm, 15},   {&Ui::BriselUIClass::smoothDetail, kSDe, 0},
    {&Ui::BriselUIClass::smoothBigSpot, kSBi, 0},   {&Ui::BriselUIClass::smoothNoised, kSNs, 0},
    {&Ui::BriselUIClass::smoothOpacity, kSMO, 100}, {&Ui::BriselUIClass::briselFuzziness, kMFu, 100},
    {&Ui::BriselUIClass::briselLatitude, kMLa, 50}, {&Ui::BriselUIClass::briselFeathering, kMFe, 30},
    {&Ui::BriselUIClass::smoothAmount_2, kSSm, 15}, {&Ui::BriselUIClass::smoothDetail_2, kSDe, 0},
};
constexpr size_t kPresetCodes = 8;  // the mirrored rows are not written back

// Panel rows that show a whole number of the record: the smoothing of the
// panel's own groups (read back from the first of two rows that show one
// value), then the groups the panel holds but does not show (corrections,
// glow, vignette).
enum class IntGroup { Panel, PanelMirror, OffPanel };
struct IntRow {
  TavroParam* Ui::BriselUIClass::*row;
  int32_t BriselParams::*value;
  IntGroup group;
};
// A value shown in two rows is listed twice. Of such a pair in the smoothing groups only the Panel
// entry is read back. OffPanel entries are written to the form but not read by readParams, so the
// record stays the source of their values.
constexpr IntRow kIntRows[] = {
    {&Ui::BriselUIClass::smoothAmount, &BriselParams::baseBlur, IntGroup::Panel},
    {&Ui::BriselUIClass::smoothAmount_2, &BriselParams::baseBlur, IntGroup::PanelMirror},
    {&Ui::BriselUIClass::smoothDetail, &BriselParams::detailBlur, IntGroup::Panel},
    {&Ui::BriselUIClass::smoothDetail_2, &BriselParams::detailBlur, IntGroup::PanelMirror},
    {&Ui::BriselUIClass::smoothBigSpot, &BriselParams::bigSpotBlur, IntGroup::Panel},
    {&Ui::BriselUIClass::smoothNoised, &BriselParams::noiseAmount, IntGroup::Panel},
    {&Ui::BriselUIClass::correctSharpness, &BriselParams::correctSharpness, IntGroup::OffPanel},
    {&Ui::BriselUIClass::correctBrightness, &BriselParams::correctBrightness, IntGroup::OffPanel},
    {&Ui::BriselUIClass::correctContrast, &BriselParams::correctContrast, IntGroup::OffPanel},
    {&Ui::BriselUIClass::correctContrast_2, &BriselParams::correctContrast, IntGroup::OffPanel},
    {&Ui::BriselUIClass::correctHue, &BriselParams::correctHue, IntGroup::OffPanel},
    {&Ui::BriselUIClass::correctSaturation, &BriselParams::correctSaturation, IntGroup::OffPanel},
    {&Ui::BriselUIClass::effGlowOpacity, &BriselParams::glowIntensity, IntGroup::OffPanel},
    {&Ui::BriselUIClass::effGlowOpacity_2, &BriselParams::glowIntensity, IntGroup::OffPanel},
    {&Ui::BriselUIClass::effVintAmount, &BriselParams::vignetteAmount, IntGroup::OffPanel},
    {&Ui::BriselUIClass::effVintMidp, &BriselParams::vignetteDistance, IntGroup::OffPanel},
    {&Ui::BriselUIClass::effVintRndss, &BriselParams::vignetteShape, IntGroup::OffPanel},
    {&Ui::BriselUIClass::effVintFeather, &BriselParams::vignetteSmoothing, IntGroup::OffPanel},
};

// With offPanel false this fills both the Panel and the PanelMirror rows, so the two smoothing
// layouts show the same numbers. With true it fills the OffPanel rows alone.
void showIntRows(const Ui::BriselUIClass& ui, bool offPanel, const BriselParams& params) {
  for (const IntRow& r : kIntRows)
    if ((r.group == IntGroup::OffPanel) == offPanel) showInt(ui.*r.row, params.*r.value);
}

}  // namespace

void BriselPanel::readParams(BriselParams& params) const {
  // Before the form is set up the record is left as it was. Afterwards only the fields assigned
  // below change, and the caller's corrections, glow and vignette pass through.
  if (!m_ui || !m_ui->smoothAmount) return;
  const Ui::BriselUIClass& ui = *m_ui;
  for (const IntRow& r : kIntRows)
    if (r.group == IntGroup::Panel) params.*r.value = (ui.*r.row)->value();
  // These four rows have a second, fractional scale, set in the panel builder. Opacity, for
  // example, pairs 10 to 100 on the row with 0.1 to 1.0 in the record, so doubleValue() is read
  // here and not value().
  params.smoothFade = float(ui.smoothOpacity->doubleValue());
  params.maskingFuzziness = float(ui.briselFuzziness->doubleValue());
  params.maskingLatitude = float(ui.briselLatitude->doubleValue());
  params.maskingFeathering = float(ui.briselFeathering->doubleValue());
  // The mode and the colours the panel shows are what the jobs compute with.
  params.maskingMethod = ui.briselManual->isChecked() ? kManualMask : kAutomaticMask;
  params.maskingToneColor1 = cellColour(ui.briselColor_1);
  params.maskingToneColor2 = cellColour(ui.briselColor_2);
  params.maskingToneColor3 = cellColour(ui.briselColor_3);
}

void BriselPanel::showParams(const BriselParams& params) {
  if (!m_ui || !m_ui->smoothAmount) return;
  const Ui::BriselUIClass& ui = *m_ui;
  showIntRows(ui, false, params);
  showDouble(ui.smoothOpacity, params.smoothFade);
  showDouble(ui.briselFuzziness, params.maskingFuzziness);
  showDouble(ui.briselLatitude, params.maskingLatitude);
  showDouble(ui.briselFeathering, params.maskingFeathering);
  // Any method other than kManualMask shows as automatic. A record holding 0 therefore selects the
  // automatic button, and the next readParams stores 1.
  const bool manual = params.maskingMethod == kManualMask;
  // The chosen button is switched on instead of the other being switched off, because an exclusive
  // radio button is cleared by checking its sibling.
  quietly(manual ? ui.briselManual : ui.briselAuto, [](QRadioButton* b) { b->setChecked(true); });
  quietly(ui.briselColor_1, [&](colorButton* b) { b->setColor(recordColour(params.maskingToneColor1)); });
  quietly(ui.briselColor_2, [&](colorButton* b) { b->setColor(recordColour(params.maskingToneColor2)); });
  quietly(ui.briselColor_3, [&](colorButton* b) { b->setColor(recordColour(params.maskingToneColor3)); });
  showOffPanelGroups(params);
}

void BriselPanel::showOffPanelGroups(const BriselParams& p) {
  if (!m_ui || !m_ui->correctSharpness) return;
  const Ui::BriselUIClass& ui = *m_ui;
  showIntRows(ui, true, p);
  quietly(ui.effVintColor, [&](colorButton* b) { b->setColor(p.vignetteColor); });
  const QPointF shift(p.vignetteShiftX / kShiftScale, p.vignetteShiftY / kShiftScale);
  // The spin boxes and the frame show the same shift but are both written silently, so neither
  // updates the other and each needs its own call. The boxes are limited to -1 to 1: a stored 150
  // becomes 1.5 and shows there as 1.0.
  showVignetteShift(shift);
  quietly(ui.vintageShiftFrame, [&](Tavro::GUI::TavroShift* f) { f->setValue(shift); });
}

void BriselPanel::showPresetRows(const XmlTools::Preset& preset) {
  if (!m_ui) return;
  // Presets hold the rows' whole-number positions, unlike the record's fractions, so the mapped
  // rows are also set through setIntValue. A preset without kMLa puts briselLatitude at 50 instead
  // of keeping the previous preset's position.
  for (const PresetRow& r : kPresetRows) showInt((*m_ui).*r.row, preset.intValue(r.code, r.missing));
}

void BriselPanel::readPresetRows(XmlTools::Preset& preset) const {
  if (!m_ui) return;
  // Stopping at kPresetCodes keeps the second smoothing rows from overwriting the values just
  // stored from the first ones under the same codes.
  for (size_t i = 0; i < kPresetCodes; ++i) {
    const TavroParam* row = (*m_ui).*kPresetRows[i].row;
    if (row) preset.setInt(kPresetRows[i].code, row->value());
  }
}

bool BriselPanel::colourLockOn() const {
  return m_ui && m_ui->briselLockMode && m_ui->briselLockMode->isChecked();
}

// Equal colours do not count while the automatic mask is chosen. QColor compares all channels, so
// two cells that both look empty differ if their hidden red, green or blue differ.
bool BriselPanel::lockedColoursMatch() const {
  if (!m_ui || !m_ui->briselManual || !m_ui->briselManual->isChecked()) return false;
  const Ui::BriselUIClass& ui = *m_ui;
  return ui.briselColor_1->color() == ui.lockedColor_1->color() &&
         ui.briselColor_2->color() == ui.lockedColor_2->color() &&
         ui.briselColor_3->color() == ui.lockedColor_3->color();
}

// Copies the locked row into the working row, which readParams reads, and selects the manual mask
// so that lockedColoursMatch holds afterwards. keepManualColours copies the other way and leaves
// the mask mode alone.
void BriselPanel::takeLockedColours() {
  if (!m_ui || !m_ui->briselManual) return;
  const Ui::BriselUIClass& ui = *m_ui;
  quietly(ui.briselManual, [](QRadioButton* b) { b->setChecked(true); });
  colorButton* const from[3] = {ui.lockedColor_1, ui.lockedColor_2, ui.lockedColor_3};
  colorButton* const to[3] = {ui.briselColor_1, ui.briselColor_2, ui.briselColor_3};
  for (int i = 0; i < 3; ++i) quietly(to[i], [&](colorButton* b) { b->setColor(from[i]->color()); });
}

void BriselPanel::chooseManualMask() {
  if (m_ui) quietly(m_ui->briselManual, [](QRadioButton* b) { b->setChecked(true); });
}

bool BriselPanel::manualMaskChosen() const {
  return m_ui && m_ui->briselManual && m_ui->briselManual->isChecked();
}

void BriselPanel::keepManualColours() {
  if (!m_ui || !m_ui->lockedColor_1) return;
  const Ui::BriselUIClass& ui = *m_ui;
  colorButton* const from[3] = {ui.briselColor_1, ui.briselColor_2, ui.briselColor_3};
  colorButton* const to[3] = {ui.lockedColor_1, ui.lockedColor_2, ui.lockedColor_3};
  for (int i = 0; i < 3; ++i) quietly(to[i], [&](colorButton* b) { b->setColor(from[i]->color()); });
}

// Page 1 belongs to the locked state and page 0 to the unlocked one. This changes only the page
// and the enabled state; colours and the lock button itself are left to the caller.
void BriselPanel::showColourLock(bool on) {
  if (!m_ui || !m_ui->stackedColors) return;
  const Ui::BriselUIClass& ui = *m_ui;
  ui.stackedColors->setCurrentIndex(on ? 1 : 0);
  for (QWidget* w : {static_cast<QWidget*>(ui.labelMasking), static_cast<QWidget*>(ui.briselAuto),
                     static_cast<QWidget*>(ui.briselManual)})
    w->setEnabled(!on);
}

VignetteRecord BriselPanel::vignette() const {
  VignetteRecord r;
  if (!m_ui || !m_ui->effVintColor) return r;
  const Ui::BriselUIClass& ui = *m_ui;
  r.colour = ui.effVintColor->color();
  r.amount = ui.effVintAmount->value();
  r.midpoint = ui.effVintMidp->value();
  r.roundness = ui.effVintRndss->value();
  r.feather = ui.effVintFeather->value();
  // The shift comes from the spin boxes, not the frame, so a shift made in the frame has to go
  // through showVignetteShift before it is seen here.
  r.shiftX = vignetteShift(ui.vintageShift_X->value());
  r.shiftY = vignetteShift(ui.vintageShift_Y->value());
  return r;
}

void BriselPanel::showVignetteShift(QPointF shift) {
  if (!m_ui || !m_ui->vintageShift_X) return;
  quietly(m_ui->vintageShift_X, [&](QDoubleSpinBox* b) { b->setValue(shift.x()); });
  quietly(m_ui->vintageShift_Y, [&](QDoubleSpinBox* b) { b->setValue(shift.y()); });
}

// Counterpart of showVignetteShift: takes the spin boxes' values to the frame. As both directions
// are silent, the two cannot trigger each other in a loop.
void BriselPanel::alignShiftFrame() {
  if (!m_ui || !m_ui->vintageShiftFrame) return;
  const QPointF shift(m_ui->vintageShift_X->value(), m_ui->vintageShift_Y->value());
  quietly(m_ui->vintageShiftFrame, [&](Tavro::GUI::TavroShift* f) { f->setValue(shift); });
}

int BriselPanel::previewSize() const {
  // 0 lies below the control's minimum of 200, so a caller can tell a missing control from a real
  // size.
  return m_ui && m_ui->previewSize ? m_ui->previewSize->value() : 0;
}

void BriselPanel::showPreviewSize(int size) {
  if (m_ui) showInt(m_ui->previewSize, size);
}

int BriselPanel::maskDisplay() const {
  // The fallback 0 is also the index of the "None" entry, so a panel that is not built reads as
  // showing no mask.
  return m_ui && m_ui->briselShowMask ? m_ui->briselShowMask->currentIndex() : 0;
}

void BriselPanel::showMaskDisplay(int index) {
  if (!m_ui || !m_ui->briselShowMask || m_ui->briselShowMask->currentIndex() == index) return;
  const QSignalBlocker block(m_ui->briselShowMask);
  m_ui->briselShowMask->setCurrentIndex(index);
}

XmlTools::PresetsComboUI* BriselPanel::presetsCombo() const {
  return m_ui ? m_ui->framePresets : nullptr;
}

}  // namespace Tavro::Document::Filters
