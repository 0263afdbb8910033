#pragma once
// The rectangle-list operations of the processing drivers: offsetRects,
// subtractRect and clipRects (shared with the storage) and the cutting of a
// rectangle at the tile lines of one, two or three inputs.

#include "storage/Geometry.h"
#include "storage/RectList.h"
#include "storage/Region.h"

namespace Tavro::DataStorage::Detail {

// Appends to out, from out[count], the pieces of a that each lie inside one
// 64x64 tile of every input: top-left cell first, then the rest of its row,
// then the following rows. areas are the processed box in each input's
// coordinates, offsets the input position minus the destination position.
// At most (k + 1)^2 pieces for a rectangle inside one destination tile.
void splitByInputTiles(const Tavro::Detail::RectT<int>& a, Tavro::Detail::RectT<int>* out, int& count,
                       const Tavro::Detail::RectT<int>& clip, const Tavro::Detail::RectT<int> (&areas)[1],
                       const Tavro::Detail::PointT<int> (&offsets)[1]);
void splitByInputTiles(const Tavro::Detail::RectT<int>& a, Tavro::Detail::RectT<int>* out, int& count,
                       const Tavro::Detail::RectT<int>& clip, const Tavro::Detail::RectT<int> (&areas)[2],
                       const Tavro::Detail::PointT<int> (&offsets)[2]);
void splitByInputTiles(const Tavro::Detail::RectT<int>& a, Tavro::Detail::RectT<int>* out, int& count,
                       const Tavro::Detail::RectT<int>& clip, const Tavro::Detail::RectT<int> (&areas)[3],
                       const Tavro::Detail::PointT<int> (&offsets)[3]);

}  // namespace Tavro::DataStorage::Detail
