#pragma once
// The explicit members of lerpMaskedOpacity for one destination type D: the
// unit that processing/extra.cmake writes for each destination type names
// its D with TAVRO_LERP_MASKED_OPACITY_INSTANCES(D).
#include "processing/kernels/KernelInstances.h"
#include "processing/kernels/LerpKernels.h"

#define TAVRO_LERP_MASKED_OPACITY(D, A, B, M)                                                                         \
  template void lerpMaskedOpacity<D, A, B, M>(const int*, OpacityArg<A, B, M>, Sample<D>*, const Sample<A>*,          \
                                              const Sample<B>*, const Sample<M>*);                                    \
  template void lerpMaskedOpacityRows<D, A, B, M>(const int*, int, OpacityArg<A, B, M>, Sample<D>*, const Sample<A>*, \
                                                  const Sample<B>*, const Sample<M>*);                                \
  template void Reference::lerpMaskedOpacity<D, A, B, M>(const int*, OpacityArg<A, B, M>, Sample<D>*,                 \
                                                         const Sample<A>*, const Sample<B>*, const Sample<M>*);

#define TAVRO_LERP_MASKED_OPACITY_INSTANCES(D)        \
  namespace Tavro::DataStorage::Simd {                \
  TAVRO_KERNEL_EACH_ABM(TAVRO_LERP_MASKED_OPACITY, D) \
  }
