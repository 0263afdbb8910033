/*
 * Turns one destination type into explicit instantiations of lerpUniform: a per-pair macro picks
 * the weight types that the colours' precision accepts, and the form macro emits the functions for
 * each.
 */
#pragma once
// The explicit members of lerpUniform for one destination type D: the
// unit that processing/extra.cmake writes for each destination type names
// its D with TAVRO_LERP_UNIFORM_INSTANCES(D).
#include "processing/kernels/KernelInstances.h"
#include "processing/kernels/LerpKernels.h"

// W is a function parameter type, not a template argument, so it alone selects which of the three
// overloads is instantiated.
#define TAVRO_LERP_UNIFORM_FORM(D, A, B, W)                                                                   \
  template void lerpUniform<D, A, B>(const int*, W, Sample<D>*, const Sample<A>*, const Sample<B>*);          \
  template void lerpUniformRows<D, A, B>(const int*, int, W, Sample<D>*, const Sample<A>*, const Sample<B>*); \
  template void Reference::lerpUniform<D, A, B>(const int*, W, Sample<D>*, const Sample<A>*, const Sample<B>*);

#define TAVRO_LERP_UNIFORM_8(D, A, B) \
  TAVRO_LERP_UNIFORM_FORM(D, A, B, std::uint8_t) TAVRO_LERP_UNIFORM_FORM(D, A, B, std::uint16_t)
// A byte or float weight here would trip a static_assert in uniformWeight.
#define TAVRO_LERP_UNIFORM_16(D, A, B) TAVRO_LERP_UNIFORM_FORM(D, A, B, std::uint16_t)
#define TAVRO_LERP_UNIFORM_F(D, A, B) TAVRO_LERP_UNIFORM_8(D, A, B) TAVRO_LERP_UNIFORM_FORM(D, A, B, float)

// Opens the namespace itself, so it has to be used at global scope.
#define TAVRO_LERP_UNIFORM_INSTANCES(D)                                                            \
  namespace Tavro::DataStorage::Simd {                                                             \
  TAVRO_KERNEL_UNIFORM_PAIRS(TAVRO_LERP_UNIFORM_8, TAVRO_LERP_UNIFORM_16, TAVRO_LERP_UNIFORM_F, D) \
  }
