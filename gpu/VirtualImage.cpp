/*
 * Paints a pyramid through a texture grid: each pass picks the level for the zoom, works out which
 * tiles the clip needs and has the grid prepare them. TestPaint() comes first, since it lays out
 * the grid that Draw() paints from and sets the rectangle that Intersects() tests. Update() passes
 * the source's changed rectangles on to the grid between passes.
 */
#include "gpu/VirtualImage.h"

#include "gpu/CacheEntry.h"
#include "gpu/FastViewport.h"
#include "gpu/GPULog.h"
#include "gpu/ImagePrograms.h"
#include "storage/DataPyramid.h"

#include <algorithm>
#include <cmath>

namespace Tavro::GPU {

namespace {
// Tiles are 128 pixels a side: shifting by 7 divides by that, and adding 127 first rounds up.
constexpr int kNodeShift = 7;
constexpr int kNodeRound = 127;
}  // namespace

VirtualImage::VirtualImage(FastViewport*, DataStorage::DataPyramid* s, const DPoint& o, int mode, float op)
    : source(s), offset(o), drawMode(mode), opacity(op) {
  if (source && source->levelCount() > 0) channels = source->level(0).channelMask(DataStorage::kIdBits);
  CheckBaseOffset();
}

VirtualImage::~VirtualImage() = default;

void VirtualImage::CheckBaseOffset() {
  // An offset set while the mode is 0 is lost, so to leave mode 0 with an offset, set the mode
  // first.
  if (drawMode != 0) return;
  if (std::fabs(offset.x) > kViewEpsilon || std::fabs(offset.y) > kViewEpsilon) {
    qCCritical(DataView::logCategory(), "At base image, offset not allowed\n");
    offset = {0, 0};
  }
}

void VirtualImage::SetOffset(const DPoint& o) {
  offset = o;
  CheckBaseOffset();
}

void VirtualImage::SetDrawMode(int mode) {
  drawMode = mode;
  CheckBaseOffset();
}

bool VirtualImage::TestPaint(FastViewport* vp, Region& dirty, const IRect& clip, bool, int*) {
  // Cleared up front so that an early return does not leave the last pass's rectangle behind.
  drawn = IRect();
  if (!visible || !source || source->levelCount() == 0) return false;
  const DRect image = vp->MapViewportToImage(DRect(clip.left, clip.top, clip.right, clip.bottom), source);
  if (image.isEmpty()) return false;
  if (!grid.CacheEntry(source, channels, vp->MonitorProfile())) return false;
  // The level and filters go by device pixels: on a scaled screen the
  // picture has more of them than its zoom says.
  const double deviceZoom = vp->DeviceZoom();
  double residual = deviceZoom;
  const int level = source->levelForScale(residual);
  // Level n is reduced by 2^n, so image coordinates are divided by k: at level 2, 10.5..50 becomes
  // 2..13 after rounding outwards.
  const double k = double(1 << level);
  const DataStorage::DataPyramid::Level& l = source->level(level);
  const IRect lr = IRect(int(std::floor(image.left / k)), int(std::floor(image.top / k)),
                         int(std::ceil(image.right / k)), int(std::ceil(image.bottom / k)))
                       .intersected(IRect(0, 0, l.width(), l.height()));
  if (lr.isEmpty()) return false;
  const DPoint s = vp->ImageScale();
  const DPoint origin = vp->MapImageToViewport(DPoint{0, 0}, source);
  // One level pixel stands for k image pixels, so the scale grows by k.
  const double scale[2] = {s.x * k, s.y * k};
  const double transform[9] = {scale[0], 0, 0, 0, scale[1], 0, origin.x, origin.y, 1};
  // Half-open tile range: level pixels 130..300 give 1..3, which is tiles 1 and 2.
  IRect range(lr.left >> kNodeShift, lr.top >> kNodeShift, (lr.right + kNodeRound) >> kNodeShift,
              (lr.bottom + kNodeRound) >> kNodeShift);
  range.right = std::max(range.right, range.left + 1);
  range.bottom = std::max(range.bottom, range.top + 1);
  const uint32_t flags = source->smoothingFlags();
  const uint32_t magMode = (flags >> 1) & 1;
  uint32_t minMode = 0;
  // Smoothing on reduction applies only below one device pixel per image pixel; the palette, if
  // there is one, chooses the mode.
  if (deviceZoom < 1 && flags != 0) minMode = source->palette() ? source->palette()->attribute() : 1;
  const DPoint phase = vp->DevicePhase();
  grid.SetPixelGrid(vp->PixelRatio(), phase.x, phase.y);
  // The grid refreshes a limited number of tiles per frame; a nonzero result asks for another
  // pass.
  if (grid.Prepare(range, level, scale, transform, minMode, magMode, drawMode != 0) != 0) vp->Repaint(1);
  double x0, y0, x1, y1;
  cTextureGrid::TransformPoint(transform, lr.left, lr.top, x0, y0);
  cTextureGrid::TransformPoint(transform, lr.right, lr.bottom, x1, y1);
  // Min and max keep the rectangle ordered even if a scale is negative.
  drawn = IRect(int(std::floor(std::min(x0, x1))), int(std::floor(std::min(y0, y1))), int(std::ceil(std::max(x0, x1))),
                int(std::ceil(std::max(y0, y1))));
  if (!clip.isEmpty()) drawn = drawn.intersected(clip);
  grid.AddUndrawn(dirty, clip);
  return true;
}

bool VirtualImage::Intersects(const Region& region) {
  return visible && RegionMeets(region, drawn);
}

void VirtualImage::Draw(FastViewport* vp, const Region& region) {
  DrawGridTiles(vp, grid, drawMode, opacity, region);
}

void VirtualImage::Update(int transaction) {
  // Without an entry no rectangles are passed on; the grid just keeps the recheck flag and the
  // transaction.
  if (!grid.HasEntry()) {
    grid.recheck = true;
    grid.transaction = transaction;
    return;
  }
  if (!grid.recheck)
    grid.entry->NoteUpdate(transaction);
  else
    grid.transaction = transaction;
  grid.InvalidateRects(source->changedRegion().rects());
}

}  // namespace Tavro::GPU
