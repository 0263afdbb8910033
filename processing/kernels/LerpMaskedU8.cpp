// Members of lerpMasked with 8-bit destinations.
#include "processing/kernels/KernelInstances.h"
#include "processing/kernels/LerpKernels.h"

namespace Tavro::DataStorage::Simd {

#define TAVRO_LERP_MASKED(D, A, B, M)                                                              \
  template void lerpMasked<D, A, B, M>(const int*, Sample<D>*, const Sample<A>*, const Sample<B>*, \
                                       const Sample<M>*);                                          \
  template void lerpMaskedRows<D, A, B, M>(const int*, int, Sample<D>*, const Sample<A>*,          \
                                           const Sample<B>*, const Sample<M>*);                    \
  template void Reference::lerpMasked<D, A, B, M>(const int*, Sample<D>*, const Sample<A>*,        \
                                                  const Sample<B>*, const Sample<M>*);

TAVRO_KERNEL_EACH_ABM(TAVRO_LERP_MASKED, -1)

}  // namespace Tavro::DataStorage::Simd
