#pragma once
// Mirrored copy of a channel rectangle to a point of another (or the same)
// channel.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <QFlags>

namespace Tavro {

enum eFlipMode {
  eFlipLeftRight = 1,  // columns reversed
  eFlipTopBottom = 2,  // rows reversed
};
Q_DECLARE_FLAGS(FlipModes, eFlipMode)

namespace DataStorage {

// Destination pixel (X + i, Y + j) receives source pixel (L + i, T + j), or
// column R - 1 - i with eFlipLeftRight, row B - 1 - j with eFlipTopBottom.
// Both rectangles are clipped to their channels; overlapping rectangles of
// one channel are copied through a temporary.
void flipCopy(DataChannel& dst, const DataChannel& src, Tavro::Detail::RectT<int> srcRect,
              Tavro::Detail::PointT<int> dstPoint, QFlags<eFlipMode> flags);

}  // namespace DataStorage
}  // namespace Tavro

Q_DECLARE_OPERATORS_FOR_FLAGS(Tavro::FlipModes)
