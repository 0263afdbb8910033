#pragma once
// Bodies of the multiply kernels, in lanes of every width; included by the
// translation units that instantiate them.

#include "processing/kernels/KernelFrame.h"
#include "processing/ops/MultiplyKernels.h"

namespace Tavro::DataStorage::Simd {

namespace Detail {

// The records of the multiply and the alpha scale: 256-bit lanes at most
// (AVX2), where a group of 16 samples fills one vector of words.
inline const LaneKernelOf<256> kMulLanes("pixel kernels: mul");
inline const LaneKernelOf<256> kAlphaScaleLanes("pixel kernels: alphaScale");

// 16 normalised products in the computation type: round(a b / 255),
// round(a b / 65535) or a b.
template <int C, int N>
TAVRO_LANES inline Work<C, N> productAt(const Work<C, N>& a, const Work<C, N>& b) {
  Work<C, N> r;
  constexpr int kVectors = sizeof(r.v) / sizeof(r.v[0]);
  for (int q = 0; q < kVectors; ++q) {
    if constexpr (C == kTypeU8)
      r.v[q] = div255Words(addSat(mullo(a.v[q], b.v[q]), Words<2 * N>::splat(127)));
    else if constexpr (C == kTypeU16)
      r.v[q] = productWords16(a.v[q], b.v[q]);
    else
      r.v[q] = a.v[q] * b.v[q];
  }
  return r;
}

}  // namespace Detail

template <int T0, int T1, int T2>
void mul(const int* extent, Sample<T0>* dst, const Sample<T1>* src1, const Sample<T2>* src2) {
  using namespace Detail;
  constexpr int C = MulRule::computation(T1, T2);
  auto tail = [](std::int64_t j, Sample<T0>* d, const Sample<T1>* a, const Sample<T2>* b) {
    d[j] = MulRule::element<T0, T1, T2, false>(a[j], b[j]);
  };
  runLanes(kMulLanes, [&](auto w) TAVRO_LANES {
    constexpr int N = decltype(w)::kCount;
    auto group = [=](std::int64_t i, Sample<T0>* d, const Sample<T1>* a, const Sample<T2>* b) TAVRO_LANES {
      storeFrom<T0, C, N>(d + i, productAt<C, N>(loadAs<C, T1, N>(a + i), loadAs<C, T2, N>(b + i)));
    };
    groupRows(extent, kGroup, group, tail, dst, src1, src2);
  });
}

}  // namespace Tavro::DataStorage::Simd
