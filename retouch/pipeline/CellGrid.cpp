/*
 * Splits an image into a grid of cells, stored row by row, and finds the cells a rectangle
 * touches. setupCells has to run first, since cellsInRect reads the counts and rectangles it
 * leaves in the cache.
 */
#include "retouch/pipeline/CellGrid.h"

#include <algorithm>

namespace Tavro::Document::Filters {

namespace {
constexpr int kCellSide = 512;
constexpr int kCellRounding = 256;
}  // namespace

void setupCells(s_briselCache& C, const Rect& r) {
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  // Rounds to the nearest count, but never below one: a width of 1300 gives (1300 + 256) / 512 = 3
  // columns, 700 gives 1.
  const int nx = std::max((w + kCellRounding) / kCellSide, 1);
  const int ny = std::max((h + kCellRounding) / kCellSide, 1);
  C.cellBounds[0] = 0;
  C.cellBounds[1] = 0;
  C.cellBounds[2] = nx;
  C.cellBounds[3] = ny;
  const size_t n = size_t(nx) * size_t(ny);
  C.cellRects.assign(n, Rect());
  C.cellMaskStates.assign(n, ToneMaskState{});
  C.cellStates.assign(n, CellState{});
  C.cellGlowStates.assign(n, GlowState{0, 0});
  const int qw = w / nx;
  const int qh = h / ny;
  // Pixels left over by the division go one each to the first columns, so 1300 over 3 becomes 434,
  // 433 and 433 with no gap.
  const int wideColumns = w - nx * qw;
  const int highRows = h - ny * qh;
  int top = 0;
  for (int y = 0; y < ny; ++y) {
    const int ch = qh + (y < highRows ? 1 : 0);
    int left = 0;
    for (int x = 0; x < nx; ++x) {
      const int cw = qw + (x < wideColumns ? 1 : 0);
      C.cellRects[size_t(y) * size_t(nx) + size_t(x)] = Rect(left, top, left + cw, top + ch);
      left += cw;
    }
    top += ch;
  }
}

Rect cellsInRect(const s_briselCache& C, const Rect& r) {
  const int nx = C.cellBounds[2];
  const int ny = C.cellBounds[3];
  bool any = false;
  Rect out(0, 0, 0, 0);
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) {
      if (C.cellRects[size_t(y) * size_t(nx) + size_t(x)].intersected(r).isEmpty()) continue;
      const Rect one(x, y, x + 1, y + 1);
      out = any ? out.united(one) : one;
      any = true;
    }
  return out;
}

}  // namespace Tavro::Document::Filters
