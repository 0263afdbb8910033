#pragma once
// Helpers on rectangle lists shared by the channel regions, the pyramid and
// the processing drivers.

#include "storage/Geometry.h"
#include "storage/Region.h"

namespace Tavro::DataStorage::Detail {

// Removes r from every member of the region's list; true when anything changed.
bool clipRects(Tavro::Detail::Region& region, const Tavro::Detail::RectT<int>& r);

// Clips the members to the bounding box moved edge by edge by the margins.
void offsetRects(Tavro::Detail::Region& region, int left, int top, int right, int bottom);

// a minus b as up to four bands (top, left, right, bottom) written to out.
int subtractRect(const Tavro::Detail::RectT<int>& a, const Tavro::Detail::RectT<int>& b,
                 Tavro::Detail::RectT<int> out[4]);

}  // namespace Tavro::DataStorage::Detail
