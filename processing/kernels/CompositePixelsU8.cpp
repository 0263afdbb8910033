// The pixel-wise Normal compositing of 8-bit runs: a 512-bit form where the
// processor has it, else the channel kernels one after the other.

#include "processing/kernels/CompositePixels.h"

#include <immintrin.h>

#include <cmath>

#include "processing/ChannelTraits.h"
#include "processing/kernels/Kernels.h"
#include "processing/kernels/WideLanes.h"
#include "processing/ops/AlphaBlendKernels.h"

#define TAVRO_W512 __attribute__((target("avx512f,avx512bw,avx512vl")))
#define TAVRO_W512_INLINE __attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline

namespace Tavro::DataStorage::Simd {

namespace {

constexpr int kGroup = 16;

// Sixteen bytes as fractions: the product with the 8-bit scale, as every
// other form converts them.
TAVRO_W512_INLINE __m512 unit16(__m128i bytes) {
  return _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(bytes)),
                       _mm512_set1_ps(ChannelTraits<-1>::kScale));
}

TAVRO_W512_INLINE __m128i load16(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

TAVRO_W512_INLINE void store16(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Values on the 0..255 scale to bytes: clamped (NaN to 0 by the operand order
// of the maximum), rounded half to even, as Lanes::packScaled does.
TAVRO_W512_INLINE __m128i pack16(__m512 v) {
  const __m512 clamped = _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(255.0f));
  return _mm512_cvtusepi32_epi8(_mm512_cvtps_epi32(clamped));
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

template <bool kOpacity>
void run512(const PixelRun8& r, int count, float opacity) {
  switch (r.colours) {
    case 1: return run512<kOpacity, 1>(r, count, opacity);
    case 3: return run512<kOpacity, 3>(r, count, opacity);
    case 4: return run512<kOpacity, 4>(r, count, opacity);
    default: return run512<kOpacity, 0>(r, count, opacity);
  }
}

}  // namespace

void compositePixels8(const PixelRun8& r, int count, bool withOpacity, float opacity) {
  if (count < kGroup) return;
  if (laneBits() >= 512) {
    if (withOpacity)
      run512<true>(r, count, opacity);
    else
      run512<false>(r, count, opacity);
    return;
  }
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
