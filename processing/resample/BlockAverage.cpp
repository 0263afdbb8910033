/*
 * Reduces sample buffers in place in two phases: a pass over the samples in memory order
 * accumulates one sum per block in the caller's scratch vectors, then a pass over the blocks
 * divides and writes the means back into the same buffer. The write phase starts after a channel's
 * sums are complete, because the output overlaps samples still to be summed. The weighted forms
 * keep a second vector of weight sums beside the first. Block factors must be at least 1, since
 * they are divisors throughout.
 */
#include "processing/resample/BlockAverage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Tavro::DataStorage {
namespace {

// Below this weight sum a block counts as transparent, and dividing by the sum would blow up
// rounding noise.
constexpr float kMinWeight = 1e-5f;

// Samples in cell (ox, oy): full cells kx * ky, the last column and row
// whatever is left of w and h.
inline std::uint64_t cellCount(int ox, int oy, int kx, int ky, int w, int h) {
  // For w = 10 and kx = 4, columns 0 and 1 hold 4 samples and column 2 holds 10 % 4 = 2. When kx
  // divides w there is no cell w / kx, so the remainder 0 is not used as a count.
  const int cw = ox < w / kx ? kx : w % kx;
  const int ch = oy < h / ky ? ky : h % ky;
  return static_cast<std::uint64_t>(cw) * static_cast<std::uint64_t>(ch);
}

template <class T>
inline T meanOf(BlockSum<T> sum, std::uint64_t count) {
  // The integer branch drops the fraction: samples 1, 2, 2, 2 sum to 7 and give 7 / 4 = 1. The
  // count must not be 0.
  if constexpr (ResampleTraits<T>::kIsFloat)
    return sum / static_cast<float>(count);
  else
    return static_cast<T>(sum / count);
}

template <class T>
inline T weightedMean(float sum, float weight) {
  // A divisor of 1 leaves the almost weightless sum as it is, which avoids a division by zero for
  // a fully transparent block.
  const float d = weight >= kMinWeight ? weight : 1.0f;
  const float q = sum / d;
  if constexpr (ResampleTraits<T>::kIsFloat)
    return q;
  else
    return Resample::storeRounded<T>(q);
}

// Sums channel c of n interleaved channels (n = 1 for a planar buffer) into
// cells of ow columns.
template <class T>
void sumCells(int kx, int ky, int w, int h, const T* data, int n, int c, std::vector<BlockSum<T>>& sums, int ow) {
  for (int y = 0; y < h; ++y) {
    // The ky source rows of one block row share the same y / ky and so add to the same row of
    // sums; the caller has to clear sums beforehand.
    BlockSum<T>* row = sums.data() + static_cast<std::size_t>(y / ky) * ow;
    const T* src = data + static_cast<std::size_t>(y) * w * n + c;
    // Cell by cell along the row: no division per sample.
    for (int x0 = 0, cell = 0; x0 < w; x0 += kx, ++cell) {
      BlockSum<T> s = row[cell];
      // The last cell ends at w, so a width that kx does not divide reads nothing from the next
      // row.
      const int x1 = std::min(x0 + kx, w);
      for (int x = x0; x < x1; ++x) s += src[static_cast<std::size_t>(x) * n];
      row[cell] = s;
    }
  }
}

template <class T>
void sumCellsWeighted(int kx, int ky, int w, int h, const T* data, const T* alpha, int n, int c,
                      std::vector<float>& sums, std::vector<float>& weights, int ow) {
  for (int y = 0; y < h; ++y) {
    const std::size_t cellRow = static_cast<std::size_t>(y / ky) * ow;
    const T* src = data + static_cast<std::size_t>(y) * w * n + c;
    // Alpha has one sample per pixel whatever n is, hence a row stride of w without the factor n.
    const T* a = alpha + static_cast<std::size_t>(y) * w;
    for (int x0 = 0, cx = 0; x0 < w; x0 += kx, ++cx) {
      const std::size_t cell = cellRow + std::size_t(cx);
      float s = sums[cell], ws = weights[cell];
      const int x1 = std::min(x0 + kx, w);
      for (int x = x0; x < x1; ++x) {
        // The weight is applied to the sample and also summed, so a transparent sample adds
        // neither colour nor divisor.
        const float wt = ResampleTraits<T>::alphaWeight(a[x]);
        s += static_cast<float>(src[static_cast<std::size_t>(x) * n]) * wt;
        ws += wt;
      }
      sums[cell] = s;
      weights[cell] = ws;
    }
  }
}

}  // namespace

template <class T>
void blockAverage(int kx, int ky, int w, int h, T* data, std::vector<BlockSum<T>>& sums) {
  const int ow = (w + kx - 1) / kx, oh = (h + ky - 1) / ky;
  // Assigning before the early return leaves sums sized for this call even when there is nothing
  // to average.
  sums.assign(static_cast<std::size_t>(ow) * oh, BlockSum<T>(0));
  if (ow < 1 || oh < 1) return;
  sumCells<T>(kx, ky, w, h, data, 1, 0, sums, ow);
  for (int oy = 0; oy < oh; ++oy)
    for (int ox = 0; ox < ow; ++ox) {
      const std::size_t cell = static_cast<std::size_t>(oy) * ow + ox;
      // The output is packed with stride ow, unlike the interleaved forms. It lands on source
      // samples, which is harmless here because their sums are already taken.
      data[cell] = meanOf<T>(sums[cell], cellCount(ox, oy, kx, ky, w, h));
    }
}

template <class T>
void blockAverageWeighted(int kx, int ky, int w, int h, T* data, std::vector<float>& sums, const T* alpha,
                          std::vector<float>& weights) {
  const int ow = (w + kx - 1) / kx, oh = (h + ky - 1) / ky;
  const std::size_t cells = static_cast<std::size_t>(ow) * oh;
  sums.assign(cells, 0.0f);
  weights.assign(cells, 0.0f);
  if (cells == 0) return;
  sumCellsWeighted<T>(kx, ky, w, h, data, alpha, 1, 0, sums, weights, ow);
  // Cells are stored row by row in both the sums and the output, so a single index serves both.
  for (std::size_t cell = 0; cell < cells; ++cell) data[cell] = weightedMean<T>(sums[cell], weights[cell]);
}

template <class T>
void blockAverageInterleaved(int kx, int ky, int w, int h, T* data, std::vector<BlockSum<T>>& sums, int n) {
  const int ow = (w + kx - 1) / kx, oh = (h + ky - 1) / ky;
  sums.assign(static_cast<std::size_t>(ow) * oh, BlockSum<T>(0));
  if (n < 1 || ow < 1 || oh < 1) return;
  for (int c = 0; c < n; ++c) {
    // The scratch holds one channel at a time; without this the sums of channel c - 1 would leak
    // into channel c.
    std::fill(sums.begin(), sums.end(), BlockSum<T>(0));
    sumCells<T>(kx, ky, w, h, data, n, c, sums, ow);
    for (int oy = 0; oy < oh; ++oy)
      for (int ox = 0; ox < ow; ++ox)
        data[(static_cast<std::size_t>(oy) * w + ox) * n + c] =
            meanOf<T>(sums[static_cast<std::size_t>(oy) * ow + ox], cellCount(ox, oy, kx, ky, w, h));
  }
}

template <class T>
void blockAverageInterleavedWeighted(int kx, int ky, int w, int h, T* data, std::vector<float>& sums, const T* alpha,
                                     std::vector<float>& weights, int n) {
  const int ow = (w + kx - 1) / kx, oh = (h + ky - 1) / ky;
  const std::size_t cells = static_cast<std::size_t>(ow) * oh;
  sums.assign(cells, 0.0f);
  weights.assign(cells, 0.0f);
  if (n < 1 || cells == 0) return;
  for (int c = 0; c < n; ++c) {
    std::fill(sums.begin(), sums.end(), 0.0f);
    // The weights come out equal for each channel, but sumCellsWeighted adds to them, so they have
    // to restart from 0 together with the sums.
    std::fill(weights.begin(), weights.end(), 0.0f);
    sumCellsWeighted<T>(kx, ky, w, h, data, alpha, n, c, sums, weights, ow);
    for (int oy = 0; oy < oh; ++oy)
      for (int ox = 0; ox < ow; ++ox) {
        const std::size_t cell = static_cast<std::size_t>(oy) * ow + ox;
        // Only data is overwritten and alpha stays at full size, so it weights the next channel
        // correctly and the caller can average it afterwards.
        data[(static_cast<std::size_t>(oy) * w + ox) * n + c] = weightedMean<T>(sums[cell], weights[cell]);
      }
  }
}

// The template bodies live in this file, so other sources can link only to the sample types
// instantiated below.
#define BRISEL_BLOCK_AVERAGE(T)                                                                                      \
  template void blockAverage<T>(int, int, int, int, T*, std::vector<BlockSum<T>>&);                                  \
  template void blockAverageWeighted<T>(int, int, int, int, T*, std::vector<float>&, const T*, std::vector<float>&); \
  template void blockAverageInterleaved<T>(int, int, int, int, T*, std::vector<BlockSum<T>>&, int);                  \
  template void blockAverageInterleavedWeighted<T>(int, int, int, int, T*, std::vector<float>&, const T*,            \
                                                   std::vector<float>&, int);

BRISEL_BLOCK_AVERAGE(std::uint8_t)
BRISEL_BLOCK_AVERAGE(std::uint16_t)
BRISEL_BLOCK_AVERAGE(float)
#undef BRISEL_BLOCK_AVERAGE

}  // namespace Tavro::DataStorage
