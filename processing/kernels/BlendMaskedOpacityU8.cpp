// Members of blendMaskedOpacity with 8-bit destinations.
#include "processing/kernels/CompositeKernels.h"
#include "processing/kernels/KernelInstances.h"

namespace Tavro::DataStorage::Simd {

// Each use defines three members for one type combination: the entry, the row kernel it calls with
// a step of kGroup, and the scalar Reference loop. The trailing float is the opacity that scales
// a2's fraction.
#define TAVRO_BLEND_MASKED_OPACITY(D, B, S, M)                                                    \
  template void blendMaskedOpacity<D, B, S, M>(const int*, Sample<D>*, const Sample<B>*,          \
                                               const Sample<B>*, const Sample<S>*,                \
                                               const Sample<M>*, float);                          \
  template void blendMaskedOpacityRows<D, B, S, M>(const int*, int, Sample<D>*, const Sample<B>*, \
                                                   const Sample<B>*, const Sample<S>*,            \
                                                   const Sample<M>*, float);                      \
  template void Reference::blendMaskedOpacity<D, B, S, M>(                                        \
      const int*, Sample<D>*, const Sample<B>*, const Sample<B>*, const Sample<S>*,               \
      const Sample<M>*, float);

// When B, S and M are 8-bit too, a group whose a2 is all 0 copies x1 unblended, but only for a
// finite opacity.
TAVRO_KERNEL_EACH_ABM(TAVRO_BLEND_MASKED_OPACITY, -1)

}  // namespace Tavro::DataStorage::Simd
