// Members of blendMasked with 8-bit destinations.
#include "processing/kernels/CompositeKernels.h"
#include "processing/kernels/KernelInstances.h"

namespace Tavro::DataStorage::Simd {

// The signatures must match the templates in CompositeKernels.h, and x1 and a1 share the type B.
// No opacity is passed, so a2's fraction alone is the source weight.
#define TAVRO_BLEND_MASKED(D, B, S, M)                                                             \
  template void blendMasked<D, B, S, M>(const int*, Sample<D>*, const Sample<B>*,                  \
                                        const Sample<B>*, const Sample<S>*, const Sample<M>*);     \
  template void blendMaskedRows<D, B, S, M>(const int*, int, Sample<D>*, const Sample<B>*,         \
                                            const Sample<B>*, const Sample<S>*, const Sample<M>*); \
  template void Reference::blendMasked<D, B, S, M>(const int*, Sample<D>*, const Sample<B>*,       \
                                                   const Sample<B>*, const Sample<S>*,             \
                                                   const Sample<M>*);

// With every type 8-bit, copyRun8 settles uniform groups without dividing: a2 all 0 copies x1, and
// a2 all 255 copies x2.
TAVRO_KERNEL_EACH_ABM(TAVRO_BLEND_MASKED, -1)

}  // namespace Tavro::DataStorage::Simd
