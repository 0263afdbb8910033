#pragma once
// The 27 Normal blend classes of one destination type T0, generated from
// the three channel types; each destination type's translation unit
// includes this once.

#include "processing/blend/NormalBlendOp.h"

namespace Tavro::DataStorage::Ops {

template <int T0>
BaseDataProcessing* newBlendFor(int x1, int x2, int a2) {
  BaseDataProcessing* op = nullptr;
  forEachChannelType([&](auto b) {
    forEachChannelType([&](auto s) {
      forEachChannelType([&](auto m) {
        constexpr int T1 = decltype(b)::value, T3 = decltype(s)::value, T4 = decltype(m)::value;
        if (x1 == T1 && x2 == T3 && a2 == T4) op = new DataProcessing_blend<T0, T1, T1, T3, T4>();
      });
    });
  });
  return op;
}

}  // namespace Tavro::DataStorage::Ops

#define TAVRO_NORMAL_BLEND_INSTANCES(T0)                                                                       \
  template <>                                                                                                  \
  Tavro::DataStorage::BaseDataProcessing* Tavro::DataStorage::Ops::newBlend<T0>(int x1, int x2, int a2) {      \
    return newBlendFor<T0>(x1, x2, a2);                                                                        \
  }
