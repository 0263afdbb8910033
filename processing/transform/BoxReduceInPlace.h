#pragma once
// Averages blocks of kx × ky elements of a packed w × h buffer in place; the
// result is ceil(w / kx) × ceil(h / ky) elements packed at its start. Blocks
// at the right and bottom edges average what they hold. Integer sums are
// 64-bit so no block size overflows them; integer means truncate.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace Tavro::DataStorage::Detail {

template <class T>
void boxReduceInPlace(int kx, int ky, int w, int h, T* buffer) {
  using Sum = std::conditional_t<std::is_floating_point_v<T>, float, uint64_t>;
  const int ow = (w + kx - 1) / kx, oh = (h + ky - 1) / ky;
  std::vector<Sum> sums(size_t(ow) * size_t(oh), Sum(0));
  for (int y = 0; y < h; ++y) {
    Sum* row = &sums[size_t(y / ky) * size_t(ow)];
    const T* in = buffer + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) row[x / kx] += Sum(in[x]);
  }
  for (int j = 0; j < oh; ++j) {
    const int rows = (j == oh - 1 && h % ky) ? h % ky : ky;
    for (int i = 0; i < ow; ++i) {
      const int columns = (i == ow - 1 && w % kx) ? w % kx : kx;
      const Sum count = Sum(rows) * Sum(columns);
      buffer[size_t(j) * size_t(ow) + size_t(i)] = T(sums[size_t(j) * size_t(ow) + size_t(i)] / count);
    }
  }
}

}  // namespace Tavro::DataStorage::Detail
