#pragma once
// Reduces a layer's working alpha by its Blend If ranges before the layer is
// combined.

#include "document/combiner/LayerCombinerFilter.h"

#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

namespace Tavro::Document::Detail {

// The colour model comes from thisLayer (grey and Lab test one channel, RGB
// the average, CMYK black less the average ink); the member from the
// alpha's type. ThisLayer runs over thisLayer's channels, then
// UnderlyingLayer over underlying's same channels; a full range is skipped.
// Other models and types leave the alpha as it is.
void ApplyBlendIf(const LayerCombinerFilter& filter, Tavro::DataStorage::DataChannel* alpha,
                  const Tavro::Detail::Region& region, const Tavro::DataStorage::PixelPlane& thisLayer,
                  const Tavro::Detail::PointT<int>& thisOffset, const Tavro::DataStorage::PixelPlane& underlying,
                  const Tavro::Detail::PointT<int>& underlyingOffset);

}  // namespace Tavro::Document::Detail
