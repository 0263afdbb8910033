#include "LzwDecoder.h"

#include <cstdint>
#include <cstring>

namespace Tavro::Master {

// Named apart from the coder's constants, which a unity build puts beside
// these.
namespace LzwDecoding {

constexpr uint32_t kClearCode = 256;
constexpr uint32_t kEndOfInformation = 257;
constexpr uint32_t kFirstCode = 258;
constexpr unsigned kMinWidth = 9;
constexpr unsigned kMaxWidth = 12;
// The writers this decoder takes clear the table before it gives code
// 4094 (the decoder, one string behind, stops at 4093).
constexpr uint32_t kCodeEnd = 4094;

// Codes taken most significant bit first from a 64-bit window.
class BitSource {
public:
  BitSource(const uint8_t* in, size_t size) : m_in(in), m_size(size) {}

  // The next code of `width` bits; false when the bytes run out first.
  bool take(unsigned width, uint32_t& code) {
    if (m_count < width) {
      refill();
      if (m_count < width) return false;
    }
    code = uint32_t(m_bits >> (64 - width));
    m_bits <<= width;
    m_count -= width;
    return true;
  }

private:
  void refill() {
    if (m_at + 8 <= m_size) {
      uint64_t word;
      std::memcpy(&word, m_in + m_at, 8);
      word = __builtin_bswap64(word);
      // The window's bits below m_count are taken again from the same
      // bytes, which puts the same bits there.
      m_bits |= word >> m_count;
      const unsigned bytes = (63 - m_count) >> 3;
      m_at += bytes;
      m_count += bytes * 8;
      return;
    }
    while (m_count <= 56 && m_at < m_size) {
      m_bits |= uint64_t(m_in[m_at++]) << (56 - m_count);
      m_count += 8;
    }
  }

  const uint8_t* m_in;
  size_t m_size;
  size_t m_at = 0;      // the next byte to go into the window
  uint64_t m_bits = 0;  // the bits not taken yet, at the top
  unsigned m_count = 0;
};

// The strings of single bytes, for the codes below 256 to be copied like
// the others: code c's string is kBytes[c], with room for a copy of
// sixteen bytes.
struct ByteStrings {
  uint8_t bytes[256 + 16];
  constexpr ByteStrings() : bytes() {
    for (int i = 0; i < 256; ++i) bytes[i] = uint8_t(i);
  }
};
constexpr ByteStrings kBytes;

// Copies `length` bytes from `from` to `to`, `to` after `from` where both
// lie in the output: where they overlap, each byte copied is there before
// it is read (a string that repeats its own start).
inline void copyString(uint8_t* to, const uint8_t* from, size_t length) {
  const uintptr_t distance = uintptr_t(to) - uintptr_t(from);
  if (distance >= 16) {
    // Whole 16-byte pieces; the last one may run into the slack.
    for (size_t i = 0; i < length; i += 16) std::memcpy(to + i, from + i, 16);
    return;
  }
  if (distance >= 8) {
    for (size_t i = 0; i < length; i += 8) std::memcpy(to + i, from + i, 8);
    return;
  }
  for (size_t i = 0; i < length; ++i) to[i] = from[i];
}

// LzwDecoder::decode with the decoder's tables.
bool decodeStrip(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, const uint8_t** start,
                 uint32_t* length) {
  if (outSize > UINT32_MAX) return false;
  for (uint32_t c = 0; c < kClearCode; ++c) {
    start[c] = kBytes.bytes + c;
    length[c] = 1;
  }
  BitSource source(in, inSize);
  uint32_t code = 0;
  if (!source.take(kMinWidth, code) || code != kClearCode) return false;
  size_t at = 0;
  for (;;) {
    // Just after a clear code: a byte, or the end.
    if (!source.take(kMinWidth, code)) return false;
    if (code == kEndOfInformation) return at == outSize;
    if (code >= kClearCode || at >= outSize) return false;
    out[at] = uint8_t(code);
    const uint8_t* previousStart = out + at;
    uint32_t previousLength = 1;
    ++at;
    uint32_t next = kFirstCode;
    unsigned width = kMinWidth;
    for (;;) {
      if (!source.take(width, code)) return false;
      if (code - kClearCode < 2 || code > next) {
        if (code == kClearCode) break;
        if (code == kEndOfInformation) return at == outSize;
        return false;
      }
      if (next >= kCodeEnd) return false;
      // The new string: the previous one and the first byte of this one,
      // which lie in that order in the output. Code `next` itself is that
      // string, its last byte its first.
      start[next] = previousStart;
      length[next] = previousLength + 1;
      const uint32_t size = length[code];
      if (size > outSize - at) return false;
      uint8_t* const to = out + at;
      const uint8_t* const from = start[code];
      if (size <= 16 && uintptr_t(to) - uintptr_t(from) >= 16)
        std::memcpy(to, from, 16);
      else
        copyString(to, from, size);
      previousStart = to;
      previousLength = size;
      at += size;
      ++next;
      // One code early, as the writers have it.
      if (next > (1u << width) - 2 && width < kMaxWidth) ++width;
    }
  }
}

}  // namespace LzwDecoding

LzwDecoder::LzwDecoder() : m_start(LzwDecoding::kCodeEnd, nullptr), m_length(LzwDecoding::kCodeEnd, 0) {}

bool LzwDecoder::decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
  return LzwDecoding::decodeStrip(in, inSize, out, outSize, m_start.data(), m_length.data());
}

}  // namespace Tavro::Master
