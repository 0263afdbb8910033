#pragma once
// A group of 16 samples of one channel type in lanes of any width
// (storage/VectorLanes.h): 16 / N vectors of N lanes, integers as 32-bit
// lanes, floats as floats. The loads, stores and conversions give every
// sample the value of the storage's conversions (storage/SimdLanes.h) and
// of the scalar forms in SampleForms.h. Every function here takes or makes
// lanes, so each is TAVRO_LANES: it is inlined into the width's own body.

#include <cstdint>
#include <type_traits>

#include "processing/ChannelTraits.h"
#include "storage/VectorLanes.h"

namespace Tavro::DataStorage::Simd::Detail {

constexpr int kGroup = 16;

template <int T, int N>
struct Group {
  static constexpr int kVectors = kGroup / N;
  using Lane = std::conditional_t<T == -3, Floats<N>, Ints<N>>;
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
  if constexpr (T == -1) {
    loadBytes(p, g.v);
  } else {
    for (int q = 0; q < Group<T, N>::kVectors; ++q) {
      if constexpr (T == -2)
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
  if constexpr (T == -1) {
    packBytes(g.v).store(p);
  } else {
    for (int q = 0; q < Group<T, N>::kVectors; ++q) {
      if constexpr (T == -2)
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
TAVRO_LANES inline Group<-3, N> unitGroup(const Group<T, N>& g) {
  if constexpr (T == -3) {
    return g;
  } else {
    const Floats<N> scale = Floats<N>::splat(ChannelTraits<T>::kScale);
    Group<-3, N> f;
    for (int q = 0; q < Group<T, N>::kVectors; ++q) f.v[q] = toFloats(g.v[q]) * scale;
    return f;
  }
}

// Values already on the scale of the integer type T, clamped to 0..full and
// rounded half to even; NaN gives 0.
template <int T, int N>
TAVRO_LANES inline Group<T, N> scaledGroup(const Group<-3, N>& v) {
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
  } else if constexpr (To == -3) {
    return unitGroup<From, N>(g);
  } else if constexpr (From == -3) {
    const Floats<N> full = Floats<N>::splat(ChannelTraits<To>::kFullF);
    Group<-3, N> v;
    for (int q = 0; q < Group<To, N>::kVectors; ++q) v.v[q] = g.v[q] * full;
    return scaledGroup<To, N>(v);
  } else if constexpr (To == -2) {
    Group<-2, N> w;
    for (int q = 0; q < Group<To, N>::kVectors; ++q) w.v[q] = mullo(g.v[q], Ints<N>::splat(257));
    return w;
  } else {
    // (x + 127) * 65281 / 2^24, the quotient by 257 for every 16-bit x.
    Group<-1, N> b;
    for (int q = 0; q < Group<To, N>::kVectors; ++q)
      b.v[q] = divideByConstant<65281u << 8, 32>(g.v[q] + Ints<N>::splat(127));
    return b;
  }
}

// full - x in the type's own terms (1 - x for floats).
template <int T, int N>
TAVRO_LANES inline Group<T, N> complementGroup(const Group<T, N>& g) {
  Group<T, N> r;
  if constexpr (T == -3) {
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

}  // namespace Tavro::DataStorage::Simd::Detail
