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

// Readies the channel for a setData over all of rect, for the tile rows
// row0..row1 (of DataChannel::tileRange(rect)): each tile that rect covers
// whole and that the channel shares with others (a new channel's zero tile)
// is replaced by a private tile of zeros, so that the write finds its memory
// allocated and first touched. What those tiles held is lost (a new
// channel's read the same before): only ahead of a write of all of rect.
// Meant to run on other threads while the data is still on its way; no one
// else may use the channel meanwhile.
void prepareWrite(DataChannel& channel, const Tavro::Detail::RectT<int>& rect, uint32_t row0, uint32_t row1);

}  // namespace Tavro::DataStorage
