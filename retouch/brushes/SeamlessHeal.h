#pragma once
// Heals the cloned pixels of a clone-brush stroke into their surroundings:
// per colour channel, a Poisson solve whose guidance is the clone and whose
// boundary values are the pixels around the stroke as they were before it.

#include "core/ProgressData.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document::Filters {

// Rewrites the effect plane around strokeRect and returns the 64-aligned
// rectangle to copy from it into the output; empty when strokeRect is
// empty or the progress object was cancelled.
Tavro::Detail::RectT<int> SeamlessHeal(const Tavro::Detail::RectT<int>& strokeRect,
                                       const DataStorage::DataChannel& coverage, const DataStorage::PixelPlane& base,
                                       DataStorage::PixelPlane& effect, DataStorage::ProgressData* progress);

// Over rect, wherever the coverage is 0 the effect channel takes the base
// channel's value; whole tiles of coverage 0 share the base tile.
void restoreOutsideCoverage(const Tavro::Detail::RectT<int>& rect, const DataStorage::DataChannel& coverage,
                            const DataStorage::DataChannel& base, DataStorage::DataChannel& effect);

}  // namespace Tavro::Document::Filters
