#include "processing/ops/RectList.h"

#include "storage/TileGrid.h"

#include <algorithm>

namespace Tavro::DataStorage::Detail {

namespace {

using Rect = Tavro::Detail::RectT<int>;
using Point = Tavro::Detail::PointT<int>;

template <int K>
void split(const Rect& a, Rect* out, int& count, const Rect& clip, const Rect* areas, const Point* offsets) {
  Rect r = a;
  for (int i = 0; i < K && !r.isEmpty(); ++i) {
    const int px = r.left + offsets[i].x, py = r.top + offsets[i].y;
    // The tile that holds the position: -1 belongs to the tile at -kTileSize.
    const Rect tile = TileGrid::tileRect(TileGrid::tileOf(px), TileGrid::tileOf(py));
    const int x0 = std::max(tile.left, areas[i].left), x1 = std::min(tile.right, areas[i].right);
    const int y0 = std::max(tile.top, areas[i].top), y1 = std::min(tile.bottom, areas[i].bottom);
    r.left = std::max(r.left, x0 - offsets[i].x);
    r.top = std::max(r.top, y0 - offsets[i].y);
    r.right = std::min(r.right, x1 - offsets[i].x);
    r.bottom = std::min(r.bottom, y1 - offsets[i].y);
  }
  // With the drivers' areas no cell is empty; an empty one (outside every
  // area) would never shrink a, so it ends the cut instead of recursing.
  if (r.isEmpty()) return;
  r = r.intersected(clip);
  if (r.isEmpty()) return;
  out[count++] = r;
  Rect bands[4];
  const int n = subtractRect(a, r, bands);
  for (int i = 0; i < n; ++i) split<K>(bands[i], out, count, clip, areas, offsets);
}

}  // namespace

void splitByInputTiles(const Rect& a, Rect* out, int& count, const Rect& clip, const Rect (&areas)[1],
                       const Point (&offsets)[1]) {
  split<1>(a, out, count, clip, areas, offsets);
}

void splitByInputTiles(const Rect& a, Rect* out, int& count, const Rect& clip, const Rect (&areas)[2],
                       const Point (&offsets)[2]) {
  split<2>(a, out, count, clip, areas, offsets);
}

void splitByInputTiles(const Rect& a, Rect* out, int& count, const Rect& clip, const Rect (&areas)[3],
                       const Point (&offsets)[3]) {
  split<3>(a, out, count, clip, areas, offsets);
}

}  // namespace Tavro::DataStorage::Detail
