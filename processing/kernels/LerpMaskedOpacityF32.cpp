// Members of lerpMaskedOpacity with float destinations.
#include "processing/kernels/KernelInstances.h"
#include "processing/kernels/LerpKernels.h"

namespace Tavro::DataStorage::Simd {

#define TAVRO_LERP_MASKED_OPACITY(D, A, B, M)                                                     \
  template void lerpMaskedOpacity<D, A, B, M>(const int*, OpacityArg<A, B, M>, Sample<D>*,        \
                                              const Sample<A>*, const Sample<B>*,                 \
                                              const Sample<M>*);                                  \
  template void lerpMaskedOpacityRows<D, A, B, M>(const int*, int, OpacityArg<A, B, M>,           \
                                                  Sample<D>*, const Sample<A>*, const Sample<B>*, \
                                                  const Sample<M>*);                              \
  template void Reference::lerpMaskedOpacity<D, A, B, M>(const int*, OpacityArg<A, B, M>,         \
                                                         Sample<D>*, const Sample<A>*,            \
                                                         const Sample<B>*, const Sample<M>*);

TAVRO_KERNEL_EACH_ABM(TAVRO_LERP_MASKED_OPACITY, -3)

}  // namespace Tavro::DataStorage::Simd
