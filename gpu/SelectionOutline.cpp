/*
 * Turns a mask channel into contours, maps them to viewport coordinates and draws them as
 * patterned lines. The calls go Trace, Layout, AddDirty, Draw: Trace works only while dirty is
 * set, and Layout groups the contours into at most kMaxChunks chunks, each with its own box. When
 * a chunk is dropped or changes, its old box goes to the erase list, which AddDirty empties into
 * the dirty region so that the old lines are painted over.
 */
#include "gpu/SelectionOutline.h"

#include "gpu/DrawItemGPU.h"
#include "gpu/DrawPrograms.h"
#include "storage/ChannelTraits.h"
#include "storage/DataChannel.h"
#include "storage/DataPyramid.h"
#include "storage/MaskOutline.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace Tavro::GPU {

namespace {

using DataStorage::OutlinePoint;

void toContours(const std::vector<OutlinePoint>& pts, std::vector<sSelectionOutline::Contour>& out) {
  out.clear();
  // The separators form a chain: the y of each is the index of the next. A separator at 0 with y =
  // 5 owns points 1 to 4, and the next contour starts at 5.
  for (std::size_t s = 0; s < pts.size() && pts[s].x == DataStorage::kSeparatorX; s = std::size_t(pts[s].y)) {
    const std::size_t end = std::size_t(pts[s].y);
    sSelectionOutline::Contour c;
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    for (std::size_t i = s + 1; i < end; ++i) {
      // A point ends a far-edge run when it or the point before it carries
      // that run's kind.
      uint8_t shift = 0;
      // Bit 1 shifts x and bit 2 shifts y. Kinds 1, 2, 3 in a row give shifts 1, 1, 2. The first
      // point of a contour has no predecessor, so its own kind alone decides.
      const uint32_t k = pts[i].kind, kp = i > s + 1 ? pts[i - 1].kind : 0;
      if (k == 1 || kp == 1) shift |= 1;
      if (k == 3 || kp == 3) shift |= 2;
      c.xy.push_back(pts[i].x);
      c.xy.push_back(pts[i].y);
      c.shift.push_back(shift);
      if (i == s + 1) {
        minX = maxX = pts[i].x;
        minY = maxY = pts[i].y;
      } else {
        minX = std::min(minX, pts[i].x);
        maxX = std::max(maxX, pts[i].x);
        minY = std::min(minY, pts[i].y);
        maxY = std::max(maxY, pts[i].y);
      }
    }
    // The right and bottom edges are exclusive: points from x = 2 to 5 give a box from 2 to 6. A
    // contour without points gets an empty box.
    c.box = IRect(minX, minY, maxX + 1, maxY + 1);
    out.push_back(std::move(c));
  }
}

int maskChannelOf(const DataStorage::DataPyramid::Level& l) {
  if (l.hasChannel(1)) return 1;
  const uint32_t m = l.channelMask(DataStorage::kIdBits);
  // m & (m - 1) clears the lowest set bit, so zero means that a single channel is present: m = 8
  // gives id 3.
  if (m && !(m & (m - 1))) return __builtin_ctz(m);
  const uint32_t extra = m & DataStorage::kAlphaExtraBits;
  if (extra & (extra - 1)) return __builtin_ctz(extra);
  return m ? __builtin_ctz(m) : 0;
}

}  // namespace

void sSelectionOutline::ClearChunks() {
  // The boxes must be saved before the chunks go, or the old outline would stay on screen.
  for (const Chunk& c : chunks)
    if ((c.flags & kHasGeometry) && !c.box.isEmpty()) erase.add(c.box);
  chunks.clear();
  laidOut = false;
}

void sSelectionOutline::Clear() {
  ClearChunks();
  contours.clear();
  simplified.clear();
  simplifiedMade = false;
}

void sSelectionOutline::Trace(DataStorage::DataPyramid& source) {
  if (!dirty) return;
  Clear();
  // Cleared before the early returns, so a source without a usable channel is not tried again
  // until something sets dirty.
  dirty = false;
  if (source.levelCount() == 0) return;
  DataStorage::DataPyramid::Level& l = source.level(0);
  const int id = maskChannelOf(l);
  if (id <= 0) return;
  DataStorage::DataChannel* c = l.channel(l.bounds(), id);
  if (!c) return;
  if (c->type() != DataStorage::kTypeU8) {
    // The tracer gets 8-bit values; the converted copy lives only for this call.
    const DataStorage::DataChannel bytes(*c, DataStorage::kTypeU8);
    TraceChannel(bytes);
  } else {
    TraceChannel(*c);
  }
}

void sSelectionOutline::TraceChannel(const DataStorage::DataChannel& channel) {
  std::vector<DataStorage::OutlineSegment> segments;
  DataStorage::outlineSegments(channel, channel.bounds(), kThreshold, segments);
  std::vector<OutlinePoint> pts;
  DataStorage::chainOutline(segments, pts);
  toContours(pts, contours);
  // The thinned set and the layout both derive from the contours, so new contours make them stale.
  simplified.clear();
  simplifiedMade = false;
  laidOut = false;
}

IRect sSelectionOutline::Bounds() const {
  IRect b;
  for (const Contour& c : contours) b = b.isEmpty() ? c.box : b.united(c.box);
  return b;
}

bool sSelectionOutline::HasChunks() const {
  return !chunks.empty();
}

void sSelectionOutline::Layout(const IRect& v, double sx, double sy, int tx, int ty) {
  // An unchanged view keeps its chunks. The scales may differ by kViewEpsilon, while the
  // translation and the visible rectangle must match exactly.
  if (laidOut && v == visible && std::fabs(sx - scale[0]) <= kViewEpsilon && std::fabs(sy - scale[1]) <= kViewEpsilon &&
      tx == translation[0] && ty == translation[1])
    return;
  laidOut = true;
  visible = v;
  scale[0] = sx;
  scale[1] = sy;
  translation[0] = tx;
  translation[1] = ty;
  // Both scales must be below 0.5: 0.4 by 0.6 still uses the full contours.
  reduced = std::max(sx, sy) < 0.5;
  if (reduced && !simplifiedMade) {
    // Thinned once from the full set and kept while the mask stays.
    std::vector<OutlinePoint> in, out;
    for (const Contour& c : contours) {
      // Rebuilds the separator chain that toContours reads: with 5 entries so far and a contour of
      // 4 points, the next separator comes at 5 + 1 + 4 = 10. The points can go in with kind 0
      // because far edges are not shifted at these scales.
      in.push_back({DataStorage::kSeparatorX, int32_t(in.size() + 1 + c.count()), DataStorage::kSeparatorKind});
      for (std::size_t i = 0; i < c.count(); ++i) in.push_back({c.xy[2 * i], c.xy[2 * i + 1], 0});
    }
    DataStorage::simplifyOutline(out, in, int(contours.size()));
    toContours(out, simplified);
    simplifiedMade = true;
  }
  const std::vector<Contour>& set = reduced ? simplified : contours;
  // Above scale 1 an image pixel covers several viewport pixels, and a far edge moves to the last
  // of them. At scale 4 without translation, x = 10 maps to 40, or to 43 with the shift bit.
  const double ex = sx > 1 ? sx - 1 : 0, ey = sy > 1 ? sy - 1 : 0;
  auto mapX = [&](const Contour& c, std::size_t i) {
    return float(c.xy[2 * i] * sx + tx + ((c.shift[i] & 1) ? ex : 0));
  };
  auto mapY = [&](const Contour& c, std::size_t i) {
    return float(c.xy[2 * i + 1] * sy + ty + ((c.shift[i] & 2) ? ey : 0));
  };
  auto viewBox = [&](const IRect& b) {
    // Rounds outwards, so that fractional edges stay inside the box.
    return IRect(int(std::floor(b.left * sx + tx)), int(std::floor(b.top * sy + ty)), int(std::ceil(b.right * sx + tx)),
                 int(std::ceil(b.bottom * sy + ty)));
  };
  auto qualifies = [&](const Contour& c) { return c.count() >= 2 && c.box.intersects(v); };

  const std::size_t n = set.size();
  // Division rounded up: kMaxChunks + 1 contours go two to a chunk, and chunks at the end may then
  // stay empty.
  const std::size_t per = n < std::size_t(kMaxChunks) ? 1 : (n + kMaxChunks - 1) / kMaxChunks;
  const std::size_t count = n < std::size_t(kMaxChunks) ? n : std::size_t(kMaxChunks);
  std::vector<Chunk> next(count);
  for (std::size_t k = 0; k < count; ++k) {
    Chunk& ch = next[k];
    for (std::size_t j = k * per; j < std::min(n, (k + 1) * per); ++j) {
      const Contour& c = set[j];
      if (!qualifies(c)) continue;
      const IRect box = viewBox(c.box.intersected(v));
      ch.box = (ch.flags & kHasGeometry) ? ch.box.united(box) : box;
      ch.flags |= kHasGeometry;
      // A lone contour can be one connected strip. Contours that share a chunk are stored as
      // separate segments, so no line joins one to the next; 5 points make 4 segments, or 16
      // floats.
      if (per == 1) {
        std::vector<float> strip;
        strip.reserve(c.count() * 2);
        for (std::size_t i = 0; i < c.count(); ++i) {
          strip.push_back(mapX(c, i));
          strip.push_back(mapY(c, i));
        }
        ch.strips.push_back(std::move(strip));
      } else {
        for (std::size_t i = 1; i < c.count(); ++i) {
          ch.segments.insert(ch.segments.end(), {mapX(c, i - 1), mapY(c, i - 1), mapX(c, i), mapY(c, i)});
        }
      }
    }
  }
  // Old and new chunks are compared by index, before the swap discards the old ones. A chunk that
  // is gone or differs in box or vertices leaves its old box to be erased.
  for (std::size_t k = 0; k < chunks.size(); ++k) {
    const Chunk& old = chunks[k];
    if (!(old.flags & kHasGeometry)) continue;
    const bool same = k < next.size() && next[k].box == old.box && next[k].segments == old.segments &&
                      next[k].strips == old.strips;
    if (!same) erase.add(old.box);
  }
  chunks.swap(next);
}

bool sSelectionOutline::AddDirty(Tavro::Detail::Region& dirty, const IRect& clip) {
  bool added = false;
  for (const IRect& r : erase) {
    const IRect c = r.intersected(clip);
    if (!c.isEmpty()) {
      dirty.add(c);
      added = true;
    }
  }
  erase.clear();
  // Chunks with geometry are added on every call, changed or not, because the pattern moves along
  // lines that stand still.
  for (const Chunk& ch : chunks) {
    if (!(ch.flags & kHasGeometry)) continue;
    const IRect c = ch.box.intersected(clip);
    if (!c.isEmpty()) {
      dirty.add(c);
      added = true;
    }
  }
  return added;
}

void sSelectionOutline::Draw(GPUWidget* w, sTexture* pattern, const Tavro::Detail::Region& region) {
  const QColor white(255, 255, 255);
  for (Chunk& ch : chunks) {
    if (!(ch.flags & kHasGeometry) || !RegionMeets(region, ch.box)) continue;
    // Two floats make a vertex, hence the halved size; the flag tells separate segments (false)
    // from a connected strip (true).
    if (!ch.segments.empty()) DrawTexturedShape(w, ch.segments.data(), ch.segments.size() / 2, false, pattern, white);
    for (const std::vector<float>& s : ch.strips) DrawTexturedShape(w, s.data(), s.size() / 2, true, pattern, white);
    ch.flags |= kDrawn;
  }
}

}  // namespace Tavro::GPU
