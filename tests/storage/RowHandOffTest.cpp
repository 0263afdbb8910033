/*
 * Drives one RowHandOff through a table of steps and compares its ready, read, released and final
 * row counts, tile column by tile column, after each step. The steps share that object, so a
 * step's expected counts are also the starting state of the next, and the table's order matters.
 * Rectangles passed to the makeReady and release callbacks are collected and compared in call
 * order. A separate table checks how pixel spans map to tile columns.
 */
#include "storage/RowHandOff.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

using Tavro::DataStorage::RowHandOff;
using Rect = RowHandOff::Rect;

namespace {

// A 200 x 150 image, four tile columns (the last eight pixels wide), whose
// output covers columns 70..199 from row 10.
constexpr int kWidth = 200, kHeight = 150;
// Tile column 0 ends at pixel 64, left of the output's edge at 70, so its final count starts at
// the full 150 rows; the other columns start at 10, the output's top.
const Rect kOutput(70, 10, 200, 150);

// In each row of the table, readyTo and finalTo are the least of their four columns: ready {40,
// 40, 40, 0} gives 0.
struct Counts {
  std::array<int, 4> ready, read, released, final;
  int readyTo, finalTo;
};

struct Step {
  const char* what;
  std::function<void(RowHandOff&, std::vector<Rect>&)> apply;
  // The whole expected state, not the change, so counts a step leaves alone must be repeated.
  Counts after;
  // What makeReady or release handed out on the way.
  std::vector<Rect> handed;
};

void releaseAll(RowHandOff& h, std::vector<Rect>& out) {
  for (int tc = 0; tc < h.columns(); ++tc) h.release(tc, [&](const Rect& rows) { out.push_back(rows); });
}

// Each step moves some counts and leaves the others; no count ever moves up,
// rows go only in whole tile rows below what is read (all of a column once
// nothing of it is), and the rows made ready run over neighbouring columns
// that were ready to the same row.
TEST(RowHandOff, CountsFollowTheirRule) {
  const Step steps[] = {
      {"fresh",
       [](RowHandOff&, std::vector<Rect>&) {},
       {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {150, 10, 10, 10}, 0, 10},
       {}},
      {"columns 0..129 ready to 40: three tile columns",
       [](RowHandOff& h, auto&) { h.markReady(40, 0, 130); },
       {{40, 40, 40, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {150, 10, 10, 10}, 0, 10},
       {}},
      {"all made ready to 100: the run from 40, then the one from 0",
       [](RowHandOff& h, std::vector<Rect>& out) {
         // Columns 0 to 2 stand at 40 and column 3 at 0, so the callback gets two rectangles;
         // returning true lets the counts rise to 100.
         EXPECT_TRUE(h.makeReady(100, 0, kWidth, [&](const Rect& rows) {
           out.push_back(rows);
           return true;
         }));
       },
       {{100, 100, 100, 100}, {0, 0, 0, 0}, {0, 0, 0, 0}, {150, 10, 10, 10}, 100, 10},
       {Rect(0, 40, 192, 100), Rect(192, 0, 200, 100)}},
      {"ready to 50 again and past the image: nothing moves",
       [](RowHandOff& h, auto&) {
         // 50 is below the 100 already reached, and pixels 300 to 400 touch no column, so even 140
         // raises nothing.
         h.markReady(50, 0, 64);
         h.markReady(140, 300, 400);
       },
       {{100, 100, 100, 100}, {0, 0, 0, 0}, {0, 0, 0, 0}, {150, 10, 10, 10}, 100, 10},
       {}},
      {"a make that fails leaves its run where it was",
       [](RowHandOff& h, auto&) { EXPECT_FALSE(h.makeReady(120, 64, 200, [](const Rect&) { return false; })); },
       {{100, 100, 100, 100}, {0, 0, 0, 0}, {0, 0, 0, 0}, {150, 10, 10, 10}, 100, 10},
       {}},
      {"read to 70, to the end and to 127; released: whole tile rows, the last rows once all are",
       [](RowHandOff& h, std::vector<Rect>& out) {
         // With tile rows of 64, 70 and 127 both round down to 64; 150 is the image height, so
         // column 1 goes whole despite its partial last tile row.
         h.markRead(0, 70);
         h.markRead(1, 150);
         h.markRead(2, 127);
         releaseAll(h, out);
       },
       {{100, 100, 100, 100}, {70, 150, 127, 0}, {64, 150, 64, 0}, {150, 10, 10, 10}, 100, 10},
       {Rect(0, 0, 64, 64), Rect(64, 0, 128, 150), Rect(128, 0, 192, 64)}},
      {"read back to 60 and 128: read stays, the next tile row goes",
       [](RowHandOff& h, std::vector<Rect>& out) {
         // Only column 2 hands out rows: 128 completes its second tile row, while columns 0 and 1
         // have nothing new to release.
         h.markRead(0, 60);
         h.markRead(2, 128);
         releaseAll(h, out);
       },
       {{100, 100, 100, 100}, {70, 150, 128, 0}, {64, 150, 128, 0}, {150, 10, 10, 10}, 100, 10},
       {Rect(128, 64, 192, 128)}},
      {"column 64..127 final to 64",
       [](RowHandOff& h, auto&) {
         h.markFinal(64, 64, 128);
         EXPECT_EQ(h.finalIn(64, 128), 64);
         // One pixel past 128 brings in column 2, still at 10, and the least count wins.
         EXPECT_EQ(h.finalIn(64, 129), 10);
         EXPECT_EQ(h.finalIn(0, 10), 150);
         // A span touching no column has nothing to wait for and reports the full height.
         EXPECT_EQ(h.finalIn(300, 400), kHeight);
       },
       {{100, 100, 100, 100}, {70, 150, 128, 0}, {64, 150, 128, 0}, {150, 64, 10, 10}, 100, 10},
       {}},
      {"all final",
       [](RowHandOff& h, auto&) { h.markFinal(kHeight, 0, kWidth); },
       {{100, 100, 100, 100}, {70, 150, 128, 0}, {64, 150, 128, 0}, {150, 150, 150, 150}, 100, 150},
       {}},
  };
  RowHandOff h(kWidth, kHeight, kOutput);
  // Fatal on mismatch, since the loop below indexes four columns.
  ASSERT_EQ(h.columns(), 4);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    std::vector<Rect> handed;
    s.apply(h, handed);
    EXPECT_EQ(handed, s.handed);
    for (int tc = 0; tc < 4; ++tc) {
      EXPECT_EQ(h.ready(tc), s.after.ready[std::size_t(tc)]) << "ready, column " << tc;
      EXPECT_EQ(h.read(tc), s.after.read[std::size_t(tc)]) << "read, column " << tc;
      EXPECT_EQ(h.released(tc), s.after.released[std::size_t(tc)]) << "released, column " << tc;
      EXPECT_EQ(h.final(tc), s.after.final[std::size_t(tc)]) << "final, column " << tc;
    }
    EXPECT_EQ(h.readyTo(), s.after.readyTo);
    EXPECT_EQ(h.finalTo(), s.after.finalTo);
    EXPECT_EQ(h.readyIn(0, kWidth), s.after.readyTo);
  }
}

// The columns a span of pixels touches, within the image.
TEST(RowHandOff, ColumnsOfASpan) {
  const RowHandOff h(kWidth, kHeight, kOutput);
  const struct {
    int x0, x1, first, last;
  } rows[] = {{0, 1, 0, 1}, {63, 65, 0, 2}, {64, 128, 1, 2}, {-20, 500, 0, 4}, {199, 200, 3, 4}, {90, 90, 1, 1}};
  // The last column is exclusive: 63..65 touches columns 0 and 1, giving 0 and 2. The empty span
  // 90..90 gives first equal to last.
  for (const auto& r : rows) {
    const auto span = h.columnsOf(r.x0, r.x1);
    EXPECT_EQ(span.first, r.first) << r.x0 << ".." << r.x1;
    EXPECT_EQ(span.last, r.last) << r.x0 << ".." << r.x1;
  }
}

}  // namespace
