/*
 * Converts 16-bit colour triples with per-channel curves and a 3x3 fixed-point matrix, and builds
 * such shapers from profile tags. The builders collect colorants and tone curves, invert them
 * where the device is the target, and pass them to setUp() or setUpCombined(). Those drop stages
 * that would change nothing, record the rest in flags and let chooseEvaluation() pick a routine
 * compiled for exactly that combination. Flags, tables and the chosen routine must therefore stay
 * in step. A builder that lacks a tag or meets a singular matrix returns a default-constructed
 * shaper.
 */
#include "cmm/MatrixShaper.h"

#include "cmm/Profile.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tavro::CMM {

namespace {

// Linear within 3 of the ideal ramp (an empty curve counts as linear).
bool isLinear(const std::vector<uint16_t>& s) {
  const size_t n = s.size();
  // A single sample counts as linear too, and the test keeps n - 1 below from being zero.
  if (n < 2) return true;
  for (size_t j = 0; j < n; ++j) {
    // With three samples the ideals are 0, 32768 and 65535.
    const double ideal = std::floor(double(j) * 65535.0 / double(n - 1) + 0.5);
    if (std::fabs(double(s[j]) - ideal) > 3.0) return false;
  }
  return true;
}

// Copies three curves at one count so that lookups with the first curve's
// parameters never read past a shorter one; false when all three are linear.
bool takeCurves(const sCurve* src, std::vector<uint16_t>* dst, sCurveIndex& index) {
  sCurve c[3] = {src[0], src[1], src[2]};
  // One curved channel is enough to keep all three, since the curve flag covers the whole triple.
  // On false, dst and index are left untouched.
  if (isLinear(c[0].samples) && isLinear(c[1].samples) && isLinear(c[2].samples)) return false;
  equalizeCurveLengths(c, 3);
  for (int i = 0; i < 3; ++i) dst[i] = c[i].samples;
  index = curveIndexOf(c[0]);
  return true;
}

// Each colorant fills a column, so multiplying by a linear RGB triple gives X, Y and Z in that
// order.
sMat3 colorantMatrix(const sXYZ& r, const sXYZ& g, const sXYZ& b) {
  return {r.X, g.X, b.X, r.Y, g.Y, b.Y, r.Z, g.Z, b.Z};
}

bool colorants(const cProfile& p, sMat3& m) {
  const sXYZ* r = p.tagAs<sXYZ>(iccSig("rXYZ"));
  const sXYZ* g = p.tagAs<sXYZ>(iccSig("gXYZ"));
  const sXYZ* b = p.tagAs<sXYZ>(iccSig("bXYZ"));
  if (!r || !g || !b) return false;
  m = colorantMatrix(*r, *g, *b);
  return true;
}

bool trcs(const cProfile& p, sCurve* out) {
  const sCurve* r = p.tagAs<sCurve>(iccSig("rTRC"));
  const sCurve* g = p.tagAs<sCurve>(iccSig("gTRC"));
  const sCurve* b = p.tagAs<sCurve>(iccSig("bTRC"));
  if (!r || !g || !b) return false;
  out[0] = *r;
  out[1] = *g;
  out[2] = *b;
  return true;
}

}  // namespace

bool isNearIdentity(const sMat3& m) {
  for (int i = 0; i < 9; ++i) {
    // Indices 0, 4 and 8 are the diagonal of the row-major matrix. The tolerance is less than one
    // 16.16 step, about 1.53e-5.
    const float ideal = (i % 4 == 0) ? 1.0f : 0.0f;
    if (std::fabs(m[i] - ideal) > 1e-5f) return false;
  }
  return true;
}

// Rounds halves away from zero: a product of 1.5 becomes 2 and -1.5 becomes -2. Clamping happens
// while the value is still a double, because casting one outside the int32_t range is undefined;
// 40000.0 ends up as INT32_MAX.
int32_t toFixed16(float v) {
  if (std::isnan(v)) return 0;
  const double p = double(v) * 65536.0;
  const double r = p >= 0 ? p + 0.5 : p - 0.5;
  return static_cast<int32_t>(std::clamp(r, double(INT32_MIN), double(INT32_MAX)));
}

void sMatrixShaper::setUp(const sMat3& m, const sCurve* c, uint32_t direction) {
  *this = sMatrixShaper();
  // The reset above clears stages left from an earlier set-up; from direction only the direction
  // bits are kept, so a caller cannot switch on a stage without its data.
  flags = direction & kCombined;
  if (!isNearIdentity(m)) {
    for (int i = 0; i < 9; ++i) matrix[i] = toFixed16(m[i]);
    flags |= kMatrix;
  }
  if (c && takeCurves(c, curves, curveIndex)) flags |= kCurves;
  // Must come last, as it reads the finished flags.
  chooseEvaluation();
}

void sMatrixShaper::setUpCombined(const sMat3& m, const sCurve* pre, const sCurve* c, uint32_t direction) {
  *this = sMatrixShaper();
  flags = direction & kCombined;
  if (!isNearIdentity(m)) {
    for (int i = 0; i < 9; ++i) matrix[i] = toFixed16(m[i]);
    flags |= kMatrix;
  }
  if (c && takeCurves(c, curves, curveIndex)) flags |= kCurves;
  // The pre-curves get their own index because their common length may differ from that of the
  // other set.
  if (pre && takeCurves(pre, preCurves, preIndex)) flags |= kPreCurves;
  chooseEvaluation();
}

// F holds the flags as a compile-time constant, so absent stages cost nothing per pixel. Curves
// run before the matrix, and the final shift halves the scale so that 1.0 lands near 0x8000: a
// curve result of 65535 without a matrix gives 32767.
template <uint32_t F>
void sMatrixShaper::evalInput(const uint16_t* in, uint16_t* out) const {
  int32_t v[3];
  int64_t r[3];
  for (int c = 0; c < 3; ++c)
    v[c] = (F & kCurves) ? int32_t(eval16(curveIndex, in[c], curves[c].data())) : shaperToFixed(in[c]);
  if constexpr ((F & kMatrix) != 0)
    fixedMatrixStep(matrix, v, r);
  else
    for (int c = 0; c < 3; ++c) r[c] = v[c];
  for (int c = 0; c < 3; ++c) {
    if constexpr ((F & (kMatrix | kCurves)) != 0)
      out[c] = clamp16(r[c] >> 1);
    else
      out[c] = static_cast<uint16_t>(r[c] >> 1);
  }
}

template <uint32_t F>
void sMatrixShaper::evalOutput(const uint16_t* in, uint16_t* out) const {
  int32_t v[3];
  // Undoes the halving of evalInput: 0x8000 becomes 65536, which is 1.0 in 16.16. The largest
  // input gives 131070, hence the 32-bit type.
  for (int c = 0; c < 3; ++c) v[c] = 2 * int32_t(in[c]);
  combinedExit<F>(v, out);
}

template <uint32_t F>
void sMatrixShaper::evalCombined(const uint16_t* in, uint16_t* out) const {
  const int32_t v[3] = {combinedEntry<F>(0, in[0]), combinedEntry<F>(1, in[1]), combinedEntry<F>(2, in[2])};
  combinedExit<F>(v, out);
}

void sMatrixShaper::chooseEvaluation() {
  // The tables are indexed by the stage bits, so entry n must be the instantiation with stage bits
  // n.
  static const EvalFn inputs[4] = {&sMatrixShaper::evalInput<kInput>, &sMatrixShaper::evalInput<kInput | 1>,
                                   &sMatrixShaper::evalInput<kInput | 2>, &sMatrixShaper::evalInput<kInput | 3>};
  static const EvalFn outputs[4] = {&sMatrixShaper::evalOutput<kOutput>, &sMatrixShaper::evalOutput<kOutput | 1>,
                                    &sMatrixShaper::evalOutput<kOutput | 2>, &sMatrixShaper::evalOutput<kOutput | 3>};
  static const EvalFn combined[8] = {
      &sMatrixShaper::evalCombined<kCombined>,     &sMatrixShaper::evalCombined<kCombined | 1>,
      &sMatrixShaper::evalCombined<kCombined | 2>, &sMatrixShaper::evalCombined<kCombined | 3>,
      &sMatrixShaper::evalCombined<kCombined | 4>, &sMatrixShaper::evalCombined<kCombined | 5>,
      &sMatrixShaper::evalCombined<kCombined | 6>, &sMatrixShaper::evalCombined<kCombined | 7>};
  const uint32_t dir = flags & kCombined;
  const uint32_t parts = flags & 7u;
  if ((flags & ~0x1Fu) == 0) {
    if (dir == kCombined) {
      eval = combined[parts];
      return;
    }
    // Pre-curves exist only in the combined direction; with another direction they would index
    // past these four-entry tables, so they go to qFatal, which ends the program.
    if (!(parts & kPreCurves)) {
      if (dir == kInput) {
        eval = inputs[parts];
        return;
      }
      eval = outputs[parts];
      return;
    }
  }
  qFatal("Unexpected flag combination: %x\n", flags);
}

// Same steps as evalInput, with the flags tested at run time and without the 16-bit clamp, so
// negative and over-range results survive. On this scale 1.0 is 32768, and the limit of 2^24 below
// corresponds to 512.0.
void sMatrixShaper::evaluateSigned(const uint16_t* in, int32_t* out) const {
  int32_t v[3];
  int64_t r[3];
  for (int c = 0; c < 3; ++c)
    v[c] = (flags & kCurves) ? int32_t(eval16(curveIndex, in[c], curves[c].data())) : shaperToFixed(in[c]);
  if (flags & kMatrix)
    fixedMatrixStep(matrix, v, r);
  else
    for (int c = 0; c < 3; ++c) r[c] = v[c];
  // A file's matrix may hold any number: kept far inside 32 bits.
  for (int c = 0; c < 3; ++c) out[c] = int32_t(std::clamp<int64_t>(r[c] >> 1, -(int64_t(1) << 24), int64_t(1) << 24));
}

void sMatrixShaper::swap(sMatrixShaper& o) noexcept {
  std::swap(flags, o.flags);
  std::swap(matrix, o.matrix);
  std::swap(curveIndex, o.curveIndex);
  std::swap(preIndex, o.preIndex);
  for (int i = 0; i < 3; ++i) {
    // Swapping vectors exchanges their buffers without allocating, which the noexcept promise
    // relies on.
    curves[i].swap(o.curves[i]);
    preCurves[i].swap(o.preCurves[i]);
  }
  // The routine was chosen for the flags swapped above, so the two have to move together.
  std::swap(eval, o.eval);
}

sMatrixShaper inputShaperFrom(const cProfile& p) {
  if (p.colorSpace == kSigGray) return greyInputShaperFrom(p);
  sMat3 m;
  sCurve c[3];
  sMatrixShaper s;
  if (!trcs(p, c) || !colorants(p, m)) return s;
  s.setUp(m, c, sMatrixShaper::kInput);
  return s;
}

sMatrixShaper outputShaperFrom(const cProfile& p) {
  if (p.colorSpace == kSigGray) return greyOutputShaperFrom(p);
  sMat3 m, inv;
  sCurve c[3], ic[3];
  sMatrixShaper s;
  // The output direction needs the XYZ to RGB matrix, so colorants that cannot be inverted give no
  // shaper.
  if (!trcs(p, c) || !colorants(p, m) || !mat3Inverse(m, inv)) return s;
  for (int i = 0; i < 3; ++i) invert(c[i], ic[i], 0);
  s.setUp(inv, ic, sMatrixShaper::kOutput);
  return s;
}

sMatrixShaper greyInputShaperFrom(const cProfile& p) {
  sMatrixShaper s;
  const sCurve* k = p.tagAs<sCurve>(iccSig("kTRC"));
  if (!k) return s;
  sCurve c[3];
  if (p.pcs == kSigLab)
    grayToXYZCurves(*k, c);
  else
    c[0] = c[1] = c[2] = *k;
  const sXYZ& w = p.illuminant;
  // Each row sums to one illuminant component, so three equal channels v give v times the white
  // point. With X = 0.9642 each entry is 0.3214, and v = 0.5 yields X = 0.4821.
  const sMat3 m{w.X / 3, w.X / 3, w.X / 3, w.Y / 3, w.Y / 3, w.Y / 3, w.Z / 3, w.Z / 3, w.Z / 3};
  s.setUp(m, c, sMatrixShaper::kInput);
  return s;
}

sMatrixShaper greyOutputShaperFrom(const cProfile& p) {
  sMatrixShaper s;
  const sCurve* k = p.tagAs<sCurve>(iccSig("kTRC"));
  if (!k) return s;
  sCurve c[3], ic[3];
  if (p.pcs == kSigLab) {
    grayToXYZCurves(*k, c);
    for (int i = 0; i < 3; ++i) invert(c[i], ic[i], 0);
  } else {
    // One curve serves all three channels, so it is inverted once and copied.
    invert(*k, ic[0], 0);
    ic[1] = ic[2] = ic[0];
  }
  // Every output channel is the grey of the PCS Y relative to the
  // illuminant's Y: the formatters take channel 0, so scaling it by the
  // illuminant's X would lighten every grey by X / Y.
  const sXYZ& w = p.illuminant;
  const sMat3 m{0, 1 / w.Y, 0, 0, 1 / w.Y, 0, 0, 1 / w.Y, 0};
  s.setUp(m, ic, sMatrixShaper::kOutput);
  return s;
}

sMatrixShaper combinedShaperFrom(const cProfile& in, const cProfile& out) {
  sMatrixShaper s;
  sMat3 a, b, binv;
  if (!colorants(in, a) || !colorants(out, b)) return s;
  if (!mat3Inverse(b, binv)) return s;
  // The right-hand factor acts first: input RGB goes to XYZ, then to output RGB, in one
  // multiplication. Equal colorants on both sides give nearly the identity, and the matrix stage
  // is dropped.
  const sMat3 m = mat3Multiply(binv, a);
  sCurve pre[3], c[3], ic[3];
  if (!trcs(in, pre) || !trcs(out, c)) return s;
  for (int i = 0; i < 3; ++i) invert(c[i], ic[i], 0);
  // The input profile's curves go in as pre-curves and the inverted output curves as the final
  // stage; swapping the two arguments would compile but apply each on the wrong side.
  s.setUpCombined(m, pre, ic, sMatrixShaper::kCombined);
  return s;
}

}  // namespace Tavro::CMM
