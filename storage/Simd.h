#pragma once
// The SSE2 kernels that convert runs of samples between the 8-bit, 16-bit
// and single-float channel types; the caller takes them where laneBits()
// is at least 128.
//
// Each kernel converts the first (count / 16) * 16 samples and returns that
// number; the caller converts the rest with the scalar rules of
// convertMemory. Where the kernels and the scalar rules differ (float to
// integer only; integer sources agree bit for bit):
//   - the kernels round the scaled value to nearest with ties to even, the
//     scalar rule adds 0.5 and truncates, so exact ties k + 0.5 with k even
//     give k here and k + 1 there, and the largest float below 0.5 gives 0
//     here and 1 there;
//   - both clamp the float to [0, 1] first (NaN counts as 0), so values
//     outside the range saturate on both paths.

#include <cstdint>

namespace Tavro::DataStorage::Simd {

int convertU16ToU8(int count, void* dst, const void* src);
int convertFloatToU8(int count, void* dst, const void* src);
int convertU8ToU16(int count, void* dst, const void* src);
int convertFloatToU16(int count, void* dst, const void* src);
int convertU8ToFloat(int count, void* dst, const void* src);
int convertU16ToFloat(int count, void* dst, const void* src);

}  // namespace Tavro::DataStorage::Simd
