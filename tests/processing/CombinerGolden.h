#pragma once
// An independent model of the separable blend families, written from their
// step lists and owing nothing to processing/: one pixel of the scalar
// loops and one lane of the SSE2 kernels, for channel types given at run
// time (-1 8-bit, -2 16-bit, -3 float). Samples travel as their bit patterns
// in 32 bits. Integer results saturate on both paths; everything else is
// the step lists' single-precision arithmetic in their order.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace CombinerGolden {

enum class Mode {
  Overlay,
  SoftLight,
  HardLight,
  LinearLight,
  HardMix,
  VividLight,
  PinLight,
  Lighten,
  Darken,
  Screen,
  Multiply,
  ColorDodge,
  ColorBurn,
};

inline float bitsToFloat(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
inline std::uint32_t floatToBits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// The single nearest 1/255 and 1/65535, by their bit patterns.
inline float k8() {
  return bitsToFloat(0x3B808081u);
}
inline float k16() {
  return bitsToFloat(0x37800080u);
}

inline std::uint32_t fullOf(int t) {
  return t == -1 ? 255u : 65535u;
}
inline float fullF(int t) {
  return t == -1 ? 255.0f : t == -2 ? 65535.0f : 1.0f;
}

// One stored sample (bits) of type t read as a plain normalised value.
inline float norm(int t, std::uint32_t v) {
  if (t == -1) return float(v) * k8();
  if (t == -2) return float(v) * k16();
  return bitsToFloat(v);
}

// The complement of a stored sample in its own type.
inline std::uint32_t complementOf(int t, std::uint32_t v) {
  if (t == -3) return floatToBits(1.0f - bitsToFloat(v));
  return fullOf(t) - v;
}

// Scalar loops: x + 0.5 in single precision, truncated; saturated.
inline std::uint32_t halfUp(int t, float x) {
  const float y = x + 0.5f;
  if (!(y > 0.0f)) return 0;
  if (y >= fullF(t)) return fullOf(t);
  return std::uint32_t(std::int32_t(y));
}

// Kernels: nearest, ties to even; saturated, NaN to 0.
inline std::uint32_t halfEven(int t, float x) {
  if (!(x > 0.0f)) return 0;
  if (x >= fullF(t)) return fullOf(t);
  return std::uint32_t(std::nearbyint(x));
}

// x1 into the destination type where the result alpha is zero (both
// paths): same type copied; 8 to 16 bits v * 257; 16 to 8 bits
// floor((v + 127) / 257); integers to float v * scale; float to integer
// v * full then the path's rounding.
inline std::uint32_t convertBackdrop(int t0, int t1, std::uint32_t v, bool kernel) {
  if (t0 == t1) return v;
  if (t0 == -3) return floatToBits(norm(t1, v));
  if (t1 == -3) {
    const float x = bitsToFloat(v) * fullF(t0);
    return kernel ? halfEven(t0, x) : halfUp(t0, x);
  }
  if (t0 == -2) return v * 257u;
  return (v + 127u) / 257u;
}

inline std::uint32_t passthrough(int t0, int t1, std::uint32_t v, bool inverted, bool kernel) {
  if (!inverted) return convertBackdrop(t0, t1, v, kernel);
  return complementOf(t0, convertBackdrop(t0, t1, complementOf(t1, v), kernel));
}

// ---- Blend functions B(cb, cs) of the B-modes ------------------------------

inline float linearLight(float cb, float cs) {
  const float t = ((cs + cs) + cb) + (-1.0f);
  if (t < 0.0f) return 0.0f;
  if (t > 1.0f) return 1.0f;
  return t;
}

inline float hardMix(float cb, float cs) {
  const float t = 1.0f - cb;
  return (t <= cs && cs != 0.0f) ? 1.0f : 0.0f;
}

inline float vividLight(float cb, float cs) {
  if (cs >= 1.0f) return 1.0f;
  if (cs <= 0.0f) return 0.0f;
  float u;
  if (cs > 0.5f) {
    const float divisor = 1.0f - ((cs - 0.5f) + (cs - 0.5f));
    const float q = cb / divisor;
    u = q > 1.0f ? 1.0f : q;
  } else {
    const float q = (1.0f - cb) / (cs + cs);
    u = q > 1.0f ? 0.0f : 1.0f - q;
  }
  if (u < 0.0f) return 0.0f;
  if (u > 1.0f) return 1.0f;
  return u;
}

inline float pinLight(float cb, float cs) {
  float B;
  if (cs > 0.5f) {
    const float h = cs - 0.5f;
    const float d = h + h;
    B = d > cb ? d : cb;
  } else {
    const float d = cs + cs;
    B = d < cb ? d : cb;
  }
  const float m = 1.0f < B ? 1.0f : B;
  return B < 0.0f ? 0.0f : m;
}

// What one pixel went through, for the classifier of path differences.
struct Trace {
  bool bare = false;        // ar == 0: the backdrop copy
  float ar = 0, co = 0;     // the composite and the result alpha
  float scaled = 0;         // integer destination: the value rounded
  bool threshold = false;   // on a branch threshold of the mode term
  bool subnormal = false;   // a first-branch product below the normal range,
                            // or dodge's ab cb underflowing to 0
  bool nanOperand = false;  // lighten, darken: a NaN product (the paths pick
                            // opposite operands of the comparison)
};

struct Pixel {
  int t0, t1, t3, t4;
  std::uint32_t x1, a1, x2, a2;  // stored bits
};

// The mode's composite co on the scalar path, in its own Part's steps.
inline float scalarComposite(Mode mode, float ab, float as, float cb, float cs, Trace& tr) {
  switch (mode) {
  case Mode::Overlay: {
    const float P = cb * ab, S = cs * as;
    float T;
    if (ab >= P + P) {
      T = (S * P) + (S * P);
    } else {
      const float U = (as - S) * (ab - P);
      T = (ab * as) - (U + U);
    }
    tr.threshold = (P + P) == ab;
    const float sp = S * P;
    tr.subnormal = sp != 0.0f && std::fabs(sp) < 1.17549435e-38f;
    return ((S * (1.0f - ab)) + (P * (1.0f - as))) + T;
  }
  case Mode::HardLight: {
    const float m = ab * as + 0.0f;
    const float P = cb * ab + 0.0f, S = cs * as + 0.0f;
    const float D = S + S;
    float T;
    if (as >= D) {
      const float t = S * P + 0.0f;
      T = t + t;
    } else {
      const float e = (as - S) * (ab - P) + 0.0f;
      T = m - (e + e);
    }
    tr.threshold = D == as;
    const float sp = S * P;
    tr.subnormal = sp != 0.0f && std::fabs(sp) < 1.17549435e-38f;
    return ((S * (1 - ab) + P * (1 - as)) + 0.0f) + T;
  }
  case Mode::SoftLight: {
    const float P = cb * ab, S = cs * as;
    const float m = ((S + S) - as) * ab;
    float term;
    if (as >= S + S)
      term = (m * cb) * (1.0f - cb);
    else if (ab >= P * 4.0f)
      term = (m * cb) * (((cb + (-1.0f)) * ((cb * 16.0f) + 4.0f)) + 7.0f);
    else
      term = m * (std::sqrt(cb) - cb);
    tr.threshold = (S + S) == as || (P * 4.0f) == ab;
    const float T = (as * P) + term;
    return ((((1.0f - ab) * S) + ((1.0f - as) * P)) + 0.0f) + T;
  }
  case Mode::Lighten:
  case Mode::Darken: {
    const float P = cb * ab, S = cs * as;
    const float t0 = P * as + 0.0f, t1 = S * ab + 0.0f;
    tr.nanOperand = std::isnan(t0) || std::isnan(t1);
    const float m = mode == Mode::Lighten ? (t1 > t0 ? t1 : t0) : (t1 < t0 ? t1 : t0);
    return ((S * (1.0f - ab) + P * (1.0f - as)) + 0.0f) + m;
  }
  case Mode::Screen: {
    const float P = ab * cb, S = as * cs;
    return (P + S) - (P * S);
  }
  case Mode::Multiply: {
    const float P = ab * cb, S = as * cs;
    return (S * (1.0f - ab) + P * (1.0f - as)) + S * P;
  }
  case Mode::ColorDodge: {
    const float P = ab * cb, S = as * cs;
    // The kernels test P == 0 first: apart only where ab cb underflows.
    tr.subnormal = P == 0.0f && cb != 0.0f && ab != 0.0f;
    if (as > S) {
      const float d = cb / (1.0f - cs);
      const float B = 1.0f < d ? 1.0f : d;
      return (S * (1.0f - ab) + P * (1.0f - as)) + ((ab * as) * B + 0.0f);
    }
    // A NaN P is not zero.
    if (P != 0.0f) return (ab * as) + (S * (1.0f - ab) + P * (1.0f - as));
    return (1.0f - ab) * S + 0.0f;
  }
  case Mode::ColorBurn: {
    const float Q = ab * as;
    const float P = cb * ab, S = cs * as;
    if (S == 0.0f) {
      float co = (1.0f - as) * P;
      if (P == ab) co = co + Q;
      return co;
    }
    const float q = (1.0f - cb) / cs;
    const float m = 1.0f < q ? 1.0f : q;
    return ((S * (1.0f - ab) + P * (1.0f - as)) + Q) - m * Q;
  }
  default: {
    float B;
    if (mode == Mode::LinearLight)
      B = linearLight(cb, cs);
    else if (mode == Mode::HardMix)
      B = hardMix(cb, cs);
    else if (mode == Mode::VividLight)
      B = vividLight(cb, cs);
    else
      B = pinLight(cb, cs);
    const float P = (cb * ab) * (1 - as);
    const float S = (cs * as) * (1 - ab);
    const float T = (B * ab) * as;
    return (S + P) + T;
  }
  }
}

// The mode's composite in the kernels.
inline float kernelComposite(Mode mode, float ab, float as, float cb, float cs) {
  const float P = cb * ab, S = cs * as;
  float T;
  if (mode == Mode::Screen) return (P + S) - P * S;
  if (mode == Mode::ColorDodge) {
    if (P == 0.0f) return (1.0f - ab) * S;
    float B = 1.0f;
    if (S < as) {
      const float d = cb / (1.0f - cs);
      B = d < 1.0f ? d : 1.0f;  // a NaN d gives 1
    }
    return ((1.0f - as) * P + (1.0f - ab) * S) + (ab * as) * B;
  }
  if (mode == Mode::ColorBurn) {
    const float K = ab * as, t = (1.0f - as) * P;
    const float c0 = (P == ab ? K : 0.0f) + t;
    if (S == 0.0f) return c0;
    const float q = (1.0f - cb) / cs;
    const float m = q < 1.0f ? q : 1.0f;  // a NaN q gives 1
    return ((t + (1.0f - ab) * S) + K) - m * K;
  }
  if (mode == Mode::Lighten || mode == Mode::Darken) {
    const float t0 = as * P, t1 = ab * S;
    // The maximum and minimum give the second operand on ties and NaN.
    T = mode == Mode::Lighten ? (t0 > t1 ? t0 : t1) : (t0 < t1 ? t0 : t1);
  } else if (mode == Mode::Multiply) {
    T = S * P;
  } else if (mode == Mode::Overlay) {
    const float D = P + P;
    if (D < ab) {
      T = S * D;
    } else {
      const float E = (as - S) * (ab - P);
      T = (ab * as) - (E + E);
    }
  } else if (mode == Mode::HardLight) {
    const float D = S + S;
    if (D < as) {
      T = P * D;
    } else {
      const float e = (as - S) * (ab - P);
      T = (ab * as) - (e + e);
    }
  } else {
    const float d = (S + S) - as;
    const float m = ab * d;
    const float ta = (1.0f - cb) * (cb * m);
    const float tb = (((cb + (-1.0f)) * ((cb * 16.0f) + 4.0f)) + 7.0f) * (cb * m);
    const float tc = (std::sqrt(cb) - cb) * m;
    const float term = d < 0.0f ? ta : (P * 4.0f) < ab ? tb : tc;
    T = (as * P) + term;
  }
  return (((1.0f - ab) * S) + ((1.0f - as) * P)) + T;
}

// A colour as read: complemented in its own type when inverted.
inline float colour(int t, std::uint32_t v, bool inverted) {
  return norm(t, inverted ? complementOf(t, v) : v);
}

// The frame of one pixel of the scalar loops around a family's composite
// co = composite(ab, as, cb, cs): the result alpha, the backdrop copy where
// it is 0, and co / ar stored in the destination's type. Tr is the family's
// trace, with at least bare, ar, co and scaled.
template <class Tr, class Composite>
std::uint32_t scalarPixel(const Pixel& p, bool inverted, float opacity, Tr& tr, Composite&& composite) {
  const float ab = norm(p.t1, p.a1);
  float as = norm(p.t4, p.a2);
  if (!(opacity == 1.0f)) as = as * opacity;
  const float ar = (ab + as) - (ab * as);
  tr.ar = ar;
  if (ar == 0.0f) {
    tr.bare = true;
    // For the classifier: what a float backdrop is scaled to.
    if (p.t1 == -3 && p.t0 != -3) tr.scaled = bitsToFloat(inverted ? complementOf(-3, p.x1) : p.x1) * fullF(p.t0);
    return passthrough(p.t0, p.t1, p.x1, inverted, false);
  }
  const float cb = colour(p.t1, p.x1, inverted), cs = colour(p.t3, p.x2, inverted);
  const float co = composite(ab, as, cb, cs);
  tr.co = co;
  if (p.t0 == -3) {
    const float r = co >= ar ? 1.0f : (co / ar) + 0.0f;
    return floatToBits(inverted ? 1.0f - r : r);
  }
  if (co >= ar) {
    tr.scaled = fullF(p.t0);
    return inverted ? 0u : fullOf(p.t0);
  }
  const float x = (co / ar) * fullF(p.t0);
  tr.scaled = x;
  const std::uint32_t t = halfUp(p.t0, x);
  return inverted ? fullOf(p.t0) - t : t;
}

// The same frame for one lane of the SSE2 kernels.
template <class Composite>
std::uint32_t kernelPixel(const Pixel& p, bool inverted, float opacity, Composite&& composite) {
  const float ab = norm(p.t1, p.a1);
  const float as = norm(p.t4, p.a2) * opacity;
  const float ar = (ab + as) - (ab * as);
  if (ar == 0.0f) return passthrough(p.t0, p.t1, p.x1, inverted, true);
  const float cb = colour(p.t1, p.x1, inverted), cs = colour(p.t3, p.x2, inverted);
  const float co = composite(ab, as, cb, cs);
  const bool below = co < ar;
  if (p.t0 == -3) {
    const float r = below ? co / ar : 1.0f;
    return floatToBits(inverted ? 1.0f - r : r);
  }
  const float x = below ? (co / ar) * fullF(p.t0) : fullF(p.t0);
  const std::uint32_t t = halfEven(p.t0, x);
  return inverted ? fullOf(p.t0) - t : t;
}

// One pixel of the scalar loops.
inline std::uint32_t scalar(Mode mode, const Pixel& p, bool inverted, float opacity, Trace* trace = nullptr) {
  Trace local;
  Trace& tr = trace ? *trace : local;
  return scalarPixel(p, inverted, opacity, tr,
                     [&](float ab, float as, float cb, float cs) { return scalarComposite(mode, ab, as, cb, cs, tr); });
}

// One lane of the SSE2 kernels.
inline std::uint32_t kernel(Mode mode, const Pixel& p, bool inverted, float opacity) {
  return kernelPixel(p, inverted, opacity,
                     [&](float ab, float as, float cb, float cs) { return kernelComposite(mode, ab, as, cb, cs); });
}

inline bool hasKernel(Mode mode) {
  switch (mode) {
  case Mode::Overlay:
  case Mode::SoftLight:
  case Mode::HardLight:
  case Mode::Lighten:
  case Mode::Darken:
  case Mode::Screen:
  case Mode::Multiply:
  case Mode::ColorDodge:
  case Mode::ColorBurn: return true;
  default: return false;
  }
}

// Where the two paths may write different samples for one pixel: integer
// rounding at exact halves and where x + 0.5 rounds up in single
// precision; NaN in co or ar (the kernels write the maximum); a zero
// result in a float destination (its sign); a pixel on a branch threshold;
// a first-branch product below the normal range; a NaN product of lighten
// or darken; dodge's ab cb underflowing to 0.
inline bool pathsMayDiffer(Mode mode, const Pixel& p, bool inverted, float opacity) {
  Trace tr;
  scalar(mode, p, inverted, opacity, &tr);
  if (tr.bare) {
    if (p.t1 != -3 || p.t0 == -3) return false;
    const float x = tr.scaled;
    return x - std::floor(x) == 0.5f || double(x + 0.5f) != double(x) + 0.5;
  }
  if (std::isnan(tr.co) || std::isnan(tr.ar)) return true;
  if (tr.threshold || tr.subnormal || tr.nanOperand) return true;
  if (p.t0 == -3) {
    const float r = tr.co / tr.ar;
    return r == 0.0f;
  }
  const float x = tr.scaled;
  return x - std::floor(x) == 0.5f || double(x + 0.5f) != double(x) + 0.5;
}

// ---- A double-precision reference of the general formula -----------------

// W3C's B where W3C defines the mode, else the mode's own B, in double.
inline double referenceBlend(Mode mode, double cb, double cs) {
  auto hard = [](double b, double s) { return s <= 0.5 ? b * 2 * s : 1 - (1 - b) * (1 - (2 * s - 1)); };
  switch (mode) {
  case Mode::Overlay: return hard(cs, cb);
  case Mode::HardLight: return hard(cb, cs);
  case Mode::SoftLight: {
    if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
    const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
    return cb + (2 * cs - 1) * (d - cb);
  }
  case Mode::LinearLight: return std::fmin(1.0, std::fmax(0.0, cb + 2 * cs - 1));
  case Mode::HardMix: return (cs != 0 && 1 - cb <= cs) ? 1.0 : 0.0;
  case Mode::VividLight: {
    if (cs >= 1) return 1;
    if (cs <= 0) return 0;
    const double u = cs > 0.5 ? std::fmin(1.0, cb / (2 * (1 - cs))) : 1 - std::fmin(1.0, (1 - cb) / (2 * cs));
    return std::fmin(1.0, std::fmax(0.0, u));
  }
  case Mode::PinLight: {
    const double b = cs > 0.5 ? std::fmax(2 * cs - 1, cb) : std::fmin(2 * cs, cb);
    return std::fmin(1.0, std::fmax(0.0, b));
  }
  case Mode::Lighten: return std::fmax(cb, cs);
  case Mode::Darken: return std::fmin(cb, cs);
  case Mode::Screen: return cb + cs - cb * cs;
  case Mode::Multiply: return cb * cs;
  case Mode::ColorDodge:
    if (cb == 0) return 0;
    if (cs == 1) return 1;
    return std::fmin(1.0, cb / (1 - cs));
  case Mode::ColorBurn:
    if (cb == 1) return 1;
    if (cs == 0) return 0;
    return 1 - std::fmin(1.0, (1 - cb) / cs);
  }
  return 0;
}

// Colour co / ar of source-over with B, all in double; cb where ar is 0.
inline double reference(Mode mode, double cb, double ab, double cs, double as, double opacity) {
  const double a = as * opacity;
  const double ar = ab + a - ab * a;
  if (ar == 0) return cb;
  const double co = cs * a * (1 - ab) + cb * ab * (1 - a) + ab * a * referenceBlend(mode, cb, cs);
  return std::fmin(1.0, co / ar);
}

}  // namespace CombinerGolden
