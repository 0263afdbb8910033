// The storage and the pixel families read one set of channel traits: both
// headers in one translation unit must compile and agree on every constant.
#include "processing/ChannelTraits.h"
#include "storage/ChannelTraits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

namespace DS = Tavro::DataStorage;

namespace {

// Checks at compile time and at run time that a channel constant has one value whichever name it
// is read through. The static assertions stop the build when Sample<T> and
// ChannelTraits<T>::Element part, before a test can run; the tests then compare scale bits,
// full-scale values, type tags and element sizes.
template <int T>
constexpr bool kSameElement = std::is_same_v<DS::Sample<T>, typename DS::ChannelTraits<T>::Element>;

static_assert(kSameElement<DS::kTypeU8> && kSameElement<DS::kTypeU16> && kSameElement<DS::kTypeF32> &&
              kSameElement<DS::kTypeF64>);
// Agreement between the two names would still hold if both changed together, so this also pins
// each element to a concrete type.
static_assert(std::is_same_v<DS::Sample<DS::kTypeU8>, std::uint8_t> &&
              std::is_same_v<DS::Sample<DS::kTypeU16>, std::uint16_t> &&
              std::is_same_v<DS::Sample<DS::kTypeF32>, float> && std::is_same_v<DS::Sample<DS::kTypeF64>, double>);

TEST(ChannelTraits, ScaleConstantsHaveTheNearestFloatBits) {
  // Oracle: the single-precision patterns nearest 1/255 and 1/65535.
  EXPECT_EQ(DS::Channel::floatBits(DS::kScaleU8ToF32), 0x3B808081u);
  // The short name and the trait member must carry the same bits as the long name, or samples
  // scaled through different names could differ in the last place.
  EXPECT_EQ(DS::Channel::floatBits(DS::kC8), 0x3B808081u);
  EXPECT_EQ(DS::Channel::floatBits(DS::ChannelTraits<DS::kTypeU8>::kScale), 0x3B808081u);
  EXPECT_EQ(DS::Channel::floatBits(DS::kScaleU16ToF32), 0x37800080u);
  EXPECT_EQ(DS::Channel::floatBits(DS::kC16), 0x37800080u);
  EXPECT_EQ(DS::Channel::floatBits(DS::ChannelTraits<DS::kTypeU16>::kScale), 0x37800080u);
}

TEST(ChannelTraits, BothSidesNamesAgree) {
  EXPECT_EQ(DS::ChannelTraits<DS::kTypeU8>::fullScale, 255u);
  EXPECT_EQ(DS::ChannelTraits<DS::kTypeU8>::kFull, 255u);
  EXPECT_EQ(DS::ChannelTraits<DS::kTypeU8>::kFullF, 255.0f);
  EXPECT_EQ(DS::ChannelTraits<DS::kTypeU16>::fullScale, 65535u);
  EXPECT_EQ(DS::ChannelTraits<DS::kTypeU16>::kFull, 65535u);
  EXPECT_EQ(DS::ChannelTraits<DS::kTypeU16>::kFullF, 65535.0f);
  EXPECT_EQ(DS::ChannelTraits<DS::kTypeF32>::kFullF, 1.0f);
  EXPECT_FALSE(DS::ChannelTraits<DS::kTypeU8>::kIsFloat);
  EXPECT_FALSE(DS::ChannelTraits<DS::kTypeU16>::kIsFloat);
  EXPECT_TRUE(DS::ChannelTraits<DS::kTypeF32>::kIsFloat);
  EXPECT_TRUE(DS::ChannelTraits<DS::kTypeF64>::kIsFloat);
  for (int t : DS::kChannelTypes) EXPECT_TRUE(DS::isNumericType(t)) << t;
  EXPECT_EQ(DS::ChannelTraits<DS::kTypeU8>::kType, DS::kTypeU8);
  EXPECT_EQ(DS::ChannelTraits<DS::kTypeU16>::kType, DS::kTypeU16);
  EXPECT_EQ(DS::ChannelTraits<DS::kTypeF32>::kType, DS::kTypeF32);
  EXPECT_EQ(DS::ChannelTraits<DS::kTypeF64>::kType, DS::kTypeF64);
  EXPECT_EQ(DS::elementSizeOf(DS::kTypeU8), sizeof(DS::Sample<DS::kTypeU8>));
  EXPECT_EQ(DS::elementSizeOf(DS::kTypeU16), sizeof(DS::Sample<DS::kTypeU16>));
  EXPECT_EQ(DS::elementSizeOf(DS::kTypeF32), sizeof(DS::Sample<DS::kTypeF32>));
  EXPECT_EQ(DS::elementSizeOf(DS::kTypeF64), sizeof(DS::Sample<DS::kTypeF64>));
}

TEST(ChannelTraits, FullScaleTimesScaleIsOne) {
  // 255 times the rounded 1/255 exceeds 1 by 127/2^31, just under half a float step there
  // (128/2^31), so the product rounds to exactly 1. A scale one step higher would leave full white
  // above 1.
  EXPECT_EQ(255.0f * DS::kC8, 1.0f);
  EXPECT_EQ(65535.0f * DS::kC16, 1.0f);
  EXPECT_EQ(DS::Channel::toUnit<DS::kTypeU8>(255), 1.0f);
  EXPECT_EQ(DS::Channel::toUnit<DS::kTypeU16>(65535), 1.0f);
}

}  // namespace
