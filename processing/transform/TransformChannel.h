#pragma once
// Renders one channel through a 3x3 matrix that maps destination
// coordinates to source coordinates: every element of the destination
// rectangle takes the source's value where the matrix sends its centre, by
// nearest, bilinear or bicubic sampling. Elements the source does not reach
// keep the outside value (zero).

#include "core/DAffineTransform.h"
#include "core/ProgressData.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"

namespace Tavro::DataStorage {

enum TransformMode { kTransformNearest = 0, kTransformBilinear = 1, kTransformBicubic = 2 };

// False when cancelled. Modes other than 1 and 2 sample the nearest
// element; channel types other than 8-bit, 16-bit and float render nothing.
bool transformChannel(const DataChannel& source, DataChannel& destination, const Tavro::Detail::RectT<int>& srcClip,
                      const Tavro::Detail::RectT<int>& dstRect, const DAffineTransform& m, int mode,
                      ProgressData* progress);

}  // namespace Tavro::DataStorage
