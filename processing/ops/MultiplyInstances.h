#pragma once
// The nine multiply instances and kernels of one destination type T0.

#include "processing/ops/MultiplyKernelsImpl.h"
#include "processing/ops/MultiplyOp.h"

namespace Tavro::DataStorage::Ops {

template <int T0>
BaseDataProcessing* newMulFor(int t1, int t2) {
  BaseDataProcessing* op = nullptr;
  forEachChannelType([&](auto a) {
    forEachChannelType([&](auto b) {
      constexpr int T1 = decltype(a)::value, T2 = decltype(b)::value;
      if (t1 == T1 && t2 == T2) op = new DataProcessing_mul<T0, T1, T2>();
    });
  });
  return op;
}

}  // namespace Tavro::DataStorage::Ops

#define TAVRO_MUL_KERNEL(T0, T1, T2)                                                               \
  template void Tavro::DataStorage::Simd::mul<T0, T1, T2>(const int*, Tavro::DataStorage::Sample<T0>*, \
                                                          const Tavro::DataStorage::Sample<T1>*,       \
                                                          const Tavro::DataStorage::Sample<T2>*);
#define TAVRO_MUL_INSTANCES(T0)                                                                        \
  TAVRO_MUL_KERNEL(T0, -1, -1)                                                                         \
  TAVRO_MUL_KERNEL(T0, -1, -2)                                                                         \
  TAVRO_MUL_KERNEL(T0, -1, -3)                                                                         \
  TAVRO_MUL_KERNEL(T0, -2, -1)                                                                         \
  TAVRO_MUL_KERNEL(T0, -2, -2)                                                                         \
  TAVRO_MUL_KERNEL(T0, -2, -3)                                                                         \
  TAVRO_MUL_KERNEL(T0, -3, -1)                                                                         \
  TAVRO_MUL_KERNEL(T0, -3, -2)                                                                         \
  TAVRO_MUL_KERNEL(T0, -3, -3)                                                                         \
  template <>                                                                                          \
  Tavro::DataStorage::BaseDataProcessing* Tavro::DataStorage::Ops::newMul<T0>(int t1, int t2) {        \
    return newMulFor<T0>(t1, t2);                                                                      \
  }
