/*
 * Converts the filter's parameter record to presets and text and back, and answers the product
 * window's numbered parameter calls. Code tables drive both directions: reading clamps the table
 * values into their ranges, writing stores the record as it stands. A parameter text passes
 * through a temporary preset, after which applyParamText finds the entry the presets box should
 * name and puts the values on the panel. Panel changes run the other way: the handlers read the
 * controls into m_params, mark the result as not ready and ask for a new preview, view area or
 * mask.
 */
#include "retouch/filter/BriselParamsGlue.h"

#include "gpu/FastViewport.h"
#include "presets/BuiltInPresets.h"
#include "presets/ParamTree.h"
#include "presets/PresetsComboUI.h"
#include "retouch/filter/Brisel.h"
#include "retouch/panel/BriselPanel.h"
#include "view/ImageWindow.h"

#include <QAction>
#include <QStringList>

#include <algorithm>
#include <exception>

namespace Tavro::Document::Filters {

namespace {

using XmlTools::Preset;

// An integer field with its panel range and the value of a fresh record.
struct IntCode {
  uint32_t code;
  int32_t BriselParams::*field;
  // Both ends are inclusive and are enforced on reading from a preset; toPreset writes the field
  // without clamping.
  int32_t lo, hi;
  int32_t missing;
};

// An absent code gives the last column, so a preset without any of these codes still smooths with
// a base blur of 15.
constexpr IntCode kSmoothingCodes[] = {
    {kSSm, &BriselParams::baseBlur, 0, 30, 15},
    {kSDe, &BriselParams::detailBlur, 0, 50, 0},
    {kSBi, &BriselParams::bigSpotBlur, 0, 100, 0},
    {kSNs, &BriselParams::noiseAmount, 0, 40, 0},
};

constexpr IntCode kCorrectionCodes[] = {
    {kESh, &BriselParams::correctSharpness, -50, 50, 0},    {kEBr, &BriselParams::correctBrightness, -100, 100, 0},
    {kECo, &BriselParams::correctContrast, -50, 50, 0},     {kEHu, &BriselParams::correctHue, -100, 100, 0},
    {kESa, &BriselParams::correctSaturation, -100, 100, 0}, {kGOp, &BriselParams::glowIntensity, 0, 100, 0},
};

// The vignette keeps the record's value when its code is absent (missing
// unused). The amount keeps its sign: a negative amount darkens.
constexpr IntCode kVignetteCodes[] = {
    {kVAm, &BriselParams::vignetteAmount, -100, 100, 0}, {kVMi, &BriselParams::vignetteDistance, 0, 100, 0},
    {kVRn, &BriselParams::vignetteShape, -100, 100, 0},  {kVFe, &BriselParams::vignetteSmoothing, 0, 100, 0},
    {kVSH, &BriselParams::vignetteShiftX, -100, 100, 0}, {kVSV, &BriselParams::vignetteShiftY, -100, 100, 0},
};

// Percentages held as fractions (the feathering as a radius 0.5..5.5).
struct PercentCode {
  uint32_t code;
  float BriselParams::*field;
  // The lower end in percent; the upper end is kPercentMax for all of them.
  int32_t lo;
  int32_t missing;
  bool feather;
};

// The fade's slider stops at 10.
constexpr PercentCode kPercentCodes[] = {
    {kSMO, &BriselParams::smoothFade, 10, 100, false},
    {kMFu, &BriselParams::maskingFuzziness, 0, 100, false},
    {kMLa, &BriselParams::maskingLatitude, 0, 50, false},
    {kMFe, &BriselParams::maskingFeathering, 0, 30, true},
};
constexpr int32_t kPercentMax = 100;

struct ColourCode {
  uint32_t code;
  QRgb BriselParams::*field;
  const char* missing;
};

constexpr ColourCode kColourCodes[] = {
    {kMC1, &BriselParams::maskingToneColor1, "RGB(230;200;180)"},
    {kMC2, &BriselParams::maskingToneColor2, ""},
    {kMC3, &BriselParams::maskingToneColor3, ""},
};

constexpr int32_t kAutomaticMask = 1;
constexpr int32_t kManualMask = 2;
constexpr int32_t kGlowRadius = 15;
constexpr uint32_t kRgbBits = 0xFFFFFFu;

// Feathering maps 0..100 linearly onto a radius of 0.5..5.5: 30 gives 30 * 5 / 100 + 0.5 = 2.0.
// The other percentages become plain fractions, so 50 gives 0.5.
float percentToField(int32_t v, bool feather) {
  if (!feather) return static_cast<float>(v) / 100.0f;
  const float scaled = static_cast<float>(v) * 5.0f;
  const float radius = scaled / 100.0f;
  return radius + 0.5f;
}

// The preset ranges of these four start at 0, so for a record read from a preset a sum of 0 means
// that each of them is 0 and there is no smoothing.
int32_t smoothingSum(const BriselParams& p) {
  // Each value is clamped to at most 100, so the sum cannot overflow.
  return p.baseBlur + p.detailBlur + p.bigSpotBlur + p.noiseAmount;
}

// A colour value of 0 has zero alpha too, so opaque black (0xFF000000) still counts as a chosen
// tone. The automatic method is not empty, whatever its colours hold.
bool maskEmpty(const BriselParams& p) {
  return p.maskingMethod == kManualMask && p.maskingToneColor1 == 0 && p.maskingToneColor2 == 0 &&
         p.maskingToneColor3 == 0;
}

// Compares what the masks select rather than their raw fields. Two empty manual masks are equal
// even when their fuzziness or feathering differ, and an empty one differs from any other.
bool maskEqual(const BriselParams& a, const BriselParams& b) {
  const bool ea = maskEmpty(a), eb = maskEmpty(b);
  if (ea || eb) return ea && eb;
  if (a.maskingFuzziness != b.maskingFuzziness || a.maskingLatitude != b.maskingLatitude ||
      a.maskingFeathering != b.maskingFeathering || a.maskingMethod != b.maskingMethod)
    return false;
  // The automatic method disregards the three tone colours, so a difference in them does not
  // count.
  if (a.maskingMethod != kManualMask) return true;
  return a.maskingToneColor1 == b.maskingToneColor1 && a.maskingToneColor2 == b.maskingToneColor2 &&
         a.maskingToneColor3 == b.maskingToneColor3;
}

}  // namespace

QString presetText(const Preset& preset, quint64 code, const char* defaultText) {
  return preset.value(code, QString::fromLatin1(defaultText));
}

// Overwrites the record except for vignette values whose codes are absent, so the caller must pass
// a record that already holds the vignette to fall back on.
void fromPreset(const Preset& preset, BriselParams& params) {
  const BriselParams fresh;
  for (const auto& c : kSmoothingCodes) params.*c.field = std::clamp(preset.intValue(c.code, c.missing), c.lo, c.hi);
  // Presets carry no code for this switch; without this line a record with smoothing off would
  // stay off after a preset is applied.
  params.smoothingOn = true;
  for (const auto& c : kPercentCodes) {
    const int32_t v = std::clamp(preset.intValue(c.code, c.missing), c.lo, kPercentMax);
    params.*c.field = percentToField(v, c.feather);
  }
  // Any stored value other than 1, such as 0 or 7, is taken as the manual method.
  params.maskingMethod = preset.intValue(kMAu, kAutomaticMask) == kAutomaticMask ? kAutomaticMask : kManualMask;
  for (const auto& c : kColourCodes) params.*c.field = colorFromText(presetText(preset, c.code, c.missing)).rgba();
  for (const auto& c : kCorrectionCodes) params.*c.field = std::clamp(preset.intValue(c.code, c.missing), c.lo, c.hi);
  // The radius has no code either, so it returns to the default of a fresh record.
  params.glowRadius = fresh.glowRadius;

  // Written unsigned (QColor::rgb); older writers used the signed form. A
  // text that is no number keeps the colour, as a missing code does.
  bool isNumber = false;
  // The 64-bit parse takes both forms. Opaque black may be stored as 4278190080 or as -16777216;
  // cast to 32 bits both are 0xFF000000.
  const qlonglong colour = preset.value(kVCo, QString()).toLongLong(&isNumber, 10);
  if (isNumber) params.vignetteColor = QColor::fromRgb(QRgb((uint32_t(colour) & kRgbBits) | 0xFF000000u));
  for (const auto& c : kVignetteCodes)
    params.*c.field = std::clamp(preset.intValue(c.code, params.*c.field), c.lo, c.hi);
}

// The smoothing switch and the glow radius are not written; fromPreset sets both by itself, so a
// record that differs from those values does not survive the round trip.
void toPreset(const BriselParams& params, Preset& preset) {
  for (const auto& c : kSmoothingCodes) preset.setInt(c.code, params.*c.field);
  for (const auto& c : kPercentCodes) preset.setInt(c.code, fieldToPercent(params.*c.field, c.feather));
  preset.setInt(kMAu, params.maskingMethod);
  for (const auto& c : kColourCodes) preset.setValue(c.code, colorToText(params.*c.field));
  for (const auto& c : kCorrectionCodes) preset.setInt(c.code, params.*c.field);
  preset.setUInt(kVCo, params.vignetteColor.rgb());
  for (const auto& c : kVignetteCodes) preset.setInt(c.code, params.*c.field);
}

// Equality by effect: settings that have no influence are left out of the comparison. With all
// smoothing at 0 on both sides, the switch, the fade and the tone mask may differ and the records
// are still equal.
bool paramsEqual(const BriselParams& a, const BriselParams& b) {
  const bool zeroA = smoothingSum(a) == 0, zeroB = smoothingSum(b) == 0;
  if (zeroA) {
    if (!zeroB) return false;
  } else {
    if (zeroB || a.smoothingOn != b.smoothingOn) return false;
    if (a.baseBlur != b.baseBlur || a.detailBlur != b.detailBlur || a.bigSpotBlur != b.bigSpotBlur ||
        a.noiseAmount != b.noiseAmount)
      return false;
    // Both switches are equal at this point, so testing one side is enough. The fade has no effect
    // while smoothing is off.
    if (a.smoothingOn && a.smoothFade != b.smoothFade) return false;
  }

  if (a.correctSharpness != b.correctSharpness || a.correctBrightness != b.correctBrightness ||
      a.correctContrast != b.correctContrast || a.correctHue != b.correctHue ||
      a.correctSaturation != b.correctSaturation)
    return false;

  // The mask counts only where smoothing is at work. zeroB and b.smoothingOn need no test, since
  // the block above has already matched them with a's.
  if (!zeroA && a.smoothingOn && !maskEqual(a, b)) return false;

  // These are compared field by field with no regard to effect: two records with a vignette amount
  // of 0 but different vignette colours are unequal.
  return a.glowIntensity == b.glowIntensity && a.glowRadius == b.glowRadius && a.vignetteColor == b.vignetteColor &&
         a.vignetteAmount == b.vignetteAmount && a.vignetteDistance == b.vignetteDistance &&
         a.vignetteShape == b.vignetteShape && a.vignetteSmoothing == b.vignetteSmoothing &&
         a.vignetteShiftX == b.vignetteShiftX && a.vignetteShiftY == b.vignetteShiftY;
}

QString paramsToText(const BriselParams& params) {
  Preset preset;
  preset.name = QStringLiteral("Default");
  preset.version = QStringLiteral("Brisel");
  toPreset(params, preset);
  QString text;
  preset.toString(text);
  return text;
}

// The options are cleared first so that codes from an earlier use of the preset cannot mix with
// those of the text. After false the preset's content must not be used, as it has already been
// reset.
bool presetFromText(const QString& text, Preset& preset) {
  preset.name = QStringLiteral("Default");
  preset.version = QStringLiteral("Brisel");
  preset.options.clear();
  return preset.fromString(text);
}

// ---- the filter's parameter interface ----

namespace {

// These numbers are the interface towards the product window and must keep their values. Ids 5, 8
// and 9 can be read but not set.
constexpr int kIdPreviewSize = 1;
constexpr int kIdParamText = 2;
constexpr int kIdExpressMode = 3;
constexpr int kIdResultReady = 5;
constexpr int kIdResultStale = 6;
constexpr int kIdUndoRedo = 7;
constexpr int kIdPresetNames = 8;
constexpr int kIdCurrentPreset = 9;
constexpr int kTabbedSplit = 1;
constexpr int kPreviewToolId = 1;

// Matches the stored type exactly: a 64-bit integer, a double or a numeric string is refused
// although QVariant could convert it.
bool isInteger(const QVariant& v) {
  return v.userType() == QMetaType::Int || v.userType() == QMetaType::UInt;
}

}  // namespace

// Copies every group the panel has no controls for. It serves to carry them over a panel read, and
// in applyParamText to level them out so that a comparison sees just smoothing and the tone mask.
void keepOffPanelGroups(BriselParams& to, const BriselParams& from) {
  to.correctSharpness = from.correctSharpness;
  to.correctBrightness = from.correctBrightness;
  to.correctContrast = from.correctContrast;
  to.correctHue = from.correctHue;
  to.correctSaturation = from.correctSaturation;
  to.glowIntensity = from.glowIntensity;
  to.glowRadius = from.glowRadius;
  copyVignette(to, from);
}

void copyVignette(BriselParams& to, const BriselParams& from) {
  to.vignetteColor = from.vignetteColor;
  to.vignetteAmount = from.vignetteAmount;
  to.vignetteDistance = from.vignetteDistance;
  to.vignetteShape = from.vignetteShape;
  to.vignetteSmoothing = from.vignetteSmoothing;
  to.vignetteShiftX = from.vignetteShiftX;
  to.vignetteShiftY = from.vignetteShiftY;
}

// Replaces the smoothing and mask part of the record with the panel's state. Without a panel the
// record stays untouched.
void Brisel::fromScreenTo(BriselParams& params) {
  if (!panelExists()) return;
  qWarning("fromScreenTo() exec");
  // The panel shows smoothing and the tone mask only; the correction, glow
  // and vignette of the record (from a parameter text or a preset) stay.
  const BriselParams kept = params;
  // Starting from a fresh record keeps old smoothing or mask values from surviving the read; this
  // wipes the off-panel groups as well, hence the copy taken before it.
  params = BriselParams();
  keepOffPanelGroups(params, kept);
  m_panel->readParams(params);
}

// Shows the record and then reads it back, so m_params ends up with the smoothing and mask values
// the controls report, which need not be exactly those passed in.
void Brisel::toScreenFrom(const BriselParams& params) {
  if (!panelExists()) return;
  qWarning("toScreenFrom() exec");
  m_panel->showParams(params);
  // fromScreenTo preserves the off-panel groups it finds in m_params, so the new ones have to be
  // put there separately; otherwise the previous record's vignette and corrections would remain.
  keepOffPanelGroups(m_params, params);
  fromScreenTo(m_params);
}

void Brisel::selectTab(bool second) {
  if (Tavro::DataView::ImageWindow* w = ImageWindow()) w->SetSplitTabbedIndex(second ? 1 : 0, true);
}

// Returns 1 when the request was accepted and 0 for an unknown id, an invalid value or a wrong
// type; a refused value changes nothing.
int Brisel::setParamValue(int id, const QVariant& value) {
  if (!value.isValid()) return 0;
  switch (id) {
  case kIdPreviewSize:
    if (!isInteger(value)) return 0;
    m_previewSize = value.toInt();
    if (panelExists()) m_panel->showPreviewSize(m_previewSize);
    updatePreviewSize(false, true);
    return 1;
  case kIdParamText:
    if (value.userType() != QMetaType::QString) return 0;
    return applyParamText(value.toString()) ? 1 : 0;
  case kIdExpressMode:
    if (value.userType() != QMetaType::Bool) return 0;
    setExpressMode(value.toBool());
    return 1;
  case kIdResultStale:
    if (value.userType() != QMetaType::Bool) return 0;
    m_resultStale = value.toBool();
    return 1;
  case kIdUndoRedo:
    if (!isInteger(value)) return 0;
    // The answer of undoRedo is not passed on: 1 here means that the value was an integer, not
    // that a step was taken.
    undoRedo(value.toInt());
    return 1;
  default: return 0;  // 5, the result-ready flag, is read-only
  }
}

QVariant Brisel::paramValue(int id) const {
  switch (id) {
  case kIdPreviewSize: return m_previewSize;
  // The text describes m_resultParams, not m_params, which the panel handlers rewrite on each
  // change.
  case kIdParamText: return paramsToText(m_resultParams);
  case kIdExpressMode: return m_expressMode;
  case kIdResultReady: return m_resultReady;
  case kIdResultStale: return m_resultStale;
  case kIdUndoRedo: return undoRedoState();
  case kIdPresetNames: {
    QStringList names;
    if (const auto* combo = presetsCombo())
      for (const auto& p : combo->presets()) names.append(p.name);
    return names;
  }
  case kIdCurrentPreset: {
    const auto* combo = presetsCombo();
    return combo ? combo->currentIndex() : -1;
  }
  // An unknown id gives an invalid QVariant, which a caller can tell from a real value such as
  // false or -1.
  default: return QVariant();
  }
}

// Looks for the entry to name in three steps: a listed preset equal in every group, then a
// built-in with these values, and last the closest entry marked as modified. The first two return
// early, so the mark is set in the last case alone.
bool Brisel::applyParamText(const QString& text) {
  XmlTools::Preset textPreset;
  // A text that does not parse changes nothing.
  if (!presetFromText(text, textPreset)) return false;
  // Starting from the current record lets vignette codes absent from the text keep their present
  // values. The candidates below start from the same record, so a code absent on both sides
  // compares equal.
  BriselParams wanted = m_params;
  fromPreset(textPreset, wanted);
  XmlTools::PresetsComboUI* combo = presetsCombo();
  // The entry the modified mark goes on: the first preset whose panel part
  // (smoothing and tone mask) is the text's, so that the box names what the
  // sliders show; without one, the current entry.
  int base = -1;
  if (combo) {
    const QList<XmlTools::Preset>& presets = combo->presets();
    for (int i = 0; i < presets.size(); ++i) {
      if (presets[i].name.isEmpty()) continue;
      BriselParams candidate = m_params;
      fromPreset(presets[i], candidate);
      if (paramsEqual(candidate, wanted)) {
        // An entry that is already current and unmodified is not selected again.
        if (i != combo->currentIndex() || combo->isChanged()) combo->selectPreset(i, true);
        return true;
      }
      // This must follow the full comparison, because it makes the off-panel groups equal. A text
      // that matches entry 3 except for a vignette amount of -40 fails above and passes here,
      // giving base 3.
      keepOffPanelGroups(candidate, wanted);
      // The first partial match is kept, but the loop goes on since a later entry may still match
      // in full.
      if (base < 0 && paramsEqual(candidate, wanted)) base = i;
    }
  }
  // A built-in the box leaves out (its values reach beyond the panel's
  // sliders), asked for by its values as a host's preset: the box names it.
  if (combo) {
    QList<XmlTools::Preset> shipped;
    // Built-ins that fail to load leave the list empty, and the text is then handled as modified
    // values.
    try {
      shipped = XmlTools::builtInPresets();
    } catch (const std::exception&) {
    }
    for (const XmlTools::Preset& p : shipped) {
      BriselParams candidate = m_params;
      fromPreset(p, candidate);
      if (!paramsEqual(candidate, wanted)) continue;
      const int entry = combo->addBuiltIn(p);
      if (entry != combo->currentIndex() || combo->isChanged()) combo->selectPreset(entry, false);
      // The box's own apply puts the panel's part only.
      toScreenFrom(wanted);
      return true;
    }
  }
  // A box restored as modified from the last session names that session's
  // values; it must name the entry of these.
  if (combo) {
    const int entry = base >= 0 ? base : combo->currentIndex();
    if (entry != combo->currentIndex() || combo->isChanged()) combo->selectPreset(entry, false);
  }
  // The values go to the panel after the entry is selected, so that they, and not the entry's own,
  // are what it finally shows. The mark comes last and lands on the entry chosen above.
  toScreenFrom(wanted);
  if (combo) combo->setModified();
  return true;
}

void Brisel::setExpressMode(bool on) {
  m_expressMode = on;
  if (panelExists()) m_panel->setExpressMode(on);
  updateToolVisibility();
  if (!on) {
    emit toolPaletteTriggered();
    return;
  }
  const ToolEntry* checked = checkedTool();
  // A tool that stays available in the compact panel needs no switch; the signal alone tells
  // listeners about the changed palette.
  if (!checked || !checked->expressHidden) {
    emit toolPaletteTriggered();
    return;
  }
  const auto preview = m_tools.find(kPreviewToolId);
  QAction* previewAction = preview != m_tools.end() ? preview->second.action : nullptr;
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (window && window->SplitMode() == kTabbedSplit) {
    // With tabs the preview tool takes over from the hidden one. In the other split modes the
    // hidden tool is merely unchecked.
    if (previewAction) previewAction->setChecked(true);
  } else if (checked->action) {
    checked->action->setChecked(false);
  }
  // QAction::setChecked does not emit triggered, so the palette handler has to be called by hand.
  if (previewAction) OnToolPaletteTriggered(previewAction);
}

// With changeIgnore set, the presets box is not marked as modified; the values are still read and
// the result is still dropped.
void Brisel::OnFilterValueChanged(bool changeIgnore) {
  // With the mask shown a change keeps it there and updates the mask.
  if (m_showMask != 0) {
    maskShownValueChanged(changeIgnore);
    return;
  }
  // The panel is read before anything is started below, so that the new calculation works with the
  // changed values.
  fromScreenTo(m_params);
  if (!changeIgnore) {
    if (XmlTools::PresetsComboUI* combo = presetsCombo()) combo->setModified();
  }
  m_resultReady = false;
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (!window || !window->HasImage()) return;
  window->SetClickSwitchesTab(false);
  if (window->SplitMode() == kTabbedSplit)
    switchToPreview();
  else
    OnViewAreaChanged();
}

// While no mask is shown, a mask setting is handled like any other. The two handlers cannot call
// each other in a loop, because each passes on only for the opposite state of m_showMask.
void Brisel::OnMaskValueChanged(bool changeIgnore) {
  if (m_showMask == 0) {
    OnFilterValueChanged(changeIgnore);
    return;
  }
  maskShownValueChanged(changeIgnore);
}

void Brisel::maskShownValueChanged(bool changeIgnore) {
  qWarning("OnMaskValueChanged() exec");
  fromScreenTo(m_params);
  if (!changeIgnore) {
    if (XmlTools::PresetsComboUI* combo = presetsCombo()) combo->setModified();
  }
  m_resultReady = false;
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (window && window->HasImage()) {
    window->SetClickSwitchesTab(false);
    // The mask is shown on the second tab, so a change made on the first one brings the user
    // there. The display, the tools and the undo state are refreshed after the switch because they
    // depend on the visible tab.
    if (window->SplitMode() == kTabbedSplit && window->SplitTabbedIndex() == 0) {
      window->SetSplitTabbedIndex(1, true);
      OnShowMaskChanged();
      updateToolVisibility();
      emit stackStateChanged();
    }
  }
  recalcMask();
}

void Brisel::OnMaskColorChanged() {
  // The manual method is chosen before the panel is read; under the automatic method the picked
  // colour would have no influence on the mask.
  if (panelExists()) m_panel->chooseManualMask();
  OnMaskValueChanged(false);
}

// Releasing the lock changes just its display: the colours in use stay and no calculation starts.
void Brisel::OnLockValueChanged(bool set) {
  if (!panelExists()) return;
  m_panel->showColourLock(set);
  if (!set) return;
  // In the automatic mode the locked colours take over; chosen by hand,
  // the colours in use are the ones kept.
  if (!m_panel->manualMaskChosen())
    OnLockColorChanged();
  else
    m_panel->keepManualColours();
}

void Brisel::OnLockColorChanged() {
  // The locked colours must be in place before OnMaskValueChanged reads the panel, or the mask
  // would be made from the previous ones.
  if (panelExists()) m_panel->takeLockedColours();
  OnMaskValueChanged(false);
}

void Brisel::OnOptionValueChanged() {
  if (!panelExists()) return;
  m_previewSize = m_panel->previewSize();
  // The panel relays its control's change; a call from elsewhere only
  // takes the value.
  if (sender() == m_panel.get()) updatePreviewSize(false, true);
}

void Brisel::OnShowMaskChanged() {
  // The choice is stored even without a document or window, so the change handlers can rely on it;
  // the viewport is updated only when there is one.
  m_showMask = panelExists() ? m_panel->maskDisplay() : 0;
  Tavro::DataView::ImageWindow* window = ImageWindow();
  if (!hasDocument() || !window) return;
  Tavro::GPU::FastViewport* slave = window->SlaveViewport();
  if (!slave) return;
  if (m_showMask == 0) {
    if (slave->IsConnected(&m_maskPyramid)) slave->SetSourceVisible(&m_maskPyramid, false, true);
    return;
  }
  // Without levels there is no mask image to show yet.
  if (m_maskPyramid.levelCount() == 0) return;
  slave->SetSourceVisible(&m_maskPyramid, true, true);
  // Display 1 paints the mask colour white and 2 black; any other non-zero choice uses
  // transparent.
  slave->SetMaskColor(m_showMask == 1   ? QColor(Qt::white)
                      : m_showMask == 2 ? QColor(Qt::black)
                                        : QColor(Qt::transparent));
}

}  // namespace Tavro::Document::Filters
