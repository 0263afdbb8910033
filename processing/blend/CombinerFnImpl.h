#pragma once
// Bodies of the separable blend frame: the small operations and the scalar
// loops of process. Included only by the translation units that instantiate
// a family (CombinerInstances.h).

#include "processing/blend/CombinerFn.h"
#include "processing/blend/CombinerTerm.h"
#include "processing/ops/OperationSupport.h"
#include "storage/TileGrid.h"

#include <cstdint>

namespace Tavro::DataStorage {
namespace Combiner {

// A colour read as the frame reads it: complemented in its own type first
// when inverted (integers bitwise, floats as 1 - v), then normalised.
template <int T, bool kInverted>
inline float readColour(Sample<T> v) {
  if constexpr (!kInverted)
    return Channel::toUnit<T>(v);
  else if constexpr (ChannelTraits<T>::kIsFloat)
    return 1.0f - v;
  else
    return Channel::toUnit<T>(static_cast<Sample<T>>(ChannelTraits<T>::kFull - v));
}

// The complement of a stored sample in its own type.
template <int T>
inline Sample<T> complement(Sample<T> v) {
  if constexpr (ChannelTraits<T>::kIsFloat)
    return 1.0f - v;
  else
    return static_cast<Sample<T>>(ChannelTraits<T>::kFull - v);
}

// Where the result alpha is 0: the backdrop converted into T0, through the
// complement on both sides when inverted.
template <int T0, int T1, bool kInverted>
inline Sample<T0> passthrough(Sample<T1> x1) {
  if constexpr (!kInverted)
    return Channel::convertSampleLoop<T0, T1>(x1);
  else
    return complement<T0>(Channel::convertSampleLoop<T0, T1>(complement<T1>(x1)));
}

// A quotient q (or 1.0 for the maximum) written into T0.
template <int T0, bool kInverted>
inline Sample<T0> writeResult(float q) {
  if constexpr (ChannelTraits<T0>::kIsFloat)
    return kInverted ? 1.0f - q : q;
  else {
    const Sample<T0> t = Channel::roundHalfUpSaturated<T0>(q * ChannelTraits<T0>::kFullF);
    return kInverted ? complement<T0>(t) : t;
  }
}

// One pixel of the scalar loops. kUnit: the effective opacity is exactly 1,
// so as' is as itself. T5: the fifth input's type (x3, read as stored and
// only where ar is not 0), or 0 for none.
template <class Func, int T0, int T1, int T3, int T4, bool kInverted, bool kUnit, int T5 = 0>
inline Sample<T0> pixel(Sample<T1> x1, Sample<T1> a1, const Sample<T3>* x2, Sample<T4> a2, float opacity,
                        const float* x3 = nullptr) {
  static_assert(T5 == 0 || T5 == kTypeF32, "a fifth input is float");
  const float ab = Channel::toUnit<T1>(a1);
  float as = Channel::toUnit<T4>(a2);
  if constexpr (!kUnit) as = as * opacity;
  const float abas = ab * as;
  const float ar = (ab + as) - abas;
  // Ordered: +0 and -0 pass, NaN does not. The source colour is not read.
  if (ar == 0.0f) return passthrough<T0, T1, kInverted>(x1);

  Pixel p;
  p.ab = ab;
  p.as = as;
  p.abas = abas;
  p.cb = readColour<T1, kInverted>(x1);
  p.cs = readColour<T3, kInverted>(*x2);
  p.P = p.cb * ab;
  p.S = p.cs * as;
  if constexpr (T5 != 0) p.x3 = *x3;
  const float co = Func::co(p);
  if (co >= ar) return writeResult<T0, kInverted>(1.0f);
  // + 0.0f: a zero quotient is written as +0.
  return writeResult<T0, kInverted>((co / ar) + 0.0f);
}

template <class Func, int T0, int T1, int T3, int T4, bool kInverted, bool kUnit, int T5>
void loop(int width, int height, float opacity, Sample<T0>* dst, const Sample<T1>* x1, const Sample<T1>* a1,
          const Sample<T3>* x2, const Sample<T4>* a2, const float* x3) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      dst[x] = pixel<Func, T0, T1, T3, T4, kInverted, kUnit, T5>(x1[x], a1[x], x2 + x, a2[x], opacity,
                                                                 T5 != 0 ? x3 + x : nullptr);
    dst += TileGrid::kTileSize;
    x1 += TileGrid::kTileSize;
    a1 += TileGrid::kTileSize;
    x2 += TileGrid::kTileSize;
    a2 += TileGrid::kTileSize;
    if constexpr (T5 != 0) x3 += TileGrid::kTileSize;
  }
}

// The four loops (inverted or not, opacity exactly 1 or not), chosen once
// per call; a NaN opacity takes the general loop. A width or height below 1
// writes nothing; a width above 64 runs on through the following rows.
// T5 and x3: the fifth input of a five-input family, else 0 and null.
template <class Func, int T0, int T1, int T3, int T4, int T5 = 0>
void scalarLoops(const std::int32_t* extent, bool inverted, float opacity, Sample<T0>* dst, const Sample<T1>* x1,
                 const Sample<T1>* a1, const Sample<T3>* x2, const Sample<T4>* a2, const float* x3 = nullptr) {
  const int width = extent[0];
  const int height = extent[1];
  if (width <= 0 || height <= 0) return;
  const bool unit = opacity == 1.0f;
  if (inverted) {
    if (unit)
      loop<Func, T0, T1, T3, T4, true, true, T5>(width, height, opacity, dst, x1, a1, x2, a2, x3);
    else
      loop<Func, T0, T1, T3, T4, true, false, T5>(width, height, opacity, dst, x1, a1, x2, a2, x3);
  } else {
    if (unit)
      loop<Func, T0, T1, T3, T4, false, true, T5>(width, height, opacity, dst, x1, a1, x2, a2, x3);
    else
      loop<Func, T0, T1, T3, T4, false, false, T5>(width, height, opacity, dst, x1, a1, x2, a2, x3);
  }
}

}  // namespace Combiner

template <class Func, class Kernel, int T0, int T1, int T2, int T3, int T4, int T5>
void DataProcessing_combiner_fn<Func, Kernel, T0, T1, T2, T3, T4, T5>::setOpacity(float v) {
  opacity = v;
  effectiveOpacity = Ops::clampedOpacity(v);
}

template <class Func, class Kernel, int T0, int T1, int T2, int T3, int T4, int T5>
int DataProcessing_combiner_fn<Func, Kernel, T0, T1, T2, T3, T4, T5>::argType(int i) const {
  if constexpr (T5 != 0)
    return Ops::argTypeOf<T0, T1, T2, T3, T4, T5>(i);
  else
    return Ops::argTypeOf<T0, T1, T2, T3, T4>(i);
}

template <class Func, class Kernel, int T0, int T1, int T2, int T3, int T4, int T5>
bool DataProcessing_combiner_fn<Func, Kernel, T0, T1, T2, T3, T4, T5>::isTrivial() const {
  return effectiveOpacity == 0.0f;
}

template <class Func, class Kernel, int T0, int T1, int T2, int T3, int T4, int T5>
int DataProcessing_combiner_fn<Func, Kernel, T0, T1, T2, T3, T4, T5>::classify(const void* x1, const void* a1,
                                                                               const void* x2, const void* a2) {
  if constexpr (T5 != 0) {
    return BaseDataProcessing::classify(x1, a1, x2, a2);
  } else {
    if (effectiveOpacity == 0.0f) return 1;
    // An invisible source leaves the backdrop; only a2's value is read.
    if (a2 && Ops::isZero<T4>(a2)) return 1;
    if (x1 && a1 && x2 && a2) return -1;
    return 0;
  }
}

template <class Func, class Kernel, int T0, int T1, int T2, int T3, int T4, int T5>
void DataProcessing_combiner_fn<Func, Kernel, T0, T1, T2, T3, T4, T5>::process(void* dst, const void* x1,
                                                                               const void* a1, const void* x2,
                                                                               const void* a2,
                                                                               const std::int32_t* extent,
                                                                               std::int32_t) {
  // Five-input members keep the base's empty four-input process.
  if constexpr (T5 == 0) {
    auto* d = static_cast<Sample<T0>*>(dst);
    auto* b = static_cast<const Sample<T1>*>(x1);
    auto* ba = static_cast<const Sample<T2>*>(a1);
    auto* s = static_cast<const Sample<T3>*>(x2);
    auto* sa = static_cast<const Sample<T4>*>(a2);
    if constexpr (Kernel::kHasKernel) {
      if (Ops::kernelGate(extent)) {
        Kernel::template apply<T0, T1, T2, T3, T4>(extent, inverted, d, b, ba, s, sa, effectiveOpacity);
        return;
      }
    }
    Combiner::scalarLoops<Func, T0, T1, T3, T4>(extent, inverted, effectiveOpacity, d, b, ba, s, sa);
  }
}

template <class Func, class Kernel, int T0, int T1, int T2, int T3, int T4, int T5>
int DataProcessing_combiner_fn<Func, Kernel, T0, T1, T2, T3, T4, T5>::classify(const void* x1, const void* a1,
                                                                               const void* x2, const void* a2,
                                                                               const void* x3) {
  if constexpr (T5 == 0) {
    return BaseDataProcessing::classify(x1, a1, x2, a2, x3);
  } else {
    if (effectiveOpacity == 0.0f) return 1;
    // Both alphas uniformly zero: every pixel carries its backdrop over.
    if (a1 && a2 && Ops::isZero<T2>(a1) && Ops::isZero<T4>(a2)) return 1;
    if (x1 && a1 && x2 && a2 && x3) return -1;
    return 0;
  }
}

template <class Func, class Kernel, int T0, int T1, int T2, int T3, int T4, int T5>
void DataProcessing_combiner_fn<Func, Kernel, T0, T1, T2, T3, T4, T5>::process(void* dst, const void* x1,
                                                                               const void* a1, const void* x2,
                                                                               const void* a2, const void* x3,
                                                                               const std::int32_t* extent,
                                                                               std::int32_t) {
  if constexpr (T5 != 0) {
    Combiner::scalarLoops<Func, T0, T1, T3, T4, T5>(
        extent, inverted, effectiveOpacity, static_cast<Sample<T0>*>(dst), static_cast<const Sample<T1>*>(x1),
        static_cast<const Sample<T2>*>(a1), static_cast<const Sample<T3>*>(x2), static_cast<const Sample<T4>*>(a2),
        static_cast<const float*>(x3));
  }
}

}  // namespace Tavro::DataStorage
