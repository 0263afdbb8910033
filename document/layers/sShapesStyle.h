#pragma once
// Fill and pen of a shapes layer (and of text on a path). The block from
// gradientType to scale is what a rendered gradient depends on besides the
// stops; the fill cache keeps a copy of it.

#include "document/layers/sGradient.h"
#include "storage/ColorExchange.h"

#include <cstdint>
#include <vector>

namespace Tavro::Document {

struct sGradientSettings {
  int32_t gradientType = 0;  // 0 linear, 1 radial, 2 angle, 3 reflected, 4 diamond
  int32_t opacity = 100;     // percent, applied through the coverage
  int32_t gradientReserved = 2;
  uint8_t reverse = 0;
  uint8_t dither = 1;
  double offsetX = 0.0;  // centre shift, fraction of the frame
  double offsetY = 0.0;
  double angle = 0.0;  // degrees, counter-clockwise on screen
  double scale = 1.0;

  // Offsets within this count as equal.
  static constexpr double kOffsetTolerance = 1e-6;
  bool sameAs(const sGradientSettings& o) const;
};

struct sShapesStyle : sGradientSettings {
  enum FillMode : int32_t { kFillNone = 0, kFillColor = 1, kFillGradient = 2 };
  // A default pen's miter limit: how far a miter join can reach in widths.
  static constexpr double kMiterLimit = 2.0;

  sShapesStyle();

  // How far the stroke reaches beyond the outline.
  int StrokeOutset() const;

  int32_t fillMode = kFillColor;
  Tavro::DataStorage::ColorExchange fillColor;
  sGradient gradient;
  uint8_t alignWithLayer = 1;
  int32_t penMode = 0;   // 0 none, 1 solid
  int32_t penStyle = 1;  // Qt::PenStyle
  std::vector<float> dashPattern;
  int32_t capStyle = 0;   // Qt::PenCapStyle
  int32_t joinStyle = 0;  // Qt::PenJoinStyle
  int32_t penWidth = 1;
  Tavro::DataStorage::ColorExchange penColor;
  int32_t penReserved = 100;
};

}  // namespace Tavro::Document
