/*
 * Tests bounds for emptiness and maps non-empty ones through an affine transform to an
 * axis-aligned box.
 */
#include "gpu/MappedBounds.h"

#include <algorithm>

namespace Tavro::GPU {

bool EmptyBounds(const double r[4]) {
  return r[0] >= r[2] || r[1] >= r[3];
}

void MapBounds(const DAffineTransform& m, const double bounds[4], double out[4]) {
  if (EmptyBounds(bounds)) {
    std::fill(out, out + 4, 0.0);
    return;
  }
  // All four corners are needed since rotation can make any of them extreme. They are computed
  // before out is written, so out may be the bounds array itself.
  const DPoint c[4] = {m.map(bounds[0], bounds[1]), m.map(bounds[2], bounds[1]), m.map(bounds[2], bounds[3]),
                       m.map(bounds[0], bounds[3])};
  out[0] = out[2] = c[0].x;
  out[1] = out[3] = c[0].y;
  for (const DPoint& p : c) {
    out[0] = std::min(out[0], p.x);
    out[1] = std::min(out[1], p.y);
    out[2] = std::max(out[2], p.x);
    out[3] = std::max(out[3], p.y);
  }
}

}  // namespace Tavro::GPU
