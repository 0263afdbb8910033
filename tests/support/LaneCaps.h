#pragma once
// The cases that run a lane kernel under each cap of the lane width: the
// cap put back to the widest when the case ends, whatever it set, and a
// kernel found by the name it registered.

#include "core/LaneWidth.h"

#include <string>

namespace Tavro::Test {

struct WidestLanesAfter {
  WidestLanesAfter() = default;
  WidestLanesAfter(const WidestLanesAfter&) = delete;
  WidestLanesAfter& operator=(const WidestLanesAfter&) = delete;
  ~WidestLanesAfter() { DataStorage::Simd::limitLaneBits(512); }
};

// Null where no kernel has the name.
inline const DataStorage::Simd::LaneKernel* laneKernelNamed(const std::string& name) {
  for (const DataStorage::Simd::LaneKernel* k : DataStorage::Simd::laneKernels())
    if (name == k->name()) return k;
  return nullptr;
}

}  // namespace Tavro::Test
