#pragma once
// SSE2 bodies of the multiply kernels; included by the translation units
// that instantiate them.

#include "processing/kernels/KernelFrame.h"
#include "processing/ops/MultiplyKernels.h"

namespace Tavro::DataStorage::Simd {

namespace Detail {

// 16 normalised products in the computation type.
template <int C>
inline Lanes::Step<C> productStep(const Lanes::Step<C>& a, const Lanes::Step<C>& b) {
  Lanes::Step<C> r;
  if constexpr (C == kTypeU8) {
    // Even and odd bytes in their own words: (a b + 127) * 32897 >> 23.
    const __m128i even = _mm_set1_epi16(0x00FF);
    const __m128i half = _mm_set1_epi16(127);
    const __m128i pe = _mm_adds_epu16(_mm_mullo_epi16(_mm_and_si128(a.b, even), _mm_and_si128(b.b, even)), half);
    const __m128i po = _mm_adds_epu16(_mm_mullo_epi16(_mm_srli_epi16(a.b, 8), _mm_srli_epi16(b.b, 8)), half);
    r.b = _mm_or_si128(Lanes::div255Words(pe), _mm_slli_epi16(Lanes::div255Words(po), 8));
  } else if constexpr (C == kTypeU16) {
    const __m128i half = _mm_set1_epi32(32767);
    for (int h = 0; h < 2; ++h) {
      __m128i lo, hi;
      Lanes::mulWords(a.w[h], b.w[h], lo, hi);
      r.w[h] = Lanes::packU32ToU16(Lanes::div65535(_mm_add_epi32(lo, half)), Lanes::div65535(_mm_add_epi32(hi, half)));
    }
  } else {
    for (int g = 0; g < 4; ++g) r.f[g] = _mm_mul_ps(a.f[g], b.f[g]);
  }
  return r;
}

}  // namespace Detail

template <int T0, int T1, int T2>
void mul(const int* extent, Sample<T0>* dst, const Sample<T1>* src1, const Sample<T2>* src2) {
  using namespace Detail;
  const bool aligned = aligned16(dst) && aligned16(src1) && aligned16(src2);
  simdRows<Lanes::Access::Stream>(
      extent, kGroup, aligned,
      [](std::int64_t i, auto l, auto s, Sample<T0>* d, const Sample<T1>* a, const Sample<T2>* b) {
        constexpr int C = MulRule::computation(T1, T2);
        const auto ca = Lanes::convert<C, T1>(Lanes::load<T1>(a + i, decltype(l)::value));
        const auto cb = Lanes::convert<C, T2>(Lanes::load<T2>(b + i, decltype(l)::value));
        Lanes::store<T0>(d + i, Lanes::convert<T0, C>(productStep<C>(ca, cb)), decltype(s)::value);
      },
      [](std::int64_t j, Sample<T0>* d, const Sample<T1>* a, const Sample<T2>* b) {
        d[j] = MulRule::element<T0, T1, T2, false>(a[j], b[j]);
      },
      dst, src1, src2);
}

}  // namespace Tavro::DataStorage::Simd
