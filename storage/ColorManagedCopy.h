#pragma once
// Copies between planes whose colour spaces differ: the colour and index
// channels go through a colour-management conversion, alpha and extra
// channels are copied as they are. Planes that share their colour space
// take the plain plane copy.

#include "storage/CMMInterface.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

namespace Tavro::DataStorage {

void copy(PixelPlane& dst, const PixelPlane& src, const Tavro::Detail::RectT<int>& srcRect,
          const Tavro::Detail::PointT<int>& dstPoint);
// Region in source coordinates; source (x, y) lands on (x + offset.x, y + offset.y).
void copy(PixelPlane& dst, const PixelPlane& src, const Tavro::Detail::Region& region,
          const Tavro::Detail::PointT<int>& offset);

namespace Detail {
void copyConverted(PixelPlane& dst, const PixelPlane& src, CMM::cProcessing& conversion,
                   const Tavro::Detail::RectT<int>& srcRect, const Tavro::Detail::PointT<int>& dstPoint);
}

}  // namespace Tavro::DataStorage
