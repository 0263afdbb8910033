#pragma once
// Renders a gradient into every channel of a plane over a region, only where
// the mask (when given) is not zero. The geometry is in level-0 pixels and
// is scaled by 0.5^level. An unsupported plane or mask type renders nothing.

#include "core/ProgressData.h"
#include "document/layers/sGradient.h"
#include "document/layers/sGradientGeometry.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

namespace Tavro::Document {

void FillGradient(Tavro::DataStorage::PixelPlane& plane, const sGradient& gradient,
                  const Private::sGradientGeometry& geometry, const Tavro::Detail::Region& region,
                  const Tavro::DataStorage::DataChannel* mask, int level, Tavro::DataStorage::ProgressData* progress);

}  // namespace Tavro::Document
