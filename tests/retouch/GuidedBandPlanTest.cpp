// The guided filter's band geometry against the rules its steps rely on:
// the strips cut the output at tile columns and their own columns cut
// stage 1's rectangle, every span a strip reads covers the window's reach
// of what it makes, what a strip hands on is what its right neighbour
// reads, the bands cut the output rows and their rows of a and b follow on,
// and the buffers' parts neither overlap nor leave the block, with every
// row the index functions give inside its part.

#include "retouch/kernels/GuidedBandPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace guided_band_plan_test {

using Tavro::Document::Filters::ColumnSpan;
using Tavro::Document::Filters::GuidedBandPlan;
using Rect = GuidedBandPlan::Rect;

struct Case {
  const char* name;
  int w, h, r;
  Rect R;
  int nc;
  int strips;  // how many the columns are cut into
};

const Case kCases[] = {
    {"one strip, whole image", 200, 300, 8, Rect(0, 0, 200, 300), 3, 1},
    {"many strips, whole image", 6000, 300, 8, Rect(0, 0, 6000, 300), 3, 8},
    {"rectangle inside, off the tiles", 4100, 700, 20, Rect(37, 71, 3990, 650), 1, 8},
    {"radius past half the image", 90, 70, 60, Rect(0, 0, 90, 70), 2, 1},
    {"wide window, few strips", 2000, 260, 150, Rect(5, 3, 1995, 257), 3, 5},
    {"one row of tiles, four channels", 1500, 64, 4, Rect(64, 0, 1472, 64), 4, 6},
    {"lower than a band's ring", 300, 20, 8, Rect(0, 0, 300, 20), 3, 2},
    {"one pixel high", 500, 1, 8, Rect(0, 0, 500, 1), 1, 2},
};

bool inside(const ColumnSpan& inner, const ColumnSpan& outer) {
  return inner.empty() || (inner.left >= outer.left && inner.right <= outer.right);
}

TEST(GuidedBandPlan, SpansCoverWhatEachStripMakesAndReads) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const GuidedBandPlan p(c.w, c.h, c.r, c.R, c.nc);
    EXPECT_EQ(int(p.strips.size()), c.strips);
    EXPECT_EQ(p.q1, 2 + 2 * c.nc);
    EXPECT_EQ(p.q2, 2 * c.nc);
    EXPECT_EQ(p.rx, std::max(std::min(c.r, c.w / 2 - 1), 0));
    EXPECT_EQ(p.ry, std::max(std::min(c.r, c.h / 2 - 1), 0));
    const Rect image(0, 0, c.w, c.h);
    EXPECT_EQ(p.R1, Rect(c.R.left - c.r, c.R.top - c.r, c.R.right + c.r, c.R.bottom + c.r).intersected(image));
    const int n = int(p.strips.size());
    for (int s = 0; s < n; ++s) {
      SCOPED_TRACE(testing::Message() << "strip " << s << " of " << n);
      const GuidedBandPlan::Strip& st = p.strips[std::size_t(s)];
      const bool first = s == 0, last = s + 1 == n;
      // The output and stage 1's own columns, in order, without gaps.
      EXPECT_EQ(st.out.left, first ? c.R.left : p.strips[std::size_t(s) - 1].out.right);
      if (last) {
        EXPECT_EQ(st.out.right, c.R.right);
      } else {
        EXPECT_EQ(st.out.right % 64, 0);
      }
      EXPECT_GE(st.out.width(), std::min(64, c.R.right - c.R.left));
      if (n > 1) {
        EXPECT_GE(st.out.width(), 2 * p.rx + 2);
      }
      EXPECT_EQ(st.own.left, first ? p.R1.left : st.out.left);
      EXPECT_EQ(st.own.right, last ? p.R1.right : st.out.right);
      // The columns made again reach as far as stage 2's window does.
      EXPECT_EQ(st.remade.left, st.own.right);
      EXPECT_EQ(st.remade.right, last ? p.R1.right : std::min(st.own.right + p.rx, p.R1.right));
      // Stage 1's column sums: the window around every column of a and b it
      // makes; stage 2's: around its output; both cut to the means' sums.
      EXPECT_EQ(st.sums1.left, std::max(p.mean1.sums.left, st.own.left - p.rx - 1));
      EXPECT_EQ(st.sums1.right, std::min(p.mean1.sums.right, st.remade.right + p.rx));
      EXPECT_EQ(st.sums2.left, std::max(p.mean2.sums.left, st.out.left - p.rx - 1));
      EXPECT_EQ(st.sums2.right, std::min(p.mean2.sums.right, st.out.right + p.rx));
      // The ring holds what stage 2 reads and what stage 1 makes.
      EXPECT_TRUE(inside(st.sums2, st.ring));
      EXPECT_TRUE(inside(ColumnSpan{st.own.left, st.remade.right}, st.ring));
      // What the strip hands on is what its neighbour's stage 2 reads left
      // of its own columns, and the strip makes it.
      if (last) {
        EXPECT_TRUE(st.handed.empty());
      } else {
        const GuidedBandPlan::Strip& next = p.strips[std::size_t(s) + 1];
        EXPECT_EQ(st.handed, (ColumnSpan{next.sums2.left, next.own.left}));
        EXPECT_GE(st.handed.left, st.own.left);
      }
      EXPECT_TRUE(inside(st.same, st.own));
    }
    // The means' sums are the reaches' columns.
    EXPECT_EQ(p.mean1.sums, (ColumnSpan{p.reach1.left, p.reach1.right}));
    EXPECT_EQ(p.mean2.sums, (ColumnSpan{p.reach2.left, p.reach2.right}));
    EXPECT_EQ(p.mean1.rows.first(), p.reach1.top);
    EXPECT_EQ(p.mean2.rows.first(), p.reach2.top);
  }
}

TEST(GuidedBandPlan, BandsCutTheRowsAndTheRowsOfAAndBFollowOn) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const GuidedBandPlan p(c.w, c.h, c.r, c.R, c.nc);
    ASSERT_FALSE(p.bands.empty());
    int top = c.R.top, made = p.R1.top, most = 0;
    for (const GuidedBandPlan::Band& b : p.bands) {
      EXPECT_EQ(b.top, top);
      EXPECT_EQ(b.bottom, std::min(c.R.bottom, (b.top / 64 + 1) * 64));
      EXPECT_EQ(b.madeFrom, made);
      // Stage 2's rows of the band read a and b ry rows below its last.
      EXPECT_EQ(b.madeTo, std::max(made, std::min(p.R1.bottom, b.bottom + p.ry)));
      most = std::max(most, b.madeTo - b.madeFrom);
      top = b.bottom, made = b.madeTo;
    }
    EXPECT_EQ(top, c.R.bottom);
    EXPECT_EQ(made, p.R1.bottom);
    EXPECT_EQ(p.maxRows1, most);
    // The ring holds a band's rows of a and b and the window's around them,
    // or every row of an image lower than that (in two rows at least); a
    // chunk of column sums no more rows than the image has.
    const int ringRows = p.mean2.rows.ring().rows();
    EXPECT_GE(ringRows, std::min(GuidedBandPlan::kBandRows + 2 * p.ry + 1, c.h));
    EXPECT_LE(ringRows, std::max(c.h, 2));
    EXPECT_EQ(p.chunkRows, std::min(GuidedBandPlan::kChunkRows, c.h));
  }
}

// Stage 1 makes a band's rows of a and b into stage 2's ring a chunk of
// stage 2's rows ahead: every row a chunk reads is made before it, and a row
// takes its slot only once the row it comes round on is read by no output
// row to come, as stage 2's flow says and as the window's reach says.
TEST(GuidedBandPlan, StageOneFillsTheRingAheadOfStageTwoWithinItsRelease) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const GuidedBandPlan p(c.w, c.h, c.r, c.R, c.nc);
    const Tavro::DataStorage::BandFlow& flow = p.mean2.rows;
    const int ringRows = flow.ring().rows();
    auto entersInTime = [&](int y, int at) {
      SCOPED_TRACE(testing::Message() << "row " << y << " at output row " << at);
      EXPECT_TRUE(flow.mayEnter(y, at));
      // The row before it in its slot lies above the leaving row of output
      // row at, the first row its step reads (or there was none).
      EXPECT_TRUE(y < ringRows || y - ringRows < at - p.ry - 1);
    };
    int made = p.R1.top;
    for (const GuidedBandPlan::Band& b : p.bands) {
      for (int ya = b.top; ya < b.bottom; ya += GuidedBandPlan::kChunkRows) {
        const int yb = std::min(b.bottom, ya + GuidedBandPlan::kChunkRows);
        const int to = p.madeFor(b, yb);
        if (to > made) entersInTime(to - 1, ya);
        made = std::max(made, to);
        // The chunk's last window reaches ry rows below it.
        EXPECT_GE(made, std::min(c.h, yb + p.ry)) << "rows " << ya << ".." << yb;
      }
      if (b.madeTo > made) entersInTime(b.madeTo - 1, b.bottom);
      made = std::max(made, b.madeTo);
    }
    EXPECT_EQ(made, p.R1.bottom);
  }
}

TEST(GuidedBandPlan, BufferPartsAreApartAndEveryRowLiesInItsPart) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const GuidedBandPlan p(c.w, c.h, c.r, c.R, c.nc);
    struct Part {
      std::size_t from, to;
    };
    std::vector<Part> parts;
    const Tavro::DataStorage::RowRing& ring = p.mean2.rows.ring();
    const int ringRows = ring.rows();
    auto rowIn = [&](std::ptrdiff_t row, const ColumnSpan& cols, std::size_t from, std::size_t to) {
      return cols.empty() || (row + cols.left >= std::ptrdiff_t(from) && row + cols.right <= std::ptrdiff_t(to));
    };
    for (const GuidedBandPlan::Strip& st : p.strips) {
      const std::size_t sizes[] = {std::size_t(p.q1) * std::size_t(st.sums1.width()),
                                   std::size_t(p.q1) * std::size_t(p.chunkRows) * std::size_t(st.sums1.width()),
                                   std::size_t(p.q2) * std::size_t(ringRows) * std::size_t(st.ring.width()),
                                   std::size_t(p.q2) * std::size_t(st.sums2.width()),
                                   std::size_t(p.q2) * std::size_t(p.chunkRows) * std::size_t(st.sums2.width())};
      const std::size_t starts[] = {st.cols1, st.band1, st.ring0, st.cols2, st.band2};
      for (int k = 0; k < 5; ++k) parts.push_back({starts[k], starts[k] + sizes[k]});
      for (int par = 0; par < 2; ++par) {
        parts.push_back({st.sums1At[par], st.sums1At[par] + std::size_t(p.q1) * std::size_t(p.maxRows1)});
        parts.push_back({st.edgeAt[par], st.edgeAt[par] + std::size_t(p.q2) * std::size_t(p.maxRows1) *
                                                              std::size_t(st.handed.width())});
        parts.push_back({st.sums2At[par], st.sums2At[par] + std::size_t(p.q2) * GuidedBandPlan::kBandRows});
      }
      for (int q = 0; q < p.q1; ++q) {
        EXPECT_TRUE(rowIn(p.sums1Row(st, q), st.sums1, st.cols1, st.cols1 + sizes[0]));
        for (int j = 0; j < p.chunkRows; ++j)
          EXPECT_TRUE(rowIn(p.col1(st, q, j), st.sums1, st.band1, st.band1 + sizes[1]));
        for (int par = 0; par < 2; ++par) EXPECT_GE(p.sums1Handed(st, par, q, 0), std::ptrdiff_t(st.sums1At[par]));
      }
      for (int q = 0; q < p.q2; ++q) {
        EXPECT_TRUE(rowIn(p.sums2Row(st, q), st.sums2, st.cols2, st.cols2 + sizes[3]));
        for (int j = 0; j < p.chunkRows; ++j)
          EXPECT_TRUE(rowIn(p.col2(st, q, j), st.sums2, st.band2, st.band2 + sizes[4]));
        for (int y : {p.R1.top, p.R1.top + 1, p.R1.bottom - 1, p.R1.top + ringRows})
          EXPECT_TRUE(rowIn(p.ringOf(st, q) + std::ptrdiff_t(ring.slot(y)) * GuidedBandPlan::ringStride(st), st.ring,
                            st.ring0, st.ring0 + sizes[2]));
        for (int par = 0; par < 2; ++par)
          for (int j : {0, p.maxRows1 - 1})
            EXPECT_TRUE(
                rowIn(p.edgeRow(st, par, q, j), st.handed, st.edgeAt[par],
                      st.edgeAt[par] + std::size_t(p.q2) * std::size_t(p.maxRows1) * std::size_t(st.handed.width())));
      }
    }
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.from < b.from; });
    for (std::size_t k = 0; k < parts.size(); ++k) {
      EXPECT_EQ(parts[k].from % 16, 0u) << "a part off its cache line";
      if (k + 1 < parts.size()) {
        EXPECT_LE(parts[k].to, parts[k + 1].from) << "parts overlap";
      }
      EXPECT_LE(parts[k].to, p.floats);
    }
  }
}

}  // namespace guided_band_plan_test
