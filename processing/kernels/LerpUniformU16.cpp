// Members of lerpUniform with 16-bit destinations: 14 functions over the
// nine colour pairs, one per weight form that the pair's precision takes.
#include "processing/kernels/KernelInstances.h"
#include "processing/kernels/LerpKernels.h"

namespace Tavro::DataStorage::Simd {

// The Rows form takes the step as an argument, where the plain entry passes kGroup; the Reference
// form applies the same formula one sample at a time.
#define TAVRO_LERP_UNIFORM_FORM(D, A, B, W)                                                  \
  template void lerpUniform<D, A, B>(const int*, W, Sample<D>*, const Sample<A>*,            \
                                     const Sample<B>*);                                      \
  template void lerpUniformRows<D, A, B>(const int*, int, W, Sample<D>*, const Sample<A>*,   \
                                         const Sample<B>*);                                  \
  template void Reference::lerpUniform<D, A, B>(const int*, W, Sample<D>*, const Sample<A>*, \
                                                const Sample<B>*);

#define TAVRO_LERP_UNIFORM_8(D, A, B) \
  TAVRO_LERP_UNIFORM_FORM(D, A, B, std::uint8_t) TAVRO_LERP_UNIFORM_FORM(D, A, B, std::uint16_t)
#define TAVRO_LERP_UNIFORM_16(D, A, B) TAVRO_LERP_UNIFORM_FORM(D, A, B, std::uint16_t)
// Float colours pass both static_asserts of uniformWeight, so integer weights are accepted too and
// converted to float once per call.
#define TAVRO_LERP_UNIFORM_F(D, A, B) \
  TAVRO_LERP_UNIFORM_8(D, A, B) TAVRO_LERP_UNIFORM_FORM(D, A, B, float)

// Three pairs work in 8 bits with two weight forms each, five in 16 bits with one, and float with
// float takes three: 6 + 5 + 3 = 14.
TAVRO_KERNEL_UNIFORM_PAIRS(TAVRO_LERP_UNIFORM_8, TAVRO_LERP_UNIFORM_16, TAVRO_LERP_UNIFORM_F, -2)

}  // namespace Tavro::DataStorage::Simd
