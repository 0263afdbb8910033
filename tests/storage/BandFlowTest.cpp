#include "storage/BandFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

}  // namespace
