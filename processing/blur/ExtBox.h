#pragma once
// The extended box filter that approximates a Gaussian by a few passes per
// axis. One pass is a box of width 2r + 1 whose two end samples weigh e and
// the 2r - 1 inner ones e + a; a and e are chosen so that the weights sum to
// 1 and n passes have variance sigma^2. A pass runs as a running sum, so its
// cost per sample does not depend on the radius.
//
// The passes work on bands of 64 positions along the filtered direction, the
// rows of a buffer whose columns are independent signals; edges continue
// the edge sample.

#include <cstdint>

#include "storage/BandFlow.h"

namespace Tavro::DataStorage {
namespace Detail {

struct sExtBoxAxis {
  std::int32_t radius;          // r: the outer window covers i - r .. i + r
  std::int32_t passes;          // n
  float innerExtra;             // a: extra weight of each inner sample
  float outer;                  // e: weight of each sample of the outer window
  float inner;                  // e + a
  std::int32_t bandsPerPass;    // 64-position bands one pass reaches
  std::int32_t bandsAllPasses;  // bands all n passes reach
  bool negligible;              // |sigma| <= 1e-6
};

// One pass over band number band (positions 64 * band to the band's end,
// below length) of the count columns of source, rows sourceStride floats
// apart. On entry accumulator[c] holds the pass value at the position before
// the band (extBoxStartSum for band 0); on return, that of the band's last
// computed position, for the next band.
//
// Not transposed: position i of column c goes to destination[i * stride +
// c]. Transposed: to destination[c * stride + i].
//
// extBoxPass, the lane form (groups of four vectors of columns and of one,
// in lanes of up to 256 bits as Simd::laneBits() allows, the rest four
// columns at a time), works on whole groups of four columns: source,
// destination and accumulator must hold count rounded up to 4 columns. When
// transposed it also takes four positions at a time, so in a last band whose
// length is not a multiple of 4 it computes up to three positions past the
// end and writes them: destinationStride must then be at least length
// rounded up to 4 (sBlurBuffers is sized for that). extBoxPassAlt, the plain
// form, touches exactly count columns and the band's positions; the lane
// form takes it where Simd::laneBits() is 0. Both give the same values.
void extBoxPass(const float* source, float* destination, float* accumulator, const sExtBoxAxis& axis, int band,
                int length, int count, int sourceStride, int destinationStride, bool transposed);
void extBoxPassAlt(const float* source, float* destination, float* accumulator, const sExtBoxAxis& axis, int band,
                   int length, int count, int sourceStride, int destinationStride, bool transposed);

// The block pass: a pass whose sum starts afresh every extBoxBlock(axis)
// positions from position 0 of its signal, the blocks' grid. At a block's
// first position b the value is made from the window's samples, (e (x[b -
// r] + x[b + r]) + (e + a) (0 + x[b - r + 1] + ... + x[b + r - 1])) + 0 with
// indices clamped to the signal, in that order; the pass's steps move it on
// to the block's other positions. A position's value thus depends only on
// the samples its block reads, x[b - r] .. x[b + extBoxBlock - 1 + r], and
// not on where a caller started its signal: a caller that starts every
// signal on the image's grid of blocks gives a position the same bits
// whatever stretch of the signal it computes (a running sum from a signal's
// start gives each position bits that depend on every sample before it).
// Where the samples a block reads all hold one finite value v, every
// position has the bits of extBoxBlockFlat(axis, v) (the last + 0 makes it
// never -0, and a step adds +0 to it): so a filter may fill a flat stretch
// with that value instead of computing it.
//
// A block is one position (at a radius of 1, where the window's sum costs
// less than a step) or a power of two from 8 to a band's 64 positions, about
// the window's width: its fresh sum costs a window of reads, so a shorter
// block costs more per position and a longer one reaches further back.
int extBoxBlock(const sExtBoxAxis& axis);
// The value a block pass gives every position of a block whose samples all
// hold v.
float extBoxBlockFlat(const sExtBoxAxis& axis, float v);
// Of passes block passes, one over the other: the first sample of the
// signal the last one's positions from `from` on depend on, and how far
// before a position its value reaches at most (after it, each pass reaches
// r, so passes r in all). Positions before 0 stand for sample 0.
int extBoxBlockFirstRead(const sExtBoxAxis& axis, int passes, int from);
int extBoxBlockReachBefore(const sExtBoxAxis& axis, int passes);

// One block pass over band number band, arguments as extBoxPass's but
// without an accumulator (nothing is carried from band to band), over
// buffers that hold only some rows, those of the ring of the filter's band
// flow: row j of the source, and position or row i of the destination, live
// in ring.slot(j) and ring.slot(i). The kernels find a row by the ring's
// mask: ring is a RowRing::powerOfTwo (or one made finer from it by a power
// of two) of at least 4 rows, or holds every row in its own slot. The caller
// keeps every row the band reads in its slot. The lane form
// (extBoxBlockPassInRing) holds the same rules on columns and on positions
// past the end as extBoxPass; the plain form touches exactly count columns
// and the band's positions. Both give the same values.
void extBoxBlockPassInRing(const float* source, float* destination, const sExtBoxAxis& axis, int band, int length,
                           int count, int sourceStride, int destinationStride, bool transposed, const RowRing& ring);
void extBoxBlockPassAltInRing(const float* source, float* destination, const sExtBoxAxis& axis, int band, int length,
                              int count, int sourceStride, int destinationStride, bool transposed, const RowRing& ring);

// The pass value at position -1, with which a pass starts at band 0:
// (r (e + a) + e) x[0] + (e + a) (x[0] + ... + x[r - 2]) + e x[r - 1],
// indices clamped to the signal.
void extBoxStartSum(const float* source, float* accumulator, const sExtBoxAxis& axis, int length, int count,
                    int sourceStride);

}  // namespace Detail

// Parameters of passes extended-box passes for each axis, X into axes[0]
// and Y into axes[1].
void extBoxParams(Detail::sExtBoxAxis axes[2], int passes, float sigmaX, float sigmaY);

}  // namespace Tavro::DataStorage
