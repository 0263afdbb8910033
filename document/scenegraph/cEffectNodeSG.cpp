/*
 * Builds the cache entry of one layer effect and exchanges the contents of two entries.
 */
#include "document/scenegraph/cEffectNodeSG.h"

#include <utility>

namespace Tavro::Document::Detail {

cEffectNodeSG::cEffectNodeSG(const LayerEffect& e)
    : effectId(e.EffectId()), disabled(e.disabled != 0), layerAlpha(e.EffectKind() == 1 && e.NeedsLayerAlpha()) {}

// effectId is not exchanged, so each entry keeps its own identity.
void SwapEffectCache(cEffectNodeSG& a, cEffectNodeSG& b) {
  a.pyramid.swap(b.pyramid);
  std::swap(a.disabled, b.disabled);
  std::swap(a.layerAlpha, b.layerAlpha);
  a.effect.swap(b.effect);
  a.effectCombiner.swap(b.effectCombiner);
}

}  // namespace Tavro::Document::Detail
