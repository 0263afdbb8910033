/*
 * Turns tone-curve formulas into 16-bit sample tables and evaluates, inverts, joins and reshapes
 * those tables. A curve carries its formula beside its samples, and a CRC over both ties them
 * together: buildParametric stores it, and invert goes back to the formula only while the CRC
 * still matches. Otherwise invert searches the table through reverseEval16, which needs samples
 * that do not fall. An empty table acts as the identity in the evaluating functions that take a
 * curve.
 */
#include "cmm/Curve.h"

#include "cmm/CmmLog.h"
#include "cmm/ColorMath.h"

#include <algorithm>
#include <cmath>
#include <QtGlobal>
#include <cstring>

namespace Tavro::CMM {

namespace {

constexpr uint32_t kCrcPolynomial = 0x04C11DB7u;

// The negated test also sends NaN to 0, which a plain v <= 0 would let through to the cast. Halves
// round up, so 2.5 gives 3.
uint16_t roundToWord(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 65535.0) return 65535;
  return static_cast<uint16_t>(std::floor(v + 0.5));
}

// y = f(x) of the parametric types; single precision throughout.
float evalParametric(int type, const float* p, float x) {
  // A negative type takes the parameters of its forward type unchanged. A power of a negative base
  // can yield NaN here; buildParametric turns that into sample 0.
  const float g = p[0], a = p[1], b = p[2], c = p[3], d = p[4], e = p[5], f = p[6];
  switch (type) {
  case 1: return std::pow(x, g);
  case 2:
    if (x >= -b / a) {
      const float t = a * x + b;
      return t > 0.0f ? std::pow(t, g) : 0.0f;
    }
    return 0.0f;
  case 3:
    if (x >= -b / a) {
      const float t = a * x + b;
      return std::pow(t, g) + c;
    }
    return c;
  case 4:
    if (x < d) return c * x;
    {
      const float t = a * x + b;
      return t > 0.0f ? std::pow(t, g) : 0.0f;
    }
  case 5:
    if (x < d) return c * x + f;
    return std::pow(a * x + b, g) + e;
  case -1: return std::pow(x, 1.0f / g);
  case -2: return std::max(0.0f, (std::pow(x, 1.0f / g) - b) / a);
  case -3:
    if (x < c) return -b / a;
    return std::max(0.0f, (std::pow(x - c, 1.0f / g) - b) / a);
  case -4: {
    // The inverse splits on the output side, at the value the power segment has at x = d. With g
    // 2.4, a 1/1.055, b 0.055/1.055, c 1/12.92 and d 0.04045, t is about 0.00313, so x = 0.002
    // takes the linear branch and gives 0.0258.
    const float t = std::pow(a * d + b, g);
    if (x >= t) return (std::pow(x, 1.0f / g) - b) / a;
    return x / c;
  }
  case -5: {
    const float t = std::pow(a * d + b, g) + e;
    if (x >= t) return (std::pow(x - e, 1.0f / g) - b) / a;
    return (x - f) / c;
  }
  }
  return 0.0f;
}

}  // namespace

namespace {

// Eight register steps at once: the byte shifted in never reaches the top
// bit within a byte, so the XOR pattern depends on the old top byte alone.
struct CrcTable {
  uint32_t t[256];
  CrcTable() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t reg = i << 24;
      // For i = 1 the set bit reaches the top after seven shifts and falls out on the eighth, so
      // t[1] is the polynomial itself.
      for (int bit = 0; bit < 8; ++bit) reg = (reg & 0x80000000u) ? (reg << 1) ^ kCrcPolynomial : reg << 1;
      t[i] = reg;
    }
  }
};

const CrcTable& crcTable() {
  static const CrcTable table;
  return table;
}

}  // namespace

uint32_t crc32Block(const void* data, size_t size, uint32_t reg) {
  const auto* p = static_cast<const uint8_t*>(data);
  const uint32_t* t = crcTable().t;
  // New bytes enter at the low end while the old top byte picks the pattern. The register comes
  // back uncomplemented, so a further call can carry on from it; curveHash does the final
  // inversion.
  for (size_t i = 0; i < size; ++i) reg = ((reg << 8) | p[i]) ^ t[reg >> 24];
  return reg;
}

// Covers type, all ten parameters, sample count and samples, serialised low byte first so that
// both byte orders give the same value. The head is 4 + 40 + 4 = 48 bytes. The stored hash field
// is not part of the input.
uint32_t curveHash(const sCurve& c) {
  uint8_t head[48];
  auto putLe32 = [](uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
  };
  putLe32(head, static_cast<uint32_t>(c.type));
  for (int i = 0; i < 10; ++i) {
    uint32_t u;
    std::memcpy(&u, &c.params[i], 4);
    putLe32(head + 4 + 4 * i, u);
  }
  putLe32(head + 44, static_cast<uint32_t>(c.samples.size()));
  uint32_t reg = crc32Block(head, sizeof head);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  reg = crc32Block(c.samples.data(), 2 * c.samples.size(), reg);
#else
  for (uint16_t v : c.samples) {
    const uint8_t le[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    reg = crc32Block(le, 2, reg);
  }
#endif
  return ~reg;
}

void updateHash(sCurve& c) {
  c.hash = curveHash(c);
}

int parametricParamCount(int type) {
  switch (type < 0 ? -type : type) {
  case 1: return 1;
  case 2: return 3;
  case 3: return 4;
  case 4: return 5;
  case 5: return 7;
  }
  return 0;
}

bool buildParametric(sCurve& c, int n, int type, const float* params) {
  const int count = parametricParamCount(type);
  // This ends the program, so a type that comes from a file has to be range-checked before the
  // call, as readCurveElement does.
  if (count == 0) qFatal("Unsupported parametric curve type=%d\n", (type < 0 ? -type : type) - 1);
  if (n < 2) {
    qCCritical(lcCmm, "buildParametric: %d samples are too few\n", n);
    return false;
  }
  n = std::min(n, kMaxCurveSamples);
  c.type = type;
  // Unused slots must be zero because the hash covers all ten. For the same reason params must not
  // point into c.params: it would be wiped before the copy.
  std::fill(std::begin(c.params), std::end(c.params), 0.0f);
  std::copy(params, params + count, c.params);
  c.hash = 0;
  c.samples.assign(static_cast<size_t>(n), 0);
  const float last = static_cast<float>(n - 1);
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / last;
    const float v = evalParametric(type, c.params, x) * 65535.0f;
    uint16_t s;
    // Products below 1 go to 0 instead of being rounded, so 0.7 becomes 0, not 1.
    if (!(v >= 1.0f))
      s = 0;  // also a failed power
    else if (v > 65535.0f)
      s = 65535;
    else
      s = static_cast<uint16_t>(std::floor(v + 0.5f));
    c.samples[static_cast<size_t>(i)] = s;
  }
  updateHash(c);
  return true;
}

// Finds an input whose forward value is y by bisection, and falls back to inverting the straight
// segment around the last probe when no probe hits y exactly. On a flat stretch the result is
// whichever matching input was probed first.
uint16_t reverseEval16(const sCurveIndex& p, uint16_t y, const uint16_t* s) {
  const int64_t d = p.range;
  if (d == 0) return 0;  // a one-sample table has no input range to search
  int64_t zeros = 0;
  while (zeros < d && s[zeros] == 0) ++zeros;
  int64_t poles = 0;
  while (poles < d && s[d - poles] == 65535) ++poles;

  if (y == 0 && zeros == 0) return 0;
  // The bounds are one above the input they stand for, so 1..65536 covers inputs 0..65535.
  int64_t low = 1, high = 65536;
  if (zeros > 1 || poles > 1) {
    if (y == 0) return 0;
    // Narrows the search to the sloping part between the flat ends. With 256 samples and three
    // leading zeros, low is 65535 * 2 / 255 - 1 = 513; with two trailing 65535s, high is 65022.
    if (zeros > 1) low = 65535 * (zeros - 1) / d - 1;
    if (poles > 1) high = 65535 * (d - poles) / d + 1;
  }
  int64_t mid = 0;
  while (high > low) {
    mid = (low + high) / 2;
    const int64_t at = std::max<int64_t>(mid - 1, 0);
    const uint16_t v = eval16(p, static_cast<uint16_t>(std::min<int64_t>(at, 65535)), s);
    if (v == y) return static_cast<uint16_t>(at);
    if (v < y)
      low = mid + 1;
    else
      high = mid - 1;
  }

  const int64_t m = std::max<int64_t>(mid, 1);
  const float q = static_cast<float>(m - 1) * static_cast<float>(d) / 65535.0f;
  const int64_t c0 = static_cast<int64_t>(std::floor(q));
  const int64_t c1 = static_cast<int64_t>(std::ceil(q));
  // A probe that lands exactly on a sample has no segment around it to invert.
  if (c0 == c1 || c1 > d) return static_cast<uint16_t>(std::min<int64_t>(m, 65535));
  const float x0 = 65535.0f * static_cast<float>(c0) / static_cast<float>(d);
  const float x1 = 65535.0f * static_cast<float>(c1) / static_cast<float>(d);
  const float slope = (static_cast<float>(s[c1]) - static_cast<float>(s[c0])) / (x1 - x0);
  // On a nearly flat segment, dividing by the slope would blow a one-step difference in y up to
  // more than 100 input steps, so the probe position stands.
  if (std::fabs(slope) < 0.01f) return static_cast<uint16_t>(std::min<int64_t>(m, 65535));
  const float r = (static_cast<float>(y) - (static_cast<float>(s[c0]) - slope * x0)) / slope;
  return roundToWord(r);
}

void invert(const sCurve& src, sCurve& dst, int n) {
  if (n == 0) n = static_cast<int>(src.samples.size());
  n = std::max(n, 2);
  // Sampling the inverse formula avoids searching the table. An edited table no longer matches its
  // hash and takes the search below, as do curves that are already inverses.
  if (src.type >= 1 && src.type <= 5 && src.hash == curveHash(src)) {
    sCurve out;
    buildParametric(out, n, -src.type, src.params);
    dst = std::move(out);
    return;
  }
  // Built aside and moved in last, so src and dst may be the same curve. An empty src with n = 0
  // gives the two-entry ramp 0, 65535.
  sCurve out;
  out.samples.resize(static_cast<size_t>(n));
  const sCurveIndex idx = curveIndexOf(src);
  for (int i = 0; i < n; ++i) {
    const uint16_t y = roundToWord(i * 65535.0 / (n - 1));
    out.samples[static_cast<size_t>(i)] = src.samples.empty() ? y : reverseEval16(idx, y, src.samples.data());
  }
  dst = std::move(out);
}

// Sample i holds the input at which second reaches the value first has at i * 257; the last index
// gives 255 * 257 = 65535.
sCurve joinCurves(const sCurve& first, const sCurve& second) {
  sCurve out;
  out.samples.resize(256);
  for (int i = 0; i < 256; ++i)
    out.samples[static_cast<size_t>(i)] = reverseEval16(second, eval16(first, static_cast<uint16_t>(i * 257)));
  return out;
}

std::vector<float> sampleAsFloats(const sCurve& c, int n) {
  std::vector<float> v(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    const uint16_t x = n > 1 ? roundToWord(i * 65535.0 / (n - 1)) : 0;
    v[static_cast<size_t>(i)] = static_cast<float>(eval16(c, x));
  }
  return v;
}

// A changed length drops the link to the formula, while an equal length leaves the curve
// untouched. With n = 0 the table becomes empty and evaluates as the identity.
void resample(sCurve& c, int n) {
  if (static_cast<int>(c.samples.size()) == n) return;
  const std::vector<float> v = sampleAsFloats(c, n);
  std::vector<uint16_t> s(v.size());
  for (size_t i = 0; i < v.size(); ++i) s[i] = roundToWord(v[i]);
  c.samples = std::move(s);
  c.hash = 0;
  c.type = 0;
}

bool isNonDecreasing(const sCurve& c) {
  for (size_t i = 1; i < c.samples.size(); ++i)
    if (c.samples[i - 1] > c.samples[i]) return false;
  return true;
}

bool spansFullRange(const sCurve& c) {
  return !c.samples.empty() && c.samples.front() == 0 && c.samples.back() == 65535;
}

// Replaces the first fiftieth of the table with a line from 0 to sample k. With 256 samples k is
// 5, so a sample 5 of 1000 gives 0, 200, 400, 600, 800. The hash is not renewed, so invert works
// from the edited table.
void linearizeToe(sCurve& c) {
  const size_t n = c.samples.size();
  if (n < 50) return;
  const size_t k = n / 50;
  const float slope = static_cast<float>(c.samples[k]) / static_cast<float>(k);
  for (size_t i = 0; i < k; ++i) c.samples[i] = roundToWord(static_cast<float>(i) * slope);
}

// Reads the gray curve's output as L* from 0 to 100 with neutral a and b, and divides by the D50
// white so that the three curves share one scale. gray must not be an element of out, which is
// cleared first.
void grayToXYZCurves(const sCurve& gray, sCurve out[3]) {
  for (int k = 0; k < 3; ++k) {
    out[k] = sCurve();
    out[k].samples.resize(4096);
  }
  for (int i = 0; i < 4096; ++i) {
    const uint16_t g = eval16(gray, roundToWord(i * 65535.0 / 4095));
    const sCIELab lab{static_cast<float>(g) * 100.0f / 65535.0f, 0.0f, 0.0f};
    const sXYZ xyz = labToXyz(lab);
    out[0].samples[static_cast<size_t>(i)] = roundToWord(xyz.X * 65535.0f / 0.9642f);
    out[1].samples[static_cast<size_t>(i)] = roundToWord(xyz.Y * 65535.0f);
    out[2].samples[static_cast<size_t>(i)] = roundToWord(xyz.Z * 65535.0f / 0.8249f);
  }
}

void labInputCurves(sCurve out[3]) {
  out[0] = sCurve();
  out[0].samples.resize(257);
  // Entries 255 and 256 both hold 65535, so an L word of 0xFF00 already reaches full scale: it
  // falls in the cell between them.
  for (int i = 0; i < 256; ++i) out[0].samples[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 257);
  out[0].samples[256] = 65535;
  const float identity = 1.0f;
  out[1] = sCurve();
  buildParametric(out[1], 257, 1, &identity);
  out[2] = out[1];
}

// Shorter curves lose their formula through resample, and an empty one becomes a ramp of the
// common length.
void equalizeCurveLengths(sCurve* curves, int count) {
  size_t longest = 0;
  for (int i = 0; i < count; ++i) longest = std::max(longest, curves[i].samples.size());
  for (int i = 0; i < count; ++i)
    if (curves[i].samples.size() != longest) resample(curves[i], static_cast<int>(longest));
}

}  // namespace Tavro::CMM
