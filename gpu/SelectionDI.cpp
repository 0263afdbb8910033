/*
 * Finds the viewport areas that a selection outline needs repainted, and draws it. TestPaint
 * traces the source, lays the contours out for the current view and then collects the dirty boxes,
 * in that order, since each step reads the result of the one before. Boxes of an outline that is
 * gone wait in its erase list for the next TestPaint.
 */
#include "gpu/SelectionDI.h"

#include "gpu/FastViewport.h"
#include "storage/DataPyramid.h"

#include <cmath>

namespace Tavro::GPU {

SelectionDI::SelectionDI(FastViewport*, DataStorage::DataPyramid* s, const DPoint& o) : source(s), offset(o) {
  if (source && source->levelCount() > 0) channels = source->level(0).channelMask(DataStorage::kIdBits);
}

void SelectionDI::Invalidate(int) {
  outline.dirty = true;
  outline.Clear();
}

bool SelectionDI::TestPaint(FastViewport* vp, Region& dirty, const IRect& clip, bool, int* requests) {
  // Used when there is no outline to show: hands over the old boxes once and returns true if there
  // were any, even when all lie outside the clip.
  auto leftovers = [&]() {
    if (outline.erase.isEmpty()) return false;
    for (const IRect& r : outline.erase) {
      const IRect c = r.intersected(clip);
      if (!c.isEmpty()) dirty.add(c);
    }
    outline.erase.clear();
    return true;
  };
  if (!visible || !source || source->levelCount() == 0) return leftovers();
  // Stays set on the early returns below, so Intersects answers false until AddDirty finds
  // something inside the clip.
  busy = true;
  const DRect image = vp->MapViewportToImage(DRect(clip.left, clip.top, clip.right, clip.bottom), source);
  if (image.isEmpty()) return leftovers();
  outline.Trace(*source);
  if (outline.contours.empty()) return leftovers();
  const DataStorage::DataPyramid::Level& l = source->level(0);
  const IRect whole = IRect(RoundHalfAway(image.left), RoundHalfAway(image.top), RoundHalfAway(image.right),
                            RoundHalfAway(image.bottom))
                          .intersected(IRect(0, 0, l.width(), l.height()));
  if (whole.isEmpty()) return leftovers();
  const DPoint s = vp->ImageScale();
  const DPoint origin = vp->MapImageToViewport(DPoint{0, 0}, source);
  outline.Layout(whole, s.x, s.y, RoundHalfAway(origin.x), RoundHalfAway(origin.y));
  if (outline.AddDirty(dirty, clip)) {
    busy = false;
    // Counts as a repaint request, which keeps the animation going.
    if (requests) ++*requests;
  }
  return true;
}

bool SelectionDI::Intersects(const Region& region) {
  (void)region;
  return visible && !busy && source && source->levelCount() > 0;
}

void SelectionDI::Draw(FastViewport* vp, const Region& region) {
  outline.Draw(vp->Widget(), vp->Pattern4Texture(), region);
}

}  // namespace Tavro::GPU
