/*
 * Adds each change to the regions as whole 64-pixel tiles clipped to the image, while the stroke's
 * bounding rectangle takes it exact and unclipped.
 */
#include "retouch/StrokeContext.h"

namespace Tavro::Document::Filters {

namespace {
constexpr int kTile = 64;

// Integer division truncates toward zero, so negatives round up in magnitude first: -1 gives -64,
// not 0.
int floorTo(int v) { return v >= 0 ? v / kTile * kTile : -((-v + kTile - 1) / kTile) * kTile; }
int ceilTo(int v) { return -floorTo(-v); }
}  // namespace

void StrokeContext::recordChange(const Rect& r, bool strokeAreaToo) {
  if (r.isEmpty()) return;
  const Rect aligned = Rect(floorTo(r.left), floorTo(r.top), ceilTo(r.right), ceilTo(r.bottom)).intersected(imageRect);
  if (!aligned.isEmpty()) {
    updateRegion.add(aligned);
    if (strokeAreaToo) strokeArea.add(aligned);
  }
  strokeRect = strokeRect.isEmpty() ? r : strokeRect.united(r);
}

}  // namespace Tavro::Document::Filters
