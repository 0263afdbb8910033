#pragma once
// The 32-bit pixel-format word: sample size, colour and extra channel counts,
// the two order bits and the colour-space code of one interleaved pixel.

#include <cstdint>

namespace Tavro::CMM {

namespace Word {
constexpr uint32_t kReverse = 0x400;    // samples stored in reverse order
constexpr uint32_t kLastFirst = 0x800;  // the last logical sample stored first
constexpr uint32_t kUnsupported = 0x1000;
constexpr uint32_t kFlavor = 0x2000;

constexpr uint32_t sampleSize(uint32_t w) {
  return w & 7u;
}
constexpr uint32_t colorChannels(uint32_t w) {
  return (w >> 3) & 15u;
}
constexpr uint32_t extraChannels(uint32_t w) {
  return (w >> 7) & 7u;
}
constexpr uint32_t colorSpace(uint32_t w) {
  return (w >> 16) & 31u;
}
constexpr uint32_t orderBits(uint32_t w) {
  return w & (kReverse | kLastFirst);
}
constexpr uint32_t bytesPerSample(uint32_t w) {
  return sampleSize(w) == 0 ? 4u : sampleSize(w);
}
constexpr uint32_t samplesPerPixel(uint32_t w) {
  return colorChannels(w) + extraChannels(w);
}
constexpr uint32_t pixelBytes(uint32_t w) {
  return bytesPerSample(w) * samplesPerPixel(w);
}

constexpr uint32_t kCsLab = 4, kCsGray = 5, kCsRgb = 6, kCsCmyk = 8;

// c x 65536 + e x 128 + k x 8 + s.
constexpr uint32_t make(uint32_t cs, uint32_t colours, uint32_t extras, uint32_t size) {
  return cs * 65536u + extras * 128u + colours * 8u + size;
}
constexpr uint32_t coloursOfSpace(uint32_t cs) {
  return cs == kCsGray ? 1u : cs == kCsCmyk ? 4u : 3u;
}
constexpr uint32_t canonical(uint32_t cs, uint32_t extras, uint32_t size) {
  return make(cs, coloursOfSpace(cs), extras, size);
}

constexpr uint32_t kDisplayBGR = 394265u;   // 0x60419
constexpr uint32_t kDisplayBGRA = 396441u;  // 0x60C99
}  // namespace Word

// One pixel-format word, read at run time.
class cColorFormat {
public:
  explicit cColorFormat(uint32_t word = 0) : m_word(word) {}
  uint32_t word() const { return m_word; }
  uint32_t sampleSize() const { return Word::sampleSize(m_word); }
  uint32_t colorChannels() const { return Word::colorChannels(m_word); }
  uint32_t extraChannels() const { return Word::extraChannels(m_word); }
  uint32_t colorSpace() const { return Word::colorSpace(m_word); }
  uint32_t orderBits() const { return Word::orderBits(m_word); }

protected:
  uint32_t m_word;
};

// The same reading at compile time.
template <uint32_t W>
struct tColorFormat {
  static constexpr uint32_t word = W;
  static constexpr uint32_t size = Word::sampleSize(W);
  static constexpr uint32_t colours = Word::colorChannels(W);
  static constexpr uint32_t extras = Word::extraChannels(W);
  static constexpr uint32_t space = Word::colorSpace(W);
  static constexpr uint32_t order = Word::orderBits(W);
  static constexpr uint32_t samples = colours + extras;
  static constexpr uint32_t bytes = Word::pixelBytes(W);
};

// Number of channels of an ICC colour-space signature.
int channelsOf(uint32_t colorSpace);

}  // namespace Tavro::CMM
