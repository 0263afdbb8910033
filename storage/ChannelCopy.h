#pragma once
// Copies between channels, and between a channel and packed caller memory.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/Region.h"

#include <cstdint>

namespace Tavro::DataStorage {

// Copies srcRect of src so that its top-left lands on dstPoint of dst,
// converting the type when the channels differ. Whole aligned tiles are
// shared instead of copied. Parts outside either channel are skipped.
void copy(DataChannel& dst, const DataChannel& src, Tavro::Detail::RectT<int> srcRect,
          Tavro::Detail::PointT<int> dstPoint);

// Copies every member of region (destination coordinates); source pixel
// (x, y) lands on (x + offset.x, y + offset.y).
void copy(DataChannel& dst, const Tavro::Detail::Region& region, const DataChannel& src,
          Tavro::Detail::PointT<int> offset);

// Writes / reads rect (which must lie within the channel) from / into memory
// where element (x, y) is at data + (y - top) * stride + (x - left) * size.
void setData(DataChannel& channel, const Tavro::Detail::RectT<int>& rect, const void* data, int32_t stride);
void getData(const DataChannel& channel, const Tavro::Detail::RectT<int>& rect, void* data, int32_t stride);

}  // namespace Tavro::DataStorage
