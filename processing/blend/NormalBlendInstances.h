#pragma once
// The 27 Normal blend classes of one destination type T0, generated from
// the three channel types; each destination type's translation unit
// includes this once.

#include "processing/blend/NormalBlendOp.h"

namespace Tavro::DataStorage::Ops {

// The Normal blend's two base operands share one type.
template <int T0, int T1, int T3, int T4>
using NormalBlendClass = DataProcessing_blend<T0, T1, T1, T3, T4>;

}  // namespace Tavro::DataStorage::Ops

#define TAVRO_NORMAL_BLEND_INSTANCES(T0)                                                                  \
  template <>                                                                                             \
  Tavro::DataStorage::BaseDataProcessing* Tavro::DataStorage::Ops::newBlend<T0>(int x1, int x2, int a2) { \
    return ChannelTypeDispatch<NormalBlendClass, T0>::make(x1, x2, a2);                                   \
  }
