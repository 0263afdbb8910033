#pragma once
// The three interpolation families: one formula each (the per-sample
// functors below), run by the shared row walk. Included only by the
// translation units that instantiate the members.

#include "processing/kernels/KernelFrame.h"
#include "processing/kernels/Kernels.h"
#include "processing/kernels/SampleForms.h"
#include "storage/LaneWidth.h"

#include <immintrin.h>

namespace Tavro::DataStorage::Simd {
namespace Detail {

using Channel::convertSample;

// lerpMasked: every operand to the colours' precision, the lerp there, the
// result to the destination type.
template <int D, int A, int B, int M>
struct LerpMaskedSample {
  static constexpr int P = colourPrecision(A, B);
  Sample<D> operator()(Sample<A> a, Sample<B> b, Sample<M> m) const {
    return convertSample<D, P>(Forms::lerp<P>(convertSample<P, A>(a), convertSample<P, B>(b), convertSample<P, M>(m)));
  }
};

// lerpUniform: the weight W is formed once per call from the weight form
// (type code W of the form) and then used like a masked weight.
template <int D, int A, int B>
struct LerpUniformSample {
  static constexpr int P = colourPrecision(A, B);
  Sample<P> weight;
  Sample<D> operator()(Sample<A> a, Sample<B> b) const {
    return convertSample<D, P>(Forms::lerp<P>(convertSample<P, A>(a), convertSample<P, B>(b), weight));
  }
};

template <int D, int A, int B, int W>
inline LerpUniformSample<D, A, B> uniformWeight(Sample<W> w) {
  constexpr int P = colourPrecision(A, B);
  static_assert(!(P == -2 && W != -2), "16-bit colours take only the 16-bit weight form");
  static_assert(!(P == -1 && W == -3), "8-bit colours take no float weight form");
  return LerpUniformSample<D, A, B>{convertSample<P, W>(w)};
}

// lerpMaskedOpacity: the weight is m in the working precision scaled by the
// opacity of that precision, then the lerp of that precision.
template <int D, int A, int B, int M>
struct LerpMaskedOpacitySample {
  static constexpr int P = workingPrecision(A, B, M);
  OpacityArg<A, B, M> opacity;
  Sample<D> operator()(Sample<A> a, Sample<B> b, Sample<M> m) const {
    const Sample<P> aw = convertSample<P, A>(a);
    const Sample<P> bw = convertSample<P, B>(b);
    const Sample<P> mw = convertSample<P, M>(m);
    Sample<P> w;
    if constexpr (P == -1)
      w = Forms::opacityWeight8(mw, static_cast<std::uint32_t>(opacity) & 0xFFu);
    else if constexpr (P == -2)
      w = Forms::opacityWeight16(mw, static_cast<std::uint32_t>(opacity) & 0xFFFFu);
    else
      w = mw * opacity;
    return convertSample<D, P>(Forms::lerp<P>(aw, bw, w));
  }
};

template <class Op, class TD, class TA, class TB>
inline void referenceRows2(const int* extent, int step, const Op& op, TD* dst, const TA* a, const TB* b) {
  walkRows(
      extent, step, [&](std::int64_t j) { dst[j] = op(a[j], b[j]); }, [&] { nextTileRow(dst, a, b); });
}

template <class Op, class TD, class TA, class TB, class TM>
inline void referenceRows3(const int* extent, int step, const Op& op, TD* dst, const TA* a, const TB* b, const TM* m) {
  walkRows(
      extent, step, [&](std::int64_t j) { dst[j] = op(a[j], b[j], m[j]); }, [&] { nextTileRow(dst, a, b, m); });
}

}  // namespace Detail

// ---- Scalar reference ------------------------------------------------------

namespace Reference {

template <int D, int A, int B, int M>
void lerpMasked(const int* extent, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b, const Sample<M>* m) {
  Detail::referenceRows3(extent, Detail::kGroup, Detail::LerpMaskedSample<D, A, B, M>{}, dst, a, b, m);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint8_t w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b) {
  Detail::referenceRows2(extent, Detail::kGroup, Detail::uniformWeight<D, A, B, -1>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint16_t w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b) {
  Detail::referenceRows2(extent, Detail::kGroup, Detail::uniformWeight<D, A, B, -2>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, float w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b) {
  Detail::referenceRows2(extent, Detail::kGroup, Detail::uniformWeight<D, A, B, -3>(w), dst, a, b);
}

template <int D, int A, int B, int M>
void lerpMaskedOpacity(const int* extent, OpacityArg<A, B, M> opacity, Sample<D>* dst, const Sample<A>* a,
                       const Sample<B>* b, const Sample<M>* m) {
  Detail::referenceRows3(extent, Detail::kGroup, Detail::LerpMaskedOpacitySample<D, A, B, M>{opacity}, dst, a, b, m);
}

}  // namespace Reference

// ---- Entries and row kernels (SSE2) ----------------------------------------

namespace Detail {

using Lanes::Access;

// Loads one step of type T from p + i and brings it to precision P.
template <int P, int T, class L>
inline Lanes::Step<P> loadAs(const Sample<T>* p, std::int64_t i, L) {
  return Lanes::convert<P, T>(Lanes::load<T>(p + i, L::value));
}

template <int D, int P, class S>
inline void storeFrom(Sample<D>* p, std::int64_t i, const Lanes::Step<P>& r, S) {
  Lanes::store<D>(p + i, Lanes::convert<D, P>(r), S::value);
}

// The store kind of the aligned path. An 8-bit destination takes ordinary
// stores, as in the compositing family: its tiles are small enough to stay
// in cache for the next stage (and for the uniformity probe of the cursor
// that leaves them), where a streamed tile would be fetched back from
// memory and every later locked instruction would wait for the drain.
// Wider destinations stream.
template <class TD>
constexpr Access kLerpStore = sizeof(TD) == 1 ? Access::Aligned : Access::Stream;

// Runs a three-input lerp body over the rows.
template <class Group, class Op, class TD, class TA, class TB, class TM>
inline void lerpRows3(const int* extent, int step, Group&& group, const Op& op, TD* dst, const TA* a, const TB* b,
                      const TM* m) {
  const bool aligned = aligned16(dst) && aligned16(a) && aligned16(b) && aligned16(m);
  simdRows<kLerpStore<TD>>(
      extent, step, aligned, group,
      [&op](std::int64_t j, TD* d, const TA* pa, const TB* pb, const TM* pm) { d[j] = op(pa[j], pb[j], pm[j]); }, dst,
      a, b, m);
}

// The all-8-bit masked lerp (an 8- or 16-bit weight) on 256-bit lanes: a
// group of 16 samples as 16 words in one register, with the words of
// Lanes::lerp8Words and, for a 16-bit weight, of Lanes::narrowWords, so
// every sample gets the value of the SSE2 form and of the element rule.
// raw holds the weights as words (8-bit weights zero-extended).
// The 8-bit weights of 16-bit ones, as words: what the M == -2 form forms
// first (a caller that lerps several planes by one weight forms it once).
__attribute__((target("avx2"), always_inline)) inline __m256i narrowWeights256(__m256i raw) {
  const __m256i half = _mm256_set1_epi16(127);
  return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_adds_epu16(raw, half), _mm256_set1_epi16(short(65281))), 8);
}

template <int M>
__attribute__((target("avx2"), always_inline)) inline __m128i lerp8Words256(__m256i va, __m256i vb, __m256i raw) {
  const __m256i half = _mm256_set1_epi16(127);
  __m256i w = raw;
  if constexpr (M == -2) w = narrowWeights256(raw);
  const __m256i c = _mm256_sub_epi16(_mm256_set1_epi16(255), w);
  const __m256i t = _mm256_adds_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(w, vb), _mm256_mullo_epi16(c, va)), half);
  const __m256i r = _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(short(32897))), 7);
  return _mm_packus_epi16(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1));
}

// The first n (below 16) samples of a group through the same words, by
// masked loads and stores: nothing past them is read or written.
template <int M>
__attribute__((target("avx2,avx512f,avx512bw,avx512vl"))) void lerp8Part(std::uint8_t* d, const std::uint8_t* a,
                                                                         const std::uint8_t* b, const Sample<M>* m,
                                                                         unsigned n) {
  const __mmask16 k = __mmask16((1u << n) - 1u);
  const __m256i va = _mm256_cvtepu8_epi16(_mm_maskz_loadu_epi8(k, a));
  const __m256i vb = _mm256_cvtepu8_epi16(_mm_maskz_loadu_epi8(k, b));
  __m256i raw;
  if constexpr (M == -1)
    raw = _mm256_cvtepu8_epi16(_mm_maskz_loadu_epi8(k, m));
  else
    raw = _mm256_maskz_loadu_epi16(k, m);
  _mm_mask_storeu_epi8(d, k, lerp8Words256<M>(va, vb, raw));
}

// The same rows and groups as simdWalk, with ordinary stores (as for every
// 8-bit destination). Where the processor has the 512-bit forms, the
// samples of a part group take the masked form above; otherwise the element
// rule.
template <int M>
__attribute__((target("avx2"))) void lerpMasked8Wide(const int* extent, int step, std::uint8_t* dst,
                                                     const std::uint8_t* a, const std::uint8_t* b, const Sample<M>* m) {
  static_assert(M == -1 || M == -2, "8- or 16-bit weights only");
  const int height = extent[1];
  if (height <= 0) return;
  const std::int64_t stride = step > 0 ? step : kGroup;
  const LerpMaskedSample<-1, -1, -1, M> tail{};
  const bool maskedPart = laneBits() >= 512;
  for (int y = 0; y < height; ++y) {
    const std::int64_t width = extent[0];
    for (std::int64_t i = 0; i < width; i += stride) {
      if (i + kGroup > width) {
        if (maskedPart)
          lerp8Part<M>(dst + i, a + i, b + i, m + i, unsigned(width - i));
        else
          for (std::int64_t j = i; j < width; ++j) dst[j] = tail(a[j], b[j], m[j]);
        continue;
      }
      const __m256i va = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)));
      const __m256i vb = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
      __m256i raw;
      if constexpr (M == -1)
        raw = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i)));
      else
        raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), lerp8Words256<M>(va, vb, raw));
    }
    dst += TileGrid::kTileSize;
    a += TileGrid::kTileSize;
    b += TileGrid::kTileSize;
    m += TileGrid::kTileSize;
  }
}

// The same words in 512-bit lanes: a group of 32 samples, the part group at
// a row's end by masked loads and stores, so nothing past the width is read
// or written. The words stay within 0..255, so narrowing them by truncation
// gives what the saturating pack of the 256-bit form gives.
template <int M>
__attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline __m512i lerp8Words512(__m512i va, __m512i vb,
                                                                                                 __m512i raw) {
  const __m512i half = _mm512_set1_epi16(127);
  __m512i w = raw;
  if constexpr (M == -2)
    w = _mm512_srli_epi16(_mm512_mulhi_epu16(_mm512_adds_epu16(raw, half), _mm512_set1_epi16(short(65281))), 8);
  const __m512i c = _mm512_sub_epi16(_mm512_set1_epi16(255), w);
  const __m512i t = _mm512_adds_epu16(_mm512_adds_epu16(_mm512_mullo_epi16(w, vb), _mm512_mullo_epi16(c, va)), half);
  return _mm512_srli_epi16(_mm512_mulhi_epu16(t, _mm512_set1_epi16(short(32897))), 7);
}

template <int M>
__attribute__((target("avx2,avx512f,avx512bw,avx512vl"))) void lerpMasked8At512(const int* extent, std::uint8_t* dst,
                                                                                const std::uint8_t* a,
                                                                                const std::uint8_t* b,
                                                                                const Sample<M>* m) {
  static_assert(M == -1 || M == -2, "8- or 16-bit weights only");
  constexpr int kStep = 32;
  const int height = extent[1];
  const int width = extent[0];
  for (int y = 0; y < height; ++y) {
    for (int i = 0; i < width; i += kStep) {
      const int n = width - i < kStep ? width - i : kStep;
      const __mmask32 k = n == kStep ? ~__mmask32(0) : __mmask32((1u << n) - 1u);
      const __m512i va = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(k, a + i));
      const __m512i vb = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(k, b + i));
      __m512i raw;
      if constexpr (M == -1)
        raw = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(k, m + i));
      else
        raw = _mm512_maskz_loadu_epi16(k, m + i);
      _mm512_mask_cvtepi16_storeu_epi8(dst + i, k, lerp8Words512<M>(va, vb, raw));
    }
    dst += TileGrid::kTileSize;
    a += TileGrid::kTileSize;
    b += TileGrid::kTileSize;
    m += TileGrid::kTileSize;
  }
}

}  // namespace Detail

template <int D, int A, int B, int M>
void lerpMaskedRows(const int* extent, int step, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b,
                    const Sample<M>* m) {
  if constexpr (D == -1 && A == -1 && B == -1 && (M == -1 || M == -2)) {
    if (laneBits() >= 512 && (step == Detail::kGroup || step <= 0))
      return Detail::lerpMasked8At512<M>(extent, dst, a, b, m);
    if (wideLanes()) return Detail::lerpMasked8Wide<M>(extent, step, dst, a, b, m);
  }
  Detail::lerpRows3(
      extent, step,
      [](std::int64_t i, auto l, auto s, Sample<D>* d, const Sample<A>* pa, const Sample<B>* pb, const Sample<M>* pm) {
        constexpr int P = colourPrecision(A, B);
        const auto va = Detail::loadAs<P, A>(pa, i, l);
        const auto vb = Detail::loadAs<P, B>(pb, i, l);
        const auto vm = Detail::loadAs<P, M>(pm, i, l);
        Detail::storeFrom<D, P>(d, i, Lanes::lerp<P>(va, vb, vm), s);
      },
      Detail::LerpMaskedSample<D, A, B, M>{}, dst, a, b, m);
}

template <int D, int A, int B, int M>
void lerpMasked(const int* extent, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b, const Sample<M>* m) {
  lerpMaskedRows<D, A, B, M>(extent, Detail::kGroup, dst, a, b, m);
}

namespace Detail {

// The uniform weight is formed once and broadcast before the first row.
template <int D, int A, int B>
inline void lerpUniformSimd(const int* extent, int step, const LerpUniformSample<D, A, B>& op, Sample<D>* dst,
                            const Sample<A>* a, const Sample<B>* b) {
  constexpr int P = colourPrecision(A, B);
  const Lanes::Step<P> w = Lanes::broadcast<P>(op.weight);
  const bool aligned = aligned16(dst) && aligned16(a) && aligned16(b);
  simdRows<kLerpStore<Sample<D>>>(
      extent, step, aligned,
      [w](std::int64_t i, auto l, auto s, Sample<D>* d, const Sample<A>* pa, const Sample<B>* pb) {
        const auto va = loadAs<P, A>(pa, i, l);
        const auto vb = loadAs<P, B>(pb, i, l);
        storeFrom<D, P>(d, i, Lanes::lerp<P>(va, vb, w), s);
      },
      [&op](std::int64_t j, Sample<D>* d, const Sample<A>* pa, const Sample<B>* pb) { d[j] = op(pa[j], pb[j]); }, dst,
      a, b);
}

}  // namespace Detail

template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, std::uint8_t w, Sample<D>* dst, const Sample<A>* a,
                     const Sample<B>* b) {
  Detail::lerpUniformSimd(extent, step, Detail::uniformWeight<D, A, B, -1>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, std::uint16_t w, Sample<D>* dst, const Sample<A>* a,
                     const Sample<B>* b) {
  Detail::lerpUniformSimd(extent, step, Detail::uniformWeight<D, A, B, -2>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, float w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b) {
  Detail::lerpUniformSimd(extent, step, Detail::uniformWeight<D, A, B, -3>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint8_t w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b) {
  lerpUniformRows<D, A, B>(extent, Detail::kGroup, w, dst, a, b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint16_t w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b) {
  lerpUniformRows<D, A, B>(extent, Detail::kGroup, w, dst, a, b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, float w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b) {
  lerpUniformRows<D, A, B>(extent, Detail::kGroup, w, dst, a, b);
}

template <int D, int A, int B, int M>
void lerpMaskedOpacityRows(const int* extent, int step, OpacityArg<A, B, M> opacity, Sample<D>* dst, const Sample<A>* a,
                           const Sample<B>* b, const Sample<M>* m) {
  constexpr int P = workingPrecision(A, B, M);
  // The opacity in every lane, once per call: a word for the integer
  // precisions (only its low 8 or 16 bits count), a float otherwise.
  __m128i o = _mm_setzero_si128();
  __m128 of = _mm_setzero_ps();
  if constexpr (P == -1)
    o = _mm_set1_epi16(static_cast<short>(static_cast<unsigned>(opacity) & 0xFFu));
  else if constexpr (P == -2)
    o = _mm_set1_epi16(static_cast<short>(static_cast<unsigned>(opacity) & 0xFFFFu));
  else
    of = _mm_set1_ps(opacity);
  Detail::lerpRows3(
      extent, step,
      [o, of](std::int64_t i, auto l, auto s, Sample<D>* d, const Sample<A>* pa, const Sample<B>* pb,
              const Sample<M>* pm) {
        const auto va = Detail::loadAs<P, A>(pa, i, l);
        const auto vb = Detail::loadAs<P, B>(pb, i, l);
        auto w = Detail::loadAs<P, M>(pm, i, l);
        if constexpr (P == -1) {
          w.b = Lanes::opacityWeight8(w.b, o);
        } else if constexpr (P == -2) {
#pragma GCC unroll 4
          for (auto& h : w.w) h = Lanes::opacityWeight16(h, o);
        } else {
#pragma GCC unroll 4
          for (auto& g : w.f) g = _mm_mul_ps(g, of);
        }
        Detail::storeFrom<D, P>(d, i, Lanes::lerp<P>(va, vb, w), s);
      },
      Detail::LerpMaskedOpacitySample<D, A, B, M>{opacity}, dst, a, b, m);
}

template <int D, int A, int B, int M>
void lerpMaskedOpacity(const int* extent, OpacityArg<A, B, M> opacity, Sample<D>* dst, const Sample<A>* a,
                       const Sample<B>* b, const Sample<M>* m) {
  lerpMaskedOpacityRows<D, A, B, M>(extent, Detail::kGroup, opacity, dst, a, b, m);
}

}  // namespace Tavro::DataStorage::Simd
