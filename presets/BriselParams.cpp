#include "presets/BriselParams.h"

#include "presets/ParamTree.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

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

// How a value's text reads as a whole number.
enum class NumberForm { Whole, Fraction, TooLarge, NotANumber };

bool asciiSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads text as a number in plain decimal: blanks around it, a sign, digits
// with an optional fraction, an optional exponent (90, +90, 90.0, 9e1,
// 900e-1). The number is worked out exactly from its digits, so a value is
// whole only when it is, and fits only when it does.
NumberForm readWholeNumber(const std::string& text, int32_t& value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && asciiSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  int64_t exponent = 0;  // of the last digit of digits
  while (i < n && isDigit(text[i])) digits += text[i++];
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && isDigit(text[i])) {
      digits += text[i++];
      --exponent;
    }
  }
  if (digits.empty()) return NumberForm::NotANumber;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool down = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) down = text[i++] == '-';
    if (i == n || !isDigit(text[i])) return NumberForm::NotANumber;
    // Far beyond any digit count a text can have, so the sum cannot wrap.
    constexpr int64_t kExponentCap = int64_t(1) << 40;
    int64_t e = 0;
    while (i < n && isDigit(text[i])) e = std::min(kExponentCap, e * 10 + (text[i++] - '0'));
    exponent += down ? -e : e;
  }
  while (i < n && asciiSpace(text[i])) ++i;
  if (i != n) return NumberForm::NotANumber;

  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    value = 0;
    return NumberForm::Whole;
  }
  size_t last = digits.find_last_not_of('0');
  exponent += int64_t(digits.size() - 1 - last);
  if (exponent < 0) return NumberForm::Fraction;
  // 2^31 has ten digits.
  if (int64_t(last - first + 1) + exponent > 10) return NumberForm::TooLarge;
  int64_t magnitude = 0;
  for (size_t k = first; k <= last; ++k) magnitude = magnitude * 10 + (digits[k] - '0');
  for (int64_t k = 0; k < exponent; ++k) magnitude *= 10;
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue < std::numeric_limits<int32_t>::min() || signedValue > std::numeric_limits<int32_t>::max())
    return NumberForm::TooLarge;
  value = int32_t(signedValue);
  return NumberForm::Whole;
}

// A field's value as the tree holds it.
std::string fieldText(const BriselParams& params, uint32_t code) {
  for (const auto& f : kIntFields)
    if (f.code == code) return std::to_string(params.*f.field);
  for (const auto& f : kFloatFields)
    if (f.code == code) return std::to_string(fieldToPercent(params.*f.field, f.feather));
  for (const auto& f : kColorFields) {
    if (f.code == code) {
      const QString text = colorToText(params.*f.field);
      return text.isEmpty() ? std::string("no colour") : text.toStdString();
    }
  }
  if (code == kMAu) return std::to_string(params.maskingMethod);
  if (code == kVCo) return std::to_string(static_cast<int32_t>(params.vignetteColor.rgba() | 0xFF000000u));
  return {};
}

bool isParameter(uint32_t code) {
  for (const auto& f : kIntFields)
    if (f.code == code) return true;
  for (const auto& f : kFloatFields)
    if (f.code == code) return true;
  for (const auto& f : kColorFields)
    if (f.code == code) return true;
  return code == kMAu || code == kVCo;
}

// Whether text is a tone colour as written: "RGB", then three components
// of 0..255 in decimal, apart by the separators colorFromText takes.
bool isColourText(const QString& text) {
  if (text.isEmpty()) return true;
  static const QRegularExpression separators(QStringLiteral("[(;)]"));
  const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
  if (parts.size() != 4 || parts[0] != QLatin1String("RGB")) return false;
  for (int i = 1; i < 4; ++i) {
    bool ok = false;
    const int v = parts[i].toInt(&ok, 10);
    if (!ok || v < 0 || v > 255) return false;
  }
  return true;
}

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// An item that could not be read as it stands.
struct Fault {
  std::string child;
  std::string text;
  bool logged;  // a value lost (logged as the tree's errors are), not a name skipped
};

// Reads one item into the record; a fault leaves the record as it was,
// except a tone colour, which takes what its text gives.
std::optional<Fault> readItem(BriselParams& params, const std::string& key, const ptree::ptree& item) {
  const boost::optional<std::string> name = item.get_optional<std::string>("n");
  if (!name) return Fault{"", "the item " + quoted(key) + " has no name (n); it is ignored", true};
  const uint32_t code = fourCCFromText(*name);
  if (!isParameter(code)) return Fault{"n", quoted(*name) + " names no parameter; the item is ignored", false};
  const std::string label = fourCCToText(code);
  const boost::optional<std::string> text = item.get_optional<std::string>("v");
  if (!text) return Fault{"", label + " has no value (v); " + fieldText(params, code) + " is used instead", true};

  for (const auto& f : kColorFields) {
    if (f.code != code) continue;
    const QString colour = QString::fromUtf8(text->data(), int(text->size()));
    params.*f.field = colorFromText(colour).rgba();
    if (isColourText(colour)) return std::nullopt;
    return Fault{"v",
                 label + ": " + quoted(*text) + " is no colour RGB(r;g;b) with r, g and b from 0 to 255; " +
                     fieldText(params, code) + " is used instead",
                 false};
  }

  int32_t v = 0;
  const NumberForm form = readWholeNumber(*text, v);
  if (form != NumberForm::Whole) {
    const char* why = form == NumberForm::Fraction   ? " is not a whole number"
                      : form == NumberForm::TooLarge ? " does not fit in 32 bits"
                                                     : " is not a number";
    const std::string what = text->empty() ? std::string("the value is empty") : quoted(*text) + why;
    return Fault{"v", label + ": " + what + "; " + fieldText(params, code) + " is used instead", true};
  }
  // The value as read, and what the record takes when that is not it: a
  // number written in another form than its plain digits, or one outside
  // the parameter's range, is used, but said.
  const std::string digits = std::to_string(v);
  const size_t from = text->find_first_not_of(" \t\n\v\f\r"), to = text->find_last_not_of(" \t\n\v\f\r");
  const bool plain = from != std::string::npos && text->substr(from, to - from + 1) == digits;
  const std::string read = plain ? digits : quoted(*text) + " is read as " + digits + ", which";
  auto ranged = [&](int32_t lo, int32_t hi) -> std::optional<Fault> {
    const int32_t used = clampRange(v, lo, hi);
    if (used != v)
      return Fault{"v",
                   label + ": " + read + " lies outside " + std::to_string(lo) + " to " + std::to_string(hi) + "; " +
                       std::to_string(used) + " is used instead",
                   false};
    if (!plain) return Fault{"v", label + ": " + quoted(*text) + " is read as " + digits, false};
    return std::nullopt;
  };
  for (const auto& f : kIntFields) {
    if (f.code == code) {
      params.*f.field = clampRange(v, f.lo, f.hi);
      return ranged(f.lo, f.hi);
    }
  }
  for (const auto& f : kFloatFields) {
    if (f.code == code) {
      params.*f.field = percentToField(clampRange(v, kPercentMin, kPercentMax), f.feather);
      return ranged(kPercentMin, kPercentMax);
    }
  }
  if (code == kMAu) {
    params.maskingMethod = v == 1 ? 1 : 2;
    if (v != 1 && v != 2)
      return Fault{"v", label + ": " + read + " is no masking method (1 or 2); 2 is used instead", false};
    return ranged(1, 2);
  }
  if (code == kVCo) params.vignetteColor = QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 255);
  return std::nullopt;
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

void readParams(BriselParams& params, const ptree::ptree& tree, std::vector<ParamNote>* notes) {
  params = BriselParams();
  size_t index = 0;
  for (const auto& child : tree) {
    // One bad item costs only that item; the field keeps its value.
    std::optional<Fault> fault;
    try {
      fault = readItem(params, child.first, child.second);
    } catch (const ptree::ptree_error& e) {
      fault = Fault{"", e.what(), true};
    }
    if (fault) {
      // A caller who takes the notes tells of them in its own way.
      if (notes)
        notes->push_back({index, fault->child, fault->text});
      else if (fault->logged)
        qCritical("ptree_error caught, %s\n", fault->text.c_str());
    }
    ++index;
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
