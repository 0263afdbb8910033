#pragma once
// Smallest rectangle holding every non-zero element of a channel inside a
// given rectangle.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"

namespace Tavro::DataStorage {

// The rectangle is clipped to the channel first. An empty clipped rectangle
// or an unsupported type gives (0, 0, 0, 0); no non-zero element gives the
// clipped rectangle inside out (right, bottom, left, top).
Tavro::Detail::RectT<int> nonZeroBounds(const DataChannel& channel, const Tavro::Detail::RectT<int>& rect);

}  // namespace Tavro::DataStorage
