/*
 * Cuts rectangles into disjoint bands and rewrites region lists in place. Clipping and subtraction
 * share one cutter, which needs the overlap to lie inside the rectangle being cut. Edits made
 * directly on a list also set or invalidate the region's cached box, since the region does not
 * notice them itself.
 */
#include "storage/RectList.h"

#include <algorithm>
#include <vector>

namespace Tavro::DataStorage::Detail {

using Tavro::Detail::Region;
using Rect = Tavro::Detail::RectT<int>;

namespace {

// The parts of m outside the overlap o, in the order top, left, right, bottom.
int outsideParts(const Rect& m, const Rect& o, Rect out[4]) {
  const Rect parts[4] = {{m.left, m.top, m.right, o.top},
                         {m.left, o.top, o.left, o.bottom},
                         {o.right, o.top, m.right, o.bottom},
                         {m.left, o.bottom, m.right, m.bottom}};
  int n = 0;
  for (const Rect& p : parts)
    if (!p.isEmpty()) out[n++] = p;
  return n;
}

}  // namespace

bool clipRects(Region& region, const Rect& r) {
  std::vector<Rect>& list = region.rectList();
  if (list.empty() || r.isEmpty()) return false;
  bool changed = false;
  // Going backwards keeps k valid: an erase shifts members already visited, and bands appended
  // below lie outside r, so they need no visit. m is a copy because push_back may move the list.
  for (std::size_t k = list.size(); k-- > 0;) {
    const Rect m = list[k];
    const Rect o = m.intersected(r);
    if (o.isEmpty()) continue;
    changed = true;
    if (r.contains(m)) {
      list.erase(list.begin() + std::ptrdiff_t(k));
      continue;
    }
    Rect parts[4];
    const int n = outsideParts(m, o, parts);
    // m is not inside r here, so at least one band exists to take its slot.
    list[k] = parts[0];
    for (int i = 1; i < n; ++i) list.push_back(parts[i]);
  }
  if (changed) region.markStale();
  return changed;
}

Region& offsetRects(Region& region, int dl, int dt, int dr, int db) {
  std::vector<Rect>& list = region.rectList();
  if (list.empty()) return region;
  if (list.size() == 1) {
    // A lone rectangle moves edge by edge and stays, even when it empties.
    Rect& m = list.front();
    m = Rect{m.left + dl, m.top + dt, m.right + dr, m.bottom + db};
    region.setBounds(m);
    return region;
  }
  // Inward margins clip first and are then zeroed. With dl = 10 and dr = 5 the clip trims 10 on
  // the left, and the loop below grows just the right side by 5.
  if (dl > 0 || dt > 0 || dr < 0 || db < 0) {
    const Rect b = region.bounds();
    region.intersect(Rect{b.left + dl, b.top + dt, b.right + dr, b.bottom + db});
    dl = std::min(dl, 0);
    dt = std::min(dt, 0);
    dr = std::max(dr, 0);
    db = std::max(db, 0);
  }
  if (dl < 0 || dt < 0 || dr > 0 || db > 0) {
    Region grown;
    // Grown neighbours can overlap; add() makes them disjoint again.
    for (const Rect& m : region.rects()) grown.add(Rect{m.left + dl, m.top + dt, m.right + dr, m.bottom + db});
    region.swap(grown);
    region.markStale();
  }
  return region;
}

// For a = (0, 0, 10, 10) and b = (2, 3, 5, 20) the overlap is (2, 3, 5, 10), which leaves top,
// left and right bands and returns 3.
int subtractRect(const Rect& a, const Rect& b, Rect out[4]) {
  if (a.isEmpty() || a == b) return 0;
  // Nothing taken away leaves a whole; an empty b would otherwise lose it.
  const Rect o = a.intersected(b);
  if (b.isEmpty() || o.isEmpty()) {
    out[0] = a;
    return 1;
  }
  return outsideParts(a, o, out);
}

}  // namespace Tavro::DataStorage::Detail
