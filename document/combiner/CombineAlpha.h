#pragma once
// The alpha step that ends every combine function: the union of the
// backdrop alpha and the source alpha at the layer's opacity.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

namespace Tavro::Document {

// Nothing without ChannelId 13 in channels; otherwise dst's alpha over the
// region becomes ab + k as - k ab as (k = opacity), reading the backdrop
// alpha at (0, 0) and the source alpha at sourceAlphaOffset. dst must then
// hold an alpha channel.
void CombineAlpha(Tavro::DataStorage::PixelPlane& dst, const Tavro::Detail::Region& region,
                  const Tavro::DataStorage::ChannelSet& channels, const Tavro::DataStorage::DataChannel* backdropAlpha,
                  const Tavro::DataStorage::DataChannel* sourceAlpha,
                  const Tavro::Detail::PointT<int>& sourceAlphaOffset, float opacity);

}  // namespace Tavro::Document
