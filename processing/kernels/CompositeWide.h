#pragma once
// The compositing frame on 256-bit lanes: eight samples per operation where
// the SSE2 form takes four, every lane computed with the same rounded
// single-precision steps in the same grouping, so both forms store the same
// bits. Only functions carrying the wide target attribute use these lanes;
// the rest of the program stays SSE2. Included by CompositeKernels.h.

#include <immintrin.h>

#include "processing/kernels/KernelFrame.h"

#define TAVRO_WIDE __attribute__((target("avx2")))
#define TAVRO_WIDE_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace Tavro::DataStorage::Simd::Detail::Wide {

// Eight samples of type T as floats: integers by the product with the
// type's scale, as the SSE2 conversion does.
template <int T>
TAVRO_WIDE_INLINE __m256 unit8(const Sample<T>* p) {
  if constexpr (T == -1) {
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(b)), _mm256_set1_ps(ChannelTraits<-1>::kScale));
  } else if constexpr (T == -2) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(w)), _mm256_set1_ps(ChannelTraits<-2>::kScale));
  } else {
    return _mm256_loadu_ps(p);
  }
}

// Sixteen values on the scale of the integer type D (two halves), clamped
// and rounded half to even as Lanes::packScaled does; NaN gives 0.
template <int D>
TAVRO_WIDE_INLINE Lanes::Step<D> packScaled(__m256 v0, __m256 v1) {
  const __m256 zero = _mm256_setzero_ps();
  const __m256 full = _mm256_set1_ps(ChannelTraits<D>::kFullF);
  const __m256i n0 = _mm256_cvtps_epi32(_mm256_min_ps(_mm256_max_ps(v0, zero), full));
  const __m256i n1 = _mm256_cvtps_epi32(_mm256_min_ps(_mm256_max_ps(v1, zero), full));
  Lanes::Step<D> s;
  if constexpr (D == -1) {
    // Words in the order 0-3, 8-11, 4-7, 12-15; the permute puts them back.
    const __m256i w = _mm256_permute4x64_epi64(_mm256_packs_epi32(n0, n1), 0xD8);
    s.b = _mm_packus_epi16(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1));
  } else {
    // Every value lies in 0..65535, where the unsigned pack is exact.
    const __m256i w = _mm256_permute4x64_epi64(_mm256_packus_epi32(n0, n1), 0xD8);
    s.w[0] = _mm256_castsi256_si128(w);
    s.w[1] = _mm256_extracti128_si256(w, 1);
  }
  return s;
}

// Sixteen lane masks (two halves of all-ones or zero) in the layout of a
// step of type D, for the blend of transparent samples.
template <int D>
TAVRO_WIDE_INLINE Lanes::Step<D> maskStep(__m256 m0, __m256 m1) {
  Lanes::Step<D> s;
  if constexpr (D == -3) {
    s.f[0] = _mm256_castps256_ps128(m0);
    s.f[1] = _mm256_extractf128_ps(m0, 1);
    s.f[2] = _mm256_castps256_ps128(m1);
    s.f[3] = _mm256_extractf128_ps(m1, 1);
  } else {
    const __m256i i0 = _mm256_castps_si256(m0), i1 = _mm256_castps_si256(m1);
    const __m128i w0 = _mm_packs_epi32(_mm256_castsi256_si128(i0), _mm256_extracti128_si256(i0, 1));
    const __m128i w1 = _mm_packs_epi32(_mm256_castsi256_si128(i1), _mm256_extracti128_si256(i1, 1));
    if constexpr (D == -1) {
      s.b = _mm_packs_epi16(w0, w1);
    } else {
      s.w[0] = w0;
      s.w[1] = w1;
    }
  }
  return s;
}

template <int D>
TAVRO_WIDE_INLINE Lanes::Step<D> select(const Lanes::Step<D>& mask, const Lanes::Step<D>& yes,
                                        const Lanes::Step<D>& no) {
  Lanes::Step<D> s;
  if constexpr (D == -1) {
    s.b = _mm_or_si128(_mm_and_si128(mask.b, yes.b), _mm_andnot_si128(mask.b, no.b));
  } else if constexpr (D == -2) {
    for (int h = 0; h < 2; ++h)
      s.w[h] = _mm_or_si128(_mm_and_si128(mask.w[h], yes.w[h]), _mm_andnot_si128(mask.w[h], no.w[h]));
  } else {
    for (int g = 0; g < 4; ++g) s.f[g] = _mm_or_ps(_mm_and_ps(mask.f[g], yes.f[g]), _mm_andnot_ps(mask.f[g], no.f[g]));
  }
  return s;
}

// Samples i to i + 15 of the frame of CompositeKernels.h:
//   ar = (A + k) - (A * k)
//   co = ((1 - k) * (A * X1)) + (X2 * k)
//   v  = co < ar ? (co / ar) * MAX : MAX
// with the backdrop colour, converted, where ar is zero.
template <int D, int B, int S, int M, Weight kK, Lanes::Access kStore>
TAVRO_WIDE_INLINE void compositeStep(std::int64_t i, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                                     const Sample<S>* x2, const Sample<M>* a2, __m256 kv, bool zeroK) {
  if constexpr (kCopyRuns<D, B, S, M, kK>)
    if (copyRun8<kStore>(i, dst, x1, a1, x2, a2, zeroK, kK == Weight::Mask)) return;
  const __m256 zero = _mm256_setzero_ps();
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 full = _mm256_set1_ps(ChannelTraits<D>::kFullF);

  __m256 A[2], k[2], ar[2], clear[2];
  int transparent = 0;
  for (int h = 0; h < 2; ++h) {
    A[h] = unit8<B>(a1 + i + 8 * h);
    if constexpr (kK == Weight::Uniform) {
      k[h] = kv;
    } else {
      k[h] = unit8<M>(a2 + i + 8 * h);
      if constexpr (kK == Weight::MaskTimesOpacity) k[h] = _mm256_mul_ps(k[h], kv);
    }
    ar[h] = _mm256_sub_ps(_mm256_add_ps(A[h], k[h]), _mm256_mul_ps(A[h], k[h]));
    clear[h] = _mm256_cmp_ps(ar[h], zero, _CMP_EQ_OQ);
    transparent |= _mm256_movemask_ps(clear[h]) << (8 * h);
  }
  if (transparent == 0xFFFF) {
    Lanes::store<D>(dst + i, Lanes::convert<D, B>(Lanes::load<B>(x1 + i, Lanes::Access::Unaligned)), kStore);
    return;
  }

  __m256 v[2];
  for (int h = 0; h < 2; ++h) {
    const __m256 X1 = unit8<B>(x1 + i + 8 * h);
    const __m256 X2 = unit8<S>(x2 + i + 8 * h);
    const __m256 co =
        _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(one, k[h]), _mm256_mul_ps(A[h], X1)), _mm256_mul_ps(X2, k[h]));
    const __m256 below = _mm256_cmp_ps(co, ar[h], _CMP_LT_OQ);
    if (_mm256_movemask_ps(below) == 0) {
      v[h] = full;  // every lane saturated: no division
      continue;
    }
    __m256 q = _mm256_div_ps(co, ar[h]);
    if constexpr (D != -3) q = _mm256_mul_ps(q, full);
    v[h] = _mm256_blendv_ps(full, q, below);
  }

  Lanes::Step<D> out;
  if constexpr (D == -3) {
    out.f[0] = _mm256_castps256_ps128(v[0]);
    out.f[1] = _mm256_extractf128_ps(v[0], 1);
    out.f[2] = _mm256_castps256_ps128(v[1]);
    out.f[3] = _mm256_extractf128_ps(v[1], 1);
  } else {
    out = packScaled<D>(v[0], v[1]);
  }
  if (transparent != 0) {
    const Lanes::Step<D> back = Lanes::convert<D, B>(Lanes::load<B>(x1 + i, Lanes::Access::Unaligned));
    out = select<D>(maskStep<D>(clear[0], clear[1]), back, out);
  }
  Lanes::store<D>(dst + i, out, kStore);
}

// The rows of one call, walked as simdWalk walks them.
template <int D, int B, int S, int M, Weight kK, Lanes::Access kStore>
TAVRO_WIDE void compositeRowsAs(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                                const Sample<S>* x2, const Sample<M>* a2, float value, bool zeroK) {
  const int height = extent[1];
  if (height <= 0) return;
  const std::int64_t stride = step > 0 ? step : kGroup;
  const __m256 kv = _mm256_set1_ps(value);
  for (int y = 0; y < height; ++y) {
    const std::int64_t width = extent[0];
    for (std::int64_t i = 0; i < width; i += stride) {
      if (i + kGroup <= width) {
        compositeStep<D, B, S, M, kK, kStore>(i, dst, x1, a1, x2, a2, kv, zeroK);
      } else {
        for (std::int64_t j = i; j < width; ++j) {
          float k = value;
          if constexpr (kK != Weight::Uniform) {
            k = toUnit<M>(a2[j]);
            if constexpr (kK == Weight::MaskTimesOpacity) k = k * value;
          }
          dst[j] = compositeSample<D, B, S>(x1[j], a1[j], x2[j], k);
        }
      }
    }
    dst += TileGrid::kTileSize;
    x1 += TileGrid::kTileSize;
    a1 += TileGrid::kTileSize;
    x2 += TileGrid::kTileSize;
    if constexpr (kK != Weight::Uniform) a2 += TileGrid::kTileSize;
  }
}

// Aligned operands let 16-bit and float destinations take streaming stores,
// as the SSE2 form does; everything else stores normally.
template <int D, int B, int S, int M, Weight kK>
TAVRO_WIDE void compositeRows(const int* extent, int step, Sample<D>* dst, const Sample<B>* x1, const Sample<B>* a1,
                              const Sample<S>* x2, const Sample<M>* a2, float value, bool zeroK, bool aligned) {
  if (D != -1 && aligned) {
    compositeRowsAs<D, B, S, M, kK, Lanes::Access::Stream>(extent, step, dst, x1, a1, x2, a2, value, zeroK);
    _mm_sfence();
  } else {
    compositeRowsAs<D, B, S, M, kK, Lanes::Access::Unaligned>(extent, step, dst, x1, a1, x2, a2, value, zeroK);
  }
}

}  // namespace Tavro::DataStorage::Simd::Detail::Wide
