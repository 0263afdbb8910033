#include "LzwEncoder.h"

#include <algorithm>

namespace Tavro::Master {

namespace {

constexpr uint32_t kClearCode = 256;
constexpr uint32_t kEndOfInformation = 257;
constexpr uint32_t kFirstCode = 258;
constexpr unsigned kMinWidth = 9;
// The table counts as full one code before 12 bits run out (the last code
// given is 4093), as libtiff has it.
constexpr uint32_t kFullAt = (1u << 12) - 2;
// Input bytes between two looks at the compression ratio.
constexpr int64_t kCheckGap = 10000;

constexpr unsigned kCodeBits = 12;
constexpr unsigned kSlotBits = 14;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
// A slot no string holds: its string part, (4095 << 8 | 255), is no
// string's, as no code above 4093 is given.
constexpr uint32_t kEmpty = ~0u;

// The first slot to look at for a string, by a multiplicative hash: the
// bytes of photographs are far from random, and simpler mixes of prefix
// and byte crowd their strings into runs of slots.
inline uint32_t firstSlot(uint32_t key) {
  return (key * 0x9E3779B1u) >> (32 - kSlotBits);
}

inline void forgetAll(uint32_t* table) {
  std::fill(table, table + (size_t(1) << kSlotBits), kEmpty);
}

constexpr uint32_t maxCodeOf(unsigned width) {
  return (1u << width) - 1;
}

// Codes packed most significant bit first. Every code stores the four
// bytes from the first one not yet full and moves past the ones it filled,
// so that no branch waits on when a byte fills up; the bytes after them
// are rewritten by the next codes, or are the zero padding at the end.
class BitSink {
public:
  explicit BitSink(uint8_t* out) : m_out(out) {}

  void put(uint32_t code, unsigned width) {
    m_bits = (m_bits << width) | code;
    m_count += width;
    // The bits not yet sent are the m_count lowest, at most 19.
    const uint32_t word = uint32_t(m_bits << (32 - m_count));
    m_out[0] = uint8_t(word >> 24);
    m_out[1] = uint8_t(word >> 16);
    m_out[2] = uint8_t(word >> 8);
    m_out[3] = uint8_t(word);
    m_out += m_count >> 3;
    m_count &= 7;
  }

  // The bits put since `start`, the sink's first byte.
  int64_t bitsSince(const uint8_t* start) const { return int64_t(m_out - start) * 8 + m_count; }

  // The end of the bytes, the last one filled with zero bits.
  uint8_t* finish() const { return m_out + (m_count > 0); }

private:
  uint8_t* m_out;
  uint64_t m_bits = 0;
  unsigned m_count = 0;  // bits of m_bits not sent yet, fewer than 8 between calls
};

}  // namespace

LzwEncoder::LzwEncoder() : m_slots(size_t(1) << kSlotBits, kEmpty) {}

size_t LzwEncoder::boundFor(size_t size) {
  // At most one code of 12 bits per input byte, a clear code per full table
  // (over 3800 codes) or per failed ratio check (10000 bytes or more apart),
  // the first and last clear codes and the end code.
  return size + size / 2 + size / 256 + 16;
}

void LzwEncoder::encode(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  out.resize(boundFor(size));
  out.resize(encode(data, size, out.data()));
}

size_t LzwEncoder::encode(const uint8_t* data, size_t size, uint8_t* out) {
  BitSink sink(out);
  unsigned width = kMinWidth;
  if (size == 0) {
    // Nothing to start: libtiff then writes the end code alone.
    sink.put(kEndOfInformation, width);
    return size_t(sink.finish() - out);
  }

  uint32_t* const table = m_slots.data();
  forgetAll(table);
  // The loop looks no further than two compares, at the largest code that
  // needs no change of width or table and at the next ratio checkpoint;
  // the rest waits there.
  uint32_t quiet = maxCodeOf(width);
  uint32_t next = kFirstCode;
  // The ratio check's counts since the last clear: bytes in (from `base`)
  // and bits out (from `bitsBase`, clear code included).
  const uint8_t* base = data;
  int64_t bitsBase = 0;
  int64_t checkpoint = kCheckGap;
  const uint8_t* checkAt = size > size_t(checkpoint) ? base + checkpoint : data + size;
  int64_t ratio = 0;

  sink.put(kClearCode, width);
  uint32_t ent = data[0];
  const uint8_t* const end = data + size;
  for (const uint8_t* p = data + 1; p < end; ++p) {
    const uint32_t c = *p;
    const uint32_t key = (ent << 8) | c;
    uint32_t h = firstSlot(key);
    uint32_t slot = table[h];
    while ((slot >> kCodeBits) != key && slot != kEmpty) {
      h = (h + 1) & kSlotMask;
      slot = table[h];
    }
    if (slot != kEmpty) {
      ent = slot & ((1u << kCodeBits) - 1);
      continue;
    }
    sink.put(ent, width);
    table[h] = (key << kCodeBits) | next;
    ent = c;
    ++next;
    if (next <= quiet && p + 1 < checkAt) continue;

    bool clear = false;
    if (next == kFullAt) {
      clear = true;
    } else if (next > maxCodeOf(width)) {
      // The width grows as soon as the next code would not fit.
      ++width;
      quiet = std::min(maxCodeOf(width), kFullAt - 1);
    } else if (int64_t(p + 1 - base) >= checkpoint) {
      // (Not so at the strip's last byte, where checkAt stops short of a
      // checkpoint beyond the end.)
      const int64_t bytesIn = int64_t(p + 1 - base);
      const int64_t bitsOut = sink.bitsSince(out) - bitsBase;
      checkpoint = bytesIn + kCheckGap;
      // Bytes in per byte out, with 8 fraction bits.
      int64_t now;
      if (bytesIn > 0x007fffff) {
        const int64_t outBytes = bitsOut >> 8;
        now = outBytes == 0 ? 0x7fffffff : bytesIn / outBytes;
      } else {
        now = (bytesIn << 8) / bitsOut;
      }
      if (now <= ratio)
        clear = true;
      else
        ratio = now;
    }
    if (clear) {
      // The clear code goes out at the old width; the checkpoint stays.
      forgetAll(table);
      ratio = 0;
      base = p + 1;
      bitsBase = sink.bitsSince(out);
      next = kFirstCode;
      sink.put(kClearCode, width);
      width = kMinWidth;
      quiet = maxCodeOf(width);
    }
    checkAt = end - base > checkpoint ? base + checkpoint : end;
  }

  // The last string's code counts as a new entry for the end code's width.
  sink.put(ent, width);
  ++next;
  if (next == kFullAt) {
    sink.put(kClearCode, width);
    width = kMinWidth;
  } else if (next > maxCodeOf(width)) {
    ++width;
  }
  sink.put(kEndOfInformation, width);
  return size_t(sink.finish() - out);
}

}  // namespace Tavro::Master
