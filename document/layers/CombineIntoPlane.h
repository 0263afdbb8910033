#pragma once
// Blends a source plane whose alpha lives in a separate channel into a
// destination plane in place, with a blend mode and an opacity: the shapes
// layer composites its stroke over its gradient fill this way.

#include "document/combiner/WorkingPlane.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

namespace Tavro::Document {

void CombineIntoPlane(Tavro::DataStorage::PixelPlane& dst, Tavro::Detail::Region& region,
                      Tavro::DataStorage::ChannelSet channels, const Tavro::DataStorage::PixelPlane& source,
                      const Tavro::DataStorage::DataChannel* sourceAlpha,
                      const Tavro::Detail::PointT<int>& sourceOffset,
                      const Tavro::Detail::PointT<int>& sourceAlphaOffset, int mode, bool keepAlpha,
                      WorkingPlaneCache& cache, int dissolveSeed, float opacity);

// The mode dispatch: a dissolve channel, when given, receives the dissolved
// source alpha for mode 3 and stands in for it.
void CombineWithMode(Tavro::DataStorage::PixelPlane& dst, const Tavro::Detail::Region& region,
                     Tavro::DataStorage::ChannelSet channels, const Tavro::DataStorage::PixelPlane& backdrop,
                     const Tavro::DataStorage::DataChannel* backdropAlpha, const Tavro::DataStorage::PixelPlane& source,
                     float opacity, const Tavro::DataStorage::DataChannel* sourceAlpha,
                     Tavro::DataStorage::DataChannel* dissolve, const Tavro::Detail::PointT<int>& sourceOffset,
                     const Tavro::Detail::PointT<int>& sourceAlphaOffset, int mode, bool keepAlpha,
                     WorkingPlaneCache& cache, int dissolveSeed);

}  // namespace Tavro::Document
