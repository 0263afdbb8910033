#pragma once
// Geometry shared by the matrix resamplers: the source bounds of a
// destination rectangle, how long a unit step becomes through a transform,
// and the release of the per-channel write cursors.

#include "core/DAffineTransform.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <vector>

namespace Tavro::DataStorage::Detail {

// A box of doubles that grows by points; every maximum from an added point
// lies 1e-5 beyond it, so a far edge landing on an integer k rounds up to
// k + 1.
struct GrowingBox {
  static constexpr double kDelta = static_cast<double>(1e-5f);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;

  GrowingBox() = default;
  // The box of a and b, b raised by delta where it equals a.
  GrowingBox(DPoint a, DPoint b);
  bool valid() const { return minX < maxX && minY < maxY; }
  void add(DPoint p);
};

// Integer bounds in the target space of m of rect mapped through m; a
// perspective that folds the rectangle falls back on the part that lands in
// clip. Not clipped. Non-finite bounds give an empty rectangle, and bounds
// beyond the range of int are limited to it.
Tavro::Detail::RectT<int> projectiveBounds(const Tavro::Detail::RectT<int>& rect, const Tavro::Detail::RectT<int>& clip,
                                           const DAffineTransform& m, const DAffineTransform& inverse);

void unitStepLengths(const DAffineTransform& m, double* lengthX, double* lengthY);

// Destroys each cursor in order and frees the storage.
void destroyTileCursors(std::vector<DataChannel::TileReadWrite>& cursors);

}  // namespace Tavro::DataStorage::Detail
