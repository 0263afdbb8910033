#pragma once
// Anything a fast viewport draws: asked before each paint what it covers,
// then drawn inside the repaint region.

#include "gpu/ViewTypes.h"
#include "storage/Region.h"

namespace Tavro::GPU {

class FastViewport;
class ClipperItem;

class DrawItemGPU {
public:
  using Region = Tavro::Detail::Region;

  DrawItemGPU() = default;
  DrawItemGPU(const DrawItemGPU&) = delete;
  DrawItemGPU& operator=(const DrawItemGPU&) = delete;
  virtual ~DrawItemGPU() = default;

  // Prepares the item for this frame and adds the viewport areas it must
  // repaint; true when it covers anything.
  virtual bool TestPaint(FastViewport* viewport, Region& dirty, const IRect& clip, bool timerTick,
                         int* repaintRequests) = 0;
  virtual bool Intersects(const Region& region) = 0;
  virtual void Draw(FastViewport* viewport, const Region& region) = 0;
  virtual bool HasGPUObjects() = 0;
  virtual void ReleaseGPUObjects(FastViewport* viewport) = 0;
  virtual ClipperItem* Clipper() = 0;
};

// Whether any member of the region overlaps r (the region's cached box is
// not needed, so a const region will do).
bool RegionMeets(const Tavro::Detail::Region& region, const IRect& r);

}  // namespace Tavro::GPU
