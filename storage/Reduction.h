#pragma once
// Resampling one channel into another of the same type: halving by 2x2
// averages or picks, and nearest-neighbour copies at any scale.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"

namespace Tavro::DataStorage {

class ProgressData;

namespace Detail {

// dstRect must be (S.left / 2, S.top / 2, (S.right + 1) / 2, (S.bottom + 1) / 2).
bool reduceHalf(DataChannel& dst, const DataChannel& src, const Tavro::Detail::RectT<int>& dstRect,
                const Tavro::Detail::RectT<int>& srcRect, ProgressData* progress = nullptr);
// One sample of each block instead of the average (index images).
bool reduceHalfPick(DataChannel& dst, const DataChannel& src, const Tavro::Detail::RectT<int>& dstRect,
                    const Tavro::Detail::RectT<int>& srcRect, ProgressData* progress = nullptr);

}  // namespace Detail

// Nearest neighbour with pixel-centre alignment; elements whose source lies
// outside the source channel keep their values.
bool copyScaled(DataChannel& dst, const DataChannel& src, const Tavro::Detail::RectT<int>& dstRect,
                const Tavro::Detail::RectT<int>& srcRect, ProgressData* progress = nullptr);

}  // namespace Tavro::DataStorage
