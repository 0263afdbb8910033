// The run conversions' vector kernels over every integer input and a million
// floats of every exponent (NaN payloads, infinities, subnormals, signed
// zeros), aligned and one element off, against the conversion rule written
// here: integers to floats by the product with the scale, floats to
// integers scaled, rounded half to even and saturated (NaN gives 0).

#include "storage/ChannelTraits.h"
#include "storage/Simd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace Tavro::DataStorage;

namespace {

std::uint32_t bitsOf(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

float fromBits(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// Works out the expected integer in plain scalar steps, independent of the kernels. With full 255,
// a product of 2.5 has the even lower 2 and gives 2, while a product of 3.5 has the odd lower 3
// and gives 4.
template <class T>
T roundSaturated(float x, float full) {
  const float p = x * full;
  // NaN needs its own test: it fails both range comparisons and would otherwise reach the cast,
  // where turning it into an integer is undefined.
  if (std::isnan(p) || p <= 0.0f) return 0;
  if (p >= full) return static_cast<T>(full);
  float lower = std::floor(p);
  const float frac = p - lower;
  if (frac > 0.5f || (frac == 0.5f && std::fmod(lower, 2.0f) == 1.0f)) lower += 1.0f;
  return static_cast<T>(lower);
}

// Runs kernel over in, aligned and with both buffers one element off, and
// returns both outputs.
template <class D, class S>
void bothPaths(int (*kernel)(int, void*, const void*), const std::vector<S>& in, std::vector<D>& aligned,
               std::vector<D>& off) {
  // The kernels convert whole blocks and return how many elements they did, so they can return n
  // only when n is a multiple of 16.
  ASSERT_EQ(in.size() % 16, 0u);
  const int n = static_cast<int>(in.size());
  // The spare element lets the data start sizeof(S) bytes into the buffer, which breaks the
  // 16-byte alignment but keeps the alignment the element type itself needs.
  std::vector<S> srcOff(in.size() + 1);
  std::memcpy(srcOff.data() + 1, in.data(), in.size() * sizeof(S));
  // std::vector's storage is at least 16-byte aligned here.
  aligned.assign(in.size(), D{});
  std::vector<D> dstOff(in.size() + 1);
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(in.data()) % 16, 0u);
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(aligned.data()) % 16, 0u);
  EXPECT_EQ(kernel(n, aligned.data(), in.data()), n);
  EXPECT_EQ(kernel(n, dstOff.data() + 1, srcOff.data() + 1), n);
  off.assign(dstOff.begin() + 1, dstOff.end());
}

// The fixed part holds 12 special patterns, 65536 values at or near a 16-bit tie and 256 at or
// near an 8-bit one, 65804 in all. The last loop tops this up to 1048576, a multiple of 16 as
// bothPaths demands.
std::vector<float> probeFloats() {
  std::vector<float> v;
  std::mt19937 rng(2);
  for (std::uint32_t special : {0x00000000u, 0x80000000u, 0x7F800000u, 0xFF800000u, 0x7FC00000u, 0xFFC12345u,
                                0x7F800001u, 0x00000001u, 0x807FFFFFu, 0x3F800000u, 0x3F800001u, 0x3F7FFFFFu})
    v.push_back(fromBits(special));
  for (int k = 0; k < 65536; ++k) {
    v.push_back((static_cast<float>(k) + 0.5f) / 65535.0f);
    if (k < 256) v.push_back((static_cast<float>(k) + 0.5f) / 255.0f);
  }
  while (v.size() < (1u << 20)) {
    // Odd positions take a random bit pattern. Even ones run from -0.02 to about 1.029, so they
    // cross both saturation limits and still put most values in range.
    v.push_back(v.size() % 2 ? fromBits(static_cast<std::uint32_t>(rng()))
                             : static_cast<float>(rng() % 16777216u) / 16000000.0f - 0.02f);
  }
  return v;
}

TEST(ConvertKernels, IntegersToFloatsAreProductsWithTheScale) {
  std::vector<std::uint8_t> in8(256);
  for (int i = 0; i < 256; ++i) in8[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint16_t> in16(65536);
  for (int i = 0; i < 65536; ++i) in16[i] = static_cast<std::uint16_t>(i);
  std::vector<float> a, o;
  bothPaths(Simd::convertU8ToFloat, in8, a, o);
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t want = bitsOf(static_cast<float>(i) * kScaleU8ToF32);
    ASSERT_EQ(bitsOf(a[i]), want) << i;
    ASSERT_EQ(bitsOf(o[i]), want) << i;
  }
  bothPaths(Simd::convertU16ToFloat, in16, a, o);
  for (int i = 0; i < 65536; ++i) {
    const std::uint32_t want = bitsOf(static_cast<float>(i) * kScaleU16ToF32);
    ASSERT_EQ(bitsOf(a[i]), want) << i;
    ASSERT_EQ(bitsOf(o[i]), want) << i;
  }
  std::vector<std::uint16_t> w, wo;
  bothPaths(Simd::convertU8ToU16, in8, w, wo);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(w[i], i * 257);
    ASSERT_EQ(wo[i], i * 257);
  }
  std::vector<std::uint8_t> b, bo;
  bothPaths(Simd::convertU16ToU8, in16, b, bo);
  for (int i = 0; i < 65536; ++i) {
    // The bias is 127, not 128: an input of 129 gives 256 / 257 = 0 and 130 gives 257 / 257 = 1.
    ASSERT_EQ(b[i], (i + 127) / 257) << i;
    ASSERT_EQ(bo[i], (i + 127) / 257) << i;
  }
}

TEST(ConvertKernels, FloatsToIntegersRoundHalfToEvenAndSaturate) {
  const auto in = probeFloats();
  std::vector<std::uint8_t> b, bo;
  bothPaths(Simd::convertFloatToU8, in, b, bo);
  std::vector<std::uint16_t> w, wo;
  bothPaths(Simd::convertFloatToU16, in, w, wo);
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto want8 = roundSaturated<std::uint8_t>(in[i], 255.0f);
    const auto want16 = roundSaturated<std::uint16_t>(in[i], 65535.0f);
    ASSERT_EQ(b[i], want8) << in[i] << " bits " << bitsOf(in[i]);
    ASSERT_EQ(bo[i], want8) << in[i] << " bits " << bitsOf(in[i]);
    ASSERT_EQ(w[i], want16) << in[i] << " bits " << bitsOf(in[i]);
    ASSERT_EQ(wo[i], want16) << in[i] << " bits " << bitsOf(in[i]);
  }
}

}  // namespace
