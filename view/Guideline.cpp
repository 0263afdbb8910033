#include "view/Guideline.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace Tavro::DataView {

namespace {
constexpr double kHalfTurn = 180.0;
constexpr double kTurn = 360.0;
}  // namespace

float Guideline::NormaliseAngle(float angle) {
  // Whole turns counted at once: a turn at a time never ends for a huge
  // angle, where subtracting 360 no longer changes a float.
  double a = angle;
  if (a > kHalfTurn) a -= kTurn * std::ceil((a - kHalfTurn) / kTurn);
  if (a < -kHalfTurn) a += kTurn * std::ceil((-kHalfTurn - a) / kTurn);
  return static_cast<float>(a);
}

bool Guideline::FromString(const QString& item, Guideline& out) {
  const QStringList parts = item.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  if (parts.size() != 3) return false;
  const QLocale c = QLocale::c();
  double v[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    v[i] = c.toDouble(parts[i].trimmed(), &ok);
    if (!ok || !std::isfinite(v[i])) return false;
  }
  out.x = v[0];
  out.y = v[1];
  const float angle = static_cast<float>(v[2]);
  if (!std::isfinite(angle)) return false;
  out.angle = NormaliseAngle(angle);
  return true;
}

}  // namespace Tavro::DataView
