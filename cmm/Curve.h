#pragma once
// One-dimensional tone curves: a table of 16-bit samples, optionally
// remembering the parametric formula it was sampled from.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavro::CMM {

struct sCurve {
  uint32_t hash = 0;  // stale hash = the table was edited: treat as tabulated
  int32_t type = 0;   // 0 tabulated, 1..5 parametric, -1..-5 their inverses
  float params[10] = {};
  std::vector<uint16_t> samples;
};

// Sample count and index range (count - 1) used by the 16-bit evaluation.
struct sCurveIndex {
  uint32_t count = 0;
  uint32_t range = 0;
};

inline sCurveIndex curveIndexOf(const sCurve& c) {
  const uint32_t n = static_cast<uint32_t>(c.samples.size());
  return {n, n ? n - 1 : 0};
}

// Largest table a sampled formula gets.
constexpr int kMaxCurveSamples = 65530;

// CRC-32 (polynomial 0x04C11DB7, bits shifted in from the top of each byte,
// register preset to all ones, result complemented) over a byte block.
uint32_t crc32Block(const void* data, size_t size, uint32_t reg = 0xFFFFFFFFu);
uint32_t curveHash(const sCurve& c);
void updateHash(sCurve& c);

// Number of parameters a parametric type of this magnitude reads (0 if none).
int parametricParamCount(int type);

// Samples a parametric formula with n entries. Refuses n < 2 (the spacing
// would divide by zero) and leaves the curve as it was. A type outside
// -5..-1, 1..5 is a broken contract.
bool buildParametric(sCurve& c, int n, int type, const float* params);

// Forward and reverse 16-bit evaluation on a sample table.
// Inline: the per-pixel converters evaluate several curves a pixel.
inline uint16_t eval16(const sCurveIndex& p, uint16_t x, const uint16_t* s) {
  const int64_t d = p.range;
  if (x == 65535 || d == 0) return s[d];
  const int64_t xd = static_cast<int64_t>(x) * d;
  const int64_t pos = xd + (xd + 32767) / 65535;
  const int64_t cell = pos >> 16;
  const int64_t rest = pos & 0xFFFF;
  const int64_t lo = s[cell];
  const int64_t diff = static_cast<int64_t>(s[cell + 1]) - lo;
  return static_cast<uint16_t>(lo + ((diff * rest + 32768) >> 16));
}
uint16_t reverseEval16(const sCurveIndex& p, uint16_t y, const uint16_t* s);

inline uint16_t eval16(const sCurve& c, uint16_t x) {
  return c.samples.empty() ? x : eval16(curveIndexOf(c), x, c.samples.data());
}
inline uint16_t reverseEval16(const sCurve& c, uint16_t y) {
  return c.samples.empty() ? y : reverseEval16(curveIndexOf(c), y, c.samples.data());
}

void invert(const sCurve& src, sCurve& dst, int n = 0);
sCurve joinCurves(const sCurve& first, const sCurve& second);
void resample(sCurve& c, int n);
std::vector<float> sampleAsFloats(const sCurve& c, int n);
bool isNonDecreasing(const sCurve& c);
bool spansFullRange(const sCurve& c);
void linearizeToe(sCurve& c);
void grayToXYZCurves(const sCurve& gray, sCurve out[3]);
void labInputCurves(sCurve out[3]);

// Brings a set of curves to one sample count (the largest present), so that a
// stage evaluating them with one index range reads inside every table.
void equalizeCurveLengths(sCurve* curves, int count);

}  // namespace Tavro::CMM
