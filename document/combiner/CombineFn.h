#pragma once
// The one signature of every blend mode's combine function, and the free
// functions that have it. A combine function blends a source plane onto a
// backdrop plane over a region, channel by channel, with the blend families'
// operations, and ends with the alpha step (CombineAlpha).

#include "document/combiner/WorkingPlane.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

namespace Tavro::Document {

// (dst, region, channels, backdrop, backdropAlpha, source, sourceAlpha,
//  sourceOffset, sourceAlphaOffset, opacity, cache). Destination pixel
// (x, y) reads source pixel (x - offset.x, y - offset.y). Only the
// component modes use the cache.
using CombineFn =
    void (*)(Tavro::DataStorage::PixelPlane& dst, const Tavro::Detail::Region& region,
             const Tavro::DataStorage::ChannelSet& channels, const Tavro::DataStorage::PixelPlane& backdrop,
             const Tavro::DataStorage::DataChannel* backdropAlpha, const Tavro::DataStorage::PixelPlane& source,
             const Tavro::DataStorage::DataChannel* sourceAlpha, const Tavro::Detail::PointT<int>* sourceOffset,
             const Tavro::Detail::PointT<int>* sourceAlphaOffset, float opacity, WorkingPlaneCache* cache);

#define TAVRO_COMBINE_FN(Name)                                                                                  \
  void Name(Tavro::DataStorage::PixelPlane& dst, const Tavro::Detail::Region& region,                           \
            const Tavro::DataStorage::ChannelSet& channels, const Tavro::DataStorage::PixelPlane& backdrop,     \
            const Tavro::DataStorage::DataChannel* backdropAlpha, const Tavro::DataStorage::PixelPlane& source, \
            const Tavro::DataStorage::DataChannel* sourceAlpha, const Tavro::Detail::PointT<int>* sourceOffset, \
            const Tavro::Detail::PointT<int>* sourceAlphaOffset, float opacity, WorkingPlaneCache* cache)

// Separable modes (SeparableCombine.cpp).
TAVRO_COMBINE_FN(CombineNormal);
TAVRO_COMBINE_FN(CombineDissolve);
TAVRO_COMBINE_FN(CombineDarken);
TAVRO_COMBINE_FN(CombineMultiply);
TAVRO_COMBINE_FN(CombineColorBurn);
TAVRO_COMBINE_FN(CombineLinearBurn);
TAVRO_COMBINE_FN(CombineLighten);
TAVRO_COMBINE_FN(CombineScreen);
TAVRO_COMBINE_FN(CombineColorDodge);
TAVRO_COMBINE_FN(CombineLinearDodge);
TAVRO_COMBINE_FN(CombineOverlay);
TAVRO_COMBINE_FN(CombineSoftLight);
TAVRO_COMBINE_FN(CombineHardLight);
TAVRO_COMBINE_FN(CombineLinearLight);
TAVRO_COMBINE_FN(CombineVividLight);
TAVRO_COMBINE_FN(CombinePinLight);
TAVRO_COMBINE_FN(CombineHardMix);
TAVRO_COMBINE_FN(CombineDifference);
TAVRO_COMBINE_FN(CombineExclusion);
TAVRO_COMBINE_FN(CombineSubtract);
TAVRO_COMBINE_FN(CombineDivide);
// Component modes (DarkerLighterColor.cpp, HueSaturation.cpp, ColorLuminosity.cpp).
TAVRO_COMBINE_FN(CombineDarkerColor);
TAVRO_COMBINE_FN(CombineLighterColor);
TAVRO_COMBINE_FN(CombineHue);
TAVRO_COMBINE_FN(CombineSaturation);
TAVRO_COMBINE_FN(CombineColor);
TAVRO_COMBINE_FN(CombineLuminosity);

}  // namespace Tavro::Document
