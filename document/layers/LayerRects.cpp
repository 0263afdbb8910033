/*
 * Rectangle arithmetic on edges where right and bottom are exclusive, and an alpha clear that
 * builds on it.
 */
#include "document/layers/LayerRects.h"

#include <algorithm>

namespace Tavro::Document::Detail {

using Rect = Layer::Rect;

namespace {}

bool hasArea(const Rect& r) {
  return r.right > r.left && r.bottom > r.top;
}

// Disjoint inputs give inverted edges (0..10 with 20..30 gives left 20, right 10), so check the
// result with hasArea.
Rect intersect(const Rect& a, const Rect& b) {
  return Rect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom));
}

void subtract(const Rect& r, const Rect& f, std::vector<Rect>& out) {
  const Rect i = intersect(r, f);
  if (!hasArea(i)) {
    if (hasArea(r)) out.push_back(r);
    return;
  }
  // Top and bottom bands take the full width, side bands only the height of the overlap, so none
  // overlap: 0,0,10,10 minus 2,3,5,6 leaves areas 30, 6, 15 and 40.
  if (i.top > r.top) out.push_back(Rect(r.left, r.top, r.right, i.top));
  if (i.left > r.left) out.push_back(Rect(r.left, i.top, i.left, i.bottom));
  if (i.right < r.right) out.push_back(Rect(i.right, i.top, r.right, i.bottom));
  if (i.bottom < r.bottom) out.push_back(Rect(r.left, i.bottom, r.right, r.bottom));
}

void clearAlpha(Tavro::DataStorage::PixelPlane& plane, const Rect& r) {
  if (!plane.hasChannel(DataStorage::kAlphaId)) return;
  const Rect c = intersect(r, Rect(0, 0, plane.width(), plane.height()));
  if (!hasArea(c)) return;
  const double zero = 0.0;  // all-zero bytes are zero in every type
  plane.writableChannel(DataStorage::kAlphaId)->fill(c, &zero);
}

}  // namespace Tavro::Document::Detail
