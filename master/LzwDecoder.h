#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavro::Master {

// A decoder of TIFF LZW strips (no predictor, bits most significant first)
// for the streams that libtiff's writer and the launcher's LzwEncoder make:
// a clear code first, codes of 9 to 12 bits whose width grows one code
// early, a clear code before the table runs past 4093, the end code right
// after the strip's last byte. Such a stream decodes here to the bytes that
// libtiff decodes from it; every other stream (damaged, cut short, longer
// than the strip, old-style codes, a table that goes on past 4093) is
// refused without a guess, for libtiff to decode or to reject with its own
// error. A decoder is not shared between threads.
class LzwDecoder {
public:
  // Extra bytes `out` must have past `outSize`: copies go eight or sixteen
  // bytes at a time.
  static constexpr size_t kOutputSlack = 16;

  LzwDecoder();

  // Decodes `inSize` bytes at `in` into exactly `outSize` bytes at `out`;
  // false when the stream is not one of those described above (then what
  // `out` holds is of no use).
  bool decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);

private:
  // Where each code's string lies, in the output already decoded (every
  // string of the table is one of its pieces) or for a byte in a table of
  // bytes, and its length.
  std::vector<const uint8_t*> m_start;
  std::vector<uint32_t> m_length;
};

}  // namespace Tavro::Master
