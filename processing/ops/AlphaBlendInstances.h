/*
 * Generates, from one macro call, the compiled code for one destination type: explicit kernel
 * instantiations and the newAlphaBlend specialisation that createAlphaBlend calls. A destination
 * type has to be expanded in a single translation unit, since a second expansion would define the
 * same specialisation twice.
 */
#pragma once
// The nine alpha-blend classes of one destination type T0 with their
// union kernels, and the three alphaScale kernels of T0.

#include "processing/kernels/KernelInstances.h"
#include "processing/ops/AlphaBlendKernelsImpl.h"
#include "processing/ops/AlphaBlendOp.h"

// The names are fully qualified because the macros expand at global scope, outside the kernels'
// namespace.
#define TAVRO_ALPHA_UNION(T0, T1, T2)                                                                                \
  template void Tavro::DataStorage::Simd::alphaUnion<T0, T1, T2>(const int*, Tavro::DataStorage::Sample<T0>*,        \
                                                                 const Tavro::DataStorage::Sample<T1>*,              \
                                                                 const Tavro::DataStorage::Sample<T2>*);             \
  template void Tavro::DataStorage::Simd::alphaUnionOpacity<T0, T1, T2>(const int*, Tavro::DataStorage::Sample<T0>*, \
                                                                        const Tavro::DataStorage::Sample<T1>*,       \
                                                                        const Tavro::DataStorage::Sample<T2>*, float);
// There is no T1 parameter because alphaScale serves the case where input 1 is zero and never
// reads it.
#define TAVRO_ALPHA_SCALE(T0, T2)                                                                         \
  template void Tavro::DataStorage::Simd::alphaScale<T0, T2>(const int*, Tavro::DataStorage::Sample<T0>*, \
                                                             const Tavro::DataStorage::Sample<T2>*, float);
// T0 is fixed at compile time, while t1 and t2 are known only at run time and go through
// ChannelTypeDispatch.
#define TAVRO_ALPHA_BLEND_INSTANCES(T0)                                                                \
  TAVRO_KERNEL_EACH_AB(TAVRO_ALPHA_UNION, T0)                                                          \
  TAVRO_KERNEL_EACH_A(TAVRO_ALPHA_SCALE, T0)                                                           \
  template <>                                                                                          \
  Tavro::DataStorage::BaseDataProcessing* Tavro::DataStorage::Ops::newAlphaBlend<T0>(int t1, int t2) { \
    return ChannelTypeDispatch<DataProcessing_alpha_blend, T0>::make(t1, t2);                          \
  }
