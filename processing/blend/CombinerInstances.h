#pragma once
// Instantiates one (family, destination type) slice of a separable blend
// family: its 27 classes, its 27 kernels when it has any, and the
// newCombiner that the family's factory calls for that destination type.
// Each family has one translation unit per destination type (written by
// processing/extra.cmake) that includes this header once.

#include "processing/blend/CombinerFactory.h"
#include "processing/blend/CombinerFnImpl.h"
#include "processing/kernels/CombinerKernelsImpl.h"
#include "processing/kernels/KernelInstances.h"

namespace Tavro::DataStorage::Ops {

// A family's members by (dst, backdrop, source colour, source alpha).
template <template <int, int, int, int, int> class Family>
struct CombinerMembers {
  template <int D, int B, int S, int M>
  using type = Family<D, B, B, S, M>;
};

template <template <int, int, int, int, int> class Family, int T0>
BaseDataProcessing* newCombiner(int x1, int x2, int a2) {
  return ChannelTypeDispatch<CombinerMembers<Family>::template type, T0>::make(x1, x2, a2);
}

}  // namespace Tavro::DataStorage::Ops

// The frame of one member (Func and Kernel as the family binds them), and
// the member itself.
#define TAVRO_COMBINER_FRAME(Func, Kernel, D, B, S, M)                                    \
  template class Tavro::DataStorage::DataProcessing_combiner_fn<Tavro::DataStorage::Func, \
                                                                Tavro::DataStorage::Simd::Kernel, D, B, B, S, M>;
#define TAVRO_COMBINER_CLASS(Family, D, B, S, M) template class Tavro::DataStorage::Family<D, B, B, S, M>;
#define TAVRO_COMBINER_KERNEL(Kernel, D, B, S, M)                                                  \
  template void Tavro::DataStorage::Simd::Kernel::apply<D, B, B, S, M>(                            \
      const int*, bool, Tavro::DataStorage::Sample<D>*, const Tavro::DataStorage::Sample<B>*,      \
      const Tavro::DataStorage::Sample<B>*, const Tavro::DataStorage::Sample<S>*,                  \
      const Tavro::DataStorage::Sample<M>*, float);                                                \
  template void Tavro::DataStorage::Simd::Kernel::applyStep<D, B, B, S, M>(                        \
      const int*, int, bool, Tavro::DataStorage::Sample<D>*, const Tavro::DataStorage::Sample<B>*, \
      const Tavro::DataStorage::Sample<B>*, const Tavro::DataStorage::Sample<S>*,                  \
      const Tavro::DataStorage::Sample<M>*, float);

// Family: the family class template's name in Tavro::DataStorage; D: the
// destination type.
#define TAVRO_COMBINER_NEW(Family, D)              \
  template Tavro::DataStorage::BaseDataProcessing* \
  Tavro::DataStorage::Ops::newCombiner<Tavro::DataStorage::Family, D>(int, int, int);

// A family header defines, from these, TAVRO_<FAMILY>_INSTANCES(D): the
// kernel bodies and TAVRO_KERNEL_EACH_ABM over its kernels (when it has
// any), then over its classes, then TAVRO_COMBINER_NEW.
