#pragma once
// In-place averaging of a sample buffer by whole block factors kx x ky, the
// pre-reduction step of the matrix resamplers when a transform shrinks by
// two or more: plain means, or means weighted by a matching alpha buffer.
//
// Integer sums are 64-bit, so any block size is exact; the scratch vectors
// belong to the caller and keep their capacity from call to call.

#include "processing/resample/ResampleTraits.h"

#include <vector>

namespace Tavro::DataStorage {

// One channel of w x h samples (row stride w). Afterwards the first
// ceil(w / kx) x ceil(h / ky) entries hold the block means with row stride
// ceil(w / kx). Integer means truncate.
template <class T>
void blockAverage(int kx, int ky, int w, int h, T* data, std::vector<BlockSum<T>>& sums);

// The same, each sample weighted by its alpha (alpha / 255, alpha / 65535 or
// the float itself); integer means round half away from zero. A block whose
// weights sum below 1e-5 yields its weighted sum.
template <class T>
void blockAverageWeighted(int kx, int ky, int w, int h, T* data, std::vector<float>& sums, const T* alpha,
                          std::vector<float>& weights);

// n interleaved samples per pixel; block (i, j) is written where pixel (i, j)
// was, so the averaged image keeps the row stride of w pixels.
template <class T>
void blockAverageInterleaved(int kx, int ky, int w, int h, T* data, std::vector<BlockSum<T>>& sums, int n);

template <class T>
void blockAverageInterleavedWeighted(int kx, int ky, int w, int h, T* data, std::vector<float>& sums, const T* alpha,
                                     std::vector<float>& weights, int n);

}  // namespace Tavro::DataStorage
