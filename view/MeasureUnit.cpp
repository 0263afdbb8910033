/*
 * Converts lengths along one image axis by way of millimetres, with dpi fixing the size of a pixel
 * and the axis extent the size of one percent. Names are translated at call time in the "Measure"
 * context, so the table holds only source strings.
 */
#include "view/MeasureUnit.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>

namespace Tavro::DataView {

namespace {
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPercentZero = 1e-6;
constexpr double kInt32Limit = 2147483647.0;
}  // namespace

// The order must follow MeasureUnitIndex, because ConvertUnits finds pixels and percent by index
// and then compares addresses; a copied record would not be recognised as either.
const MeasureUnit measureUnits[kUnitCount] = {
    {"px", QT_TRANSLATE_NOOP("Measure", "pixels"), 0.0, 0, 1.0},
    {"in", QT_TRANSLATE_NOOP("Measure", "inches"), 25.4, 3, 0.05},
    {"mm", QT_TRANSLATE_NOOP("Measure", "mm"), 1.0, 1, 1.0},
    {"cm", QT_TRANSLATE_NOOP("Measure", "cm"), 10.0, 2, 0.1},
    {"pt", QT_TRANSLATE_NOOP("Measure", "points"), 0.35277, 3, 1.0},
    {"pc", QT_TRANSLATE_NOOP("Measure", "picas"), 4.23333, 3, 1.0},
    {"pr", QT_TRANSLATE_NOOP("Measure", "percent"), 0.0, 0, 1.0},
};

QString UnitName(int index) {
  if (index < 0 || index >= kUnitCount) return QString();
  return QCoreApplication::translate("Measure", measureUnits[index].name);
}

QString UnitShortName(const QString& shortName) {
  if (shortName == QLatin1String("pr")) return QStringLiteral("%");
  return QCoreApplication::translate("Measure", shortName.toUtf8().constData(), "Short");
}

double ConvertUnits(const MeasureUnit* from, const MeasureUnit* to, int extent, double v, double dpi) {
  if (from == to) return v;
  const MeasureUnit* pixels = &measureUnits[kUnitPixels];
  const MeasureUnit* percent = &measureUnits[kUnitPercent];
  const double m = kMillimetresPerInch / dpi;  // millimetres of one pixel
  double mm;
  if (from == percent) {
    if (std::abs(v) <= kPercentZero) return 0.0;
    const double p = extent * (v / 100.0);
    if (to == pixels) return p;
    mm = p * m;
  } else if (to == percent) {
    if (extent == 0) return 0.0;
    // Percent needs a pixel count first: 1 inch at 72 dpi is 72 pixels, which is 10 percent of an
    // extent of 720.
    const double p = from == pixels ? v : (from->millimetres != 0 ? from->millimetres : m) * v / m;
    return p * 100.0 / extent;
  } else {
    mm = (from->millimetres != 0 ? from->millimetres : m) * v;
  }
  // Percent targets have already returned, so zero millimetres here means pixels, which stay
  // unrounded.
  if (to->millimetres == 0) return mm / m;
  if (to->decimals == 0) return mm / to->millimetres;
  const double q = std::pow(10.0, to->decimals);
  const double x = mm / to->millimetres * q;
  // The cast truncates, so half is added away from zero: 100 pixels at 72 dpi are 1.3889 inches, x
  // is 1388.89, and the result is 1.389.
  const double rounded = x < 0 ? x - 0.5 : x + 0.5;
  // Beyond a 32-bit integer the cast would be undefined; round in double.
  if (!(std::abs(rounded) < kInt32Limit)) return std::trunc(rounded) / q;
  return int32_t(rounded) / q;
}

}  // namespace Tavro::DataView
