#pragma once
// Writes the output image over one rectangle from the stroke base and the
// effect plane through the stroke coverage, for the history brush, blur
// tool, teeth whitening and clone brush.

#include "retouch/brushes/StrokeContext.h"

#include <cstdint>
#include <vector>

namespace Tavro::Document::Filters {

// The blur tool's 255 kernels for a radius: kernel k has deviation
// k * (radius / 10) / 255 and at most 31 taps; index 0 stays empty.
std::vector<std::vector<float>> makeBlurKernels(int radius);

void composeStrokeRegion(StrokeContext& ctx, int32_t strokeId, const Tavro::Detail::RectT<int>& rect);

// One byte per pixel of rect: 1 where the two 16-bit channels differ.
void markChangedPixels(const DataStorage::DataChannel& previous, const DataStorage::DataChannel& current,
                       const Tavro::Detail::RectT<int>& rect, std::vector<uint8_t>& changed);

// Blurs one channel window by the coverage: src covers srcRect, effect,
// coverage and changed cover rect (row-major, rect's width). With both
// alpha windows given (srcAlpha over srcRect, blurredAlpha over rect) the
// colour is weighted by alpha. T is uint8_t, uint16_t or float.
template <class T>
void blurByCoverage(const std::vector<std::vector<float>>& kernels, const Tavro::Detail::RectT<int>& srcRect,
                    const T* src, const Tavro::Detail::RectT<int>& rect, T* effect, const uint16_t* coverage,
                    const uint8_t* changed, const T* srcAlpha, const T* blurredAlpha);

}  // namespace Tavro::Document::Filters
