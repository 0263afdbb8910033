// The cell grid of the whole-image run and the comparison of cell states
// that decides which cells are stale.
#include "retouch/pipeline/CellGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tavro::Document::Filters;

namespace {

// Three table-driven groups of checks: how setupCells splits an image into cells, which cells a
// rectangle meets, and when two cell states count as equal. The grid is read as row-major
// rectangles with the column and row counts in cellBounds[2] and [3], and the state checks vary
// one group of fields at a time from a common base.
struct GridCase {
  int w, h;
  int nx, ny;
  std::vector<int> widths;   // of the first row's cells
  std::vector<int> heights;  // of the first column's cells
};

TEST(setupCells, LaysOutTheCellsWithTheWiderOnesFirst) {
  // The counts turn between 767, which stays one cell, and 768, which splits into two of 384.
  // Leftover pixels go to the first cells: 1537 = 3 * 512 + 1 gives 513, 512, 512.
  const GridCase cases[] = {
      {300, 200, 1, 1, {300}, {200}},      {1000, 600, 2, 1, {500, 500}, {600}},    {1025, 1, 2, 1, {513, 512}, {1}},
      {767, 768, 1, 2, {767}, {384, 384}}, {1537, 10, 3, 1, {513, 512, 512}, {10}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    s_briselCache C;
    setupCells(C, Rect(0, 0, c.w, c.h));
    // These must hold before the loops below index cellRects by the expected counts.
    ASSERT_EQ(C.cellBounds[2], c.nx);
    ASSERT_EQ(C.cellBounds[3], c.ny);
    ASSERT_EQ(C.cellRects.size(), size_t(c.nx * c.ny));
    EXPECT_EQ(C.cellStates.size(), C.cellRects.size());
    int x = 0;
    for (int i = 0; i < c.nx; ++i) {
      EXPECT_EQ(C.cellRects[size_t(i)], Rect(x, 0, x + c.widths[size_t(i)], c.heights[0]));
      x += c.widths[size_t(i)];
    }
    int y = 0;
    for (int j = 0; j < c.ny; ++j) {
      // Cells are stored row by row, so j * nx is the first cell of row j.
      EXPECT_EQ(C.cellRects[size_t(j * c.nx)].top, y);
      y += c.heights[size_t(j)];
    }
    EXPECT_EQ(C.cellRects.back().right, c.w);
    EXPECT_EQ(C.cellRects.back().bottom, c.h);
    EXPECT_EQ(C.cellStates[0].includeVersion, -1);
  }
}

TEST(cellsInRect, GivesTheRangeOfCellsARectangleMeets) {
  s_briselCache C;
  setupCells(C, Rect(0, 0, 1100, 1100));  // 2 x 2 cells of 550
  EXPECT_EQ(cellsInRect(C, Rect(0, 0, 10, 10)), Rect(0, 0, 1, 1));
  // Columns 549 and 550 lie on either side of the cell edge at 550, so the range spans both
  // columns. Results are cell indices with exclusive right and bottom.
  EXPECT_EQ(cellsInRect(C, Rect(549, 0, 551, 10)), Rect(0, 0, 2, 1));
  EXPECT_EQ(cellsInRect(C, Rect(600, 600, 700, 700)), Rect(1, 1, 2, 2));
  EXPECT_EQ(cellsInRect(C, Rect(0, 0, 1100, 1100)), Rect(0, 0, 2, 2));
  // A rectangle wholly outside the grid gives an empty range, not the nearest cell.
  EXPECT_EQ(cellsInRect(C, Rect(2000, 0, 2100, 10)), Rect(0, 0, 0, 0));
}

CellState smoothing(int kSSm) {
  CellState s;
  s.kSSm = kSSm;
  s.toneMaskOn = 1;
  s.kSMO = 1.0f;
  s.mask.kMAu = 1;
  s.mask.kMFu = 1.0f;
  s.mask.kMLa = 0.5f;
  s.mask.kMFe = 2.0f;
  s.includeVersion = 3;
  return s;
}

TEST(CellState, EqualityFollowsWhatTheStagesRead) {
  struct Case {
    const char* name;
    CellState a, b;
    bool equal;
  };
  CellState neutralA;
  CellState neutralB;
  // With no smoothing or correction set, opacity and include version must not affect equality.
  neutralB.kSMO = 0.3f;
  neutralB.includeVersion = 9;
  CellState nanOpacity = smoothing(10);
  // NaN compares unequal even to itself, so such a state never matches its own copy.
  nanOpacity.kSMO = std::nanf("");
  CellState manualA = smoothing(10);
  // With the last three values zero, the differing first three must be ignored.
  manualA.mask = ToneMaskParams{0.1f, 0.2f, 0.3f, 2, 0, 0, 0};
  CellState manualB = smoothing(10);
  manualB.mask = ToneMaskParams{0.9f, 0.8f, 0.7f, 2, 0, 0, 0};
  CellState autoColoursA = smoothing(10);
  autoColoursA.mask.kMC1 = 0xFF112233u;
  CellState autoColoursB = smoothing(10);
  autoColoursB.mask.kMC1 = 0xFF445566u;
  CellState manualColoursA = autoColoursA;
  // The same colour pair is ignored when kMAu is 1 but must be compared when it is 2.
  manualColoursA.mask.kMAu = 2;
  CellState manualColoursB = autoColoursB;
  manualColoursB.mask.kMAu = 2;
  CellState maskOff = smoothing(10);
  maskOff.toneMaskOn = 0;
  CellState maskOffOther = maskOff;
  maskOffOther.includeVersion = 7;
  maskOffOther.kSMO = 0.2f;
  CellState versionOther = smoothing(10);
  versionOther.includeVersion = 4;
  CellState corrected;
  corrected.kEBr = 5;
  CellState correctedWithMask = corrected;
  correctedWithMask.mask.kMAu = 2;
  const Case cases[] = {
      {"two neutral states", neutralA, neutralB, true},
      {"neutral and smoothing", neutralA, smoothing(10), false},
      {"same smoothing", smoothing(10), smoothing(10), true},
      {"other smoothing field", smoothing(10), smoothing(11), false},
      {"NaN opacity", nanOpacity, nanOpacity, false},
      {"colourless manual blocks", manualA, manualB, true},
      {"colourless manual and automatic", manualA, smoothing(10), false},
      {"automatic ignores colours", autoColoursA, autoColoursB, true},
      {"manual compares colours", manualColoursA, manualColoursB, false},
      {"mask off ignores opacity and version", maskOff, maskOffOther, true},
      {"mask on compares the version", smoothing(10), versionOther, false},
      {"correction alone ignores the mask", corrected, correctedWithMask, true},
      {"correction differs", corrected, neutralA, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.name;
    // Checking both orders catches a comparison that picks the relevant fields from one operand
    // only.
    EXPECT_EQ(c.b == c.a, c.equal) << c.name;
  }
}

}  // namespace
