#pragma once
// Combines the automatic tone mask with the user's include mask into the
// 8-bit effect mask over a rectangle.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"

namespace Tavro::Document::Filters {

// effect = clamp(tone + trunc((include - 32767) * 255 / 32767), 0, 255);
// include 32767 passes the tone mask unchanged.
void mergeIncludeMask(const Tavro::Detail::RectT<int>& rect, DataStorage::DataChannel& effect,
                      const DataStorage::DataChannel& include, const DataStorage::DataChannel& tone);

// The offset an include value adds to the tone mask.
int includeOffset(int include);

}  // namespace Tavro::Document::Filters
