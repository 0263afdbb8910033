/*
 * Converts between a zoom factor, its text in percent and a slider position, rounding to tenths of
 * a percent so that shown and typed values compare equal.
 */
#include "view/NavigatorZoom.h"

#include "gpu/Zoom.h"
#include "view/ViewGeometry.h"

#include <cmath>

namespace Tavro::DataView::NavigatorZoom {

QString Text(double zoom) {
  return QStringLiteral("%1%").arg(RoundHalfAway(zoom * 1000) / 10);
}

int SliderValue(double zoom, int minimum, int maximum) {
  return minimum + int(Tavro::Zoom::toSlider(zoom) * (maximum - minimum));
}

bool ReadPercent(const QString& text, const QLocale& locale, double* percent) {
  QString number = text;
  const int sign = number.indexOf(QLatin1Char('%'));
  // Anything after the percent sign is dropped too.
  if (sign >= 0) number.truncate(sign);
  bool ok = false;
  const double v = locale.toDouble(number.trimmed(), &ok);
  // "nan" and "inf" read as numbers but name no zoom.
  if (!ok || !std::isfinite(v)) return false;
  *percent = RoundHalfAway(v * 10) / 10;
  // Scaling by ten can overflow: 1e308 passes the first test but fails here, after percent has
  // been written.
  return std::isfinite(*percent);
}

bool Differs(double zoom, double percent) {
  return RoundHalfAway(zoom * 1000) != RoundHalfAway(percent * 10);
}

}  // namespace Tavro::DataView::NavigatorZoom
