#pragma once
// Outline of the pixels of an 8-bit mask above a threshold: boundary segments
// along pixel edges, joined into polylines, and thinned for small zooms.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <cstdint>
#include <vector>

namespace Tavro::DataStorage {

// Pixel (x, y) covers the square (x, y)-(x + 1, y + 1). Kind: 0 vertical with
// the inside to its right, 1 vertical with the inside to its left, 2
// horizontal with the inside below, 3 horizontal with the inside above; a
// zero-length vertical piece gets its vertical kind + 2. Bit 30 is the taken
// mark of chaining.
struct OutlineSegment {
  int32_t x0, y0, x1, y1;
  uint32_t kind;
};

// A separator (x == kSeparatorX, kind == kSeparatorKind) starts every
// polyline; its y is the index of the next separator (or the size of the
// vector after the last polyline).
struct OutlinePoint {
  int32_t x, y;
  uint32_t kind;
};

constexpr int32_t kSeparatorX = -777;
constexpr uint32_t kSeparatorKind = 0x80000000u;
constexpr uint32_t kSegmentTaken = 0x40000000u;

void outlineSegments(const DataChannel& channel, const Tavro::Detail::RectT<int>& rect, int threshold,
                     std::vector<OutlineSegment>& out);
int chainOutline(std::vector<OutlineSegment>& segments, std::vector<OutlinePoint>& out);
int simplifyOutline(std::vector<OutlinePoint>& out, const std::vector<OutlinePoint>& in, int polylines);

}  // namespace Tavro::DataStorage
