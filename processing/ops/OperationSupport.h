#pragma once
// What every pixel operation shares beside the contract: the sorting of
// uniform values into zero, full and other, the two working-opacity forms,
// the kernel gate, the factories' unsupported-type message, the walk over
// the three channel types that generates a family's instances and the
// argument-type answer of a class instantiated for its channel types.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "processing/ChannelTraits.h"
#include "storage/Simd.h"

namespace Tavro::DataStorage {
class BaseDataProcessing;
}

namespace Tavro::DataStorage::Ops {

template <int T>
inline Sample<T> load(const void* p) {
  Sample<T> v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Zero: integer 0 or float +-0.0 (an ordered comparison; NaN is not zero).
template <int T>
inline bool isZero(const void* p) {
  return load<T>(p) == Sample<T>(0);
}

// Full: 255, 65535 or exactly 1.0.
template <int T>
inline bool isFullValue(Sample<T> v) {
  if constexpr (ChannelTraits<T>::kIsFloat)
    return v == 1.0f;
  else
    return v == ChannelTraits<T>::kFull;
}

template <int T>
inline bool isFull(const void* p) {
  return isFullValue<T>(load<T>(p));
}

// The clamped float form of an opacity; + 0.0f turns a negative zero into +0.
inline float clampedOpacity(float v) {
  if (v < 0.0f) return 0.0f;
  if (v > 1.0f) return 1.0f;
  return v + 0.0f;
}

// The integer form: truncate(full * v + 0.5), the value selected before the
// truncation (0.5 below zero, full + 0.5 above one). NaN counts as zero.
template <int T>
inline Sample<T> integerOpacity(float v) {
  static_assert(!ChannelTraits<T>::kIsFloat, "integer channel types only");
  constexpr float kFull = ChannelTraits<T>::kFullF;
  const float t = v < 0.0f ? 0.5f : v > 1.0f ? kFull + 0.5f : kFull * v + 0.5f;
  if (!(t >= 0.0f)) return 0;
  return static_cast<Sample<T>>(static_cast<std::int32_t>(t));
}

// The working opacity of precision T: the integer form, or the clamped float.
template <int T>
inline Sample<T> workingOpacity(float v) {
  if constexpr (ChannelTraits<T>::kIsFloat)
    return clampedOpacity(v);
  else
    return integerOpacity<T>(v);
}

// A process call takes its vector kernel exactly when the width is at least
// 2 and a multiple of 16. Whole-tile-row runs (64 * height) always qualify.
// The kernels choose their lane width by laneBits() themselves; under a cap
// of 0 they run their 128-bit form (every x86-64 processor has it), since
// the element loops round differently and a cap changes no result.
inline bool kernelGate(const std::int32_t* extent) {
  return extent[0] >= 2 && (extent[0] & 15) == 0;
}

// f(i) for every element of a piece of extent[0] by extent[1] elements,
// i counting from the piece's first element in tile rows of 64.
template <class F>
inline void forEachTileElement(const std::int32_t* extent, F&& f) {
  const int w = extent[0], h = extent[1];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f(std::ptrdiff_t(64) * y + x);
}

inline bool isChannelType(int t) {
  return t == kTypeU8 || t == kTypeU16 || t == kTypeF32;
}

// "( %d, %d, %d ) unsupported parameters type\n" on "lib.ds", only when the
// category lets critical messages through.
void logUnsupported(int t0, int t1, int t2);
void logUnsupported(int t0, int t1);

template <int T>
using TypeTag = std::integral_constant<int, T>;

// f(TypeTag<kTypeU8>), f(TypeTag<kTypeU16>), f(TypeTag<kTypeF32>).
template <class F>
inline void forEachChannelType(F&& f) {
  f(TypeTag<kTypeU8>{});
  f(TypeTag<kTypeU16>{});
  f(TypeTag<kTypeF32>{});
}

// new Op<Known..., T...> for the channel type codes t... given at run time,
// or nullptr when one of them is not a channel type. Every combination is
// instantiated, so the translation unit that calls it holds the whole slice.
template <template <int...> class Op, int... Known>
struct ChannelTypeDispatch {
  static BaseDataProcessing* make() { return new Op<Known...>(); }

  template <class... Rest>
  static BaseDataProcessing* make(int t, Rest... rest) {
    BaseDataProcessing* op = nullptr;
    forEachChannelType([&](auto tag) {
      constexpr int T = decltype(tag)::value;
      if (t == T) op = ChannelTypeDispatch<Op, Known..., T>::make(rest...);
    });
    return op;
  }
};

// Argument i's channel type of a class over the types Ts..., 0 past the end.
template <int... Ts>
constexpr int argTypeOf(int i) {
  constexpr int types[] = {Ts...};
  return i >= 0 && i < static_cast<int>(sizeof...(Ts)) ? types[i] : 0;
}

}  // namespace Tavro::DataStorage::Ops
