/*
 * Builds the dissolve object for a run-time type pair by testing it against the compile-time
 * pairs.
 */
#include "processing/ops/AlphaDissolve.h"

#include "processing/ops/AlphaDissolveOp.h"

namespace Tavro::DataStorage {

BaseDataProcessing::ptr_t createAlphaDissolve(int dst, int src, std::uint32_t seed) {
  BaseDataProcessing* op = nullptr;
  // At most one pair matches, so at most one object is allocated; with no match op stays null.
  Ops::forEachChannelType([&](auto t0) {
    Ops::forEachChannelType([&](auto t1) {
      constexpr int T0 = decltype(t0)::value, T1 = decltype(t1)::value;
      if (dst == T0 && src == T1) {
        auto* d = new DataProcessing_alpha_dissolve<T0, T1>();
        if (seed != 0) d->setSeed(seed);
        op = d;
      }
    });
  });
  if (!op) Ops::logUnsupported(dst, src);
  return op;
}

}  // namespace Tavro::DataStorage
