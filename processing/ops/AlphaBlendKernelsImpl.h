/*
 * Computes the blend over rows of samples, in vector groups with a scalar tail for elements that
 * do not fill a group. Both union kernels share unionRows, where a compile-time flag decides
 * whether input 2 is multiplied by the opacity; alphaScale reads input 2 alone. Each kernel gives
 * runLanes a body templated on the lane width, and that body hands its group and tail functions to
 * groupRows, which walks the extent.
 */
#pragma once
// Bodies of the alpha-blend kernels; included by the translation units
// that instantiate them.

#include "processing/ops/AlphaBlendKernels.h"
#include "processing/ops/MultiplyKernelsImpl.h"

namespace Tavro::DataStorage::Simd {

namespace Detail {

// The records of the alpha blend's kernels: 256-bit lanes at most (AVX2).
inline const LaneKernelOf<256> kUnionLanes("pixel kernels: alphaUnion");
inline const LaneKernelOf<256> kUnionOpacityLanes("pixel kernels: alphaUnionOpacity");

// kWithK: B' = unit(b) * k; otherwise B' = unit(b).
template <int T0, int T1, int T2, bool kWithK>
inline void unionRows(const int* extent, Sample<T0>* dst, const Sample<T1>* a, const Sample<T2>* b, float k) {
  // The tail uses convertSample, not the element loops' convertSampleLoop, so leftover elements
  // keep the kernels' rounding.
  auto tail = [k](std::int64_t j, Sample<T0>* d, const Sample<T1>* pa, const Sample<T2>* pb) {
    float B = Channel::toUnit<T2>(pb[j]);
    if constexpr (kWithK) B = B * k;
    d[j] = Channel::convertSample<T0, kTypeF32>(AlphaRule::unite(Channel::toUnit<T1>(pa[j]), B));
  };
  runLanes(kWithK ? kUnionOpacityLanes : kUnionLanes, [&](auto w) TAVRO_LANES {
    constexpr int N = decltype(w)::kCount;
    const Floats<N> kv = Floats<N>::splat(k);
    auto group = [kv](std::int64_t i, Sample<T0>* d, const Sample<T1>* pa, const Sample<T2>* pb) TAVRO_LANES {
      const Group<kTypeF32, N> A = unitGroup<T1, N>(loadGroup<T1, N>(pa + i));
      Group<kTypeF32, N> B = unitGroup<T2, N>(loadGroup<T2, N>(pb + i));
      Group<kTypeF32, N> r;
      for (int g = 0; g < Group<kTypeF32, N>::kVectors; ++g) {
        if constexpr (kWithK) B.v[g] = B.v[g] * kv;
        // With a = 0.5, b = 0.5 and k = 0.5, B is 0.25, the sum 0.75 and the product 0.125, giving
        // 0.625. Regrouping the terms could make the last bit differ from the tail.
        r.v[g] = (A.v[g] + B.v[g]) - (A.v[g] * B.v[g]);
      }
      storeGroup<T0, N>(d + i, convertGroup<T0, kTypeF32, N>(r));
    };
    groupRows(extent, kGroup, group, tail, dst, a, b);
  });
}

}  // namespace Detail

template <int T0, int T1, int T2>
void alphaUnionOpacity(const int* extent, Sample<T0>* dst, const Sample<T1>* a, const Sample<T2>* b, float k) {
  Detail::unionRows<T0, T1, T2, true>(extent, dst, a, b, k);
}

template <int T0, int T1, int T2>
void alphaUnion(const int* extent, Sample<T0>* dst, const Sample<T1>* a, const Sample<T2>* b) {
  // The 1.0f has no effect on the result: with kWithK false the multiplication is compiled out.
  Detail::unionRows<T0, T1, T2, false>(extent, dst, a, b, 1.0f);
}

template <int T0, int T2>
void alphaScale(const int* extent, Sample<T0>* dst, const Sample<T2>* b, float k) {
  using namespace Detail;
  // The opacity is prepared once: K8 or K16 for integer sources, k for floats.
  const std::uint32_t K = Reference::kernelOpacity<T2>(k);
  auto tail = [K, k](std::int64_t j, Sample<T0>* d, const Sample<T2>* pb) {
    d[j] = Channel::convertSample<T0, T2>(AlphaRule::scale<T2>(pb[j], K, k));
  };
  runLanes(kAlphaScaleLanes, [&](auto w) TAVRO_LANES {
    constexpr int N = decltype(w)::kCount;
    Work<T2, N> kv;
    // Integer sources multiply in 16-bit lanes, two for each float lane, so the opacity is spread
    // as 16-bit words even for 8-bit samples.
    for (auto& v : kv.v) {
      if constexpr (T2 == kTypeF32)
        v = Floats<N>::splat(k);
      else
        v = Words<2 * N>::splat(static_cast<std::uint16_t>(static_cast<Sample<T2>>(K)));
    }
    auto group = [&kv](std::int64_t i, Sample<T0>* d, const Sample<T2>* pb)
                     TAVRO_LANES { storeFrom<T0, T2, N>(d + i, productAt<T2, N>(loadAs<T2, T2, N>(pb + i), kv)); };
    groupRows(extent, kGroup, group, tail, dst, b);
  });
}

}  // namespace Tavro::DataStorage::Simd
