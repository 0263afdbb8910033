// The TIFF samples' work, bytes in and bytes out: the sign flip of CIE
// Lab's a and b, ICC Lab's lightness scale, white-is-zero grey, gathering a
// sample's plane row and scattering it back, three-sample rows split and
// joined under every lane cap, and associated alpha. The expected bytes are
// worked out by hand from the forms' arithmetic (rounding to the nearest,
// halves away from zero) or by index arithmetic on the interleaved layout.

#include "master/TiffSamples.h"
#include "tests/support/LaneCaps.h"

#include "core/LaneWidth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Tavro::Master;

namespace {

using Bytes = std::vector<uint8_t>;

// 16-bit samples as the machine holds them.
Bytes words(const std::vector<uint16_t>& v) {
  Bytes b(v.size() * 2);
  std::memcpy(b.data(), v.data(), b.size());
  return b;
}

std::vector<uint16_t> wordsOf(const Bytes& b) {
  std::vector<uint16_t> v(b.size() / 2);
  std::memcpy(v.data(), b.data(), b.size());
  return v;
}

Bytes floats(const std::vector<float>& v) {
  Bytes b(v.size() * 4);
  std::memcpy(b.data(), v.data(), b.size());
  return b;
}

}  // namespace

TEST(TiffSamples, SignFlipTurnsSignedLabIntoOffsetAndBack) {
  struct Row {
    const char* what;
    int bytes;
    size_t count, stride;
    Bytes in, out;
  };
  const Row rows[] = {
      // a* = 0 is 0x00 signed, 0x80 offset; -128 is 0x80 signed, 0x00 offset.
      {"8-bit", 1, 4, 1, {0x00, 0x7F, 0x80, 0xFF}, {0x80, 0xFF, 0x00, 0x7F}},
      {"16-bit", 2, 3, 1, words({0x0000, 0x7FFF, 0x8001}), words({0x8000, 0xFFFF, 0x0001})},
      // Every third sample of interleaved Lab pixels: L and b untouched.
      {"8-bit, every third", 1, 2, 3, {0x00, 1, 2, 0x30, 4, 5}, {0x80, 1, 2, 0xB0, 4, 5}},
      {"16-bit, every second", 2, 2, 2, words({0x1234, 7, 0xFFFF, 9}), words({0x9234, 7, 0x7FFF, 9})},
      {"none", 1, 0, 1, {0x12}, {0x12}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Bytes b = r.in;
    TiffSamples::flipSignBit(b.data(), r.count, r.bytes, r.stride);
    EXPECT_EQ(b, r.out);
    TiffSamples::flipSignBit(b.data(), r.count, r.bytes, r.stride);
    EXPECT_EQ(b, r.in) << "the flip is its own inverse";
  }
}

// ICC Lab's 16-bit L* runs to 0xFF00 for 100, the host's to 0xFFFF: v ×
// 65535 / 65280 rounded to the nearest, halves up, and the way back v ×
// 65280 / 65535.
TEST(TiffSamples, IccLightnessGoesToTheHostsScaleAndEverySampleComesBack) {
  const std::vector<uint16_t> in = {0x0000, 0x0001, 0x7F80, 0xFF00, 0xFF01, 0xFFFF, 0x0100};
  // 0x7F80 × 65535 / 65280 = 32767.5, up to 32768; 0x0100 → 256.996 → 257.
  const std::vector<uint16_t> host = {0x0000, 0x0001, 0x8000, 0xFFFF, 0xFFFF, 0xFFFF, 0x0101};
  Bytes b = words(in);
  EXPECT_EQ(TiffSamples::iccLightnessToHost(b.data(), in.size()), 2u) << "two samples lie above 100";
  EXPECT_EQ(wordsOf(b), host);

  // Every sample of the file's range comes back as it was: the steps going
  // up spread apart, so none of them meet.
  std::vector<uint16_t> all(0xFF01);
  for (size_t v = 0; v < all.size(); ++v) all[v] = uint16_t(v);
  Bytes whole = words(all);
  EXPECT_EQ(TiffSamples::iccLightnessToHost(whole.data(), all.size()), 0u);
  std::vector<uint16_t> up = wordsOf(whole);
  EXPECT_TRUE(std::adjacent_find(up.begin(), up.end(), [](uint16_t a, uint16_t b) { return a >= b; }) == up.end())
      << "two file samples met on one host sample";
  TiffSamples::hostLightnessToIcc(whole.data(), all.size(), 2);
  EXPECT_TRUE(wordsOf(whole) == all);

  // The way back by a stride: the L* of pixels of three samples alone.
  Bytes pixels = words({0xFFFF, 5, 6, 0x8000, 7, 8});
  TiffSamples::hostLightnessToIcc(pixels.data(), 2, 6);
  // 0x8000 × 65280 / 65535 = 32640.498, down to 32640.
  EXPECT_EQ(wordsOf(pixels), (std::vector<uint16_t>{0xFF00, 5, 6, 0x7F80, 7, 8}));
}

TEST(TiffSamples, WhiteIsZeroGreyInverts) {
  Bytes b8 = {0, 1, 128, 255};
  TiffSamples::invert(b8.data(), b8.size(), 1);
  EXPECT_EQ(b8, (Bytes{255, 254, 127, 0}));
  Bytes b16 = words({0, 1, 0x8000, 0xFFFF});
  TiffSamples::invert(b16.data(), 4, 2);
  EXPECT_EQ(wordsOf(b16), (std::vector<uint16_t>{0xFFFF, 0xFFFE, 0x7FFF, 0}));
  Bytes f = floats({0.0f, 0.25f, 1.0f, 1.5f});
  TiffSamples::invert(f.data(), 4, 4);
  EXPECT_EQ(f, floats({1.0f, 0.75f, 0.0f, -0.5f}));
}

// A sample's plane row out of interleaved pixels, and back into them: for
// each sample size, pixels of four samples, each sample's bytes
// numbered by where it lies.
TEST(TiffSamples, GatherTakesOneSampleOfEveryPixelAndScatterPutsItBack) {
  for (const int bytes : {1, 2, 4}) {
    SCOPED_TRACE(std::to_string(bytes * 8) + "-bit");
    const size_t count = 7, stride = 4;
    Bytes pixels(count * stride * size_t(bytes));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i);
    for (size_t first = 0; first < stride; ++first) {
      Bytes plane(count * size_t(bytes), 0xEE);
      TiffSamples::gather(pixels.data(), first, stride, count, bytes, plane.data());
      for (size_t x = 0; x < count; ++x)
        for (int k = 0; k < bytes; ++k)
          ASSERT_EQ(plane[x * size_t(bytes) + size_t(k)], uint8_t((x * stride + first) * size_t(bytes) + size_t(k)))
              << "sample " << first << " of pixel " << x;
      Bytes back(pixels.size(), 0xEE);
      TiffSamples::scatter(plane.data(), first, stride, count, bytes, back.data());
      for (size_t i = 0; i < back.size(); ++i) {
        const bool ours = i / size_t(bytes) % stride == first;
        ASSERT_EQ(back[i], ours ? pixels[i] : 0xEE) << "byte " << i;
      }
    }
  }
}

// Three samples a pixel into three plane rows and back, at every length
// about the lane steps (16 pixels of 8 bits in a 128-bit block, 32 and 64
// in the wider ones) and under every lane cap: the same bytes each time.
TEST(TiffSamples, ThreeSampleRowsSplitAndJoinUnderEveryLaneCap) {
  namespace Simd = Tavro::DataStorage::Simd;
  const Tavro::Test::WidestLanesAfter restore;
  const size_t counts[] = {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 300};
  for (const int cap : {0, 128, 256, 512}) {
    Simd::limitLaneBits(cap);
    for (const int unit : {1, 2})
      for (const size_t count : counts) {
        SCOPED_TRACE(testing::Message() << "cap " << cap << ", " << unit * 8 << "-bit, " << count << " pixels");
        const size_t rowBytes = count * size_t(unit);
        Bytes in(3 * rowBytes);
        for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t(i * 7 + i / 251);
        // A byte past each plane row's end shows a store that overruns it.
        Bytes planes[3] = {Bytes(rowBytes + 1, 0xEE), Bytes(rowBytes + 1, 0xEE), Bytes(rowBytes + 1, 0xEE)};
        uint8_t* const out[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
        TiffSamples::splitThree(in.data(), count, unit, out);
        for (size_t s = 0; s < 3; ++s) {
          for (size_t x = 0; x < count; ++x)
            for (size_t k = 0; k < size_t(unit); ++k)
              ASSERT_EQ(planes[s][x * size_t(unit) + k], in[(3 * x + s) * size_t(unit) + k])
                  << "sample " << s << " of pixel " << x;
          EXPECT_EQ(planes[s][rowBytes], 0xEE) << "plane " << s << " written past its row";
        }
        Bytes joined(in.size() + 1, 0xEE);
        const uint8_t* const from[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
        TiffSamples::joinThree(from, count, unit, joined.data());
        EXPECT_TRUE(std::equal(in.begin(), in.end(), joined.begin()));
        EXPECT_EQ(joined.back(), 0xEE) << "written past the row";
      }
  }
}

// Colour and alpha pairs, a pixel each: the unassociated colour is
// round(v × full / a), halves away from zero, held to the range; the way
// back round(c × a / full).
TEST(TiffSamples, AssociatedAlphaWorkedValues) {
  struct Row {
    const char* what;
    int bytes;
    bool isSigned;
    std::vector<int64_t> colour, alpha, unassociated;
  };
  const Row rows[] = {
      // 100 × 255 / 128 = 199.2; 64 × 255 / 128 = 127.5, up to 128; over
      // an alpha of 0, 0; 200 under an alpha of 100 is past 255.
      {"8-bit", 1, false, {100, 64, 77, 200, 255}, {128, 128, 0, 100, 255}, {199, 128, 0, 255, 255}},
      // -50 × 255 / 128 = -99.6, to -100; -64 × 255 / 128 = -127.5, away
      // from zero to -128; 100 × 255 / 100 is past +127.
      {"8-bit signed", 1, true, {-50, -64, 100, 5}, {128, 128, 100, 0}, {-100, -128, 127, 0}},
      // 1000 × 65535 / 32768 = 1999.97; 0x4000 × 65535 / 0x8000 = 32767.5.
      {"16-bit", 2, false, {1000, 0x4000, 65535}, {32768, 0x8000, 65535}, {2000, 32768, 65535}},
      {"16-bit signed", 2, true, {-1000, 20000}, {32768, 30000}, {-2000, 32767}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const size_t n = r.colour.size(), step = 2 * size_t(r.bytes);
    Bytes pixels(n * step);
    const auto put = [&](size_t at, int64_t v) {
      if (r.bytes == 1) {
        pixels[at] = uint8_t(v);
      } else {
        const uint16_t w = uint16_t(v);
        std::memcpy(&pixels[at], &w, 2);
      }
    };
    // The colour as the file's samples are, the alpha unsigned.
    const auto get = [&](size_t at, bool isSigned) -> int64_t {
      if (r.bytes == 1) return isSigned ? int64_t(int8_t(pixels[at])) : int64_t(pixels[at]);
      uint16_t w;
      std::memcpy(&w, &pixels[at], 2);
      return isSigned ? int64_t(int16_t(w)) : int64_t(w);
    };
    for (size_t i = 0; i < n; ++i) {
      put(i * step, r.colour[i]);
      put(i * step + size_t(r.bytes), r.alpha[i]);
    }
    TiffSamples::unpremultiply(pixels.data(), pixels.data() + r.bytes, n, step, r.bytes, r.isSigned);
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(get(i * step, r.isSigned), r.unassociated[i]) << "pixel " << i;
      EXPECT_EQ(get(i * step + size_t(r.bytes), false), r.alpha[i]) << "alpha of pixel " << i << " touched";
    }
  }

  // Floats divide and multiply as they are; an alpha of 0 gives 0.
  Bytes f = floats({0.25f, 0.5f, 0.3f, 0.0f, 0.75f, 1.0f});
  TiffSamples::unpremultiply(f.data(), f.data() + 4, 3, 8, 4, false);
  EXPECT_EQ(f, floats({0.5f, 0.5f, 0.0f, 0.0f, 0.75f, 1.0f}));
  f = floats({0.5f, 0.5f, 0.8f, 0.25f});
  TiffSamples::premultiply(f.data(), f.data() + 4, 2, 8, 4, false);
  EXPECT_EQ(f, floats({0.25f, 0.5f, 0.2f, 0.25f}));
}

// Every 8-bit colour within its alpha, unsigned and signed, comes back as
// it was from its unassociated form: a run that changes nothing writes the
// file's bytes back.
TEST(TiffSamples, AssociatedColoursComeBackFromTheirUnassociatedForm) {
  for (const bool isSigned : {false, true}) {
    SCOPED_TRACE(isSigned ? "signed" : "unsigned");
    Bytes pixels;
    for (int a = 1; a <= 255; ++a) {
      const int lo = isSigned ? -(a + 1) / 2 : 0, hi = isSigned ? a / 2 : a;
      for (int c = lo; c <= hi; ++c) pixels.insert(pixels.end(), {uint8_t(c), uint8_t(a)});
    }
    const Bytes file = pixels;
    const size_t n = pixels.size() / 2;
    TiffSamples::unpremultiply(pixels.data(), pixels.data() + 1, n, 2, 1, isSigned);
    TiffSamples::premultiply(pixels.data(), pixels.data() + 1, n, 2, 1, isSigned);
    size_t wrong = 0;
    for (size_t i = 0; i < n; ++i) wrong += pixels[2 * i] != file[2 * i];
    EXPECT_EQ(wrong, 0u) << "of " << n;
  }
  // 16 bits, a sweep of alphas with every colour under a few of them.
  Bytes pixels;
  for (const uint16_t a : {uint16_t(1), uint16_t(3), uint16_t(255), uint16_t(4097), uint16_t(65535)})
    for (uint32_t c = 0; c <= a; c += std::max<uint32_t>(1, a / 997)) {
      const Bytes pair = words({uint16_t(c), a});
      pixels.insert(pixels.end(), pair.begin(), pair.end());
    }
  const Bytes file = pixels;
  TiffSamples::unpremultiply(pixels.data(), pixels.data() + 2, pixels.size() / 4, 4, 2, false);
  TiffSamples::premultiply(pixels.data(), pixels.data() + 2, pixels.size() / 4, 4, 2, false);
  EXPECT_TRUE(pixels == file);
}
