#pragma once
// A layer's "Blend If" ranges: two 4-byte ranges, full = 0, 0, 255, 255.

#include "core/RefCounted.h"

#include <array>
#include <cstdint>

namespace Tavro::Document {

class LayerCombinerFilter : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<LayerCombinerFilter>;
  using Range = std::array<uint8_t, 4>;
  static constexpr Range kFull{0, 0, 255, 255};

  Range own = kFull;
  Range below = kFull;

  friend bool operator==(const LayerCombinerFilter& a, const LayerCombinerFilter& b) {
    return a.own == b.own && a.below == b.below;
  }
  friend bool operator!=(const LayerCombinerFilter& a, const LayerCombinerFilter& b) { return !(a == b); }
};

}  // namespace Tavro::Document
