#pragma once
// The explicit members of blendMasked for one destination type D: the
// unit that processing/extra.cmake writes for each destination type names
// its D with TAVRO_BLEND_MASKED_INSTANCES(D).
#include "processing/kernels/CompositeKernels.h"
#include "processing/kernels/KernelInstances.h"

#define TAVRO_BLEND_MASKED(D, B, S, M)                                                                                \
  template void blendMasked<D, B, S, M>(const int*, Sample<D>*, const Sample<B>*, const Sample<B>*, const Sample<S>*, \
                                        const Sample<M>*);                                                            \
  template void blendMaskedRows<D, B, S, M>(const int*, int, Sample<D>*, const Sample<B>*, const Sample<B>*,          \
                                            const Sample<S>*, const Sample<M>*);                                      \
  template void Reference::blendMasked<D, B, S, M>(const int*, Sample<D>*, const Sample<B>*, const Sample<B>*,        \
                                                   const Sample<S>*, const Sample<M>*);

#define TAVRO_BLEND_MASKED_INSTANCES(D)        \
  namespace Tavro::DataStorage::Simd {         \
  TAVRO_KERNEL_EACH_ABM(TAVRO_BLEND_MASKED, D) \
  }
