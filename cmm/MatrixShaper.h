#pragma once
// Tone curves plus a 3x3 matrix as one stage between 16-bit device values and
// the 16-bit XYZ of the PCS, or (combined) between two RGB spaces. One
// evaluation routine per combination of parts, chosen when it is set up.

#include "cmm/ColorMath.h"
#include "cmm/Curve.h"

#include <cstdint>
#include <vector>

namespace Tavro::CMM {

class cProfile;

struct sMatrixShaper {
  enum : uint32_t { kMatrix = 0x1, kCurves = 0x2, kPreCurves = 0x4, kInput = 0x8, kOutput = 0x10, kCombined = 0x18 };
  using EvalFn = void (sMatrixShaper::*)(const uint16_t*, uint16_t*) const;

  uint32_t flags = 0;
  int32_t matrix[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000};
  sCurveIndex curveIndex;
  std::vector<uint16_t> curves[3];
  sCurveIndex preIndex;
  std::vector<uint16_t> preCurves[3];
  EvalFn eval = nullptr;

  void setUp(const sMat3& m, const sCurve* curves /* [3] or null */, uint32_t direction);
  void setUpCombined(const sMat3& m, const sCurve* pre, const sCurve* curves, uint32_t direction);
  void chooseEvaluation();
  bool isValid() const { return eval != nullptr; }
  void evaluate(const uint16_t* in, uint16_t* out) const { (this->*eval)(in, out); }
  // The input direction's XYZ (1.0 = 32768) before it is clipped to the
  // PCS words: colorants adapted to D50 may carry a little negative Z.
  void evaluateSigned(const uint16_t* in, int32_t* out) const;
  void swap(sMatrixShaper& o) noexcept;

  template <uint32_t F>
  void evalInput(const uint16_t* in, uint16_t* out) const;
  template <uint32_t F>
  void evalOutput(const uint16_t* in, uint16_t* out) const;
  template <uint32_t F>
  void evalCombined(const uint16_t* in, uint16_t* out) const;
  // The combined evaluation's two halves: one channel's entry (its pre-curve,
  // else the word as 1.15 fixed point), then the matrix and the curves (the
  // output direction's whole evaluation after its entry).
  template <uint32_t F>
  int32_t combinedEntry(int c, uint16_t in) const;
  template <uint32_t F>
  void combinedExit(const int32_t* v, uint16_t* out) const;
};

sMatrixShaper inputShaperFrom(const cProfile& p);
sMatrixShaper outputShaperFrom(const cProfile& p);
sMatrixShaper greyInputShaperFrom(const cProfile& p);
sMatrixShaper greyOutputShaperFrom(const cProfile& p);
sMatrixShaper combinedShaperFrom(const cProfile& in, const cProfile& out);

// Whether a float matrix is the identity within 1e-5.
bool isNearIdentity(const sMat3& m);
// value x 65536 rounded half away from zero, limited to the 32-bit range
// (matrices made from a file's numbers may hold any float); NaN gives 0.
int32_t toFixed16(float v);
// Each row: sum of three 64-bit products plus 0x8000, shifted right by 16.
// The rows stay 64-bit: a matrix entry near the end of the range times a
// sample does not fit 32 bits after the shift.
inline void fixedMatrixStep(const int32_t* m, const int32_t* v, int64_t* r) {
  for (int i = 0; i < 3; ++i) {
    const int64_t s = int64_t(m[3 * i]) * v[0] + int64_t(m[3 * i + 1]) * v[1] + int64_t(m[3 * i + 2]) * v[2];
    r[i] = (s + 0x8000) >> 16;
  }
}
inline uint16_t clamp16(int64_t v) {
  return static_cast<uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v);
}
// A 16-bit word as 1.15 fixed point (65535 becomes 1.0), and back (wide: a
// matrix row may leave the 32-bit range).
inline int32_t shaperToFixed(uint16_t a) {
  return int32_t(a) + (a >> 15);
}
inline int64_t shaperFromFixed(int64_t r) {
  return r - ((r + 0x7FFF) >> 16);
}

template <uint32_t F>
int32_t sMatrixShaper::combinedEntry(int c, uint16_t in) const {
  return (F & kPreCurves) ? int32_t(eval16(preIndex, in, preCurves[c].data())) : shaperToFixed(in);
}

template <uint32_t F>
void sMatrixShaper::combinedExit(const int32_t* v, uint16_t* out) const {
  int64_t r[3];
  if constexpr ((F & kMatrix) != 0)
    fixedMatrixStep(matrix, v, r);
  else
    for (int c = 0; c < 3; ++c) r[c] = v[c];
  for (int c = 0; c < 3; ++c) {
    const uint16_t t = clamp16(shaperFromFixed(r[c]));
    out[c] = (F & kCurves) ? eval16(curveIndex, t, curves[c].data()) : t;
  }
}

}  // namespace Tavro::CMM
