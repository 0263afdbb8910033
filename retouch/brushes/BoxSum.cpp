/*
 * Builds a table of running totals in one pass, then reads each cell's square from four table
 * corners, so the cost per cell does not grow with the radius.
 */
#include "retouch/brushes/BoxSum.h"

#include <algorithm>
#include <vector>

namespace Tavro::Document::Filters {

void boxSum(int width, int height, int radius, const uint32_t* in, uint32_t* out, uint32_t* scratch) {
  if (width <= 0 || height <= 0) return;
  const size_t stride = size_t(width) + 1;
  std::vector<uint32_t> own;
  if (!scratch) {
    own.resize(stride * (size_t(height) + 1));
    scratch = own.data();
  }
  // S(i, j) totals the cells left of column i and above row j.
  auto S = [&](int i, int j) -> uint32_t& { return scratch[size_t(j) * stride + size_t(i)]; };
  for (int i = 0; i <= width; ++i) S(i, 0) = 0;
  for (int j = 0; j < height; ++j) {
    S(0, j + 1) = 0;
    for (int i = 0; i < width; ++i)
      S(i + 1, j + 1) = in[size_t(j) * size_t(width) + size_t(i)] + S(i, j + 1) + S(i + 1, j) - S(i, j);
  }
  for (int j = 0; j < height; ++j) {
    const int b0 = std::max(0, j - radius), b1 = std::min(height, j + radius + 1);
    for (int i = 0; i < width; ++i) {
      const int a0 = std::max(0, i - radius), a1 = std::min(width, i + radius + 1);
      // A wrapped table entry does no harm: unsigned differences still come out right while the
      // square's own sum fits 32 bits.
      out[size_t(j) * size_t(width) + size_t(i)] = S(a1, b1) - S(a0, b1) - S(a1, b0) + S(a0, b0);
    }
  }
}

}  // namespace Tavro::Document::Filters
