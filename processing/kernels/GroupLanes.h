#pragma once
// A group of 16 samples of one channel type in lanes of any width
// (core/VectorLanes.h): 16 / N vectors of N lanes, integers as 32-bit
// lanes, floats as floats. The loads, stores and conversions give every
// sample the value of the storage's conversions (storage/SimdLanes.h) and
// of the scalar forms in SampleForms.h. Every function here takes or makes
// lanes, so each is TAVRO_LANES: it is inlined into the width's own body.

#include <cstdint>
#include <type_traits>

#include "processing/ChannelTraits.h"
#include "core/VectorLanes.h"

namespace Tavro::DataStorage::Simd::Detail {

constexpr int kGroup = 16;

template <int T, int N>
struct Group {
  static constexpr int kVectors = kGroup / N;
  using Lane = std::conditional_t<T == kTypeF32, Floats<N>, Ints<N>>;
  Lane v[kVectors];
};

// The lane masks of a group: bit l of a group's mask bits for sample l.
template <int N>
struct GroupMask {
  static constexpr int kVectors = kGroup / N;
  Mask<N> m[kVectors];
  TAVRO_LANES int bits() const {
    int b = 0;
    for (int q = 0; q < kVectors; ++q) b |= m[q].bits() << (N * q);
    return b;
  }
};

template <int T, int N>
TAVRO_LANES inline Group<T, N> loadGroup(const Sample<T>* p) {
  Group<T, N> g;
  if constexpr (T == kTypeU8) {
    if constexpr (N == 4) {
      Words<8> w[2];
      widen(Bytes<16>::load(p), w[0], w[1]);
      widen(w[0], g.v[0], g.v[1]);
      widen(w[1], g.v[2], g.v[3]);
    } else {
      // Wider lanes widen the bytes on the way in, one load a vector.
      for (int q = 0; q < Group<T, N>::kVectors; ++q) g.v[q] = Ints<N>::loadU8(p + N * q);
    }
  } else {
    for (int q = 0; q < Group<T, N>::kVectors; ++q) {
      if constexpr (T == kTypeU16)
        g.v[q] = Ints<N>::loadU16(p + N * q);
      else
        g.v[q] = Floats<N>::load(p + N * q);
    }
  }
  return g;
}

// Integer lanes within the type's range.
template <int T, int N>
TAVRO_LANES inline void storeGroup(Sample<T>* p, const Group<T, N>& g) {
  if constexpr (T == kTypeU8) {
    if constexpr (N == 4)
      narrowU8(narrowU16(g.v[0], g.v[1]), narrowU16(g.v[2], g.v[3])).store(p);
    else if constexpr (N == 8)
      narrowU16(g.v[0], g.v[1]).storeU8(p);
    else
      g.v[0].storeU8(p);
  } else {
    for (int q = 0; q < Group<T, N>::kVectors; ++q) {
      if constexpr (T == kTypeU16)
        g.v[q].storeU16(p + N * q);
      else
        g.v[q].store(p + N * q);
    }
  }
}

// One value in every sample.
template <int T, int N>
TAVRO_LANES inline Group<T, N> splatGroup(Sample<T> x) {
  Group<T, N> g;
  for (auto& v : g.v) v = Group<T, N>::Lane::splat(x);
  return g;
}

// The samples as fractions: integers by the product with the type's scale.
template <int T, int N>
TAVRO_LANES inline Group<kTypeF32, N> unitGroup(const Group<T, N>& g) {
  if constexpr (T == kTypeF32) {
    return g;
  } else {
    const Floats<N> scale = Floats<N>::splat(ChannelTraits<T>::kScale);
    Group<kTypeF32, N> f;
    for (int q = 0; q < Group<T, N>::kVectors; ++q) f.v[q] = toFloats(g.v[q]) * scale;
    return f;
  }
}

// Values already on the scale of the integer type T, clamped to 0..full and
// rounded half to even; NaN gives 0.
template <int T, int N>
TAVRO_LANES inline Group<T, N> scaledGroup(const Group<kTypeF32, N>& v) {
  const Floats<N> zero = Floats<N>::zero(), full = Floats<N>::splat(ChannelTraits<T>::kFullF);
  Group<T, N> g;
  for (int q = 0; q < Group<T, N>::kVectors; ++q) g.v[q] = toIntsRounded(min(full, max(zero, v.v[q])));
  return g;
}

// From type From to type To: 8 to 16 bits x * 257, 16 to 8 bits
// floor((x + 127) / 257), integers to floats by the product with the
// scale, floats to integers scaled, rounded half to even and clamped.
template <int To, int From, int N>
TAVRO_LANES inline Group<To, N> convertGroup(const Group<From, N>& g) {
  if constexpr (To == From) {
    return g;
  } else if constexpr (To == kTypeF32) {
    return unitGroup<From, N>(g);
  } else if constexpr (From == kTypeF32) {
    const Floats<N> full = Floats<N>::splat(ChannelTraits<To>::kFullF);
    Group<kTypeF32, N> v;
    for (int q = 0; q < Group<To, N>::kVectors; ++q) v.v[q] = g.v[q] * full;
    return scaledGroup<To, N>(v);
  } else if constexpr (To == kTypeU16) {
    Group<kTypeU16, N> w;
    for (int q = 0; q < Group<To, N>::kVectors; ++q) w.v[q] = mullo(g.v[q], Ints<N>::splat(257));
    return w;
  } else {
    // (x + 127) * 65281 / 2^24, the quotient by 257 for every 16-bit x.
    Group<kTypeU8, N> b;
    for (int q = 0; q < Group<To, N>::kVectors; ++q)
      b.v[q] = divideByConstant<65281u << 8, 32>(g.v[q] + Ints<N>::splat(127));
    return b;
  }
}

// full - x in the type's own terms (1 - x for floats).
template <int T, int N>
TAVRO_LANES inline Group<T, N> complementGroup(const Group<T, N>& g) {
  Group<T, N> r;
  if constexpr (T == kTypeF32) {
    const Floats<N> one = Floats<N>::splat(1.0f);
    for (int q = 0; q < Group<T, N>::kVectors; ++q) r.v[q] = one - g.v[q];
  } else {
    const Ints<N> full = Ints<N>::splat(int32_t(ChannelTraits<T>::kFull));
    for (int q = 0; q < Group<T, N>::kVectors; ++q) r.v[q] = full - g.v[q];
  }
  return r;
}

// Per sample: a where the mask holds, else b.
template <int T, int N>
TAVRO_LANES inline Group<T, N> selectGroup(const GroupMask<N>& m, const Group<T, N>& a, const Group<T, N>& b) {
  Group<T, N> r;
  for (int q = 0; q < Group<T, N>::kVectors; ++q) r.v[q] = select(m.m[q], a.v[q], b.v[q]);
  return r;
}

// ---- 16 samples of an integer precision as words -------------------------

// The lerps and products of 8- and 16-bit precision work on words (8-bit
// samples zero-extended): 16 / (2 N) vectors, so up to 256-bit lanes.
template <int N>
struct WordGroup {
  static_assert(N <= 8, "a group of 16 words fills at most a 256-bit vector");
  static constexpr int kVectors = kGroup / (2 * N);
  Words<2 * N> v[kVectors];
};

// floor((x + 127) / 257): saturating add, multiply-high by 65281, shift by 8
// (the saturation never changes the result).
template <int M>
TAVRO_LANES inline Words<M> narrowWords(Words<M> w) {
  return shr<8>(mulhi(addSat(w, Words<M>::splat(127)), Words<M>::splat(65281)));
}

// floor(t / 255) for t up to 65535: multiply-high by 32897, shift by 7.
template <int M>
TAVRO_LANES inline Words<M> div255Words(Words<M> t) {
  return shr<7>(mulhi(t, Words<M>::splat(32897)));
}

// floor(S / 65535) per unsigned 32-bit lane, exact for S up to 65535^2 + 32767.
template <int N>
TAVRO_LANES inline Ints<N> div65535(Ints<N> s) {
  const Ints<N> t = shr<16>((s & Ints<N>::splat(0xFFFF)) + shr<15>(s));
  return shr<16>((s + shr<16>(s)) + t);
}

// The exact 32-bit products of two vectors of words, as two vectors in the
// lanes zipLo and zipHi give (packU16 puts them back in order).
template <int M>
TAVRO_LANES inline void mulWords(Words<M> x, Words<M> y, Ints<M / 2>& lo, Ints<M / 2>& hi) {
  const Words<M> l = mullo(x, y), h = mulhi(x, y);
  lo = asInts(zipLo(l, h)), hi = asInts(zipHi(l, h));
}

// round(x * y / 65535) per word: floor((x y + 32767) / 65535).
template <int M>
TAVRO_LANES inline Words<M> productWords16(Words<M> x, Words<M> y) {
  Ints<M / 2> lo, hi;
  mulWords(x, y, lo, hi);
  const Ints<M / 2> half = Ints<M / 2>::splat(32767);
  return packU16(div65535(lo + half), div65535(hi + half));
}

// Samples of type T at p as words of precision P (-1 or -2): 8 to 16 bits
// x * 257, 16 to 8 bits floor((x + 127) / 257), floats scaled, rounded half
// to even and clamped.
template <int P, int T, int N>
TAVRO_LANES inline WordGroup<N> loadWords(const Sample<T>* p) {
  constexpr int M = 2 * N;
  WordGroup<N> g;
  if constexpr (T == kTypeF32) {
    const Group<P, N> i = convertGroup<P, kTypeF32, N>(loadGroup<kTypeF32, N>(p));
    for (int q = 0; q < WordGroup<N>::kVectors; ++q) g.v[q] = narrowU16(i.v[2 * q], i.v[2 * q + 1]);
  } else {
    for (int q = 0; q < WordGroup<N>::kVectors; ++q) {
      if constexpr (T == kTypeU8)
        g.v[q] = Words<M>::loadU8(p + M * q);
      else
        g.v[q] = Words<M>::load(p + M * q);
      if constexpr (P == kTypeU8 && T == kTypeU16) g.v[q] = narrowWords(g.v[q]);
      if constexpr (P == kTypeU16 && T == kTypeU8) g.v[q] = mullo(g.v[q], Words<M>::splat(257));
    }
  }
  return g;
}

// Words of precision P (-1 or -2) stored as samples of type D.
template <int D, int P, int N>
TAVRO_LANES inline void storeWords(Sample<D>* p, const WordGroup<N>& g) {
  constexpr int M = 2 * N;
  for (int q = 0; q < WordGroup<N>::kVectors; ++q) {
    Words<M> w = g.v[q];
    if constexpr (D == kTypeF32) {
      Ints<N> lo, hi;
      widen(w, lo, hi);
      const Floats<N> scale = Floats<N>::splat(ChannelTraits<P>::kScale);
      (toFloats(lo) * scale).store(p + M * q);
      (toFloats(hi) * scale).store(p + M * q + N);
    } else {
      if constexpr (D == kTypeU8 && P == kTypeU16) w = narrowWords(w);
      if constexpr (D == kTypeU16 && P == kTypeU8) w = mullo(w, Words<M>::splat(257));
      if constexpr (D == kTypeU8)
        w.storeU8(p + M * q);
      else
        w.store(p + M * q);
    }
  }
}

// 16 samples at the working precision P: words for the integer precisions,
// floats otherwise.
template <int P, int N>
using Work = std::conditional_t<P == kTypeF32, Group<kTypeF32, N>, WordGroup<N>>;

template <int P, int T, int N>
TAVRO_LANES inline Work<P, N> loadAs(const Sample<T>* p) {
  if constexpr (P == kTypeF32)
    return unitGroup<T, N>(loadGroup<T, N>(p));
  else
    return loadWords<P, T, N>(p);
}

template <int D, int P, int N>
TAVRO_LANES inline void storeFrom(Sample<D>* p, const Work<P, N>& r) {
  if constexpr (P == kTypeF32)
    storeGroup<D, N>(p, convertGroup<D, kTypeF32, N>(r));
  else
    storeWords<D, P, N>(p, r);
}

}  // namespace Tavro::DataStorage::Simd::Detail
