/*
 * An overlap test stopping at the first hit; empty rectangles meet nothing.
 */
#include "gpu/DrawItemGPU.h"

namespace Tavro::GPU {

bool RegionMeets(const Tavro::Detail::Region& region, const IRect& r) {
  if (r.isEmpty()) return false;
  for (const IRect& m : region)
    if (m.intersects(r)) return true;
  return false;
}

}  // namespace Tavro::GPU
