#include "presets/BriselParams.h"

#include "presets/ParamTree.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavro::Document::Filters {

namespace ptree = boost::property_tree;

namespace {

// Integer fields stored as read (after the clamp).
struct IntField {
  uint32_t code;
  int32_t BriselParams::*field;
  int32_t lo, hi;
};

constexpr IntField kIntFields[] = {
    {kSSm, &BriselParams::baseBlur, 0, 30},
    {kSDe, &BriselParams::detailBlur, 0, 50},
    {kSBi, &BriselParams::bigSpotBlur, 0, 100},
    {kSNs, &BriselParams::noiseAmount, 0, 40},
    {kESh, &BriselParams::correctSharpness, -50, 50},
    {kEBr, &BriselParams::correctBrightness, -100, 100},
    {kECo, &BriselParams::correctContrast, -50, 50},
    {kEHu, &BriselParams::correctHue, -100, 100},
    {kESa, &BriselParams::correctSaturation, -100, 100},
    {kGOp, &BriselParams::glowIntensity, 0, 100},
    {kVAm, &BriselParams::vignetteAmount, -100, 100},
    {kVMi, &BriselParams::vignetteDistance, 0, 100},
    {kVRn, &BriselParams::vignetteShape, -100, 100},
    {kVFe, &BriselParams::vignetteSmoothing, 0, 100},
    {kVSH, &BriselParams::vignetteShiftX, -100, 100},
    {kVSV, &BriselParams::vignetteShiftY, -100, 100},
};

// Percentages stored as fractions: kSMO, kMFu and kMLa as v / 100, the
// feathering as v / 100 * 5 + 0.5 (a radius of 0.5..5.5).
struct FloatField {
  uint32_t code;
  float BriselParams::*field;
  bool feather;
};

constexpr FloatField kFloatFields[] = {
    {kSMO, &BriselParams::smoothFade, false},
    {kMFu, &BriselParams::maskingFuzziness, false},
    {kMLa, &BriselParams::maskingLatitude, false},
    {kMFe, &BriselParams::maskingFeathering, true},
};

struct ColorField {
  uint32_t code;
  QRgb BriselParams::*field;
};

constexpr ColorField kColorFields[] = {
    {kMC1, &BriselParams::maskingToneColor1},
    {kMC2, &BriselParams::maskingToneColor2},
    {kMC3, &BriselParams::maskingToneColor3},
};

constexpr int32_t kPercentMin = 0;
constexpr int32_t kPercentMax = 100;

int32_t clampRange(int32_t v, int32_t lo, int32_t hi) {
  if (v >= hi) return hi;
  if (v < lo) return lo;
  return v;
}

// Halves go away from zero; out-of-range values saturate instead of
// overflowing the conversion.
int32_t roundHalfAway(float x) {
  const float r = x < 0.0f ? x - 0.5f : x + 0.5f;
  if (!(r > -2147483648.0f)) return std::isnan(r) ? 0 : std::numeric_limits<int32_t>::min();
  if (r >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

float percentToField(int32_t v, bool feather) {
  const float f = static_cast<float>(v) / 100.0f;
  if (!feather) return f;
  const float scaled = f * 5.0f;
  return scaled + 0.5f;
}

void readItem(BriselParams& params, const ptree::ptree& item) {
  const uint32_t code = fourCCFromText(item.get<std::string>("n"));
  for (const auto& f : kIntFields) {
    if (f.code == code) {
      params.*f.field = clampRange(item.get<int32_t>("v"), f.lo, f.hi);
      return;
    }
  }
  for (const auto& f : kFloatFields) {
    if (f.code == code) {
      const int32_t v = clampRange(item.get<int32_t>("v"), kPercentMin, kPercentMax);
      params.*f.field = percentToField(v, f.feather);
      return;
    }
  }
  for (const auto& f : kColorFields) {
    if (f.code == code) {
      const std::string text = item.get<std::string>("v");
      params.*f.field = colorFromText(QString::fromUtf8(text.data(), int(text.size()))).rgba();
      return;
    }
  }
  if (code == kMAu) {
    params.maskingMethod = item.get<int32_t>("v") == 1 ? 1 : 2;
  } else if (code == kVCo) {
    const int32_t v = item.get<int32_t>("v");
    params.vignetteColor = QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 255);
  }
}

}  // namespace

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

bool operator==(const BriselParams& a, const BriselParams& b) {
  return a.baseBlur == b.baseBlur && a.detailBlur == b.detailBlur && a.bigSpotBlur == b.bigSpotBlur &&
         a.noiseAmount == b.noiseAmount && a.smoothingOn == b.smoothingOn && a.smoothFade == b.smoothFade &&
         a.maskingFuzziness == b.maskingFuzziness && a.maskingLatitude == b.maskingLatitude &&
         a.maskingFeathering == b.maskingFeathering && a.maskingMethod == b.maskingMethod &&
         a.maskingToneColor1 == b.maskingToneColor1 && a.maskingToneColor2 == b.maskingToneColor2 &&
         a.maskingToneColor3 == b.maskingToneColor3 && a.correctSharpness == b.correctSharpness &&
         a.correctBrightness == b.correctBrightness && a.correctContrast == b.correctContrast &&
         a.correctHue == b.correctHue && a.correctSaturation == b.correctSaturation &&
         a.glowIntensity == b.glowIntensity && a.glowRadius == b.glowRadius && a.vignetteColor == b.vignetteColor &&
         a.vignetteAmount == b.vignetteAmount && a.vignetteDistance == b.vignetteDistance &&
         a.vignetteShape == b.vignetteShape && a.vignetteSmoothing == b.vignetteSmoothing &&
         a.vignetteShiftX == b.vignetteShiftX && a.vignetteShiftY == b.vignetteShiftY;
}

void readParams(BriselParams& params, const ptree::ptree& tree) {
  params = BriselParams();
  for (const auto& child : tree) {
    // One bad item costs only that item; the field keeps its value.
    try {
      readItem(params, child.second);
    } catch (const ptree::ptree_error& e) {
      qCritical("ptree_error caught, %s\n", e.what());
    }
  }
}

void writeParams(const BriselParams& p, ptree::ptree& tree) {
  ParamTree::putInt(tree, kSSm, p.baseBlur);
  ParamTree::putInt(tree, kSDe, p.detailBlur);
  ParamTree::putInt(tree, kSBi, p.bigSpotBlur);
  ParamTree::putInt(tree, kSNs, p.noiseAmount);

  for (const auto& f : kFloatFields) ParamTree::putInt(tree, f.code, fieldToPercent(p.*f.field, f.feather));

  ParamTree::putInt(tree, kMAu, p.maskingMethod);

  for (const auto& f : kColorFields) ParamTree::putText(tree, f.code, colorToText(p.*f.field).toUtf8().toStdString());

  // Groups left at their neutral state are omitted; a reader gets the
  // initial values back for them.
  if (p.correctSharpness != 0 || p.correctBrightness != 0 || p.correctContrast != 0 || p.correctHue != 0 ||
      p.correctSaturation != 0) {
    ParamTree::putInt(tree, kESh, p.correctSharpness);
    ParamTree::putInt(tree, kEBr, p.correctBrightness);
    ParamTree::putInt(tree, kECo, p.correctContrast);
    ParamTree::putInt(tree, kEHu, p.correctHue);
    ParamTree::putInt(tree, kESa, p.correctSaturation);
  }

  if (p.glowIntensity > 0) ParamTree::putInt(tree, kGOp, p.glowIntensity);

  if (p.vignetteAmount != 0) {
    // Always opaque, hence always negative as a signed number.
    ParamTree::putInt(tree, kVCo, static_cast<int32_t>(p.vignetteColor.rgba() | 0xFF000000u));
    ParamTree::putInt(tree, kVAm, p.vignetteAmount);
    ParamTree::putInt(tree, kVMi, p.vignetteDistance);
    ParamTree::putInt(tree, kVRn, p.vignetteShape);
    ParamTree::putInt(tree, kVFe, p.vignetteSmoothing);
    ParamTree::putInt(tree, kVSH, p.vignetteShiftX);
    ParamTree::putInt(tree, kVSV, p.vignetteShiftY);
  }
}

QColor colorFromText(const QString& text) {
  const QColor none = QColor::fromRgba(0);
  if (text.isEmpty()) return none;
  static const QRegularExpression separators(QStringLiteral("[(;)]"));
  const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
  if (parts.size() != 4 || parts[0] != QLatin1String("RGB")) return none;
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    rgb[i] = parts[i + 1].toInt(nullptr, 10);  // not a number: 0
    // Out of range gives the invalid colour (opaque black as a word).
    if (rgb[i] < 0 || rgb[i] > 255) return QColor();
  }
  return QColor(rgb[0], rgb[1], rgb[2], 255);
}

QString colorToText(QRgb argb) {
  if (qAlpha(argb) == 0) return QString();
  return QStringLiteral("RGB(%1;%2;%3)").arg(qRed(argb)).arg(qGreen(argb)).arg(qBlue(argb));
}

}  // namespace Tavro::Document::Filters
