#pragma once
// Rows of a box mean from their column sums, and the running column sums
// the rows come from.

#include <algorithm>
#include <cstddef>

#include "storage/BandFlow.h"

namespace Tavro::Document::Filters::Detail {

// Rows interleaved by runningRowSums, so their dependency chains overlap.
constexpr int kSumRows = 4;

// k (at most kSumRows) rows of means, row j from the column sums at
// colRows + j * w into outRows + j * w (w = across.height(), the image's
// columns), output columns across.top() .. right - 1: each row keeps its own
// running sum across, moved by the flow across (window radius rx, cut at
// the image's sides, so only the columns inside it are summed) and divided
// by the window's columns and rows cut to the image, across.span(x) times
// down.span(yFirst + j). Every row sees the same additions in the same order
// as alone.
void runningRowSums(const float* colRows, float* outRows, int k, int yFirst, int right,
                    const DataStorage::BandFlow& down, const DataStorage::BandFlow& across);

// The same over columns x0..x1 only, so a caller may go across in pieces:
// at x0 == across.top() each row's sum starts as above, else it goes on
// from sums[j], where every call leaves it. Row j reads colRows + j *
// colStride and writes outRows + j * outStride (both indexed by image
// column). The pieces together give runningRowSums' bits.
void runningRowSumsPiece(const float* colRows, std::size_t colStride, float* outRows, std::size_t outStride, int k,
                         int yFirst, int x0, int x1, const DataStorage::BandFlow& down,
                         const DataStorage::BandFlow& across, float* sums);

// Two sets of k rows at once, A and B, that share their windows (two
// quantities of the same image rows): each gets the bits of its own call of
// runningRowSumsPiece. Their chains of additions run side by side.
void runningRowSumsPiecePair(const float* colRowsA, const float* colRowsB, std::size_t colStride, float* outRowsA,
                             float* outRowsB, std::size_t outStride, int k, int yFirst, int x0, int x1,
                             const DataStorage::BandFlow& down, const DataStorage::BandFlow& across, float* sumsA,
                             float* sumsB);

// The next row of running column sums over columns x0..x1: prev less the
// leaving row, then plus the entering one (either may be null), rounded at
// each step as a sum kept in memory would be. out may be prev.
void nextColumnSums(float* out, const float* prev, const float* leaving, const float* entering, int x0, int x1);

// The same step where a row's value at x is a[x] x b[x], rounded as a
// stored product would be (b null: the value is a[x]); a null a skips that
// row.
void nextColumnSumsOfProducts(float* out, const float* prev, const float* leavingA, const float* leavingB,
                              const float* enteringA, const float* enteringB, int x0, int x1);

// The guided filter's first column step of one row for every quantity at
// once: I, I x I, then p and I x p of each of nc channels (2 + 2 nc
// quantities, quantity q from prev[q] into out[q], which may be it). The
// leaving row's guide and channels are gl and pl[c], the entering row's ge
// and pe[c] (null guide: no such row). Each quantity gets the bits of its
// own nextColumnSumsOfProducts step; the rows are read once for all.
void nextGuidedColumnSums(float* const* out, const float* const* prev, const float* gl, const float* const* pl,
                          const float* ge, const float* const* pe, int nc, int x0, int x1);

// Whether v[x0..x1) all hold the bits of v[x0] (NaN and -0 are bits like
// any other); stops near the first value that differs.
bool oneValueAcross(const float* v, int x0, int x1);

// The guided filter's variance, a and b of a row from its means of I,
// I x I, p and I x p, columns x0..x1, with eps added to the variance.
void guidedCoefficients(const float* mI, const float* mII, const float* mp, const float* mIp, float* a, float* b,
                        int x0, int x1, float eps);

// The functions above take lanes of the width DataStorage::Simd::laneBits()
// allows, up to 256 bits (512-bit column steps and eight rows of sums in
// 256-bit lanes were slower: the steps wait on memory, the sums on their
// divisions and rows in flight), and their scalar forms where it is 0; every
// form gives the same bits.

}  // namespace Tavro::Document::Filters::Detail
