#include "retouch/BriselParamsGlue.h"

#include "presets/ParamTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavro::Document::Filters {

namespace {

using XmlTools::Preset;

// An integer field with its panel range and the value of a fresh record.
struct IntCode {
  uint32_t code;
  int32_t BriselParams::*field;
  int32_t lo, hi;
  int32_t missing;
};

constexpr IntCode kSmoothingCodes[] = {
    {kSSm, &BriselParams::baseBlur, 0, 30, 15},
    {kSDe, &BriselParams::detailBlur, 0, 50, 0},
    {kSBi, &BriselParams::bigSpotBlur, 0, 100, 0},
    {kSNs, &BriselParams::noiseAmount, 0, 40, 0},
};

constexpr IntCode kCorrectionCodes[] = {
    {kESh, &BriselParams::correctSharpness, -50, 50, 0},
    {kEBr, &BriselParams::correctBrightness, -100, 100, 0},
    {kECo, &BriselParams::correctContrast, -50, 50, 0},
    {kEHu, &BriselParams::correctHue, -100, 100, 0},
    {kESa, &BriselParams::correctSaturation, -100, 100, 0},
    {kGOp, &BriselParams::glowIntensity, 0, 100, 0},
};

// The vignette keeps the record's value when its code is absent (missing
// unused). The amount keeps its sign: a negative amount darkens.
constexpr IntCode kVignetteCodes[] = {
    {kVAm, &BriselParams::vignetteAmount, -100, 100, 0},
    {kVMi, &BriselParams::vignetteDistance, 0, 100, 0},
    {kVRn, &BriselParams::vignetteShape, -100, 100, 0},
    {kVFe, &BriselParams::vignetteSmoothing, 0, 100, 0},
    {kVSH, &BriselParams::vignetteShiftX, -100, 100, 0},
    {kVSV, &BriselParams::vignetteShiftY, -100, 100, 0},
};

// Percentages held as fractions (the feathering as a radius 0.5..5.5).
struct PercentCode {
  uint32_t code;
  float BriselParams::*field;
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

// Halves go away from zero; values beyond int saturate.
int32_t roundHalfAway(float x) {
  const float r = x < 0.0f ? x - 0.5f : x + 0.5f;
  if (std::isnan(r)) return 0;
  if (!(r > -2147483648.0f)) return std::numeric_limits<int32_t>::min();
  if (r >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

float percentToField(int32_t v, bool feather) {
  if (!feather) return static_cast<float>(v) / 100.0f;
  const float scaled = static_cast<float>(v) * 5.0f;
  const float radius = scaled / 100.0f;
  return radius + 0.5f;
}

int32_t fieldToPercent(float f, bool feather) {
  if (!feather) {
    const float p = f * 100.0f;
    return roundHalfAway(p);
  }
  const float shifted = f - 0.5f;
  const float p = shifted * 100.0f;
  const float q = p / 5.0f;
  return roundHalfAway(q);
}

int32_t smoothingSum(const BriselParams& p) {
  // Each value is clamped to at most 100, so the sum cannot overflow.
  return p.baseBlur + p.detailBlur + p.bigSpotBlur + p.noiseAmount;
}

bool maskEmpty(const BriselParams& p) {
  return p.maskingMethod == kManualMask && p.maskingToneColor1 == 0 && p.maskingToneColor2 == 0 &&
         p.maskingToneColor3 == 0;
}

bool maskEqual(const BriselParams& a, const BriselParams& b) {
  const bool ea = maskEmpty(a), eb = maskEmpty(b);
  if (ea || eb) return ea && eb;
  if (a.maskingFuzziness != b.maskingFuzziness || a.maskingLatitude != b.maskingLatitude ||
      a.maskingFeathering != b.maskingFeathering || a.maskingMethod != b.maskingMethod)
    return false;
  if (a.maskingMethod != kManualMask) return true;
  return a.maskingToneColor1 == b.maskingToneColor1 && a.maskingToneColor2 == b.maskingToneColor2 &&
         a.maskingToneColor3 == b.maskingToneColor3;
}

}  // namespace

QString presetText(const Preset& preset, quint64 code, const char* defaultText) {
  return preset.value(code, QString::fromLatin1(defaultText));
}

void fromPreset(const Preset& preset, BriselParams& params) {
  const BriselParams fresh;
  for (const auto& c : kSmoothingCodes)
    params.*c.field = std::clamp(preset.intValue(c.code, c.missing), c.lo, c.hi);
  params.smoothingOn = true;
  for (const auto& c : kPercentCodes) {
    const int32_t v = std::clamp(preset.intValue(c.code, c.missing), c.lo, kPercentMax);
    params.*c.field = percentToField(v, c.feather);
  }
  params.maskingMethod = preset.intValue(kMAu, kAutomaticMask) == kAutomaticMask ? kAutomaticMask : kManualMask;
  for (const auto& c : kColourCodes) params.*c.field = colorFromText(presetText(preset, c.code, c.missing)).rgba();
  for (const auto& c : kCorrectionCodes)
    params.*c.field = std::clamp(preset.intValue(c.code, c.missing), c.lo, c.hi);
  params.glowRadius = fresh.glowRadius;

  // Written unsigned (QColor::rgb); older writers used the signed form. A
  // text that is no number keeps the colour, as a missing code does.
  bool isNumber = false;
  const qlonglong colour = preset.value(kVCo, QString()).toLongLong(&isNumber, 10);
  if (isNumber) params.vignetteColor = QColor::fromRgb(QRgb((uint32_t(colour) & kRgbBits) | 0xFF000000u));
  for (const auto& c : kVignetteCodes)
    params.*c.field = std::clamp(preset.intValue(c.code, params.*c.field), c.lo, c.hi);
}

void toPreset(const BriselParams& params, Preset& preset) {
  for (const auto& c : kSmoothingCodes) preset.setInt(c.code, params.*c.field);
  for (const auto& c : kPercentCodes) preset.setInt(c.code, fieldToPercent(params.*c.field, c.feather));
  preset.setInt(kMAu, params.maskingMethod);
  for (const auto& c : kColourCodes) preset.setValue(c.code, colorToText(params.*c.field));
  for (const auto& c : kCorrectionCodes) preset.setInt(c.code, params.*c.field);
  preset.setUInt(kVCo, params.vignetteColor.rgb());
  for (const auto& c : kVignetteCodes) preset.setInt(c.code, params.*c.field);
}

bool paramsEqual(const BriselParams& a, const BriselParams& b) {
  const bool zeroA = smoothingSum(a) == 0, zeroB = smoothingSum(b) == 0;
  if (zeroA) {
    if (!zeroB) return false;
  } else {
    if (zeroB || a.smoothingOn != b.smoothingOn) return false;
    if (a.baseBlur != b.baseBlur || a.detailBlur != b.detailBlur || a.bigSpotBlur != b.bigSpotBlur ||
        a.noiseAmount != b.noiseAmount)
      return false;
    if (a.smoothingOn && a.smoothFade != b.smoothFade) return false;
  }

  if (a.correctSharpness != b.correctSharpness || a.correctBrightness != b.correctBrightness ||
      a.correctContrast != b.correctContrast || a.correctHue != b.correctHue ||
      a.correctSaturation != b.correctSaturation)
    return false;

  if (!zeroA && a.smoothingOn && !maskEqual(a, b)) return false;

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

bool presetFromText(const QString& text, Preset& preset) {
  preset.name = QStringLiteral("Default");
  preset.version = QStringLiteral("Brisel");
  preset.options.clear();
  return preset.fromString(text);
}

}  // namespace Tavro::Document::Filters
