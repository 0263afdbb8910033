#pragma once
// DataProcessing_mul: the multiply operation for one type triple. Included
// by the translation units that instantiate it and by tests.

#include "processing/ops/MultiplyKernels.h"
#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

template <int T0, int T1, int T2>
class DataProcessing_mul : public BaseDataProcessing {
public:
  DataProcessing_mul() { opacity = 0.0f; }

  int argType(int i) const override { return Ops::argTypeOf<T0, T1, T2>(i); }

  // A uniform zero input settles the piece (the output is that input);
  // two uniform inputs make one product.
  int classify(const void* u1, const void* u2) override {
    if (u1 && Ops::isZero<T1>(u1)) return 1;
    if (u2 && Ops::isZero<T2>(u2)) return 2;
    if (u1 && u2) return -1;
    return 0;
  }

  void process(void* dst, const void* a, const void* b, const int32_t* extent, int32_t) override {
    auto* d = static_cast<Sample<T0>*>(dst);
    auto* pa = static_cast<const Sample<T1>*>(a);
    auto* pb = static_cast<const Sample<T2>*>(b);
    if (Ops::kernelGate(extent)) {
      Simd::mul<T0, T1, T2>(extent, d, pa, pb);
      return;
    }
    for (int y = 0; y < extent[1]; ++y, d += 64, pa += 64, pb += 64)
      for (int x = 0; x < extent[0]; ++x) d[x] = MulRule::element<T0, T1, T2, true>(pa[x], pb[x]);
  }
};

namespace Ops {
// The instances with destination T0 (one translation unit each).
template <int T0>
BaseDataProcessing* newMul(int t1, int t2);
}  // namespace Ops

}  // namespace Tavro::DataStorage
