#pragma once
// Inverted copies into 8-bit samples, so a CMYK channel shows zero ink white
// and full ink black. Steps and strides are in bytes.

#include <cstdint>

namespace Tavro::GPU {

void CopyInverted8(uint8_t* dst, const void* src, int width, int height, int dstStep, int srcStep, int dstStride,
                   int srcStride);
void CopyInverted16(uint8_t* dst, const void* src, int width, int height, int dstStep, int srcStep, int dstStride,
                    int srcStride);
void CopyInvertedFloat(uint8_t* dst, const void* src, int width, int height, int dstStep, int srcStep, int dstStride,
                       int srcStride);
void CopyInvertedDouble(uint8_t* dst, const void* src, int width, int height, int dstStep, int srcStep, int dstStride,
                        int srcStride);

}  // namespace Tavro::GPU
