#pragma once
// The clone half of a clone-brush stroke: brings the clone source under the
// newly painted area into the effect plane, by a plain offset copy or by a
// warp through scale and flips done at most once per tile per stroke.

#include "retouch/brushes/StrokeContext.h"

#include <QPoint>

#include <cstdint>

namespace Tavro::Document::Filters {

struct CloneParams {
  int32_t flips = 0;  // bit 0 horizontal, bit 1 vertical
  float scale = 1.0f;
  QPoint source;
  QPoint anchor;
};

// Clone flip bits.
constexpr int32_t kFlipHorizontal = 1;
constexpr int32_t kFlipVertical = 2;

// The rectangle is (left, top) to (right, bottom), exclusive.
void CloneSourceTransfer(StrokeContext& ctx, int32_t strokeId, QPoint topLeft, QPoint bottomRight,
                         const DataStorage::PixelPlane& base, DataStorage::PixelPlane& effect);

// Fills rect of the effect plane by sampling the base through the clone map
// p -> S + F (p - A) / s.
void warpCloneSource(const Tavro::Detail::RectT<int>& rect, const CloneParams& params,
                     const DataStorage::PixelPlane& base, DataStorage::PixelPlane& effect);

// Resets the per-stroke transfer state for an image of the given size.
void beginCloneStroke(StrokeContext& ctx, int width, int height);

}  // namespace Tavro::Document::Filters
