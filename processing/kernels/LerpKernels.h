#pragma once
// The three interpolation families: one formula each (the per-sample
// functors below), run by the shared row walk. Included only by the
// translation units that instantiate the members.

#include "processing/kernels/KernelFrame.h"
#include "processing/kernels/Kernels.h"
#include "processing/kernels/SampleForms.h"
#include "core/VectorLanes.h"

#include <type_traits>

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
  static_assert(!(P == kTypeU16 && W != kTypeU16), "16-bit colours take only the 16-bit weight form");
  static_assert(!(P == kTypeU8 && W == kTypeF32), "8-bit colours take no float weight form");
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
    if constexpr (P == kTypeU8)
      w = Forms::opacityWeight8(mw, static_cast<std::uint32_t>(opacity) & 0xFFu);
    else if constexpr (P == kTypeU16)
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
  Detail::referenceRows2(extent, Detail::kGroup, Detail::uniformWeight<D, A, B, kTypeU8>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, std::uint16_t w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b) {
  Detail::referenceRows2(extent, Detail::kGroup, Detail::uniformWeight<D, A, B, kTypeU16>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniform(const int* extent, float w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b) {
  Detail::referenceRows2(extent, Detail::kGroup, Detail::uniformWeight<D, A, B, kTypeF32>(w), dst, a, b);
}

template <int D, int A, int B, int M>
void lerpMaskedOpacity(const int* extent, OpacityArg<A, B, M> opacity, Sample<D>* dst, const Sample<A>* a,
                       const Sample<B>* b, const Sample<M>* m) {
  Detail::referenceRows3(extent, Detail::kGroup, Detail::LerpMaskedOpacitySample<D, A, B, M>{opacity}, dst, a, b, m);
}

}  // namespace Reference

// ---- Entries and row kernels, in lanes of every width -----------------------

namespace Detail {

// The records of the three families: 256-bit lanes at most (AVX2), where a
// group of 16 samples fills one vector of words.
inline const LaneKernelOf<256> kLerpMaskedLanes("pixel kernels: lerpMasked");
inline const LaneKernelOf<256> kLerpUniformLanes("pixel kernels: lerpUniform");
inline const LaneKernelOf<256> kLerpMaskedOpacityLanes("pixel kernels: lerpMaskedOpacity");

// The lerp of precision P on a group, as the element rule of SampleForms.h:
//   8 bits:  floor(((255 - m) a + m b + 127) / 255)
//   16 bits: floor(((65535 - m) a + m b + 32767) / 65535)
//   floats:  (b m) + ((1 - m) a), no fused steps.
template <int P, int N>
TAVRO_LANES inline Work<P, N> lerpAt(const Work<P, N>& a, const Work<P, N>& b, const Work<P, N>& m) {
  Work<P, N> r;
  constexpr int kVectors = sizeof(r.v) / sizeof(r.v[0]);
  for (int q = 0; q < kVectors; ++q) {
    if constexpr (P == kTypeU8) {
      using W = Words<2 * N>;
      const W c = W::splat(255) - m.v[q];
      const W t = addSat(addSat(mullo(m.v[q], b.v[q]), mullo(c, a.v[q])), W::splat(127));
      r.v[q] = div255Words(t);
    } else if constexpr (P == kTypeU16) {
      using W = Words<2 * N>;
      using I = Ints<N>;
      const W c = m.v[q] ^ W::splat(0xFFFF);
      I ca0, ca1, mb0, mb1;
      mulWords(c, a.v[q], ca0, ca1);
      mulWords(m.v[q], b.v[q], mb0, mb1);
      const I half = I::splat(32767);
      r.v[q] = packU16(div65535((ca0 + mb0) + half), div65535((ca1 + mb1) + half));
    } else {
      const Floats<N> c = Floats<N>::splat(1.0f) - m.v[q];
      r.v[q] = (b.v[q] * m.v[q]) + (c * a.v[q]);
    }
  }
  return r;
}

// The weight of lerpMaskedOpacity: round(m o / 255), round(m o / 65535) or
// m o, with o the opacity of the precision in every lane.
template <int P, int N>
TAVRO_LANES inline Work<P, N> opacityWeight(const Work<P, N>& m, std::uint32_t o, float of) {
  Work<P, N> r;
  constexpr int kVectors = sizeof(r.v) / sizeof(r.v[0]);
  for (int q = 0; q < kVectors; ++q) {
    if constexpr (P == kTypeU8) {
      using W = Words<2 * N>;
      r.v[q] = div255Words(addSat(mullo(m.v[q], W::splat(std::uint16_t(o))), W::splat(127)));
    } else if constexpr (P == kTypeU16) {
      using W = Words<2 * N>;
      r.v[q] = productWords16(m.v[q], W::splat(std::uint16_t(o)));
    } else {
      r.v[q] = m.v[q] * Floats<N>::splat(of);
    }
  }
  return r;
}

// A group of P in every sample.
template <int P, int N>
TAVRO_LANES inline Work<P, N> splatWork(Sample<P> x) {
  Work<P, N> r;
  for (auto& v : r.v) v = std::remove_reference_t<decltype(v)>::splat(x);
  return r;
}

}  // namespace Detail

template <int D, int A, int B, int M>
void lerpMaskedRows(const int* extent, int step, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b,
                    const Sample<M>* m) {
  using namespace Detail;
  constexpr int P = colourPrecision(A, B);
  const LerpMaskedSample<D, A, B, M> op{};
  auto tail = [&op](std::int64_t j, Sample<D>* d, const Sample<A>* pa, const Sample<B>* pb, const Sample<M>* pm) {
    d[j] = op(pa[j], pb[j], pm[j]);
  };
  runLanes(kLerpMaskedLanes, [&](auto w) TAVRO_LANES {
    constexpr int N = decltype(w)::kCount;
    auto group = [=](std::int64_t i, Sample<D>* d, const Sample<A>* pa, const Sample<B>* pb, const Sample<M>* pm)
                     TAVRO_LANES {
                       const auto va = loadAs<P, A, N>(pa + i);
                       const auto vb = loadAs<P, B, N>(pb + i);
                       const auto vm = loadAs<P, M, N>(pm + i);
                       storeFrom<D, P, N>(d + i, lerpAt<P, N>(va, vb, vm));
                     };
    groupRows(extent, step, group, tail, dst, a, b, m);
  });
}

template <int D, int A, int B, int M>
void lerpMasked(const int* extent, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b, const Sample<M>* m) {
  lerpMaskedRows<D, A, B, M>(extent, Detail::kGroup, dst, a, b, m);
}

namespace Detail {

// The uniform weight is formed once and set in every lane before the first row.
template <int D, int A, int B>
inline void lerpUniformLanes(const int* extent, int step, const LerpUniformSample<D, A, B>& op, Sample<D>* dst,
                             const Sample<A>* a, const Sample<B>* b) {
  constexpr int P = colourPrecision(A, B);
  auto tail = [&op](std::int64_t j, Sample<D>* d, const Sample<A>* pa, const Sample<B>* pb) {
    d[j] = op(pa[j], pb[j]);
  };
  runLanes(kLerpUniformLanes, [&](auto w) TAVRO_LANES {
    constexpr int N = decltype(w)::kCount;
    const Work<P, N> wv = splatWork<P, N>(op.weight);
    auto group = [&](std::int64_t i, Sample<D>* d, const Sample<A>* pa, const Sample<B>* pb) TAVRO_LANES {
      const auto va = loadAs<P, A, N>(pa + i);
      const auto vb = loadAs<P, B, N>(pb + i);
      storeFrom<D, P, N>(d + i, lerpAt<P, N>(va, vb, wv));
    };
    groupRows(extent, step, group, tail, dst, a, b);
  });
}

}  // namespace Detail

template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, std::uint8_t w, Sample<D>* dst, const Sample<A>* a,
                     const Sample<B>* b) {
  Detail::lerpUniformLanes(extent, step, Detail::uniformWeight<D, A, B, kTypeU8>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, std::uint16_t w, Sample<D>* dst, const Sample<A>* a,
                     const Sample<B>* b) {
  Detail::lerpUniformLanes(extent, step, Detail::uniformWeight<D, A, B, kTypeU16>(w), dst, a, b);
}

template <int D, int A, int B>
void lerpUniformRows(const int* extent, int step, float w, Sample<D>* dst, const Sample<A>* a, const Sample<B>* b) {
  Detail::lerpUniformLanes(extent, step, Detail::uniformWeight<D, A, B, kTypeF32>(w), dst, a, b);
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
  using namespace Detail;
  constexpr int P = workingPrecision(A, B, M);
  // The opacity of the precision, once per call: only the low 8 or 16 bits
  // of an integer one count.
  std::uint32_t o = 0;
  float of = 0.0f;
  if constexpr (P == kTypeU8)
    o = static_cast<std::uint32_t>(opacity) & 0xFFu;
  else if constexpr (P == kTypeU16)
    o = static_cast<std::uint32_t>(opacity) & 0xFFFFu;
  else
    of = opacity;
  const LerpMaskedOpacitySample<D, A, B, M> op{opacity};
  auto tail = [&op](std::int64_t j, Sample<D>* d, const Sample<A>* pa, const Sample<B>* pb, const Sample<M>* pm) {
    d[j] = op(pa[j], pb[j], pm[j]);
  };
  runLanes(kLerpMaskedOpacityLanes, [&](auto w) TAVRO_LANES {
    constexpr int N = decltype(w)::kCount;
    auto group = [=](std::int64_t i, Sample<D>* d, const Sample<A>* pa, const Sample<B>* pb, const Sample<M>* pm)
                     TAVRO_LANES {
                       const auto va = loadAs<P, A, N>(pa + i);
                       const auto vb = loadAs<P, B, N>(pb + i);
                       const auto vm = opacityWeight<P, N>(loadAs<P, M, N>(pm + i), o, of);
                       storeFrom<D, P, N>(d + i, lerpAt<P, N>(va, vb, vm));
                     };
    groupRows(extent, step, group, tail, dst, a, b, m);
  });
}

template <int D, int A, int B, int M>
void lerpMaskedOpacity(const int* extent, OpacityArg<A, B, M> opacity, Sample<D>* dst, const Sample<A>* a,
                       const Sample<B>* b, const Sample<M>* m) {
  lerpMaskedOpacityRows<D, A, B, M>(extent, Detail::kGroup, opacity, dst, a, b, m);
}

}  // namespace Tavro::DataStorage::Simd
