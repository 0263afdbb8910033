/*
 * Copies and fills planes one channel at a time, after clipping the rectangles and skipping ids
 * that a plane lacks. The plane-to-plane copies by rectangle or single region first try to share
 * the whole source, which moves no pixels; otherwise they clip, fetch a private destination
 * channel and hand the matching rectangles to the channel copy. Region copies differ in whose
 * coordinates the region uses, and that decides which side it is clipped against. Fills go through
 * one helper that converts the pixel's value to the channel's type before the rectangles are
 * visited.
 */
#include "storage/PlaneCopy.h"

#include "storage/ChannelCopy.h"
#include "storage/ConvertMemory.h"
#include "storage/TileGrid.h"

#include <algorithm>

namespace Tavro::DataStorage {

namespace {

using Rect = PlaneRect;
using Point = PlanePoint;
using Region = Tavro::Detail::Region;

using TileGrid::clipTo;

Point moved(const Point& a, const Point& o) {
  return Point(a.x + o.x, a.y + o.y);
}

// The bounding box without touching the region's cache.
Rect boundsOf(const Region& region) {
  // Empty rectangles are skipped so that their position cannot stretch the box. Without a
  // non-empty one the default rectangle is returned, and callers test the result with isEmpty.
  Rect b;
  bool first = true;
  for (const Rect& r : region) {
    if (r.isEmpty()) continue;
    b = first ? r : b.united(r);
    first = false;
  }
  return b;
}

template <class F>
void forEachId(ChannelSet mask, F f) {
  // Starts at the lowest set bit: mask 0b1010 visits ids 1 and 3. A zero mask starts at 32,
  // because __builtin_ctz is undefined for 0. Bits from kPlaneIdEnd upwards are ignored.
  for (int id = mask ? __builtin_ctz(mask) : 32; id < kPlaneIdEnd; ++id)
    if (mask & (1u << id)) f(id);
}

// D at the point, clipped to the destination when the source has a size.
Rect placed(const Rect& r, const Point& p, int w, int h) {
  // A 50 x 40 source placed at (80, 10) in a 100 x 100 plane covers (80, 10) to (130, 50) and is
  // clipped to (80, 10) to (100, 50).
  Rect d(p.x, p.y, p.x + r.width(), p.y + r.height());
  if (r.width() >= 1 && r.height() >= 1) d = clipTo(d, w, h);
  return d;
}

// The fill value of one format entry in the channel's type; null for zeros.
const void* fillValue(const void* pixel, const PixelFormat& f, int id, int channelType, uint8_t* buffer) {
  // The result points either into the caller's pixel or into buffer, so it is good only until
  // buffer is used again.
  if (!pixel) return nullptr;
  const int i = f.position(id);
  const void* v = static_cast<const uint8_t*>(pixel) + f.offsets[i];
  if (f.channels[i].type == channelType) return v;
  convertMemory(buffer, v, channelType, f.channels[i].type, 1);
  return buffer;
}

// rectsOf gets the channel id and a callback that fills one rectangle. It must call that back
// before returning, since the value may sit in the buffer that the next entry reuses.
template <class RectsOf>
void fillWith(PixelPlane& plane, const void* pixel, const PixelFormat& format, RectsOf rectsOf) {
  uint8_t buffer[8];
  for (int i = 0; i < format.count; ++i) {
    const int id = format.channels[i].id;
    if (id == 0 || id >= kPlaneIdEnd || !plane.hasChannel(id)) continue;
    DataChannel* ch = plane.writableChannel(id);
    const void* v = fillValue(pixel, format, id, ch->type(), buffer);
    rectsOf(id, [&](const Rect& r) { ch->fill(r, v); });
  }
}

}  // namespace

namespace Detail {

bool shareWholePlane(PixelPlane& d, const PixelPlane& s, ChannelSet m, const Rect& r, const Point& p) {
  // Assignment replaces the destination completely, so the rectangle must be the full source and
  // both planes must be equal in size.
  if (r != Rect(0, 0, s.width(), s.height()) || s.width() != d.width() || s.height() != d.height() || p != Point(0, 0))
    return false;
  // Common type 0 says nothing about the single channels, so such planes take the ordinary path.
  // Palettes need only be present or absent on both sides; the destination ends up with the
  // source's.
  const int t = s.channelType(0);
  if (t == 0 || t != d.channelType(0) || s.profile() != d.profile() || bool(s.palette()) != bool(d.palette()))
    return false;
  // Both planes must have exactly the channels asked for. With an RGB mask and a further channel
  // in the destination, sharing would lose that channel.
  if (s.channelMask(kPlaneIdBits) != m || d.channelMask(kPlaneIdBits) != m) return false;
  d = s;
  return true;
}

bool shareWholeLevel(PixelPlane& d, DataPyramid::Level& l, ChannelSet m, const Rect& r, const Point& p) {
  if (r != l.bounds() || l.width() != d.width() || l.height() != d.height() || p != Point(0, 0)) return false;
  const int t = l.channelType(0);
  if (t == 0 || t != d.channelType(0) || l.profile() != d.profile() || bool(l.palette()) != bool(d.palette()))
    return false;
  if (l.channelMask(kIdBits) != m || d.channelMask(kIdBits) != m) return false;
  // Takes channels, palette and profile from the level; the level's channels are first requested
  // over its full bounds.
  d = l;
  return true;
}

}  // namespace Detail

void copy(PixelPlane& dst, const PixelPlane& src, ChannelSet mask, const Rect& r, const Point& p) {
  if (Detail::shareWholePlane(dst, src, mask, r, p)) return;
  const Rect d = placed(r, p, dst.width(), dst.height());
  if (d.isEmpty() || mask == 0) return;
  // Applies the clipping to the source as well. Copying (0, 0) to (50, 40) to the point (-10, 0)
  // leaves (0, 0) to (40, 40) in the destination, which moves back to (10, 0) to (50, 40) in the
  // source.
  const Rect s = d.translated(r.left - p.x, r.top - p.y);
  forEachId(mask, [&](int id) {
    if (!dst.hasChannel(id) || !src.hasChannel(id)) return;
    // The writable channel is fetched before the source's. If both planes are the same object,
    // this call may replace the channel, and a pointer taken earlier would be the old one.
    DataChannel* w = dst.writableChannel(id);
    copy(*w, *src.channel(id), s, d.topLeft());
  });
}

void copy(PixelPlane& dst, DataPyramid& src, ChannelSet mask, const Rect& r, const Point& p) {
  if (src.levelCount() == 0) return;
  DataPyramid::Level& l0 = src.level(0);
  if (Detail::shareWholeLevel(dst, l0, mask, r, p)) return;
  const Rect d = placed(r, p, dst.width(), dst.height());
  if (d.isEmpty() || mask == 0) return;
  const Rect s = d.translated(r.left - p.x, r.top - p.y);
  forEachId(mask, [&](int id) {
    if (!dst.hasChannel(id) || !l0.hasChannel(id)) return;
    // Asks the level only for the part that is needed. If the destination shares this channel, the
    // next line gives the destination a copy and leaves the level's alone.
    DataChannel* from = l0.channel(s, id);
    DataChannel* w = dst.writableChannel(id);
    copy(*w, *from, s, d.topLeft());
  });
}

void copyChannel(PixelPlane& dst, const DataChannel& src, int id, const Rect& r, const Point& p) {
  // The id is checked here because hasChannel indexes the slots without a range test.
  if (id < 0 || id >= kPlaneIdEnd || !dst.hasChannel(id)) return;
  const Rect d = placed(r, p, dst.width(), dst.height());
  if (d.isEmpty()) return;
  const Rect s = d.translated(r.left - p.x, r.top - p.y);
  copy(*dst.writableChannel(id), src, s, d.topLeft());
}

void copy(PixelPlane& dst, const PixelPlane& src, ChannelSet mask, const Region& region, const Point& o) {
  // A single rectangle without an offset may be the whole plane. Its own corner is passed as the
  // target point, so sharing is possible only if it starts at (0, 0).
  if (region.size() == 1 && o == Point(0, 0)) {
    const Rect r = region.rects()[0];
    if (Detail::shareWholePlane(dst, src, mask, r, r.topLeft())) return;
  }
  // Tested before a writable channel is requested, so a region that misses the destination does
  // not cause shared channels to be copied.
  if (clipTo(boundsOf(region).translated(o.x, o.y), dst.width(), dst.height()).isEmpty() || mask == 0) return;
  forEachId(mask, [&](int id) {
    if (!dst.hasChannel(id) || !src.hasChannel(id)) return;
    DataChannel* w = dst.writableChannel(id);
    const DataChannel* from = src.channel(id);
    for (const Rect& r : region) {
      // With offset (80, 0) and a 100 x 100 destination, (10, 10) to (30, 30) becomes (90, 10) to
      // (100, 30), and shifting back reads (10, 10) to (20, 30).
      const Rect d = clipTo(r.translated(o.x, o.y), dst.width(), dst.height());
      if (!d.isEmpty()) copy(*w, *from, d.translated(-o.x, -o.y), d.topLeft());
    }
  });
}

void copy(PixelPlane& dst, const Region& region, const PixelPlane& src, ChannelSet mask, const Point& o) {
  if (region.size() == 1 && o == Point(0, 0)) {
    const Rect r = region.rects()[0];
    if (Detail::shareWholePlane(dst, src, mask, r, r.topLeft())) return;
  }
  if (clipTo(boundsOf(region).translated(-o.x, -o.y), src.width(), src.height()).isEmpty() || mask == 0) return;
  forEachId(mask, [&](int id) {
    if (!dst.hasChannel(id) || !src.hasChannel(id)) return;
    DataChannel* w = dst.writableChannel(id);
    const DataChannel* from = src.channel(id);
    for (const Rect& r : region) {
      // The region is shifted back into the source and clipped there. With offset (60, 0), (50, 0)
      // to (80, 20) becomes (-10, 0) to (20, 20), is cut to start at (0, 0) and lands at (60, 0).
      const Rect s = clipTo(r.translated(-o.x, -o.y), src.width(), src.height());
      if (!s.isEmpty()) copy(*w, *from, s, moved(s.topLeft(), o));
    }
  });
}

void copyChannel(PixelPlane& dst, const Region& region, const DataChannel& src, int id, const Point& o) {
  if (id < 0 || id >= kPlaneIdEnd || !dst.hasChannel(id)) return;
  DataChannel* w = dst.writableChannel(id);
  for (const Rect& r : region) {
    // The limits are those of the single channel, as there is no source plane.
    const Rect s = clipTo(r.translated(-o.x, -o.y), src.width(), src.height());
    if (!s.isEmpty()) copy(*w, src, s, moved(s.topLeft(), o));
  }
}

void copyChannelRegion(DataChannel& dst, const Region& region, const PixelPlane& src, int id, const Point& o) {
  if (id < 0 || id >= kPlaneIdEnd || !src.hasChannel(id)) return;
  // When the region misses the source, the caller's channel stays untouched.
  if (clipTo(boundsOf(region).translated(-o.x, -o.y), src.width(), src.height()).isEmpty()) return;
  const DataChannel* from = src.channel(id);
  for (const Rect& r : region) {
    const Rect s = clipTo(r.translated(-o.x, -o.y), src.width(), src.height());
    if (!s.isEmpty()) copy(dst, *from, s, moved(s.topLeft(), o));
  }
}

void copyRegion(PixelPlane& dst, const ChannelRegions& regions, const PixelPlane& src, const Point& o) {
  const ChannelSet mask = regions.mask();
  if (mask == 0) return;
  forEachId(mask, [&](int id) {
    if (!dst.hasChannel(id) || !src.hasChannel(id)) return;
    const Region& region = regions.region(id);
    // Each id has its own region, so the test sits inside the loop; a channel whose region misses
    // the source is not made private.
    if (clipTo(boundsOf(region).translated(-o.x, -o.y), src.width(), src.height()).isEmpty()) return;
    DataChannel* w = dst.writableChannel(id);
    const DataChannel* from = src.channel(id);
    for (const Rect& r : region) {
      const Rect s = clipTo(r.translated(-o.x, -o.y), src.width(), src.height());
      if (!s.isEmpty()) copy(*w, *from, s, moved(s.topLeft(), o));
    }
  });
}

void fill(PixelPlane& plane, const Rect& rect, const void* pixel, const PixelFormat& format) {
  fillWith(plane, pixel, format, [&](int, auto&& each) { each(rect); });
}

void fillRegion(PixelPlane& plane, const Region& region, const void* pixel, const PixelFormat& format) {
  if (plane.width() < 1 || plane.height() < 1) return;
  fillWith(plane, pixel, format, [&](int, auto&& each) {
    for (const Rect& r : region) {
      // Clipped to the plane, so parts outside are dropped and the channel sees only non-empty
      // rectangles.
      const Rect c = clipTo(r, plane.width(), plane.height());
      if (!c.isEmpty()) each(c);
    }
  });
}

void fill(PixelPlane& plane, const ChannelRegions& regions, const void* pixel, const PixelFormat& format) {
  if (plane.width() < 1 || plane.height() < 1) return;
  // Here the id matters: it selects the region to fill, so one pixel can cover a different area in
  // each channel.
  fillWith(plane, pixel, format, [&](int id, auto&& each) {
    for (const Rect& r : regions.region(id)) {
      const Rect c = clipTo(r, plane.width(), plane.height());
      if (!c.isEmpty()) each(c);
    }
  });
}

}  // namespace Tavro::DataStorage
