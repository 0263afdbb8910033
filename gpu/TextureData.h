#pragma once
// Pixel work on texture buffers in memory: conversion into a format the card
// accepts, software mip levels and the one-colour test.

#include <cstdint>

namespace Tavro::GPU {

// Row by row; source rows packed, destination rows dstStride apart. Source
// and destination may be the same buffer for 6 to 7. An unsupported pair is
// a broken contract (fatal).
void ConvertTextureData(void* dst, uint32_t dstFormat, int dstStride, const void* src, int width, int height,
                        uint32_t srcFormat);

// The next coarser level of a w x h level, rounding halves up.
void BuildMipLevel(void* dst, int dstStride, const void* src, int w, int h, uint32_t format);

// 0 when the buffer is not one colour; 1 one colour; -1 one colour and wholly
// transparent; -2 wholly transparent with differing colour bytes. key gets
// the colour (BGRA) of the shared texture.
int TestUniform(uint32_t& key, const void* buffer, int width, int height, uint32_t format);

}  // namespace Tavro::GPU
