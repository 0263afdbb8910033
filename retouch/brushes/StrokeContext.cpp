/*
 * Accumulates the areas changed by successive dabs, tile-aligned in the regions and exact in one
 * bounding rectangle.
 */
#include "retouch/brushes/StrokeContext.h"

#include "storage/TileGrid.h"

namespace Tavro::Document::Filters {

void StrokeContext::recordChange(const Rect& r, bool strokeAreaToo) {
  // paintDab passes an empty rectangle when its dab blended no pixel.
  if (r.isEmpty()) return;
  const Rect aligned = DataStorage::TileGrid::roundOut(r).intersected(imageRect);
  if (!aligned.isEmpty()) {
    updateRegion.add(aligned);
    if (strokeAreaToo) strokeArea.add(aligned);
  }
  strokeRect = strokeRect.isEmpty() ? r : strokeRect.united(r);
}

}  // namespace Tavro::Document::Filters
