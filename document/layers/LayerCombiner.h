#pragma once
// The per-layer blend state: opacity and blend mode. Stand-in until the
// layer combiner brings the blend-mode table; new states are Normal at 1.0.

#include "document/Scriptable.h"

#include <cstdint>

namespace Tavro::Document {

class LayerCombiner : public Scriptable {
  Q_OBJECT
public:
  using ptr_t = Tavro::Ptr<LayerCombiner>;
  static constexpr uint32_t kModeNormal = 2;

  LayerCombiner();
  LayerCombiner(const LayerCombiner& other);
  LayerCombiner* Clone() const override;

  float opacity = 1.0f;
  uint32_t mode = kModeNormal;
};

}  // namespace Tavro::Document
