#pragma once
// The independent model of CombinerGolden.h extended to the arithmetic
// separable families (plus, linear burn, a/b plus, the precomputed result,
// subtract, divide, difference, exclusion), written from their step lists:
// one pixel of the scalar loops and one lane of the SSE2 kernels in both
// composite forms, the classifier of the places where the two paths may
// part, and a double-precision reference.

#include <cmath>
#include <cstdint>

#include "tests/processing/CombinerGolden.h"

namespace ArithmeticGolden {

using CombinerGolden::bitsToFloat;
using CombinerGolden::floatToBits;
using CombinerGolden::fullF;
using CombinerGolden::fullOf;
using CombinerGolden::Pixel;

enum class Mode { Plus, LinearBurn, PlusAb, HSL, Subtract, Divide, Difference, Exclusion };

inline bool hasKernel(Mode m) {
  return m != Mode::LinearBurn && m != Mode::PlusAb && m != Mode::HSL;
}

inline bool isSubnormal(float x) {
  return x != 0.0f && std::fabs(x) < 1.17549435e-38f;
}

// What one pixel went through (beyond CombinerGolden::Trace).
struct Trace {
  bool bare = false;
  float ar = 0, co = 0, scaled = 0;
  bool negativeSum = false;  // plus: cb + cs below 0 (the kernels have no lower limit)
  bool minPick = false;      // difference: exactly one of the two products NaN
  bool subnormal = false;    // exclusion: P S below the normal range
};

inline float clamp01(float t) {
  if (t < 0.0f) return 0.0f;
  if (t > 1.0f) return 1.0f;
  return t;
}

// co of the scalar loops, in each family's step order.
inline float scalarComposite(Mode mode, float ab, float as, float cb, float cs, float x3, Trace& tr) {
  const float P = cb * ab, S = cs * as;
  const float W = (S * (1.0f - ab)) + (P * (1.0f - as));
  switch (mode) {
  case Mode::Difference: {
    const float A = as * P, B = ab * S;
    tr.minPick = std::isnan(A) != std::isnan(B);
    const float m = B < A ? B : A;
    return (S + P) - (m + m);
  }
  case Mode::Exclusion: {
    tr.subnormal = isSubnormal(P * S);
    const float M = (ab * S) + (as * P);
    const float D = (S + S) * P;
    const float L = ((1.0f - ab) * S) + ((1.0f - as) * P);
    return L + (M - D);
  }
  default: break;
  }
  float B = 0;
  switch (mode) {
  case Mode::Plus: {
    const float s = cs + cb;
    tr.negativeSum = s < 0.0f;
    B = s < 0.0f ? 0.0f : 1.0f < s ? 1.0f : s;
    break;
  }
  case Mode::LinearBurn: B = clamp01((cb + cs) + -1.0f); break;
  case Mode::PlusAb: B = clamp01((cb + cs) + -0.5f); break;
  case Mode::HSL: B = x3; break;
  case Mode::Subtract: B = cs < cb ? cb - cs : 0.0f; break;
  case Mode::Divide: B = cb >= cs ? 1.0f : cb / cs; break;
  default: break;
  }
  return W + ((B * ab) * as);
}

// co of the kernels.
inline float kernelComposite(Mode mode, float ab, float as, float cb, float cs) {
  const float P = cb * ab, S = cs * as;
  if (mode == Mode::Difference) {
    const float a = as * P, b = ab * S;
    const float m = a < b ? a : b;
    return (S + P) - (m + m);
  }
  if (mode == Mode::Exclusion) {
    const float L = ((1.0f - as) * P) + ((1.0f - ab) * S);
    const float M = (ab * S) + (as * P);
    const float ps = P * S;
    return L + (M - (ps + ps));
  }
  float B = 0;
  if (mode == Mode::Plus) {
    const float s = cs + cb;
    B = s < 1.0f ? s : 1.0f;
  } else if (mode == Mode::Subtract) {
    const float d = cb - cs;
    B = d > 0.0f ? d : 0.0f;
  } else if (mode == Mode::Divide) {
    const float q = cb / cs;
    B = cb < cs ? q : 1.0f;
  }
  return ((S * (1.0f - ab)) + (P * (1.0f - as))) + ((B * ab) * as);
}

// One pixel of the scalar loops; x3 is read only by the precomputed family.
inline std::uint32_t scalar(Mode mode, const Pixel& p, bool inverted, float opacity, float x3 = 0.0f,
                            Trace* trace = nullptr) {
  Trace local;
  Trace& tr = trace ? *trace : local;
  return CombinerGolden::scalarPixel(p, inverted, opacity, tr, [&](float ab, float as, float cb, float cs) {
    return scalarComposite(mode, ab, as, cb, cs, x3, tr);
  });
}

// One lane of the SSE2 kernels.
inline std::uint32_t kernel(Mode mode, const Pixel& p, bool inverted, float opacity) {
  return CombinerGolden::kernelPixel(p, inverted, opacity, [&](float ab, float as, float cb, float cs) {
    return kernelComposite(mode, ab, as, cb, cs);
  });
}

// Where the two paths may write different samples for one pixel: integer
// rounding at exact halves and where x + 0.5 rounds up; NaN in co or ar; a
// zero float result (its sign); and each family's own point (plus's
// negative sum, difference's minimum with one NaN product, exclusion's
// subnormal P S).
inline bool pathsMayDiffer(Mode mode, const Pixel& p, bool inverted, float opacity) {
  Trace tr;
  scalar(mode, p, inverted, opacity, 0.0f, &tr);
  auto roundingDiffers = [](float x) { return x - std::floor(x) == 0.5f || double(x + 0.5f) != double(x) + 0.5; };
  if (tr.bare) return p.t1 == -3 && p.t0 != -3 && roundingDiffers(tr.scaled);
  if (std::isnan(tr.co) || std::isnan(tr.ar)) return true;
  if (tr.negativeSum || tr.minPick || tr.subnormal) return true;
  if (p.t0 == -3) return tr.co / tr.ar == 0.0f;
  return roundingDiffers(tr.scaled);
}

// ---- The double-precision reference -------------------------------------

// W3C's B for difference and exclusion; each other family's own B.
inline double referenceBlend(Mode mode, double cb, double cs, double x3) {
  switch (mode) {
  case Mode::Plus: return std::fmin(1.0, cb + cs);
  case Mode::LinearBurn: return std::fmin(1.0, std::fmax(0.0, cb + cs - 1));
  case Mode::PlusAb: return std::fmin(1.0, std::fmax(0.0, cb + cs - 0.5));
  case Mode::HSL: return x3;
  case Mode::Subtract: return std::fmax(0.0, cb - cs);
  case Mode::Divide: return cb >= cs ? 1.0 : cb / cs;
  case Mode::Difference: return std::fabs(cb - cs);
  case Mode::Exclusion: return cb + cs - 2 * cb * cs;
  }
  return 0;
}

// Colour co / ar of source-over with B in double; cb where ar is 0.
inline double reference(Mode mode, double cb, double ab, double cs, double as, double opacity, double x3 = 0) {
  const double a = as * opacity;
  const double ar = ab + a - ab * a;
  if (ar == 0) return cb;
  const double co = cs * a * (1 - ab) + cb * ab * (1 - a) + ab * a * referenceBlend(mode, cb, cs, x3);
  return std::fmin(1.0, co / ar);
}

}  // namespace ArithmeticGolden
