/*
 * Extracts the outline of a thresholded mask, joins its segments into polylines and thins them
 * out, checking each stage against small hand-made shapes. outlineSegments feeds chainOutline, and
 * simplifyOutline takes point vectors in the form chainOutline produces. There each polyline
 * starts with a separator whose y holds the index of the next separator, or the vector's size for
 * the last line. The local Seg and Pt give these results equality and printing for the assertions.
 */
#include "storage/MaskOutline.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tavro::DataStorage;
using Rect = Tavro::Detail::RectT<int>;

namespace {

struct Seg {
  int x0, y0, x1, y1;
  uint32_t kind;
  bool operator==(const Seg& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1 && kind == o.kind; }
};
std::ostream& operator<<(std::ostream& os, const Seg& s) {
  return os << "(" << s.x0 << "," << s.y0 << ")-(" << s.x1 << "," << s.y1 << ") k" << s.kind;
}

struct Pt {
  int x, y;
  bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Pt& p) {
  return os << "(" << p.x << "," << p.y << ")";
}

DataChannel mask(int w, int h, const std::vector<Pt>& inside, uint8_t value = 255) {
  DataChannel c(w, h, kTypeU8);
  for (const Pt& p : inside) {
    // Tiles are numbered row by row and hold 64 by 64 elements. Pixel (70, 3) would be in tile 1
    // at element 6 + 64 * 3 = 198.
    DataChannel::TileReadWrite cur(c, uint32_t(p.y / 64) * c.tilesAcross() + uint32_t(p.x / 64));
    cur.as<uint8_t>()[(p.x % 64) + 64 * (p.y % 64)] = value;
  }
  return c;
}

std::vector<Seg> segments(const DataChannel& c, Rect r, int threshold = 127) {
  std::vector<OutlineSegment> out;
  outlineSegments(c, r, threshold, out);
  std::vector<Seg> s;
  for (const auto& o : out) s.push_back({o.x0, o.y0, o.x1, o.y1, o.kind});
  return s;
}

// The polylines of a point vector, following the separators.
std::vector<std::vector<Pt>> polylines(const std::vector<OutlinePoint>& pts) {
  std::vector<std::vector<Pt>> lines;
  // Follows the chain from separator to separator, so each y must be greater than its own index or
  // the loop would not advance.
  for (size_t s = 0; s < pts.size(); s = size_t(pts[s].y)) {
    EXPECT_EQ(pts[s].x, kSeparatorX);
    EXPECT_EQ(pts[s].kind, kSeparatorKind);
    lines.emplace_back();
    for (size_t i = s + 1; i < size_t(pts[s].y); ++i) lines.back().push_back({pts[i].x, pts[i].y});
  }
  return lines;
}

std::vector<std::vector<Pt>> chained(const DataChannel& c) {
  std::vector<OutlineSegment> segs;
  outlineSegments(c, c.bounds(), 127, segs);
  std::vector<OutlinePoint> pts;
  const int n = chainOutline(segs, pts);
  const auto lines = polylines(pts);
  EXPECT_EQ(size_t(n), lines.size());
  return lines;
}

}  // namespace

TEST(MaskOutline, BlockSegmentsInOrder) {
  const DataChannel c = mask(4, 4, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  // Segments run along pixel edges, so a 2 by 2 block spans 0 to 2. They come as top, left, right
  // and bottom, with kinds 2, 0, 1 and 3.
  EXPECT_EQ(segments(c, c.bounds()),
            (std::vector<Seg>{{0, 0, 2, 0, 2}, {0, 0, 0, 2, 0}, {2, 0, 2, 2, 1}, {0, 2, 2, 2, 3}}));
  // Chained points are mask pixels instead of edges, so the far corner is (1, 1), and the first
  // point is repeated to close the line.
  EXPECT_EQ(chained(c), (std::vector<std::vector<Pt>>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}}));
}

TEST(MaskOutline, RingGivesOuterAndHoleLines) {
  const DataChannel c = mask(4, 4, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}});
  EXPECT_EQ(chained(c), (std::vector<std::vector<Pt>>{{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
                                                      {{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}}}));
}

TEST(MaskOutline, ThresholdIsExclusive) {
  // 127 is not above the threshold of 127, so the pixel counts as outside; 128 is inside and gives
  // its four sides.
  EXPECT_TRUE(segments(mask(4, 4, {{1, 1}}, 127), Rect(0, 0, 4, 4)).empty());
  EXPECT_EQ(segments(mask(4, 4, {{1, 1}}, 128), Rect(0, 0, 4, 4)).size(), 4u);
}

TEST(MaskOutline, UniformTilesGiveFourSegments) {
  DataChannel c(64, 128, kTypeU8);
  const uint8_t full = 255;
  c.fill(Rect(0, 0, 64, 64), &full);
  EXPECT_EQ(segments(c, c.bounds()),
            (std::vector<Seg>{{0, 0, 64, 0, 2}, {0, 0, 0, 64, 0}, {64, 0, 64, 64, 1}, {0, 64, 64, 64, 3}}));
}

TEST(MaskOutline, CornerTouchingPixelsAreSeparateLines) {
  const auto lines = chained(mask(3, 3, {{0, 0}, {1, 1}}));
  ASSERT_EQ(lines.size(), 2u);
  // A single pixel gives its own position for all four sides plus the closing point, which makes
  // five equal points.
  EXPECT_EQ(lines[0], std::vector<Pt>(5, Pt{0, 0}));
  EXPECT_EQ(lines[1], std::vector<Pt>(5, Pt{1, 1}));
}

TEST(MaskOutline, EmptyInputs) {
  const DataChannel c = mask(8, 8, {});
  EXPECT_TRUE(segments(c, c.bounds()).empty());
  std::vector<OutlineSegment> none;
  // The old content checks that chainOutline empties its output even when there are no segments.
  std::vector<OutlinePoint> pts{{1, 2, 3}};
  EXPECT_EQ(chainOutline(none, pts), 0);
  EXPECT_TRUE(pts.empty());
  EXPECT_TRUE(segments(mask(8, 8, {{2, 2}}), Rect(4, 4, 4, 8)).empty());
}

TEST(MaskOutline, RectangleClipsTheSegments) {
  // A 4x4 block at (2, 2) seen through (0, 0, 4, 8): the right part is cut.
  std::vector<Pt> block;
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) block.push_back({x, y});
  const DataChannel c = mask(8, 8, block);
  for (const Seg& s : segments(c, Rect(0, 0, 4, 8))) {
    EXPECT_LE(s.x1, 4) << s;
    EXPECT_GE(s.x0, 0) << s;
  }
  // The block goes on past column 4, so the cut yields no right segment there, and the top and
  // bottom ones end at 4.
  EXPECT_EQ(segments(c, Rect(0, 0, 4, 8)), (std::vector<Seg>{{2, 2, 4, 2, 2}, {2, 2, 2, 6, 0}, {2, 6, 4, 6, 3}}));
}

TEST(MaskOutline, SimplifyKeepsEndsOfStraightRuns) {
  std::vector<OutlinePoint> in;
  in.push_back({kSeparatorX, 0, kSeparatorKind});
  for (int x = 0; x <= 10; ++x) in.push_back({x, 0, 2});
  in.push_back({kSeparatorX, 0, kSeparatorKind});
  in.push_back({5, 5, 0});  // a polyline of one point is dropped
  in.push_back({kSeparatorX, 0, kSeparatorKind});
  for (const Pt p : {Pt{0, 0}, Pt{1, 0}, Pt{0, 1}, Pt{-1, 0}, Pt{0, 0}}) in.push_back({p.x, p.y, 0});
  // The separators were pushed with a y of 0 and get their links now: 11 points put the next one
  // at 12, one point puts the last at 14, and the final link is the size, 20.
  in[0].y = 12;
  in[12].y = 14;
  in[14].y = int32_t(in.size());
  std::vector<OutlinePoint> out;
  // The returned 3 equals the number of input lines, while the output holds two because the
  // one-point line is gone.
  EXPECT_EQ(simplifyOutline(out, in, 0), 3);
  // The last line starts and ends at (0, 0), and its other points are at squared distance 1, so it
  // collapses to its two ends.
  EXPECT_EQ(polylines(out), (std::vector<std::vector<Pt>>{{{0, 0}, {10, 0}}, {{0, 0}, {0, 0}}}));
  // A point at squared distance 2 keeps a closed line from collapsing.
  std::vector<OutlinePoint> square{
      {kSeparatorX, 6, kSeparatorKind}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
  std::vector<OutlinePoint> kept;
  // Only (1, 1) reaches squared distance 2; its neighbours at distance 1 are dropped.
  simplifyOutline(kept, square, 1);
  EXPECT_EQ(polylines(kept), (std::vector<std::vector<Pt>>{{{0, 0}, {1, 1}, {0, 0}}}));
}

TEST(MaskOutline, SimplifySplitsAtTheMiddle) {
  // An L: the span from (0,0) to (4,4) is not straight, so it splits at the
  // middle point (4,0), and both halves are straight.
  std::vector<OutlinePoint> in{{kSeparatorX, 0, kSeparatorKind}};
  for (const Pt p : {Pt{0, 0}, Pt{2, 0}, Pt{4, 0}, Pt{4, 2}, Pt{4, 4}}) in.push_back({p.x, p.y, 0});
  in[0].y = int32_t(in.size());
  std::vector<OutlinePoint> out;
  EXPECT_EQ(simplifyOutline(out, in, 1), 1);
  EXPECT_EQ(polylines(out), (std::vector<std::vector<Pt>>{{{0, 0}, {4, 0}, {4, 4}}}));
}
