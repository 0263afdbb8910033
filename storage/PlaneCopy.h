#pragma once
// Copies between planes, from a single channel or a pyramid's full-size
// level into a plane, and fills of planes with one pixel. A ChannelId that
// either side lacks is skipped, never created; the destination's channels
// are made private before they are written.

#include "storage/ChannelRegions.h"
#include "storage/DataPyramid.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

namespace Tavro::DataStorage {

using PlaneRect = Tavro::Detail::RectT<int>;
using PlanePoint = Tavro::Detail::PointT<int>;

void copy(PixelPlane& dst, const PixelPlane& src, ChannelSet mask, const PlaneRect& srcRect,
          const PlanePoint& dstPoint);
void copy(PixelPlane& dst, DataPyramid& src, ChannelSet mask, const PlaneRect& srcRect, const PlanePoint& dstPoint);
void copyChannel(PixelPlane& dst, const DataChannel& src, int id, const PlaneRect& srcRect, const PlanePoint& dstPoint);
// Region in source coordinates; source (x, y) lands on (x + offset.x, y + offset.y).
void copy(PixelPlane& dst, const PixelPlane& src, ChannelSet mask, const Tavro::Detail::Region& region,
          const PlanePoint& offset);
// Region in destination coordinates.
void copy(PixelPlane& dst, const Tavro::Detail::Region& region, const PixelPlane& src, ChannelSet mask,
          const PlanePoint& offset);
void copyChannel(PixelPlane& dst, const Tavro::Detail::Region& region, const DataChannel& src, int id,
                 const PlanePoint& offset);
// Into a channel the caller owns; written directly.
void copyChannelRegion(DataChannel& dst, const Tavro::Detail::Region& region, const PixelPlane& src, int id,
                       const PlanePoint& offset);
void copyRegion(PixelPlane& dst, const ChannelRegions& regions, const PixelPlane& src, const PlanePoint& offset);

// The pixel is in the given format; null fills with zeros.
void fill(PixelPlane& plane, const PlaneRect& rect, const void* pixel, const PixelFormat& format);
void fillRegion(PixelPlane& plane, const Tavro::Detail::Region& region, const void* pixel, const PixelFormat& format);
void fill(PixelPlane& plane, const ChannelRegions& regions, const void* pixel, const PixelFormat& format);

namespace Detail {
// Whole matching planes: the destination becomes a copy of the source
// (channels, palette and profile shared).
bool shareWholePlane(PixelPlane& dst, const PixelPlane& src, ChannelSet mask, const PlaneRect& r, const PlanePoint& p);
bool shareWholeLevel(PixelPlane& dst, DataPyramid::Level& level, ChannelSet mask, const PlaneRect& r,
                     const PlanePoint& p);
}  // namespace Detail

}  // namespace Tavro::DataStorage
