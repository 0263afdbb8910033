/*
 * Maps the item's bounds into viewport pixels on demand and joins the result to a caller's running
 * union.
 */
#include "gpu/ClipperItem.h"

#include "gpu/MappedBounds.h"

#include <cmath>

namespace Tavro::GPU {

ClipperItem::ClipperItem() = default;
ClipperItem::~ClipperItem() = default;

const double* ClipperItem::MappedBounds() {
  // Code that changes bounds or transform must raise kMappedDirty, or the old box is returned.
  if (state & kMappedDirty) {
    state &= ~kMappedDirty;
    MapBounds(transform, bounds, mappedBounds);
  }
  return mappedBounds;
}

void ClipperItem::ClipRect(IRect* accumulated, const IRect& fallback) {
  if (EmptyBounds(bounds)) return;
  const double* m = MappedBounds();
  if (EmptyBounds(m)) return;
  state &= ~kPrepare;
  IRect r = fallback;
  // kInside replaces the fallback with whole 8-pixel cells: mapped x from 10 to 20 gives 8 to 24.
  if (state & kInside)
    r = IRect((int(std::floor(m[0])) - 1) & ~7, (int(std::floor(m[1])) - 1) & ~7, (int(std::ceil(m[2])) & ~7) + 8,
              (int(std::ceil(m[3])) & ~7) + 8);
  if (!accumulated->isEmpty()) {
    if (!r.isEmpty()) *accumulated = accumulated->united(r);
  } else {
    *accumulated = r;
  }
}

void ClipperItem::DrawClipShape(FastViewport*, const Tavro::Detail::Region&) {}

}  // namespace Tavro::GPU
