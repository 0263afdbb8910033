#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavro::Master {

// The LZW coder of TIFF strips, bit for bit as libtiff writes them (no
// predictor): a clear code first, codes of 9 to 12 bits whose width grows
// one code early, a clear code and a fresh table when the table is full or
// when the compression ratio stops improving at checkpoints every 10000
// input bytes, then the end-of-information code and the last byte padded
// with zero bits. Files written with it match the ones libtiff would write
// byte for byte, so its strips can go in through TIFFWriteRawStrip.
//
// One encoder holds its string table (64 KB, which stays in the core's
// nearest caches) and reuses it strip after strip; it is not shared between
// threads.
class LzwEncoder {
public:
  LzwEncoder();

  // Replaces `out` with the coded bytes of `size` bytes at `data`.
  void encode(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
  // Codes into `out`, which has room for boundFor(size) bytes; returns how
  // many it took. The few bytes after those, within the room, may be
  // written over too.
  size_t encode(const uint8_t* data, size_t size, uint8_t* out);

  // The most bytes the coding of `size` bytes can take.
  static size_t boundFor(size_t size);

private:
  // The strings of the table by their prefix code and last byte, open
  // addressing with linear probing: each slot holds (prefix code << 8 |
  // byte) << 12 | code, or all ones when empty. At most 4093 strings in
  // 16384 slots keep the probes short.
  std::vector<uint32_t> m_slots;
};

}  // namespace Tavro::Master
