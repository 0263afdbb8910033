/*
 * Decides whether a rendered gradient still fits its settings and how far a pen's stroke spreads
 * past the outline.
 */
#include "document/layers/sShapesStyle.h"

#include <QColor>

#include <cmath>

namespace Tavro::Document {

bool sGradientSettings::sameAs(const sGradientSettings& o) const {
  return gradientType == o.gradientType && opacity == o.opacity && gradientReserved == o.gradientReserved &&
         reverse == o.reverse && dither == o.dither && std::fabs(offsetX - o.offsetX) <= kOffsetTolerance &&
         std::fabs(offsetY - o.offsetY) <= kOffsetTolerance && angle == o.angle && scale == o.scale;
}

sShapesStyle::sShapesStyle() : fillColor(QColor(Qt::black)), penColor(QColor(Qt::black)) {}

int sShapesStyle::StrokeOutset() const {
  if (penMode == 0 || penWidth < 2) return 0;
  // For a pen 5 wide, a non-miter join gives 5 / 2 = 2 and a miter join int(2.0 * 5) = 10.
  if (joinStyle != 0) return penWidth / 2;
  return int(kMiterLimit * double(penWidth));
}

}  // namespace Tavro::Document
