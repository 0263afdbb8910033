// The pixel-wise Normal compositing of 8-bit runs: a 512-bit and a 256-bit
// form, chosen by what the processor has, else the channel kernels one after
// the other. Both forms take every step of the frame in the same order.

#include "processing/kernels/CompositePixels.h"

#include <immintrin.h>

#include <cmath>
#include <type_traits>

#include "processing/ChannelTraits.h"
#include "processing/kernels/Kernels.h"
#include "storage/LaneWidth.h"
#include "processing/ops/AlphaBlendKernels.h"

#define TAVRO_W512 __attribute__((target("avx512f,avx512bw,avx512vl")))
#define TAVRO_W512_INLINE __attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline
#define TAVRO_W256 __attribute__((target("avx2")))
#define TAVRO_W256_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace Tavro::DataStorage::Simd {

namespace {

constexpr int kGroup = 16;

// The 512-bit conversions, minimum and maximum below are written in their
// masked forms over all sixteen lanes: the same instructions, while GCC 12
// reports the unmasked forms' undefined pass-through operand as a read of
// an uninitialised value once they are inlined here.
constexpr __mmask16 kAll = 0xFFFF;

// Sixteen bytes as fractions: the product with the 8-bit scale, as every
// other form converts them.
TAVRO_W512_INLINE __m512 unit16(__m128i bytes) {
  return _mm512_mul_ps(_mm512_maskz_cvtepi32_ps(kAll, _mm512_maskz_cvtepu8_epi32(kAll, bytes)),
                       _mm512_set1_ps(ChannelTraits<-1>::kScale));
}

inline __m128i load16(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store16(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Values on the 0..255 scale to bytes: clamped (NaN to 0 by the operand order
// of the maximum), rounded half to even, as Lanes::packScaled does.
TAVRO_W512_INLINE __m128i pack16(__m512 v) {
  const __m512 clamped =
      _mm512_maskz_min_ps(kAll, _mm512_maskz_max_ps(kAll, v, _mm512_setzero_ps()), _mm512_set1_ps(255.0f));
  return _mm512_maskz_cvtusepi32_epi8(kAll, _mm512_maskz_cvtps_epi32(kAll, clamped));
}

// The operand pointers as locals: the byte stores may alias anything, and
// pointers read back from the run after every store would cost more than
// the arithmetic. kColours is the channel count, or 0 for one read at run
// time.
template <int kColours>
struct Pointers {
  static constexpr int kSlots = kColours > 0 ? kColours : PixelRun8::kMaxColours;
  int colours;
  std::uint8_t* dst[kSlots];
  const std::uint8_t* x1[kSlots];
  const std::uint8_t* x2[kSlots];
  const std::uint8_t* a1;
  const std::uint8_t* a2;
  std::uint8_t* alpha;

  explicit Pointers(const PixelRun8& r)
      : colours(kColours > 0 ? kColours : r.colours), a1(r.a1), a2(r.a2), alpha(r.alpha) {
    for (int c = 0; c < kSlots; ++c) {
      dst[c] = r.dst[c];
      x1[c] = r.x1[c];
      x2[c] = r.x2[c];
    }
  }
  int count() const { return kColours > 0 ? kColours : colours; }
};

// Sixteen pixels i to i + 15. The colours follow the compositing frame:
//   ar = (A + k) - (A * k)
//   co = ((1 - k) * (A * X1)) + (X2 * k)
//   v  = co < ar ? (co / ar) * 255 : 255, x1 where ar is zero;
// the alpha is the union (A + k) - (A * k), which is ar itself, since the
// union's second operand is the same weight k. Groups whose weights leave
// nothing to compute are copies, as in the channel kernels.
template <bool kOpacity, int kColours>
TAVRO_W512_INLINE void group(const Pointers<kColours>& r, std::int64_t i, __m512 kv, bool zeroK) {
  const __m512 one = _mm512_set1_ps(1.0f);
  const __m512 full = _mm512_set1_ps(255.0f);
  const int colours = r.count();
  const __m128i a2Bytes = load16(r.a2 + i);
  const __m128i a1Bytes = load16(r.a1 + i);
  const __m512 A = unit16(a1Bytes);
  __m512 k = unit16(a2Bytes);
  if constexpr (kOpacity) k = _mm512_mul_ps(k, kv);
  const __m512 ar = _mm512_sub_ps(_mm512_add_ps(A, k), _mm512_mul_ps(A, k));
  const __mmask16 clear = _mm512_cmp_ps_mask(ar, _mm512_setzero_ps(), _CMP_EQ_OQ);

  const __mmask16 noWeight = _mm_cmpeq_epi8_mask(a2Bytes, _mm_setzero_si128());
  const bool allFull = !kOpacity && _mm_cmpeq_epi8_mask(a2Bytes, _mm_set1_epi8(-1)) == 0xFFFF;
  const bool clearBackdrop = !kOpacity && _mm_cmpeq_epi8_mask(a1Bytes, _mm_setzero_si128()) == 0xFFFF;
  if ((noWeight == 0xFFFF && zeroK) || clear == 0xFFFF) {
    // Every colour stays the backdrop's.
    for (int c = 0; c < colours; ++c)
      if (r.dst[c] != r.x1[c]) store16(r.dst[c] + i, load16(r.x1[c] + i));
  } else if (allFull) {
    for (int c = 0; c < colours; ++c) store16(r.dst[c] + i, load16(r.x2[c] + i));
  } else if (clearBackdrop) {
    // Over a transparent backdrop the source colour, where it has weight.
    for (int c = 0; c < colours; ++c)
      store16(r.dst[c] + i, _mm_mask_blend_epi8(noWeight, load16(r.x2[c] + i), load16(r.x1[c] + i)));
  } else {
    const __m512 rest = _mm512_sub_ps(one, k);
#pragma GCC unroll 4
    for (int c = 0; c < colours; ++c) {
      const __m128i x1Bytes = load16(r.x1[c] + i);
      const __m512 X1 = unit16(x1Bytes);
      const __m512 X2 = unit16(load16(r.x2[c] + i));
      const __m512 co = _mm512_add_ps(_mm512_mul_ps(rest, _mm512_mul_ps(A, X1)), _mm512_mul_ps(X2, k));
      const __mmask16 below = _mm512_cmp_ps_mask(co, ar, _CMP_LT_OQ);
      const __m512 q = _mm512_mul_ps(_mm512_div_ps(co, ar), full);
      const __m128i bytes = pack16(_mm512_mask_blend_ps(below, full, q));
      store16(r.dst[c] + i, _mm_mask_blend_epi8(clear, bytes, x1Bytes));
    }
  }
  if (r.alpha) store16(r.alpha + i, pack16(_mm512_mul_ps(ar, full)));
}

template <bool kOpacity, int kColours>
TAVRO_W512 void run512(const PixelRun8& run, int count, float opacity) {
  const Pointers<kColours> r(run);
  const __m512 kv = _mm512_set1_ps(opacity);
  // A zero weight times a finite opacity is still a zero weight.
  const bool zeroK = !kOpacity || std::isfinite(opacity);
  for (std::int64_t i = 0; i + kGroup <= count; i += kGroup) group<kOpacity, kColours>(r, i, kv, zeroK);
}

// ---- 256-bit lanes: each group of 16 as two halves of 8 ----

// The low (h 0) or high (h 1) eight of sixteen bytes in the low half.
inline __m128i half(__m128i bytes, int h) { return h ? _mm_unpackhi_epi64(bytes, bytes) : bytes; }

TAVRO_W256_INLINE __m256 unit8(__m128i bytes) {
  return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes)), _mm256_set1_ps(ChannelTraits<-1>::kScale));
}

// Two halves on the 0..255 scale to 16 bytes, clamped and rounded as pack16.
TAVRO_W256_INLINE __m128i pack8x2(__m256 v0, __m256 v1) {
  const __m256 zero = _mm256_setzero_ps(), full = _mm256_set1_ps(255.0f);
  const __m256i n0 = _mm256_cvtps_epi32(_mm256_min_ps(_mm256_max_ps(v0, zero), full));
  const __m256i n1 = _mm256_cvtps_epi32(_mm256_min_ps(_mm256_max_ps(v1, zero), full));
  // Words in the order 0-3, 8-11, 4-7, 12-15; the permute puts them back.
  const __m256i w = _mm256_permute4x64_epi64(_mm256_packs_epi32(n0, n1), 0xD8);
  return _mm_packus_epi16(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1));
}

// Two halves of lane masks as 16 byte masks.
TAVRO_W256_INLINE __m128i byteMask(__m256 m0, __m256 m1) {
  const __m256i i0 = _mm256_castps_si256(m0), i1 = _mm256_castps_si256(m1);
  const __m128i w0 = _mm_packs_epi32(_mm256_castsi256_si128(i0), _mm256_extracti128_si256(i0, 1));
  const __m128i w1 = _mm_packs_epi32(_mm256_castsi256_si128(i1), _mm256_extracti128_si256(i1, 1));
  return _mm_packs_epi16(w0, w1);
}

template <bool kOpacity, int kColours>
TAVRO_W256_INLINE void group256(const Pointers<kColours>& r, std::int64_t i, __m256 kv, bool zeroK) {
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 full = _mm256_set1_ps(255.0f);
  const __m256 zero = _mm256_setzero_ps();
  const int colours = r.count();
  const __m128i a2Bytes = load16(r.a2 + i);
  const __m128i a1Bytes = load16(r.a1 + i);
  __m256 A[2], k[2], ar[2], clear[2];
  for (int h = 0; h < 2; ++h) {
    A[h] = unit8(half(a1Bytes, h));
    k[h] = unit8(half(a2Bytes, h));
    if constexpr (kOpacity) k[h] = _mm256_mul_ps(k[h], kv);
    ar[h] = _mm256_sub_ps(_mm256_add_ps(A[h], k[h]), _mm256_mul_ps(A[h], k[h]));
    clear[h] = _mm256_cmp_ps(ar[h], zero, _CMP_EQ_OQ);
  }
  const int clearBits = _mm256_movemask_ps(clear[0]) | _mm256_movemask_ps(clear[1]) << 8;

  const __m128i noWeight = _mm_cmpeq_epi8(a2Bytes, _mm_setzero_si128());
  const bool allFull = !kOpacity && _mm_movemask_epi8(_mm_cmpeq_epi8(a2Bytes, _mm_set1_epi8(-1))) == 0xFFFF;
  const bool clearBackdrop = !kOpacity && _mm_movemask_epi8(_mm_cmpeq_epi8(a1Bytes, _mm_setzero_si128())) == 0xFFFF;
  if ((_mm_movemask_epi8(noWeight) == 0xFFFF && zeroK) || clearBits == 0xFFFF) {
    for (int c = 0; c < colours; ++c)
      if (r.dst[c] != r.x1[c]) store16(r.dst[c] + i, load16(r.x1[c] + i));
  } else if (allFull) {
    for (int c = 0; c < colours; ++c) store16(r.dst[c] + i, load16(r.x2[c] + i));
  } else if (clearBackdrop) {
    for (int c = 0; c < colours; ++c)
      store16(r.dst[c] + i, _mm_blendv_epi8(load16(r.x2[c] + i), load16(r.x1[c] + i), noWeight));
  } else {
    const __m256 rest[2] = {_mm256_sub_ps(one, k[0]), _mm256_sub_ps(one, k[1])};
    const __m128i clearBytes = byteMask(clear[0], clear[1]);
#pragma GCC unroll 4
    for (int c = 0; c < colours; ++c) {
      const __m128i x1Bytes = load16(r.x1[c] + i);
      const __m128i x2Bytes = load16(r.x2[c] + i);
      __m256 v[2];
      for (int h = 0; h < 2; ++h) {
        const __m256 X1 = unit8(half(x1Bytes, h));
        const __m256 X2 = unit8(half(x2Bytes, h));
        const __m256 co = _mm256_add_ps(_mm256_mul_ps(rest[h], _mm256_mul_ps(A[h], X1)), _mm256_mul_ps(X2, k[h]));
        const __m256 below = _mm256_cmp_ps(co, ar[h], _CMP_LT_OQ);
        const __m256 q = _mm256_mul_ps(_mm256_div_ps(co, ar[h]), full);
        v[h] = _mm256_blendv_ps(full, q, below);
      }
      store16(r.dst[c] + i, _mm_blendv_epi8(pack8x2(v[0], v[1]), x1Bytes, clearBytes));
    }
  }
  if (r.alpha) store16(r.alpha + i, pack8x2(_mm256_mul_ps(ar[0], full), _mm256_mul_ps(ar[1], full)));
}

template <bool kOpacity, int kColours>
TAVRO_W256 void run256(const PixelRun8& run, int count, float opacity) {
  const Pointers<kColours> r(run);
  const __m256 kv = _mm256_set1_ps(opacity);
  const bool zeroK = !kOpacity || std::isfinite(opacity);
  for (std::int64_t i = 0; i + kGroup <= count; i += kGroup) group256<kOpacity, kColours>(r, i, kv, zeroK);
}

// Calls run(opacity, colours) with both as compile-time constants: the
// kernels are specialised for 1 (grey), 3 (RGB, Lab) and 4 (CMYK) colour
// channels; 0 takes the count at run time.
template <class Run>
void specialised(const PixelRun8& r, bool withOpacity, Run run) {
  auto colours = [&](auto opacity) {
    switch (r.colours) {
      case 1: return run(opacity, std::integral_constant<int, 1>());
      case 3: return run(opacity, std::integral_constant<int, 3>());
      case 4: return run(opacity, std::integral_constant<int, 4>());
      default: return run(opacity, std::integral_constant<int, 0>());
    }
  };
  if (withOpacity)
    colours(std::true_type());
  else
    colours(std::false_type());
}

}  // namespace

void compositePixels8(const PixelRun8& r, int count, bool withOpacity, float opacity) {
  if (count < kGroup) return;
  if (laneBits() >= 512)
    return specialised(r, withOpacity, [&](auto o, auto n) { run512<o.value, n.value>(r, count, opacity); });
  if (laneBits() >= 256)
    return specialised(r, withOpacity, [&](auto o, auto n) { run256<o.value, n.value>(r, count, opacity); });
  const int extent[2] = {count & -kGroup, 1};
  for (int c = 0; c < r.colours; ++c) {
    if (withOpacity)
      blendMaskedOpacity<-1, -1, -1, -1>(extent, r.dst[c], r.x1[c], r.a1, r.x2[c], r.a2, opacity);
    else
      blendMasked<-1, -1, -1, -1>(extent, r.dst[c], r.x1[c], r.a1, r.x2[c], r.a2);
  }
  if (!r.alpha) return;
  if (withOpacity)
    alphaUnionOpacity<-1, -1, -1>(extent, r.alpha, r.a1, r.a2, opacity);
  else
    alphaUnion<-1, -1, -1>(extent, r.alpha, r.a1, r.a2);
}

}  // namespace Tavro::DataStorage::Simd
