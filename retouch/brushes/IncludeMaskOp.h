#pragma once
// The pixel operation that turns the stroke coverage into the heal's
// fixed/free flags: dst = (coverage != 0) ? 0 : first input.

#include "storage/BaseDataProcessing.h"
#include "storage/ChannelTraits.h"

#include <cstdint>

namespace Tavro::Document::Filters {

template <int First, int Second>
class IncludeMask_DP : public DataStorage::BaseDataProcessing {
public:
  int argType(int i) const override {
    switch (i) {
    case 0:
    case 1: return First;
    case 2: return Second;
    default: return 0;
    }
  }
  using BaseDataProcessing::classify;
  using BaseDataProcessing::process;
  int classify(const void* u1, const void* u2) override;
  void process(void* dst, const void* in1, const void* in2, const int32_t* extent, int32_t tileNumber) override;
};

extern template class IncludeMask_DP<DataStorage::kTypeU8, DataStorage::kTypeU16>;

}  // namespace Tavro::Document::Filters
