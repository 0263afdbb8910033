#pragma once
// The row filters of PNG image data: each byte of a row written as its
// difference from a prediction (filter 0 none, 1 Sub: the byte a pixel
// before, 2 Up: the byte above, 3 Average: the floor of their mean, 4
// Paeth: whichever of the byte before, above, and above and before lies
// nearest to before + above - above-and-before), the filter of each row
// chosen as libpng's writer chooses it by default.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavro::Master {

class PngRowFilter {
public:
  // Rows of rowBytes bytes, pixelBytes a pixel (the distance to "the byte
  // a pixel before"; 1 for rows of fewer than 8 bits a pixel).
  PngRowFilter(size_t rowBytes, size_t pixelBytes);

  // Every filter tried on row, the one whose bytes cost least kept (the
  // sum of the bytes taken as signed, the first filter among equals): its
  // type and filtered bytes into out, 1 + rowBytes long. prior: the row
  // above, null for the first row (taken as zeros).
  void filter(const uint8_t* row, const uint8_t* prior, uint8_t* out);

private:
  size_t m_n, m_bpp;
  std::vector<uint8_t> m_candidates, m_zeros;
};

}  // namespace Tavro::Master
