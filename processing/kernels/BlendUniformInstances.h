#pragma once
// The explicit members of blendUniform for one destination type D: the
// unit that processing/extra.cmake writes for each destination type names
// its D with TAVRO_BLEND_UNIFORM_INSTANCES(D).
#include "processing/kernels/CompositeKernels.h"
#include "processing/kernels/KernelInstances.h"

#define TAVRO_BLEND_UNIFORM(D, B, S, M)                                                                                \
  template void blendUniform<D, B, S, M>(const int*, Sample<D>*, const Sample<B>*, const Sample<B>*, const Sample<S>*, \
                                         const Sample<M>*, float);                                                     \
  template void blendUniformRows<D, B, S, M>(const int*, int, Sample<D>*, const Sample<B>*, const Sample<B>*,          \
                                             const Sample<S>*, const Sample<M>*, float);                               \
  template void Reference::blendUniform<D, B, S, M>(const int*, Sample<D>*, const Sample<B>*, const Sample<B>*,        \
                                                    const Sample<S>*, const Sample<M>*, float);

#define TAVRO_BLEND_UNIFORM_INSTANCES(D)        \
  namespace Tavro::DataStorage::Simd {          \
  TAVRO_KERNEL_EACH_ABM(TAVRO_BLEND_UNIFORM, D) \
  }
