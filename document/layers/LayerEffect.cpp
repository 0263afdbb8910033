/*
 * Supplies the defaults a concrete effect inherits: no changes reported, nothing rendered, and a
 * new combiner on each call.
 */
#include "document/layers/LayerEffect.h"

namespace Tavro::Document {

void LayerEffect::MapChanges(const Rect&, uint32_t, Tavro::DataStorage::ChannelRegions&) const {}

// An effect that reads pixels outside the area it writes has to override this and return a larger
// rectangle.
LayerEffect::Rect LayerEffect::NeededRect(const Rect& request, float) const {
  return request;
}

void LayerEffect::Render(const Tavro::DataStorage::ChannelRegions&, const Tavro::DataStorage::DataChannel*,
                         Tavro::DataStorage::PixelPlane&, const Rect&, const std::atomic<uint32_t>&, float,
                         WorkingCaches&) {}

LayerCombiner::ptr_t LayerEffect::MakeCombiner() const {
  return LayerCombiner::ptr_t(new LayerCombiner);
}

}  // namespace Tavro::Document
