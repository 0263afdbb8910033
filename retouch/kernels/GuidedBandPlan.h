#pragma once
// The geometry of the guided filter in bands (GuidedBands): the reaches of
// its two box means, the output rows of each band and the rows of a and b
// made for it, the strips the columns are cut into with the spans of
// columns each makes and reads, and the layout of the strips' buffers in
// one block, with the functions that find a row in them. A value, made once
// per filter; the run steps through it.
#include <cstddef>
#include <vector>

#include "retouch/kernels/RowSums.h"
#include "storage/BandFlow.h"
#include "storage/Geometry.h"

namespace Tavro::Document::Filters {

// Columns left .. right - 1.
struct ColumnSpan {
  int left = 0, right = 0;
  int width() const { return right - left; }
  bool empty() const { return right <= left; }
  bool operator==(const ColumnSpan& o) const { return left == o.left && right == o.right; }
};

class GuidedBandPlan {
public:
  using Rect = Tavro::Detail::RectT<int>;

  // Output rows per band: one tile row, the same for any number of
  // workers. (Bands of 16 or 32 rows took more CPU, with more waits and
  // fewer rows per job, and 128 no less.)
  static constexpr int kBandRows = 64;
  // Rows of column sums a strip makes before its running sums across read
  // them, so that they are still in the core's cache.
  static constexpr int kChunkRows = 2 * Detail::kSumRows;

  // One box mean: the columns whose sums it takes (the reach of its rows),
  // the flow of its rows (its column sums start with the rows above its
  // first row, first() .. primeEnd() - 1) and that of its running sums
  // across its columns.
  struct Mean {
    ColumnSpan sums;
    DataStorage::BandFlow rows, columns;
  };

  // Output rows top .. bottom - 1, and the rows of a and b stage 1 makes for
  // them, madeFrom .. madeTo - 1 (those stage 2 reads that no band before
  // made).
  struct Band {
    int top = 0, bottom = 0, madeFrom = 0, madeTo = 0;
  };

  struct Strip {
    // Output columns; the columns of a and b stage 1 makes for itself, and
    // those past them it makes again for its own stage 2; stage 1's column
    // sums; the ring's columns of a and b; stage 2's column sums; the a and
    // b handed to the strip on the right (empty for the last); the columns
    // whose rows of a and b are tested for one value.
    ColumnSpan out, own, remade, sums1, ring, sums2, handed, same;
    // The strip's buffers in the block, offsets in floats, each part on
    // cache lines of its own: stage 1's running column sums (a row per
    // quantity) and a chunk of their rows, the ring of a and b, stage 2's
    // running column sums and chunk, and per band parity what it hands on:
    // stage 1's running sums across at own.right, its a and b of the
    // handed columns, stage 2's running sums across at out.right.
    std::size_t cols1 = 0, band1 = 0, ring0 = 0, cols2 = 0, band2 = 0;
    std::size_t sums1At[2] = {}, edgeAt[2] = {}, sums2At[2] = {};
    std::size_t end = 0;
  };

  GuidedBandPlan() = default;
  // The filter of nc channels of a w x h image with window radius r over
  // output rectangle R (inside the image, not empty).
  GuidedBandPlan(int w, int h, int r, const Rect& R, int nc);

  int w = 0, h = 0;
  // The window's radii, cut to the image.
  int rx = 0, ry = 0;
  // The output, stage 1's rectangle of a and b (R grown by r), and the
  // reaches of the two means' windows.
  Rect R, R1, reach1, reach2;
  // Channels; quantities of stage 1 (I, I x I, then p and I x p per
  // channel) and of stage 2 (a and b per channel).
  int nc = 0, q1 = 0, q2 = 0;
  // Stage 2's flow keeps the ring of a and b stage 1 makes its rows into:
  // a band's rows and the window's around them (an image lower than that
  // holds all its rows).
  Mean mean1, mean2;
  // Rows of a chunk of column sums: an image lower than that fills no more.
  int chunkRows = kChunkRows;
  std::vector<Band> bands;
  // The most rows of a and b one band makes.
  int maxRows1 = 0;
  std::vector<Strip> strips;
  // Floats of the whole block.
  std::size_t floats = 0;

  // The last row of a and b stage 2 reads for output rows above y1, plus
  // one.
  int needed(int y1) const;
  // The rows of a and b stage 1 has made for band b once stage 2 goes on
  // to output rows above y1 (y1 inside the band; past it, all of them).
  int madeFor(const Band& b, int y1) const;
  // The band that holds output row y.
  int bandAt(int y) const { return y / kBandRows - R.top / kBandRows; }

  // Offsets (floats, from the block) of rows indexed by image column: row j
  // of the chunk of stage 1's (stage 2's) column sums of quantity q, the
  // running column sums of quantity q, and row j (from the band's first
  // made row) of quantity q of the a and b handed on for band parity p.
  std::ptrdiff_t col1(const Strip& s, int q, int j) const;
  std::ptrdiff_t sums1Row(const Strip& s, int q) const;
  std::ptrdiff_t col2(const Strip& s, int q, int j) const;
  std::ptrdiff_t sums2Row(const Strip& s, int q) const;
  std::ptrdiff_t edgeRow(const Strip& s, int p, int q, int j) const;
  // Quantity q's rows of a and b in the ring: the offset of its first slot
  // (indexed by image column) and the floats from slot to slot, for
  // mean2.rows.rows(), which finds a row's slot.
  std::ptrdiff_t ringOf(const Strip& s, int q) const;
  static std::ptrdiff_t ringStride(const Strip& s) { return s.ring.width(); }
  // Offsets of the running sums across handed on: quantity q's k rows from
  // row j of the band (stage 1: from the band's first made row).
  std::ptrdiff_t sums1Handed(const Strip& s, int p, int q, int j) const;
  std::ptrdiff_t sums2Handed(const Strip& s, int p, int q, int j) const;

private:
  void cutStrips();
  void layOut();
};

}  // namespace Tavro::Document::Filters
