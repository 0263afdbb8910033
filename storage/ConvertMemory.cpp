/*
 * Converts or copies runs and strided rectangles of channel samples between element types. Both
 * public functions describe their job as a Rect and pass it to dispatch(), which checks the type
 * pair, copies bytes when the types match and otherwise picks the source type; convertFrom() then
 * picks the destination type. convertRect() hands samples that lie next to each other to
 * convertRun(), where a vector kernel may take the leading blocks, and converts one by one
 * elsewhere. Scalar results come from one Rule per type pair.
 */
#include "storage/ConvertMemory.h"

#include "storage/ChannelTraits.h"
#include "core/LaneWidth.h"
#include "storage/Simd.h"
#include "storage/StorageLog.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Tavro::DataStorage {

namespace {

// Scalar rules, one per ordered pair. Float sources are clamped to [0, 1]
// before scaling (NaN counts as 0), so out-of-range values saturate; values
// inside the range keep the rule "t = v * scale + 0.5, truncated".
template <class F>
inline F clampUnit(F v) {
  // Written as a negation because comparisons with NaN are false, which sends NaN to 0.
  if (!(v > F(0))) return F(0);
  if (v > F(1)) return F(1);
  return v;
}

inline int32_t truncToInt(float t) {
  return int32_t(t);
}
inline int32_t truncToInt(double t) {
  return int32_t(t);
}

template <class D, class S>
struct Rule;

template <>
struct Rule<uint16_t, uint8_t> {
  // Times 257 repeats the byte in both halves: 0x12 becomes 0x1212 and 255 becomes 65535.
  static uint16_t apply(uint8_t v) { return uint16_t(v * 257u); }
};
template <>
struct Rule<uint8_t, uint16_t> {
  // Undoes the times 257 exactly, as the added 127 never reaches the next multiple. In between,
  // 129 gives 256 / 257 = 0 and 130 gives 257 / 257 = 1.
  static uint8_t apply(uint16_t v) { return uint8_t((v + 127u) / 257u); }
};
template <>
struct Rule<float, uint8_t> {
  static float apply(uint8_t v) { return float(v) * kScaleU8ToF32; }
};
template <>
struct Rule<float, uint16_t> {
  static float apply(uint16_t v) { return float(v) * kScaleU16ToF32; }
};
template <>
struct Rule<double, uint8_t> {
  static double apply(uint8_t v) { return double(v) * kScaleU8ToF64; }
};
template <>
struct Rule<double, uint16_t> {
  static double apply(uint16_t v) { return double(v) * kScaleU16ToF64; }
};
// Float to integer in the source's own precision; full (255 or 65535) is
// exact in either.
template <class D, class S>
struct FractionToInteger {
  // After clamping, the largest sum is 255.5 or 65535.5, which truncates to the maximum and still
  // fits D. A source of 0.5 gives 127.5 + 0.5 = 128 in 8 bits.
  static D apply(S v) {
    const S p = clampUnit(v) * S(std::numeric_limits<D>::max());
    const S t = p + S(0.5);
    return D(truncToInt(t));
  }
};
template <>
struct Rule<uint8_t, float> : FractionToInteger<uint8_t, float> {};
template <>
struct Rule<uint16_t, float> : FractionToInteger<uint16_t, float> {};
template <>
struct Rule<uint8_t, double> : FractionToInteger<uint8_t, double> {};
template <>
struct Rule<uint16_t, double> : FractionToInteger<uint16_t, double> {};
// Adding zero turns a negative zero into a positive one.
template <>
struct Rule<double, float> {
  static double apply(float v) { return double(v + 0.0f); }
};
template <>
struct Rule<float, double> {
  static float apply(double v) { return float(v + 0.0); }
};

using Kernel = int (*)(int, void*, const void*);

// Vector kernels cover the pairs among 8-bit, 16-bit and float; a pair with double gets null and
// runs on the scalar rule alone.
template <class D, class S>
constexpr Kernel kernelOf() {
  if constexpr (std::is_same_v<D, uint8_t> && std::is_same_v<S, uint16_t>) return Simd::convertU16ToU8;
  if constexpr (std::is_same_v<D, uint8_t> && std::is_same_v<S, float>) return Simd::convertFloatToU8;
  if constexpr (std::is_same_v<D, uint16_t> && std::is_same_v<S, uint8_t>) return Simd::convertU8ToU16;
  if constexpr (std::is_same_v<D, uint16_t> && std::is_same_v<S, float>) return Simd::convertFloatToU16;
  if constexpr (std::is_same_v<D, float> && std::is_same_v<S, uint8_t>) return Simd::convertU8ToFloat;
  if constexpr (std::is_same_v<D, float> && std::is_same_v<S, uint16_t>) return Simd::convertU16ToFloat;
  return nullptr;
}

// A packed run: the vector kernel takes the leading blocks of 16, the scalar
// rule the rest.
template <class D, class S>
void convertRun(uint8_t* dst, const uint8_t* src, int32_t count) {
  int32_t i = 0;
  constexpr Kernel kernel = kernelOf<D, S>();
  if constexpr (kernel != nullptr) {
    // The kernel returns how many samples it did and the loop goes on from there: of 37 samples it
    // does 32 and leaves 5. Below 128 lane bits the loop does them all.
    if (Simd::laneBits() >= 128) i = kernel(count, dst, src);
  }
  for (; i < count; ++i)
    storeElement<D>(dst + size_t(i) * sizeof(D), Rule<D, S>::apply(loadElement<S>(src + size_t(i) * sizeof(S))));
}

// Strides are in bytes. packed() means that samples touch within a row, contiguous() that the rows
// touch as well. A single row counts as contiguous whatever its row stride, which is why
// convertMemory() can pass 0 there.
struct Rect {
  uint8_t* dst;
  const uint8_t* src;
  int32_t width, height, dstPixel, srcPixel, dstRow, srcRow;
  bool packed(uint32_t dstSize, uint32_t srcSize) const {
    return dstPixel == int32_t(dstSize) && srcPixel == int32_t(srcSize);
  }
  bool contiguous(uint32_t dstSize, uint32_t srcSize) const {
    return packed(dstSize, srcSize) && (height == 1 || (int64_t(dstRow) == int64_t(width) * dstSize &&
                                                        int64_t(srcRow) == int64_t(width) * srcSize));
  }
};

// A gapless rectangle is treated as one long run, so the kernel's blocks are not cut short at each
// row end; width * height has to fit in int32_t there.
template <class D, class S>
void convertRect(const Rect& r) {
  if (r.contiguous(sizeof(D), sizeof(S))) {
    convertRun<D, S>(r.dst, r.src, r.width * r.height);
  } else if (r.packed(sizeof(D), sizeof(S))) {
    for (int32_t y = 0; y < r.height; ++y)
      convertRun<D, S>(r.dst + intptr_t(y) * r.dstRow, r.src + intptr_t(y) * r.srcRow, r.width);
  } else {
    for (int32_t y = 0; y < r.height; ++y) {
      uint8_t* d = r.dst + intptr_t(y) * r.dstRow;
      const uint8_t* s = r.src + intptr_t(y) * r.srcRow;
      for (int32_t i = 0; i < r.width; ++i)
        storeElement<D>(d + intptr_t(i) * r.dstPixel, Rule<D, S>::apply(loadElement<S>(s + intptr_t(i) * r.srcPixel)));
    }
  }
}

// Moves samples as unsigned integers of their size, so floats keep their exact bits, negative zero
// included, unlike the rules between float and double.
template <class E>
void copyWords(const Rect& r) {
  for (int32_t y = 0; y < r.height; ++y) {
    uint8_t* d = r.dst + intptr_t(y) * r.dstRow;
    const uint8_t* s = r.src + intptr_t(y) * r.srcRow;
    for (int32_t i = 0; i < r.width; ++i)
      storeElement<E>(d + intptr_t(i) * r.dstPixel, loadElement<E>(s + intptr_t(i) * r.srcPixel));
  }
}

void copyRect(const Rect& r, uint32_t size) {
  if (r.contiguous(size, size)) {
    std::memcpy(r.dst, r.src, size_t(r.width) * r.height * size);
  } else if (r.packed(size, size)) {
    for (int32_t y = 0; y < r.height; ++y)
      std::memcpy(r.dst + intptr_t(y) * r.dstRow, r.src + intptr_t(y) * r.srcRow, size_t(r.width) * size);
  } else {
    // Sizes 1, 2, 4 and 8 get a typed loop; others, such as a 3-byte opaque element, are copied
    // one by one with memcpy.
    switch (size) {
    case 1: copyWords<uint8_t>(r); break;
    case 2: copyWords<uint16_t>(r); break;
    case 4: copyWords<uint32_t>(r); break;
    case 8: copyWords<uint64_t>(r); break;
    default:
      for (int32_t y = 0; y < r.height; ++y)
        for (int32_t i = 0; i < r.width; ++i)
          std::memcpy(r.dst + intptr_t(y) * r.dstRow + intptr_t(i) * r.dstPixel,
                      r.src + intptr_t(y) * r.srcRow + intptr_t(i) * r.srcPixel, size);
      break;
    }
  }
}

template <class S>
bool convertFrom(ChannelType dstType, const Rect& r) {
  switch (dstType) {
  case kTypeU8:
    // No Rule exists from a type to itself, so that case must not be instantiated; dispatch() has
    // already handled equal types.
    if constexpr (!std::is_same_v<S, uint8_t>) {
      convertRect<uint8_t, S>(r);
      return true;
    }
    break;
  case kTypeU16:
    if constexpr (!std::is_same_v<S, uint16_t>) {
      convertRect<uint16_t, S>(r);
      return true;
    }
    break;
  case kTypeF32:
    if constexpr (!std::is_same_v<S, float>) {
      convertRect<float, S>(r);
      return true;
    }
    break;
  case kTypeF64:
    if constexpr (!std::is_same_v<S, double>) {
      convertRect<double, S>(r);
      return true;
    }
    break;
  }
  return false;
}

// Numeric types convert to each other freely, while an opaque type only matches itself. Code 0 and
// codes below -4 are refused.
bool supported(ChannelType dstType, ChannelType srcType) {
  if (isNumericType(srcType)) return isNumericType(dstType);
  return dstType == srcType && srcType >= 1;
}

bool dispatch(ChannelType dstType, ChannelType srcType, const Rect& r) {
  if (!supported(dstType, srcType)) {
    if (logCategory().isCriticalEnabled())
      qCCritical(logCategory, "can't convert memory for src type: %d, dst type: %d\n", srcType, dstType);
    return false;
  }
  // Tested after the types, so an unsupported pair fails even when there is nothing to copy, while
  // an empty rectangle of a supported pair succeeds.
  if (r.width < 1 || r.height < 1) return true;
  if (dstType == srcType) {
    copyRect(r, elementSizeOf(srcType));
    return true;
  }
  switch (srcType) {
  case kTypeU8: return convertFrom<uint8_t>(dstType, r);
  case kTypeU16: return convertFrom<uint16_t>(dstType, r);
  case kTypeF32: return convertFrom<float>(dstType, r);
  case kTypeF64: return convertFrom<double>(dstType, r);
  }
  return false;
}

}  // namespace

bool convertMemory(void* dst, const void* src, int32_t dstType, int32_t srcType, int32_t count) {
  // The size is computed for supported pairs only, since elementSizeOf() would shift too far for
  // other negative codes: -40 would mean a shift by 39 bits.
  const int32_t ds = supported(dstType, srcType) ? int32_t(elementSizeOf(dstType)) : 0;
  const int32_t ss = supported(dstType, srcType) ? int32_t(elementSizeOf(srcType)) : 0;
  const Rect r{static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), count, 1, ds, ss, 0, 0};
  return dispatch(dstType, srcType, r);
}

bool convertMemoryStrided(void* dst, const void* src, int32_t dstType, int32_t srcType, int32_t width, int32_t height,
                          int32_t dstPixelStride, int32_t srcPixelStride, int32_t dstRowStride, int32_t srcRowStride) {
  const Rect r{static_cast<uint8_t*>(dst),
               static_cast<const uint8_t*>(src),
               width,
               height,
               dstPixelStride,
               srcPixelStride,
               dstRowStride,
               srcRowStride};
  return dispatch(dstType, srcType, r);
}

}  // namespace Tavro::DataStorage
