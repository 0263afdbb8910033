#pragma once
// Helpers on rectangle lists shared by the channel regions, the pyramid and
// the processing drivers.

#include "storage/Geometry.h"
#include "storage/Region.h"

namespace Tavro::DataStorage::Detail {

// Removes r from every member of the region's list; true when anything changed.
bool clipRects(Tavro::Detail::Region& region, const Tavro::Detail::RectT<int>& r);

// Moves the region's outline by one margin per side: positive left/top and
// negative right/bottom shrink (clipping to the moved bounding box), the
// opposite signs grow every member. A lone member just moves its edges.
Tavro::Detail::Region& offsetRects(Tavro::Detail::Region& region, int left, int top, int right, int bottom);

// a minus b as up to four bands (top, left, right, bottom) written to out.
int subtractRect(const Tavro::Detail::RectT<int>& a, const Tavro::Detail::RectT<int>& b,
                 Tavro::Detail::RectT<int> out[4]);

}  // namespace Tavro::DataStorage::Detail
