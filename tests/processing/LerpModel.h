#pragma once
// A test-side model of the three interpolation families, written from their
// rule alone: each input is brought to the member's working precision, the
// lerp of that precision runs, and the result is brought to the
// destination's type. Integer steps are plain integer divisions of exact
// sums; float steps are one rounded single-precision operation each; the
// conversion constants come from their bit patterns. Floats going to an
// integer type round half to even and saturate (NaN gives 0). Nothing here
// comes from processing/.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Tavro::LerpModel {

template <int T>
using S = std::conditional_t<T == -1, std::uint8_t, std::conditional_t<T == -2, std::uint16_t, float>>;

inline float fromBits(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// Nearest single-precision numbers to 1/255 and 1/65535.
inline const float kC8 = fromBits(0x3B808081u);
inline const float kC16 = fromBits(0x37800080u);

template <int T>
constexpr std::uint32_t kFull = T == -1 ? 255u : 65535u;

// Precision of lerpMasked and lerpUniform: the colours alone decide.
constexpr int colourPrecision(int a, int b) {
  if (a == -3 && b == -3) return -3;
  if (a == -2 || b == -2) return -2;
  return -1;
}

// Precision of lerpMaskedOpacity: any 16-bit input, else any 8-bit one.
constexpr int opacityPrecision(int a, int b, int m) {
  if (a == -2 || b == -2 || m == -2) return -2;
  if (a == -1 || b == -1 || m == -1) return -1;
  return -3;
}

// How a float on an integer scale becomes an integer: the kernels take the
// nearest with ties to even; the operations' element loops add one half in
// single precision and truncate. Both saturate, NaN giving 0.
enum class Rounding { Even, HalfUp };

template <int T, Rounding R = Rounding::Even>
S<T> roundSaturated(float p) {
  if constexpr (R == Rounding::HalfUp) {
    const float t = p + 0.5f;
    if (std::isnan(t) || t <= 0.0f) return 0;
    if (t >= static_cast<float>(kFull<T>)) return static_cast<S<T>>(kFull<T>);
    return static_cast<S<T>>(static_cast<std::uint32_t>(t));
  }
  if (std::isnan(p) || p <= 0.0f) return 0;
  if (p >= static_cast<float>(kFull<T>)) return static_cast<S<T>>(kFull<T>);
  const float lower = std::floor(p);
  const float frac = p - lower;  // exact: p below 2^24
  std::uint32_t n = static_cast<std::uint32_t>(lower);
  if (frac > 0.5f || (frac == 0.5f && n % 2 == 1)) ++n;
  return static_cast<S<T>>(n);
}

// A sample of type From in type To.
template <int To, int From, Rounding R = Rounding::Even>
S<To> load(S<From> x) {
  if constexpr (To == From) {
    return x;
  } else if constexpr (To == -3) {
    return static_cast<float>(x) * (From == -1 ? kC8 : kC16);
  } else if constexpr (From == -3) {
    const float p = x * static_cast<float>(kFull<To>);
    return roundSaturated<To, R>(p);
  } else if constexpr (To == -2) {
    return static_cast<S<To>>(static_cast<std::uint32_t>(x) * 257u);
  } else {
    return static_cast<S<To>>((static_cast<std::uint32_t>(x) + 127u) / 257u);
  }
}

// round(((full - m) a + m b) / full) for the integer precisions; for floats
// (1 - m) * a, b * m and their sum, each rounded.
template <int P>
S<P> lerp(S<P> a, S<P> b, S<P> m) {
  if constexpr (P == -3) {
    const float c = 1.0f - m;
    const float p = c * a;
    const float q = b * m;
    return q + p;
  } else {
    const std::uint64_t full = kFull<P>;
    const std::uint64_t t = (full - m) * a + static_cast<std::uint64_t>(m) * b;
    return static_cast<S<P>>((t + full / 2) / full);
  }
}

// The weight m times the opacity o in precision P: rounded quotient for the
// integers (o read as its low 8 or 16 bits), one product for floats.
template <int P>
S<P> opacityWeight(S<P> m, std::conditional_t<P == -3, float, int> o) {
  if constexpr (P == -3) {
    return m * o;
  } else {
    const std::uint64_t full = kFull<P>;
    const std::uint64_t oo = static_cast<std::uint32_t>(o) & full;
    return static_cast<S<P>>((m * oo + full / 2) / full);
  }
}

template <int D, int A, int B, int M, Rounding R = Rounding::Even>
S<D> masked(S<A> a, S<B> b, S<M> m) {
  constexpr int P = colourPrecision(A, B);
  return load<D, P, R>(lerp<P>(load<P, A, R>(a), load<P, B, R>(b), load<P, M, R>(m)));
}

// W is the weight's form: -1 an 8-bit, -2 a 16-bit, -3 a float weight. An
// integer weight is read as its low 8 or 16 bits.
template <int D, int A, int B, int W, Rounding R = Rounding::Even>
S<D> uniform(S<W> w, S<A> a, S<B> b) {
  constexpr int P = colourPrecision(A, B);
  return load<D, P, R>(lerp<P>(load<P, A, R>(a), load<P, B, R>(b), load<P, W, R>(w)));
}

template <int D, int A, int B, int M, Rounding R = Rounding::Even>
S<D> maskedOpacity(std::conditional_t<opacityPrecision(A, B, M) == -3, float, int> o, S<A> a, S<B> b, S<M> m) {
  constexpr int P = opacityPrecision(A, B, M);
  const S<P> w = opacityWeight<P>(load<P, M, R>(m), o);
  return load<D, P, R>(lerp<P>(load<P, A, R>(a), load<P, B, R>(b), w));
}

}  // namespace Tavro::LerpModel
