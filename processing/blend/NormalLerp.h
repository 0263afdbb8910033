#pragma once
// NormalLerp<D, A, B, M>: the Normal blend's interpolating modes over an
// opaque backdrop, shared by the Normal blend and the three-operand
// interpolation. a moves towards b by the weight m:
//   masked         weight m at full opacity, in the lerp type L (A, B decide)
//   uniform        one weight m[0] times the opacity for the piece, kept in
//                  the working type W (A, B and M decide), interpolated in L
//   maskedOpacity  weight m times the opacity, in W
// Each runs its SSE2 kernel when the gate passes, else its element loop.
// Every element is read before the destination element at the same place
// is written, so d may be the block of a.

#include "processing/ChannelTraits.h"
#include "processing/blend/NormalBlendMath.h"
#include "processing/kernels/Kernels.h"
#include "processing/ops/OperationSupport.h"

#include <cstddef>
#include <cstdint>

namespace Tavro::DataStorage {

template <int D, int A, int B, int M>
struct NormalLerp {
  static constexpr int W = Simd::workingPrecision(A, B, M);
  static constexpr int L = Simd::colourPrecision(A, B);

  static void masked(const int32_t* e, Sample<D>* d, const Sample<A>* a, const Sample<B>* b, const Sample<M>* m) {
    if (Ops::kernelGate(e)) return Simd::lerpMasked<D, A, B, M>(e, d, a, b, m);
    Ops::forEachTileElement(e, [&](std::ptrdiff_t i) {
      d[i] = NormalBlendMath::interpolate<D, L, A, B>(a[i], b[i], Channel::convertSampleLoop<L, M>(m[i]));
    });
  }

  // The piece's one weight at the working precision, o the working opacity.
  static Sample<W> uniformWeight(Sample<M> m0, Sample<W> o) { return NormalBlendMath::maskTimesOpacity<W, M>(m0, o); }

  static void uniform(const int32_t* e, Sample<D>* d, const Sample<A>* a, const Sample<B>* b, const Sample<M>* m,
                      Sample<W> o) {
    if (e[0] < 1 || e[1] < 1) return;
    const Sample<W> k = uniformWeight(m[0], o);
    if (Ops::kernelGate(e)) return Simd::lerpUniform<D, A, B>(e, k, d, a, b);
    const Sample<L> w = Channel::convertSampleLoop<L, W>(k);
    Ops::forEachTileElement(e,
                            [&](std::ptrdiff_t i) { d[i] = NormalBlendMath::interpolate<D, L, A, B>(a[i], b[i], w); });
  }

  static void maskedOpacity(const int32_t* e, Sample<D>* d, const Sample<A>* a, const Sample<B>* b, const Sample<M>* m,
                            Sample<W> o) {
    if (Ops::kernelGate(e)) return Simd::lerpMaskedOpacity<D, A, B, M>(e, Simd::OpacityArg<A, B, M>(o), d, a, b, m);
    Ops::forEachTileElement(e, [&](std::ptrdiff_t i) {
      d[i] = NormalBlendMath::interpolate<D, W, A, B>(a[i], b[i], NormalBlendMath::maskTimesOpacity<W, M>(m[i], o));
    });
  }
};

}  // namespace Tavro::DataStorage
