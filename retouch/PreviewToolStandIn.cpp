/*
 * Stores what the filter sets on the preview rectangle and hands it back through the getters; no
 * setter here emits effectRectChanged.
 */
#include "retouch/PreviewToolStandIn.h"

namespace Tavro::Document::Filters {

// Any index but 0 becomes 1, so ViewportMask() answers 1 or 2.
PreviewToolStandIn::PreviewToolStandIn(int index, QObject* parent)
    : QObject(parent), viewportIndex(uint8_t(index ? 1 : 0)) {}

PreviewToolStandIn::~PreviewToolStandIn() = default;

void PreviewToolStandIn::SetEffectRect(const IRect& rect, bool) { effectRect = rect; }

void PreviewToolStandIn::SetRectVisible(bool visible, bool resetRect) {
  rectVisible = visible;
  if (resetRect) effectRect = IRect(0, 0, 0, 0);
}

void PreviewToolStandIn::SetPreviewImage(const Tavro::DataStorage::PixelPlane& plane) {
  preview = plane;
  hasPreview = plane.width() > 0 && plane.height() > 0;
}

}  // namespace Tavro::Document::Filters
