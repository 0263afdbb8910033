/*
 * Carries strips between channels and the band buffers on either side of a weighted blur. The load
 * leaves its product in first and uses second as scratch for the weight; the store expects the
 * blurred result in second and, given a weight, overwrites first with the blurred weight.
 */
#include "processing/blur/StripTransfer.h"

#include "storage/ChannelCopy.h"

#include <cmath>
#include <cstddef>

namespace Tavro::DataStorage::Detail {

void loadPremultiplied(const DataChannel& data, const DataChannel* weight, sBlurBuffers& buffers,
                       Tavro::Detail::RectT<int> rect, int offset) {
  if (rect.isEmpty()) return;
  constexpr int kStride = sBlurBuffers::kColumns;
  float* first = buffers.first + offset;
  getData(data, rect, first, int32_t(kStride * sizeof(float)));
  if (!weight) return;
  float* second = buffers.second + offset;
  getData(*weight, rect, second, int32_t(kStride * sizeof(float)));
  // Data 0.8 under weight 0.5 enters the blur as 0.4, so samples of low weight contribute little
  // to their neighbours.
  for (int r = 0; r < rect.height(); ++r)
    for (int c = 0; c < rect.width(); ++c) first[r * kStride + c] *= second[r * kStride + c];
}

void storeNormalized(DataChannel& destination, const DataChannel* weight, sBlurBuffers& buffers,
                     Tavro::Detail::RectT<int> rect, int offset, int stride, bool clamp) {
  if (rect.isEmpty()) return;
  float* result = buffers.second + offset;
  if (weight) {
    float* w = buffers.first + offset;
    getData(*weight, rect, w, int32_t(size_t(stride) * sizeof(float)));
    for (int r = 0; r < rect.height(); ++r)
      for (int c = 0; c < rect.width(); ++c) {
        const float d = w[size_t(r) * stride + c];
        // Where the blurred weight vanishes the element is left as it is.
        if (std::fabs(d) > 1e-6f) result[size_t(r) * stride + c] /= d;
      }
  }
  // Clamping follows the division because a quotient can leave the range: 0.3 over 0.2 gives 1.5,
  // stored as 1. NaN fails both comparisons and stays NaN.
  if (clamp)
    for (int r = 0; r < rect.height(); ++r)
      for (int c = 0; c < rect.width(); ++c) {
        float& v = result[size_t(r) * stride + c];
        if (v < 0.0f) v = 0.0f;
        if (v > 1.0f) v = 1.0f;
      }
  setData(destination, rect, result, int32_t(size_t(stride) * sizeof(float)));
}

}  // namespace Tavro::DataStorage::Detail
