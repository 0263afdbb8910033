#pragma once
// The cache of one effect of a layer: its rendered image in levels, its
// disabled byte and, while enabled, the effect and the combiner that blends it.

#include "core/RefCounted.h"
#include "document/combiner/LayerCombiner.h"
#include "document/layers/LayerEffect.h"
#include "gpu/PlanePyramid.h"

#include <cstdint>

namespace Tavro::Document::Detail {

class cEffectNodeSG : public Tavro::RefCounted<Tavro::MultiThreadedLocks> {
public:
  using ptr_t = Tavro::Ptr<cEffectNodeSG>;

  explicit cEffectNodeSG(const LayerEffect& effect);

  uint32_t effectId = 0;
  Tavro::GPU::PlanePyramid pyramid;
  bool disabled = false;
  bool layerAlpha = false;
  LayerEffect::ptr_t effect;
  LayerCombiner::ptr_t effectCombiner;
};

void SwapEffectCache(cEffectNodeSG& a, cEffectNodeSG& b);

}  // namespace Tavro::Document::Detail
