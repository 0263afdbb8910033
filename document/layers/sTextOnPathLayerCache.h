#pragma once
// The laid-out and placed glyphs of a text-on-path layer, kept in the
// drawing context and shared by every such layer it serves; it follows the
// holder it was last asked about and redoes only the steps whose inputs
// changed.

#include "core/RefCounted.h"
#include "document/layers/sShapesStyle.h"
#include "storage/Geometry.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTextCharFormat>

#include <cstdint>
#include <vector>

namespace Tavro::Document::Private {

struct sTextOnPathLayerCache : Tavro::RefCounted<Tavro::MultiThreadedLocks> {
  enum State : uint32_t { kLayoutDirty = 0x1, kPlacementDirty = 0x2 };
  struct Glyph {
    uint64_t character = 0;
    double baseline = 0.0;
    QPainterPath outline;
  };

  sTextOnPathLayerCache();

  uint32_t holderTag = 0;
  uint32_t state = kLayoutDirty | kPlacementDirty;
  QImage layoutDevice;
  QTextCharFormat format;
  int32_t alignment = 0, startOffset = 0, baselineShift = 0, letterSpacing = 0;
  QString text;
  sShapesStyle style;
  uint8_t antialiased = 0;
  std::vector<QPointF> path;
  uint32_t pathFlags = 0;
  int32_t spaceWidth = 0, scriptShift = 0;
  std::vector<Glyph> glyphs;
  std::vector<QPainterPath> placedGlyphs;
  QPainterPath outline;
  double bounds[4] = {0, 0, 0, 0};
  Tavro::Detail::RectT<int> pixelBounds;
  Tavro::Detail::PointT<int> origin;
  uint8_t originReset = 1;
  // The stroke margin pixelBounds were made with.
  int32_t placedMargin = 0;

  void LayoutGlyphs();
  // margin: the stroke margin of the current style and format.
  void PlaceGlyphs(int margin);
};

}  // namespace Tavro::Document::Private
