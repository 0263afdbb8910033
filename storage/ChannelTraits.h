#pragma once
// What the storage knows about channel types: codes, element types, sizes and
// the scale constants of the conversions between them.

#include <cstdint>
#include <type_traits>
#include <cstring>

namespace Tavro::DataStorage {

// -1 8-bit unsigned, -2 16-bit unsigned, -3 single float, -4 double float;
// a positive code n is an opaque element of n bytes that is only copied.
using ChannelType = int32_t;

constexpr ChannelType kTypeU8 = -1;
constexpr ChannelType kTypeU16 = -2;
constexpr ChannelType kTypeF32 = -3;
constexpr ChannelType kTypeF64 = -4;

constexpr bool isNumericType(ChannelType t) {
  return t >= kTypeF64 && t <= kTypeU8;
}

// 1 << ~t for the numeric codes, the code itself for opaque elements.
constexpr uint32_t elementSizeOf(ChannelType t) {
  return t < 0 ? (1u << ~t) : uint32_t(t);
}

// Single-precision numbers nearest to 1/255 and 1/65535 (bit patterns
// 0x3B808081 and 0x37800080, the latter exactly 2^-16 + 2^-32): integer
// samples become floats by multiplying with them, never by dividing, so
// vector and scalar paths agree; 255 * kC8 and 65535 * kC16 round to exactly
// 1.0. The pixel families call them kC8/kC16; both names are one value.
constexpr float kScaleU8ToF32 = 0x1.010102p-8f;
constexpr float kScaleU16ToF32 = 0x1.0001p-16f;
constexpr float kC8 = kScaleU8ToF32;
constexpr float kC16 = kScaleU16ToF32;
constexpr double kScaleU8ToF64 = 1.0 / 255.0;
constexpr double kScaleU16ToF64 = 1.0 / 65535.0;

// The one definition of the per-type traits, shared by the storage and the
// pixel families (processing/ChannelTraits.h adds the conversions on top).
// fullScale and kFull are the same number under the two sides' names.
template <ChannelType T>
struct ChannelTraits;

// What the two integer types share: samples 0 .. full stand for 0 .. 1.
template <class E, std::uint32_t Full>
struct IntegerChannelTraits {
  using Element = E;
  static constexpr bool kIsFloat = false;
  static constexpr std::uint32_t kFull = Full;
  static constexpr std::uint32_t fullScale = Full;
  static constexpr float kFullF = static_cast<float>(Full);
};

template <>
struct ChannelTraits<kTypeU8> : IntegerChannelTraits<std::uint8_t, 255> {
  static constexpr int kType = kTypeU8;
  static constexpr float kScale = kC8;
};
template <>
struct ChannelTraits<kTypeU16> : IntegerChannelTraits<std::uint16_t, 65535> {
  static constexpr int kType = kTypeU16;
  static constexpr float kScale = kC16;
};
template <>
struct ChannelTraits<kTypeF32> {
  using Element = float;
  static constexpr int kType = kTypeF32;
  static constexpr bool kIsFloat = true;
  static constexpr float kFullF = 1.0f;
};
template <>
struct ChannelTraits<kTypeF64> {
  using Element = double;
  static constexpr int kType = kTypeF64;
  static constexpr bool kIsFloat = true;
};

// The channel type whose samples are of element type E, for code that is
// templated on the element rather than on the type code.
template <class E>
constexpr ChannelType channelTypeOf() {
  static_assert(std::is_same_v<E, std::uint8_t> || std::is_same_v<E, std::uint16_t> || std::is_same_v<E, float> ||
                    std::is_same_v<E, double>,
                "not a channel element type");
  if constexpr (std::is_same_v<E, std::uint8_t>)
    return kTypeU8;
  else if constexpr (std::is_same_v<E, std::uint16_t>)
    return kTypeU16;
  else if constexpr (std::is_same_v<E, float>)
    return kTypeF32;
  else
    return kTypeF64;
}

template <class T>
inline T loadElement(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
inline void storeElement(void* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace Tavro::DataStorage
