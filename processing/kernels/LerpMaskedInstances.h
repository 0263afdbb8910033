#pragma once
// The explicit members of lerpMasked for one destination type D: the
// unit that processing/extra.cmake writes for each destination type names
// its D with TAVRO_LERP_MASKED_INSTANCES(D).
#include "processing/kernels/KernelInstances.h"
#include "processing/kernels/LerpKernels.h"

#define TAVRO_LERP_MASKED(D, A, B, M)                                                                                 \
  template void lerpMasked<D, A, B, M>(const int*, Sample<D>*, const Sample<A>*, const Sample<B>*, const Sample<M>*); \
  template void lerpMaskedRows<D, A, B, M>(const int*, int, Sample<D>*, const Sample<A>*, const Sample<B>*,           \
                                           const Sample<M>*);                                                         \
  template void Reference::lerpMasked<D, A, B, M>(const int*, Sample<D>*, const Sample<A>*, const Sample<B>*,         \
                                                  const Sample<M>*);

#define TAVRO_LERP_MASKED_INSTANCES(D)        \
  namespace Tavro::DataStorage::Simd {        \
  TAVRO_KERNEL_EACH_ABM(TAVRO_LERP_MASKED, D) \
  }
