#include "gpu/ClipperItem.h"

#include <algorithm>
#include <cmath>

namespace Tavro::GPU {

namespace {
bool emptyD(const double r[4]) {
  return r[0] >= r[2] || r[1] >= r[3];
}
}  // namespace

ClipperItem::ClipperItem() = default;
ClipperItem::~ClipperItem() = default;

const double* ClipperItem::MappedBounds() {
  if (state & kMappedDirty) {
    state &= ~kMappedDirty;
    if (emptyD(bounds)) {
      std::fill(mappedBounds, mappedBounds + 4, 0.0);
    } else {
      const DPoint c[4] = {transform.map(bounds[0], bounds[1]), transform.map(bounds[2], bounds[1]),
                           transform.map(bounds[2], bounds[3]), transform.map(bounds[0], bounds[3])};
      mappedBounds[0] = mappedBounds[2] = c[0].x;
      mappedBounds[1] = mappedBounds[3] = c[0].y;
      for (const DPoint& p : c) {
        mappedBounds[0] = std::min(mappedBounds[0], p.x);
        mappedBounds[1] = std::min(mappedBounds[1], p.y);
        mappedBounds[2] = std::max(mappedBounds[2], p.x);
        mappedBounds[3] = std::max(mappedBounds[3], p.y);
      }
    }
  }
  return mappedBounds;
}

void ClipperItem::ClipRect(IRect* accumulated, const IRect& fallback) {
  if (emptyD(bounds)) return;
  const double* m = MappedBounds();
  if (emptyD(m)) return;
  state &= ~kPrepare;
  IRect r = fallback;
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
