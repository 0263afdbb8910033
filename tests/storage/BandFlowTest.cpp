#include "storage/BandFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using Tavro::DataStorage::BandBorder;
using Tavro::DataStorage::BandFlow;
using Tavro::DataStorage::RowRing;

namespace {

struct FlowCase {
  int top, bottom, radius, height, chunk;
  // The border rows: the rows the first window starts with.
  int first, primeEnd;
};

std::ostream& operator<<(std::ostream& os, const FlowCase& c) {
  return os << "rows " << c.top << ".." << c.bottom << " of " << c.height << ", r " << c.radius << ", chunk "
            << c.chunk;
}

class BandFlowRows : public ::testing::TestWithParam<FlowCase> {};

// A box sum down a column of integers through the flow, its input rows kept
// in a ring of 2r + 2 rows as they enter: every sum must be the window's
// own, cut at the column's ends, every row entering once and in order, no
// ring slot overwritten while its row is still read, and no row read above
// the release point the flow gave before.
TEST_P(BandFlowRows, BoxSumsFromARingEqualTheDirectSums) {
  const FlowCase c = GetParam();
  std::vector<int64_t> column(std::size_t(c.height));
  for (int y = 0; y < c.height; ++y) column[std::size_t(y)] = int64_t(y) * y * 7 + 3;
  BandFlow flow(c.top, c.radius, c.height);
  EXPECT_EQ(flow.first(), c.first);
  EXPECT_EQ(flow.primeEnd(), c.primeEnd);
  const RowRing ring(2 * c.radius + 2);
  std::vector<int64_t> kept(std::size_t(ring.rows()));
  std::vector<int> keptRow(std::size_t(ring.rows()), -1);
  int entered = c.first;
  auto enter = [&](int y) {
    ASSERT_EQ(y, entered) << "rows enter in order, each once";
    ++entered;
    const std::size_t s = std::size_t(ring.slot(y));
    // The row that had the slot leaves no later than this one enters.
    kept[s] = column[std::size_t(y)];
    keptRow[s] = y;
  };
  auto read = [&](int y) {
    const std::size_t s = std::size_t(ring.slot(y));
    EXPECT_EQ(keptRow[s], y) << "slot " << s << " holds row " << keptRow[s];
    return kept[s];
  };
  int64_t sum = 0;
  std::vector<int64_t> sums;
  std::vector<int> rowsHanded;
  int released = 0;
  flow.proceed(
      c.bottom, c.chunk,
      [&](int ya, int yb) {
        EXPECT_GE(ya, flow.next());
        flow.columnPart(
            yb,
            [&](int y) {
              enter(y);
              sum += read(y);
            },
            [&](int, int leaving, int entering) {
              if (leaving >= 0) {
                EXPECT_GE(leaving, released) << "row " << leaving << " read after its release";
                sum -= read(leaving);
              }
              if (entering >= 0) {
                enter(entering);
                sum += read(entering);
              }
              sums.push_back(sum);
            });
      },
      [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) rowsHanded.push_back(y);
        // What the rows after this chunk still read.
        const int from = flow.readFrom(yb);
        EXPECT_GE(from, released) << "the release point never moves back";
        released = from;
      });
  EXPECT_EQ(flow.readFrom(), released);
  ASSERT_EQ(int(sums.size()), c.bottom - c.top);
  for (int y = c.top; y < c.bottom; ++y) {
    int64_t direct = 0;
    for (int k = std::max(0, y - c.radius); k <= std::min(c.height - 1, y + c.radius); ++k)
      direct += column[std::size_t(k)];
    EXPECT_EQ(sums[std::size_t(y - c.top)], direct) << "row " << y;
    EXPECT_EQ(rowsHanded[std::size_t(y - c.top)], y);
  }
  EXPECT_EQ(flow.next(), c.bottom);
  EXPECT_TRUE(flow.started());
  EXPECT_EQ(released, std::max(0, c.bottom - c.radius - 1));
}

INSTANTIATE_TEST_SUITE_P(Table, BandFlowRows,
                         ::testing::Values(
                             // The whole column: the top border cuts the
                             // first window, the bottom the last ones.
                             FlowCase{0, 20, 2, 20, 4, 0, 2},
                             // Starting inside: rows above top are primed.
                             FlowCase{7, 15, 3, 20, 5, 4, 10},
                             // Radius past both ends of a short column.
                             FlowCase{1, 5, 6, 5, 2, 0, 5},
                             // Radius 0: each window is its own row.
                             FlowCase{3, 9, 0, 9, 1, 3, 3},
                             // Chunks larger than the rows asked for.
                             FlowCase{10, 13, 4, 40, 64, 6, 14},
                             // Ending above the bottom: no entering row is
                             // cut, the last ones still read.
                             FlowCase{0, 10, 5, 100, 3, 0, 5}));

TEST(BandFlow, StepsInTwoCallsEqualOneCall) {
  // A flow stopped at some row goes on from there with the same rows.
  BandFlow whole(5, 3, 30), parts(5, 3, 30);
  std::vector<int> a, b;
  auto record = [](std::vector<int>& to) {
    return [&to](int y, int leaving, int entering) { to.insert(to.end(), {y, leaving, entering}); };
  };
  auto none = [](int) {};
  whole.columnPart(25, none, record(a));
  parts.columnPart(12, none, record(b));
  parts.moveTo(12);
  parts.columnPart(
      25, [](int) { ADD_FAILURE() << "a started flow enters no start rows"; }, record(b));
  EXPECT_EQ(a, b);
  // Row 5's window is rows 2..8: row 1 would leave, but it was never in.
  EXPECT_EQ(a[1], -1);
  EXPECT_EQ(parts.leaving(6), 2);
  EXPECT_EQ(parts.entering(26), 29);
  EXPECT_EQ(parts.entering(27), -1);
}

// Under Repeat a window past an end reads the end row again: the sums are
// those of the clamped window, whatever the chunking, and a row takes its
// ring slot only once the row before it there is no longer read.
TEST(BandFlow, RepeatBorderSumsTheClampedWindowAndReleasesSlotsInTime) {
  struct Case {
    int top, bottom, radius, height, chunk;
  };
  for (const Case c : {Case{0, 12, 3, 12, 5}, Case{4, 9, 6, 9, 2}, Case{2, 3, 0, 5, 1}, Case{0, 40, 2, 40, 64}}) {
    SCOPED_TRACE(testing::Message() << c.top << ".." << c.bottom << " of " << c.height << " r " << c.radius);
    auto value = [](int y) { return int64_t(y) * 11 + 5; };
    BandFlow flow(c.top, c.radius, c.height, BandBorder::Repeat);
    EXPECT_EQ(flow.first(), c.top - c.radius);
    EXPECT_EQ(flow.ring().rows(), 2 * c.radius + 2);
    int64_t sum = 0;
    int entered = -1;
    std::vector<int64_t> sums;
    flow.proceed(
        c.bottom, c.chunk,
        [&](int, int yb) {
          flow.columnPart(
              yb, [&](int y) { sum += value(y); },
              [&](int y, int leaving, int entering) {
                ASSERT_EQ(leaving < 0, y == c.top) << "only the first window has no row leaving";
                ASSERT_LT(entering, c.height);
                // A new row enters only where the row it replaces is done.
                if (entering > entered) {
                  EXPECT_TRUE(flow.mayEnter(entering, y)) << entering;
                  entered = entering;
                }
                sum += value(entering) - (leaving < 0 ? 0 : value(leaving));
                sums.push_back(sum);
              });
        },
        [](int, int) {});
    ASSERT_EQ(int(sums.size()), c.bottom - c.top);
    for (int y = c.top; y < c.bottom; ++y) {
      int64_t direct = 0;
      for (int k = y - c.radius; k <= y + c.radius; ++k) direct += value(flow.source(k));
      EXPECT_EQ(sums[std::size_t(y - c.top)], direct) << "row " << y;
    }
  }
  // A ring of its own size: row 9 of a ring of 4 rows waits for row 5,
  // which output row 7 (radius 1) still reads.
  BandFlow small(0, 1, 20, BandBorder::Cut, RowRing(4));
  small.moveTo(7);
  EXPECT_FALSE(small.mayEnter(9));
  small.moveTo(8);
  EXPECT_TRUE(small.mayEnter(9));
  // Every row in a slot of its own: nothing waits.
  EXPECT_TRUE(BandFlow(0, 3, 100, BandBorder::Cut, RowRing::powerOfTwo(256, 100, 128)).mayEnter(99));
}

// A box mean's divisor is the count of rows its window reads, and the
// steady rows are those whose step has a row leaving, a row entering and
// a whole window: checked against the flow's own steps and a direct count.
TEST(BandFlow, SpanCountsTheWindowsRowsAndSteadyRowsHaveNoBorderCase) {
  struct Case {
    int top, radius, height;
    BandBorder border;
  };
  const Case cases[] = {
      {0, 3, 20, BandBorder::Cut},     // both borders cut windows
      {7, 2, 30, BandBorder::Cut},     // starting inside: rows above are primed
      {0, 0, 5, BandBorder::Cut},      // radius 0: every row is steady but the first
      {2, 4, 9, BandBorder::Cut},      // no window whole on both sides
      {1, 6, 5, BandBorder::Cut},      // radius past both ends
      {0, 3, 12, BandBorder::Repeat},  // the end rows counted again
      {4, 2, 15, BandBorder::Repeat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "top " << c.top << " r " << c.radius << " of " << c.height
                                    << (c.border == BandBorder::Repeat ? " repeat" : " cut"));
    const BandFlow flow(c.top, c.radius, c.height, c.border);
    int steady = 0;
    flow.columnPart(
        c.height, [](int) {},
        [&](int y, int leaving, int entering) {
          int inside = 0;
          for (int k = y - c.radius; k <= y + c.radius; ++k)
            inside += c.border == BandBorder::Repeat || (k >= 0 && k < c.height);
          EXPECT_EQ(flow.span(y), inside) << "row " << y;
          const bool whole = leaving >= 0 && entering >= 0 && inside == 2 * c.radius + 1;
          EXPECT_EQ(whole, y >= flow.steadyFrom() && y < flow.steadyTo()) << "row " << y;
          steady += whole;
        });
    EXPECT_EQ(steady, std::max(0, std::min(flow.steadyTo(), c.height) - std::max(flow.steadyFrom(), c.top)));
  }
}

struct RingCase {
  int atLeast, length, wholeRows;
  int rows, mask;
};

class RowRingPowers : public ::testing::TestWithParam<RingCase> {};

TEST_P(RowRingPowers, RoundsUpOrHoldsTheColumn) {
  const RingCase c = GetParam();
  const RowRing ring = RowRing::powerOfTwo(c.atLeast, c.length, c.wholeRows);
  EXPECT_EQ(ring.rows(), c.rows);
  EXPECT_EQ(ring.mask(), c.mask);
  EXPECT_EQ(ring.wraps(), c.mask != -1);
  for (int i = 0; i < c.length; ++i) {
    ASSERT_EQ(ring.slot(i), c.mask == -1 ? i : (i & c.mask)) << i;
    ASSERT_LT(ring.slot(i), ring.rows());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RowRingPowers,
                         ::testing::Values(RingCase{192, 1000, 1024, 256, 255},  // three tiles -> four
                                           RingCase{64, 1000, 1024, 64, 63},     // already a power of two
                                           RingCase{192, 256, 256, 256, -1},     // the column fits
                                           RingCase{320, 300, 320, 320, -1},     // short column: its own rows
                                           RingCase{1, 2, 64, 1, 0}));           // one row, coming round each step

// A ring of bands of rows seen row by row: each fine row must live in its
// band's slot at its place in the band, inside the ring, and a mask must
// stay a mask (what the box kernels find a row by) where the band's rows
// are a power of two.
TEST(RowRing, FinerRowsLiveInTheirBandsSlot) {
  struct Case {
    RowRing ring;
    int parts;
    int mask;  // the finer ring's: -1 every row in its own slot, 0 rows by their count
  };
  for (const Case c : {Case{RowRing::powerOfTwo(5, 20, 20), 64, 511},  // eight bands of 64
                       Case{RowRing::powerOfTwo(5, 8, 8), 64, -1},     // the column fits
                       Case{RowRing::powerOfTwo(1, 2, 2), 4, 3},       // one band, coming round
                       Case{RowRing::powerOfTwo(3, 9, 9), 3, 0},       // bands of three rows
                       Case{RowRing(3), 4, 0}}) {
    SCOPED_TRACE(testing::Message() << c.ring.rows() << " rows, mask " << c.ring.mask() << ", parts " << c.parts);
    const RowRing fine = c.ring.finer(c.parts);
    EXPECT_EQ(fine.rows(), c.ring.rows() * c.parts);
    EXPECT_EQ(fine.wraps(), c.ring.wraps());
    EXPECT_EQ(fine.mask(), c.mask);
    // A ring that holds the whole column has no rows past it.
    const int rows = c.ring.wraps() ? 40 * c.parts : fine.rows();
    for (int i = 0; i < rows; ++i) {
      ASSERT_EQ(fine.slot(i), c.ring.slot(i / c.parts) * c.parts + i % c.parts) << i;
      ASSERT_LT(fine.slot(i), fine.rows()) << i;
      if (c.mask > 0) {
        ASSERT_EQ(fine.slot(i), i & c.mask) << i;
      }
    }
  }
}

}  // namespace
