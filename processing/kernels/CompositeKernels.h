#pragma once
// The three compositing families of the Normal blend. They share one frame
// (result alpha, transparent samples, saturation at full, the store) and
// differ only in where the source weight k of a sample comes from. Included
// only by the translation units that instantiate the members.

#include <cmath>

#include "processing/kernels/KernelFrame.h"
#include "processing/kernels/Kernels.h"
#include "core/VectorLanes.h"

namespace Tavro::DataStorage::Simd {
namespace Detail {

using Channel::convertSample;
using Channel::toUnit;

// One sample of the frame, given its source weight k. Every step is one
// rounded single-precision operation in exactly this grouping:
//   ar = (A + k) - (A * k)
//   co = ((1 - k) * (A * X1)) + (X2 * k)
//   v  = co < ar ? (co / ar) * MAX : MAX     (no * MAX for a float destination)
// A sample whose ar is zero (either sign) takes the backdrop colour converted
// to the destination type, and its source colour is not read.
template <int D, int B, int S>
inline Sample<D> compositeSample(Sample<B> x1, Sample<B> a1, const Sample<S>& x2, float k) {
  const float A = toUnit<B>(a1);
  const float ar = (A + k) - (A * k);
  if (ar == 0.0f) return convertSample<D, B>(x1);
  const float X1 = toUnit<B>(x1);
  const float X2 = toUnit<S>(x2);
  const float co = ((1.0f - k) * (A * X1)) + (X2 * k);
  if constexpr (D == kTypeF32) {
    return co < ar ? co / ar : 1.0f;
  } else {
    // Saturation first: a colour sum that reaches the result alpha
    // stores exactly full, never a quotient rounded above it.
    const float v = co < ar ? (co / ar) * ChannelTraits<D>::kFullF : ChannelTraits<D>::kFullF;
    return Channel::roundEvenSaturated<D>(v);
  }
}

// Mode 2: k is the fraction of a2. Mode 0: that fraction times the opacity.
template <int D, int B, int S, int M, bool kWithOpacity>
inline void compositeMaskedRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                                const Sample<S>* x2, const Sample<M>* a2, float opacity) {
  walkRows(
      extent, step,
      [&](std::int64_t j) {
        float k = toUnit<M>(a2[j]);
        if constexpr (kWithOpacity) k = k * opacity;
        dst[j] = compositeSample<D, B, S>(x1[j], a1[j], x2[j], k);
      },
      [&] { nextTileRow(dst, x1, a1, x2, a2); });
}

// Mode 1: one k for every sample; a2 is neither read nor advanced.
template <int D, int B, int S>
inline void compositeUniformRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                                 const Sample<S>* x2, float k) {
  walkRows(
      extent, step, [&](std::int64_t j) { dst[j] = compositeSample<D, B, S>(x1[j], a1[j], x2[j], k); },
      [&] { nextTileRow(dst, x1, a1, x2); });
}

}  // namespace Detail

// ---- Scalar reference ------------------------------------------------------

namespace Reference {

template <int D, int B, int S, int M>
void blendMasked(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                 const Sample<M>* a2) {
  Detail::compositeMaskedRows<D, B, S, M, false>(extent, Detail::kGroup, dst, x1, a1, x2, a2, 1.0f);
}

template <int D, int B, int S, int M>
void blendUniform(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                  const Sample<M>* a2, float k) {
  Detail::compositeUniformRows<D, B, S>(extent, Detail::kGroup, dst, x1, a1, x2, k);
}

template <int D, int B, int S, int M>
void blendMaskedOpacity(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                        const Sample<S>* x2, const Sample<M>* a2, float opacity) {
  Detail::compositeMaskedRows<D, B, S, M, true>(extent, Detail::kGroup, dst, x1, a1, x2, a2, opacity);
}

}  // namespace Reference

// ---- Entries and row kernels, in lanes of every width -----------------------

namespace Detail {

// Where the source weight of a step comes from.
enum class Weight { Mask, MaskTimesOpacity, Uniform };

// The record of each weight's kernel: 256-bit lanes at most (AVX2).
template <Weight kK>
inline const LaneKernelOf<256> kCompositeLanes(kK == Weight::Mask               ? "pixel kernels: blendMasked"
                                               : kK == Weight::MaskTimesOpacity ? "pixel kernels: blendMaskedOpacity"
                                                                                : "pixel kernels: blendUniform");

// All-8-bit groups whose alphas leave nothing to compute: the frame's result
// is then one of the two colours, sample for sample (the tests run every
// byte combination of each case through the frame):
// - a2 all 0: k is 0 (or -0, from a finite opacity), ar is the backdrop
//   alpha and the quotient gives x1 back, also where ar is 0;
// - full opacity, a2 all 255: k is exactly 1, co is x2 and ar rounds to
//   within a step of 1, so x2 comes back;
// - full opacity, a1 all 0: ar is k, co is x2 k, so x2 where a2 is not 0
//   and x1 (ar 0) where it is.
template <int D, int B, int S, int M, Weight kK>
constexpr bool kCopyRuns = D == kTypeU8&& B == kTypeU8&& S == kTypeU8&& M == kTypeU8&& kK != Weight::Uniform;

// Stores the group's result and answers true when it is such a run. zeroK:
// a2 of 0 gives k of zero (mode 0 needs a finite opacity for that).
TAVRO_LANES inline bool copyRun8(std::int64_t i, std::uint8_t* dst, const std::uint8_t* x1, const std::uint8_t* a1,
                                 const std::uint8_t* x2, const std::uint8_t* a2, bool zeroK, bool fullOpacity) {
  using B = Bytes<16>;
  const B zero = B::zero();
  const B m = B::load(a2 + i);
  const auto mZero = m == zero;
  if (mZero.bits() == 0xFFFF && zeroK) {
    B::load(x1 + i).store(dst + i);
    return true;
  }
  if (!fullOpacity) return false;
  if ((m == B::splat(255)).bits() == 0xFFFF) {
    B::load(x2 + i).store(dst + i);
    return true;
  }
  if ((B::load(a1 + i) == zero).bits() == 0xFFFF) {
    select(mZero, B::load(x1 + i), B::load(x2 + i)).store(dst + i);
    return true;
  }
  return false;
}

// One group of the frame. kK is how k is formed; kv holds the opacity
// (MaskTimesOpacity) or k itself (Uniform) in every lane.
template <int D, int B, int S, int M, Weight kK, int N>
TAVRO_LANES inline void compositeGroup(std::int64_t i, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                                       const Sample<S>* x2, const Sample<M>* a2, Floats<N> kv, bool zeroK) {
  using F = Floats<N>;
  constexpr int kVectors = kGroup / N;
  if constexpr (kCopyRuns<D, B, S, M, kK>)
    if (copyRun8(i, dst, x1, a1, x2, a2, zeroK, kK == Weight::Mask)) return;
  const F one = F::splat(1.0f);
  const F full = F::splat(ChannelTraits<D>::kFullF);

  // Alphas first: a group whose samples are all transparent needs no more.
  const Group<kTypeF32, N> A = unitGroup<B, N>(loadGroup<B, N>(a1 + i));
  Group<kTypeF32, N> k;
  if constexpr (kK == Weight::Uniform) {
    for (auto& g : k.v) g = kv;
  } else {
    k = unitGroup<M, N>(loadGroup<M, N>(a2 + i));
    if constexpr (kK == Weight::MaskTimesOpacity)
      for (auto& g : k.v) g = g * kv;
  }
  F ar[kVectors];
  GroupMask<N> clear;
  for (int g = 0; g < kVectors; ++g) {
    ar[g] = (A.v[g] + k.v[g]) - (A.v[g] * k.v[g]);
    clear.m[g] = ar[g] == F::zero();
  }
  const int transparent = clear.bits();
  const Group<B, N> x1Raw = loadGroup<B, N>(x1 + i);
  if (transparent == 0xFFFF) {
    storeGroup<D, N>(dst + i, convertGroup<D, B, N>(x1Raw));
    return;
  }

  const Group<kTypeF32, N> X1 = unitGroup<B, N>(x1Raw);
  const Group<kTypeF32, N> X2 = unitGroup<S, N>(loadGroup<S, N>(x2 + i));
  Group<kTypeF32, N> v;
  for (int g = 0; g < kVectors; ++g) {
    const F co = ((one - k.v[g]) * (A.v[g] * X1.v[g])) + (X2.v[g] * k.v[g]);
    const auto below = co < ar[g];
    if (below.bits() == 0) {
      v.v[g] = full;  // every lane saturated: no division
      continue;
    }
    F q = co / ar[g];
    if constexpr (D != kTypeF32) q = q * full;
    v.v[g] = select(below, q, full);
  }

  Group<D, N> out;
  if constexpr (D == kTypeF32)
    out = v;
  else
    out = scaledGroup<D, N>(v);
  if (transparent != 0) out = selectGroup<D, N>(clear, convertGroup<D, B, N>(x1Raw), out);
  storeGroup<D, N>(dst + i, out);
}

// The rows of one call.
template <int D, int B, int S, int M, Weight kK>
inline void compositeRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                          const Sample<S>* x2, const Sample<M>* a2, float value) {
  // A zero mask times the opacity is a zero weight unless the opacity is
  // infinite or NaN.
  const bool zeroK = kK == Weight::Mask || std::isfinite(value);
  if constexpr (kK == Weight::Uniform) {
    // a2 is neither read nor advanced.
    auto tail = [value](std::int64_t j, Sample<D>* d, const Sample<B>* px1, const Sample<B>* pa1,
                        const Sample<S>* px2) { d[j] = compositeSample<D, B, S>(px1[j], pa1[j], px2[j], value); };
    runLanes(kCompositeLanes<kK>, [&](auto w) TAVRO_LANES {
      constexpr int N = decltype(w)::kCount;
      const Floats<N> kv = Floats<N>::splat(value);
      auto group = [kv](std::int64_t i, Sample<D>* d, const Sample<B>* px1, const Sample<B>* pa1, const Sample<S>* px2)
                       TAVRO_LANES { compositeGroup<D, B, S, M, kK, N>(i, d, px1, pa1, px2, nullptr, kv, false); };
      groupRows(extent, step, group, tail, dst, x1, a1, x2);
    });
  } else {
    auto tail = [value](std::int64_t j, Sample<D>* d, const Sample<B>* px1, const Sample<B>* pa1, const Sample<S>* px2,
                        const Sample<M>* pa2) {
      float k = toUnit<M>(pa2[j]);
      if constexpr (kK == Weight::MaskTimesOpacity) k = k * value;
      d[j] = compositeSample<D, B, S>(px1[j], pa1[j], px2[j], k);
    };
    runLanes(kCompositeLanes<kK>, [&](auto w) TAVRO_LANES {
      constexpr int N = decltype(w)::kCount;
      const Floats<N> kv = Floats<N>::splat(value);
      auto group = [kv, zeroK](std::int64_t i, Sample<D>* d, const Sample<B>* px1, const Sample<B>* pa1,
                               const Sample<S>* px2, const Sample<M>* pa2)
                       TAVRO_LANES { compositeGroup<D, B, S, M, kK, N>(i, d, px1, pa1, px2, pa2, kv, zeroK); };
      groupRows(extent, step, group, tail, dst, x1, a1, x2, a2);
    });
  }
}

}  // namespace Detail

template <int D, int B, int S, int M>
void blendMaskedRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                     const Sample<S>* x2, const Sample<M>* a2) {
  Detail::compositeRows<D, B, S, M, Detail::Weight::Mask>(extent, step, dst, x1, a1, x2, a2, 1.0f);
}

template <int D, int B, int S, int M>
void blendMasked(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                 const Sample<M>* a2) {
  blendMaskedRows<D, B, S, M>(extent, Detail::kGroup, dst, x1, a1, x2, a2);
}

template <int D, int B, int S, int M>
void blendUniformRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                      const Sample<S>* x2, const Sample<M>* a2, float k) {
  Detail::compositeRows<D, B, S, M, Detail::Weight::Uniform>(extent, step, dst, x1, a1, x2, a2, k);
}

template <int D, int B, int S, int M>
void blendUniform(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1, const Sample<S>* x2,
                  const Sample<M>* a2, float k) {
  blendUniformRows<D, B, S, M>(extent, Detail::kGroup, dst, x1, a1, x2, a2, k);
}

template <int D, int B, int S, int M>
void blendMaskedOpacityRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                            const Sample<S>* x2, const Sample<M>* a2, float opacity) {
  Detail::compositeRows<D, B, S, M, Detail::Weight::MaskTimesOpacity>(extent, step, dst, x1, a1, x2, a2, opacity);
}

template <int D, int B, int S, int M>
void blendMaskedOpacity(const int* extent, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                        const Sample<S>* x2, const Sample<M>* a2, float opacity) {
  blendMaskedOpacityRows<D, B, S, M>(extent, Detail::kGroup, dst, x1, a1, x2, a2, opacity);
}

}  // namespace Tavro::DataStorage::Simd
