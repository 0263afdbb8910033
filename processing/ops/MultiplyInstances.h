/*
 * Generates, for one destination type, the explicit kernel instantiations and the newMul
 * specialisation that selects an operation from two run-time input types.
 */
#pragma once
// The nine multiply instances and kernels of one destination type T0.

#include "processing/kernels/KernelInstances.h"
#include "processing/ops/MultiplyKernelsImpl.h"
#include "processing/ops/MultiplyOp.h"

// Names are fully qualified because the macro is expanded at global scope.
#define TAVRO_MUL_KERNEL(T0, T1, T2)                                                                   \
  template void Tavro::DataStorage::Simd::mul<T0, T1, T2>(const int*, Tavro::DataStorage::Sample<T0>*, \
                                                          const Tavro::DataStorage::Sample<T1>*,       \
                                                          const Tavro::DataStorage::Sample<T2>*);
// Expand once per T0 in a program: newMul<T0> is a full, non-inline specialisation, so a second
// expansion would define it twice.
#define TAVRO_MUL_INSTANCES(T0)                                                                 \
  TAVRO_KERNEL_EACH_AB(TAVRO_MUL_KERNEL, T0)                                                    \
  template <>                                                                                   \
  Tavro::DataStorage::BaseDataProcessing* Tavro::DataStorage::Ops::newMul<T0>(int t1, int t2) { \
    return ChannelTypeDispatch<DataProcessing_mul, T0>::make(t1, t2);                           \
  }
