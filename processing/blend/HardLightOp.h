#pragma once
// DataProcessing_hard_light: the hard-light blend as a four-input pixel
// operation for one combination of the five channel types (dst, x1, a1, x2,
// a2; a1 always of x1's type). Included by the translation units that
// instantiate it and by tests.

#include "processing/blend/HardLight.h"
#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

template <int T0, int T1, int T2, int T3, int T4>
class DataProcessing_hard_light : public BaseDataProcessing {
  static_assert(T1 == T2, "the backdrop colour and alpha share one channel type");

public:
  void setOpacity(float v) override {
    opacity = v;
    // Ordered comparisons: a NaN passes through both and stays NaN.
    effectiveOpacity = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v + 0.0f;
  }

  int argType(int i) const override {
    static constexpr int kTypes[5] = {T0, T1, T2, T3, T4};
    return static_cast<unsigned>(i) < 5u ? kTypes[i] : 0;
  }

  bool isTrivial() const override { return effectiveOpacity == 0.0f; }

  // Only whether x1, a1 and x2 are uniform matters, never their values: a
  // uniform transparent backdrop still blends.
  int classify(const void* x1, const void* a1, const void* x2, const void* a2) override {
    if (effectiveOpacity == 0.0f) return 1;
    if (a2 && Ops::isZero<T4>(a2)) return 1;
    if (x1 && a1 && x2 && a2) return -1;
    return 0;
  }

  void process(void* dst, const void* x1, const void* a1, const void* x2, const void* a2, const int32_t* extent,
               int32_t) override {
    // The processor is asked only for blocks the kernel could take.
    const bool vectorUnit = extent[0] >= 2 && Simd::cpuLevel() > 0;
    blendHardLight<T0, T1, T2, T3, T4>(extent, vectorUnit, effectiveOpacity, static_cast<Sample<T0>*>(dst),
                                       static_cast<const Sample<T1>*>(x1), static_cast<const Sample<T2>*>(a1),
                                       static_cast<const Sample<T3>*>(x2), static_cast<const Sample<T4>*>(a2));
  }

  // The opacity clamped to [0, 1]; NaN stays NaN.
  float effectiveOpacity = 1.0f;
};

namespace Ops {
// The members with destination T0 (one translation unit each); null for an
// unsupported x1, x2 or a2.
template <int T0>
BaseDataProcessing* newHardLight(int x1, int x2, int a2);

// The backdrop colour and alpha share one type.
template <int T0, int B, int S, int M>
using HardLightClass = DataProcessing_hard_light<T0, B, B, S, M>;
}  // namespace Ops

}  // namespace Tavro::DataStorage

#define TAVRO_HARD_LIGHT_OPS(T0)                                                                      \
  template <>                                                                                         \
  Tavro::DataStorage::BaseDataProcessing* Tavro::DataStorage::Ops::newHardLight<T0>(int x1, int x2, int a2) { \
    return ChannelTypeDispatch<HardLightClass, T0>::make(x1, x2, a2);                                 \
  }
