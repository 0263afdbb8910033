/*
 * Turns an 8-bit mask into outline polylines in three steps, run in order. Extraction reduces each
 * row to runs above the threshold and emits a segment where a run borders the outside. Chaining
 * joins segments that share endpoints, and simplification drops points close to a straight line.
 * Polylines sit in one flat vector, each headed by a separator whose y is the index just past its
 * last point, where the next separator stands.
 */
#include "storage/MaskOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tavro::DataStorage {

using Rect = Tavro::Detail::RectT<int>;
using Detail::kTileSize;

namespace {

// Working state of one extraction.
class OutlineScanner {
public:
  OutlineScanner(const DataChannel& channel, const Rect& rect, uint8_t threshold, std::vector<OutlineSegment>& out)
      : m_channel(channel), m_rect(rect), m_threshold(threshold), m_out(out) {
    // The extra pixel on each side shows whether the mask continues past the rectangle. If it
    // does, its edge falls outside and emit drops it. At the channel's own border there is no
    // extra pixel, so the mask gets an edge there.
    m_ex = Rect(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1).intersected(channel.bounds());
    // One more entry than pixels, because a corner can sit on the right edge of the last column.
    m_columns.assign(size_t(m_ex.width()) + 1, -1);
  }

  void run() {
    buildTransitions();
    // Rows must go top to bottom, lower edges of one row before upper edges of the next. Where
    // pixels touch only diagonally, this closes the vertical edge above before the one below opens
    // at the same corner.
    for (int y = m_ex.top; y < m_ex.bottom; ++y) {
      const std::vector<int>& runs = row(y);
      const std::vector<int>& above = row(y - 1);
      const std::vector<int>& below = row(y + 1);
      for (size_t k = 0; k + 1 < runs.size(); k += 2) {
        // A lone pixel at (5, 3) yields its top from (5, 3) to (6, 3) with kind 2, its left side
        // with kind 0, its right side with kind 1 and its bottom with kind 3.
        edges(runs[k], runs[k + 1], above, y, true);
        edges(runs[k], runs[k + 1], below, y + 1, false);
      }
    }
  }

private:
  const std::vector<int>& row(int y) const {
    static const std::vector<int> kNoRuns;
    // Rows beyond the scanned area count as empty, so a run next to them gets a full edge.
    if (y < m_ex.top || y >= m_ex.bottom) return kNoRuns;
    return m_rows[size_t(y - m_ex.top)];
  }

  // Each row becomes the x positions where (value > threshold) changes,
  // starting outside at the expanded left; a run still open at the end is
  // closed at the expanded right.
  void buildTransitions() {
    m_rows.assign(size_t(m_ex.height()), {});
    std::vector<uint8_t> inside(size_t(m_ex.height()), 0);
    DataChannel::TileReadOnly cursor(m_channel);
    const DataChannel::TileRange range = DataChannel::tileRange(m_ex);
    // inside carries each row's state from tile to tile, so tiles must be visited left to right; a
    // run that crosses a tile border then stays one run.
    for (uint32_t ty = range.row0; ty < range.row1; ++ty)
      for (uint32_t tx = range.col0; tx < range.col1; ++tx) {
        const Rect piece = Rect(int(tx) * kTileSize, int(ty) * kTileSize, int(tx) * kTileSize + kTileSize,
                                int(ty) * kTileSize + kTileSize)
                               .intersected(m_ex);
        if (piece.isEmpty()) continue;
        cursor.switchTo(ty * m_channel.tilesAcross() + tx);
        uint8_t value = 0;
        const bool uniform = cursor.uniformState() != 0;
        if (uniform) cursor.value(&value);
        const uint8_t* data = cursor.as<uint8_t>();
        for (int y = piece.top; y < piece.bottom; ++y) {
          std::vector<int>& list = m_rows[size_t(y - m_ex.top)];
          uint8_t& state = inside[size_t(y - m_ex.top)];
          if (uniform) {
            // A value equal to the threshold is outside. A constant tile can change the state only
            // at its left column.
            const bool in = value > m_threshold;
            if (in != bool(state)) {
              list.push_back(piece.left);
              state = in;
            }
          } else {
            const uint8_t* line = data + kTileSize * (y & (kTileSize - 1));
            for (int x = piece.left; x < piece.right; ++x) {
              const bool in = line[x & (kTileSize - 1)] > m_threshold;
              if (in != bool(state)) {
                list.push_back(x);
                state = in;
              }
            }
          }
        }
      }
    for (size_t i = 0; i < m_rows.size(); ++i)
      if (inside[i]) m_rows[i].push_back(m_ex.right);
  }

  // Edges of the run [a, b) against the outside gaps of a neighbour row at
  // height h; framed, the gaps are (0, first start), (first end, second
  // start), ..., (last end, expanded right + 1).
  void edges(int a, int b, const std::vector<int>& neighbour, int h, bool topEdge) {
    // For neighbour positions {3, 5} and the run 2 to 8 there are two gaps, which yield the edges
    // 2 to 3 and 5 to 8.
    const size_t gaps = neighbour.size() / 2 + 1;
    for (size_t g = 0; g < gaps; ++g) {
      const int g0 = g == 0 ? 0 : neighbour[2 * g - 1];
      const int g1 = g + 1 == gaps ? m_ex.right + 1 : neighbour[2 * g];
      const int x0 = std::max(a, g0), x1 = std::min(b, g1);
      if (x0 >= x1) continue;
      corner(x0, h, topEdge ? 1u : 0u);
      corner(x1, h, topEdge ? 0u : 1u);
      emit({x0, h, x1, h, topEdge ? 2u : 3u});
    }
  }

  // The column map holds where an open vertical edge began; the second
  // corner at a column closes it.
  void corner(int x, int h, uint32_t kind) {
    int32_t& open = m_columns[size_t(x - m_ex.left)];
    if (open == -1) {
      open = h;
      return;
    }
    // The closing corner decides which side of the mask the edge is; an edge of zero length takes
    // kind 2 or 3 instead of 0 or 1.
    emit({x, open, x, h, open == h ? kind + 2 : kind});
    open = -1;
  }

  // Stores a segment cut to the unexpanded rectangle.
  void emit(OutlineSegment s) {
    if (s.x0 == s.x1) {
      if (s.x0 < m_rect.left || s.x0 > m_rect.right) return;
      const bool zeroLength = s.y0 == s.y1;
      s.y0 = std::max(s.y0, m_rect.top);
      s.y1 = std::min(s.y1, m_rect.bottom);
      // A segment cut down to a point is dropped, while one that had zero length from the start is
      // kept.
      if (s.y0 > s.y1 || (!zeroLength && s.y0 == s.y1)) return;
    } else {
      if (s.y0 < m_rect.top || s.y0 > m_rect.bottom) return;
      s.x0 = std::max(s.x0, m_rect.left);
      s.x1 = std::min(s.x1, m_rect.right);
      if (s.x0 >= s.x1) return;
    }
    m_out.push_back(s);
  }

  const DataChannel& m_channel;
  const Rect m_rect;
  const uint8_t m_threshold;
  std::vector<OutlineSegment>& m_out;
  Rect m_ex;
  std::vector<std::vector<int>> m_rows;
  std::vector<int32_t> m_columns;
};

struct Endpoint {
  int32_t x, y;
  uint32_t segment;
};

bool endpointLess(const Endpoint& a, const Endpoint& b) {
  if (a.y != b.y) return a.y < b.y;
  if (a.x != b.x) return a.x < b.x;
  return a.segment < b.segment;
}

}  // namespace

// Elements are read as single bytes and the threshold is narrowed to a byte, so it must lie within
// 0 to 255. At 255 no pixel exceeds it and out stays empty.
void outlineSegments(const DataChannel& channel, const Rect& rect, int threshold, std::vector<OutlineSegment>& out) {
  out.clear();
  const Rect clipped = rect.intersected(channel.bounds());
  if (clipped.isEmpty()) return;
  out.reserve(1024);
  OutlineScanner(channel, clipped, uint8_t(threshold), out).run();
}

int chainOutline(std::vector<OutlineSegment>& segments, std::vector<OutlinePoint>& out) {
  out.clear();
  std::vector<Endpoint> index;
  index.reserve(segments.size() * 2);
  for (uint32_t i = 0; i < segments.size(); ++i) {
    // Clearing the mark lets the same segments be chained again.
    segments[i].kind &= ~kSegmentTaken;
    index.push_back({segments[i].x0, segments[i].y0, i});
    // Both ends are indexed, so a walk can enter a segment from either one.
    index.push_back({segments[i].x1, segments[i].y1, i});
  }
  std::sort(index.begin(), index.end(), endpointLess);
  auto kindOf = [&](uint32_t s) { return segments[s].kind & ~kSegmentTaken; };

  int polylines = 0;
  for (const Endpoint& start : index) {
    OutlineSegment& first = segments[start.segment];
    if (first.kind & kSegmentTaken) continue;
    first.kind |= kSegmentTaken;
    const size_t separator = out.size();
    out.push_back({kSeparatorX, 0, kSeparatorKind});
    const size_t firstPoint = out.size();
    out.push_back({first.x0, first.y0, kindOf(start.segment)});
    int32_t cx = first.x1, cy = first.y1;
    uint32_t kind = kindOf(start.segment);
    for (;;) {
      // Segment 0 sorts first among equal points, so the search lands on the first entry at the
      // current point.
      auto it = std::lower_bound(index.begin(), index.end(), Endpoint{cx, cy, 0}, endpointLess);
      bool moved = false;
      for (; it != index.end() && it->x == cx && it->y == cy; ++it) {
        OutlineSegment& s = segments[it->segment];
        if (s.kind & kSegmentTaken) continue;
        s.kind |= kSegmentTaken;
        out.push_back({cx, cy, kindOf(it->segment)});
        if (s.x0 == cx && s.y0 == cy) {
          cx = s.x1;
          cy = s.y1;
        } else {
          cx = s.x0;
          cy = s.y0;
        }
        kind = kindOf(it->segment);
        moved = true;
        break;
      }
      if (!moved) break;
    }
    out.push_back({cx, cy, kind});
    // Move the line from the pixel edges onto the inside pixels.
    for (size_t i = firstPoint; i + 1 < out.size(); ++i) {
      if (out[i].kind == 1) {
        out[i].x -= 1;
        out[i + 1].x -= 1;
      } else if (out[i].kind == 3) {
        out[i].y -= 1;
        out[i + 1].y -= 1;
      }
    }
    out[separator].y = int32_t(out.size());
    ++polylines;
  }
  return polylines;
}

namespace {

// Pushes in[i] but not in[j], which the next half or the caller adds, so a split point appears
// once. A span that strays too far is halved by index, not at its farthest point.
void simplifySpan(std::vector<OutlinePoint>& out, const std::vector<OutlinePoint>& in, size_t i, size_t j) {
  if (j - i < 2) {
    out.push_back(in[i]);
    return;
  }
  const OutlinePoint a = in[i], b = in[j];
  bool accepted = true;
  if (a.x == b.x && a.y == b.y) {
    for (size_t k = i + 1; k < j && accepted; ++k) {
      const int64_t dx = in[k].x - a.x, dy = in[k].y - a.y;
      // A closed span has no line to measure against, so inner points must be a itself or one of
      // its eight neighbours.
      accepted = dx * dx + dy * dy < 2;
    }
  } else {
    const int64_t ex = b.x - a.x, ey = b.y - a.y;
    // The cross product over |ab| is the distance to the line: within about a pixel.
    const int64_t tolerance = int64_t(std::floor(std::sqrt(double(ex * ex + ey * ey)) + 0.5));
    for (size_t k = i + 1; k < j && accepted; ++k) {
      // From (0, 0) to (4, 0) the tolerance is 4: a point at (2, 1) gives -4 and passes, while (2,
      // 2) gives -8 and forces a split.
      const int64_t cross = (in[k].x - a.x) * ey - (in[k].y - a.y) * ex;
      accepted = std::llabs(cross) <= tolerance;
    }
  }
  if (accepted) {
    out.push_back(in[i]);
    return;
  }
  const size_t m = (i + j) / 2;
  simplifySpan(out, in, i, m);
  simplifySpan(out, in, m, j);
}

}  // namespace

// Appends to out without clearing it. in and out must be different vectors, because in is read
// while out grows. A count below 1 makes the function find it by following the separators.
int simplifyOutline(std::vector<OutlinePoint>& out, const std::vector<OutlinePoint>& in, int polylines) {
  if (polylines < 1) {
    polylines = 0;
    for (size_t s = 0; s < in.size() && in[s].x == kSeparatorX; s = size_t(in[s].y)) ++polylines;
  }
  size_t s = 0;
  for (int p = 0; p < polylines && s < in.size(); ++p) {
    const size_t next = size_t(in[s].y);
    const size_t first = s + 1, last = next - 1;
    // Polylines with fewer than two points are left out.
    if (next > first + 1) {
      const size_t separator = out.size();
      out.push_back({kSeparatorX, 0, kSeparatorKind});
      simplifySpan(out, in, first, last);
      out.push_back(in[last]);
      out[separator].y = int32_t(out.size());
    }
    s = next;
  }
  return polylines;
}

}  // namespace Tavro::DataStorage
