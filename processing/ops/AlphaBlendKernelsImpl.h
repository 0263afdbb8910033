#pragma once
// SSE2 bodies of the alpha-blend kernels; included by the translation units
// that instantiate them.

#include "processing/ops/AlphaBlendKernels.h"
#include "processing/ops/MultiplyKernelsImpl.h"

namespace Tavro::DataStorage::Simd {

namespace Detail {

// kWithK: B' = unit(b) * k; otherwise B' = unit(b).
template <int T0, int T1, int T2, bool kWithK>
inline void unionRows(const int* extent, Sample<T0>* dst, const Sample<T1>* a, const Sample<T2>* b, float k) {
  const bool aligned = aligned16(dst) && aligned16(a) && aligned16(b);
  const __m128 kv = _mm_set1_ps(k);
  simdRows<Lanes::Access::Stream>(
      extent, kGroup, aligned,
      [kv](std::int64_t i, auto l, auto s, Sample<T0>* d, const Sample<T1>* pa, const Sample<T2>* pb) {
        const Lanes::Step<kTypeF32> A = Lanes::convert<kTypeF32, T1>(Lanes::load<T1>(pa + i, decltype(l)::value));
        Lanes::Step<kTypeF32> B = Lanes::convert<kTypeF32, T2>(Lanes::load<T2>(pb + i, decltype(l)::value));
        Lanes::Step<kTypeF32> r;
        for (int g = 0; g < 4; ++g) {
          if constexpr (kWithK) B.f[g] = _mm_mul_ps(B.f[g], kv);
          r.f[g] = _mm_sub_ps(_mm_add_ps(A.f[g], B.f[g]), _mm_mul_ps(A.f[g], B.f[g]));
        }
        Lanes::store<T0>(d + i, Lanes::convert<T0, kTypeF32>(r), decltype(s)::value);
      },
      [k](std::int64_t j, Sample<T0>* d, const Sample<T1>* pa, const Sample<T2>* pb) {
        float B = Channel::toUnit<T2>(pb[j]);
        if constexpr (kWithK) B = B * k;
        d[j] = Channel::convertSample<T0, kTypeF32>(AlphaRule::unite(Channel::toUnit<T1>(pa[j]), B));
      },
      dst, a, b);
}

}  // namespace Detail

template <int T0, int T1, int T2>
void alphaUnionOpacity(const int* extent, Sample<T0>* dst, const Sample<T1>* a, const Sample<T2>* b, float k) {
  Detail::unionRows<T0, T1, T2, true>(extent, dst, a, b, k);
}

template <int T0, int T1, int T2>
void alphaUnion(const int* extent, Sample<T0>* dst, const Sample<T1>* a, const Sample<T2>* b) {
  Detail::unionRows<T0, T1, T2, false>(extent, dst, a, b, 1.0f);
}

template <int T0, int T2>
void alphaScale(const int* extent, Sample<T0>* dst, const Sample<T2>* b, float k) {
  using namespace Detail;
  // The opacity is prepared once: K8 or K16 for integer sources, k for floats.
  const std::uint32_t K = Reference::kernelOpacity<T2>(k);
  Lanes::Step<T2> kv;
  if constexpr (T2 == kTypeF32)
    kv = Lanes::broadcast<kTypeF32>(k);
  else
    kv = Lanes::broadcast<T2>(static_cast<Sample<T2>>(K));
  const bool aligned = aligned16(dst) && aligned16(b);
  simdRows<Lanes::Access::Stream>(
      extent, kGroup, aligned,
      [kv](std::int64_t i, auto l, auto s, Sample<T0>* d, const Sample<T2>* pb) {
        const Lanes::Step<T2> x = Lanes::load<T2>(pb + i, decltype(l)::value);
        Lanes::store<T0>(d + i, Lanes::convert<T0, T2>(productStep<T2>(x, kv)), decltype(s)::value);
      },
      [K, k](std::int64_t j, Sample<T0>* d, const Sample<T2>* pb) {
        d[j] = Channel::convertSample<T0, T2>(AlphaRule::scale<T2>(pb[j], K, k));
      },
      dst, b);
}

}  // namespace Tavro::DataStorage::Simd
