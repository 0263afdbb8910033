#pragma once
// DataProcessing_copy_if over a mask predicate, and its one binding,
// DataProcessing_copy_not_zero. No vector path: process is the element loop
// for every extent, and a uniform mask settles a whole piece in classify.

#include "processing/ChannelTraits.h"
#include "processing/ops/OperationSupport.h"
#include "storage/BaseDataProcessing.h"

namespace Tavro::DataStorage {

// Holds for a mask element that is not zero: integers != 0; floats compare
// unequal to 0.0, so -0.0 is zero and NaN is not.
struct internalFuncNotZero {
  template <int T>
  static bool test(Sample<T> m) {
    return m != Sample<T>(0);
  }
};

template <class Pred, int T0, int T1, int T2>
class DataProcessing_copy_if : public BaseDataProcessing {
public:
  DataProcessing_copy_if() { opacity = 0.0f; }

  int argType(int i) const override { return Ops::argTypeOf<T0, T1, T2>(i); }

  // The source's uniform value is never consulted.
  int classify(const void*, const void* mask) override {
    if (!mask) return 0;
    return Pred::template test<T2>(Ops::load<T2>(mask)) ? 1 : -2;
  }

  void process(void* dst, const void* src, const void* mask, const int32_t* extent, int32_t) override {
    auto* d = static_cast<Sample<T0>*>(dst);
    auto* s = static_cast<const Sample<T1>*>(src);
    auto* m = static_cast<const Sample<T2>*>(mask);
    for (int y = 0; y < extent[1]; ++y, d += 64, s += 64, m += 64)
      for (int x = 0; x < extent[0]; ++x)
        if (Pred::template test<T2>(m[x])) d[x] = Channel::convertSampleLoop<T0, T1>(s[x]);
  }
};

template <int T0, int T1, int T2>
class DataProcessing_copy_not_zero : public DataProcessing_copy_if<internalFuncNotZero, T0, T1, T2> {};

}  // namespace Tavro::DataStorage
