#include "document/layers/LayerCombiner.h"

namespace Tavro::Document {

LayerCombiner::LayerCombiner() { setObjectName(QStringLiteral("LayerCombiner")); }

LayerCombiner::LayerCombiner(const LayerCombiner& other)
    : Scriptable(other), opacity(other.opacity), mode(other.mode) {}

LayerCombiner* LayerCombiner::Clone() const { return new LayerCombiner(*this); }

}  // namespace Tavro::Document
