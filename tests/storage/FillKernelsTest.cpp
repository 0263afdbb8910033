/*
 * Runs the fill kernels on buffers prefilled with a known filler and checks both the elements that
 * were asked for and the bytes around them. A write past the count, into the gap after a row or
 * between strided elements shows up as a changed filler value. Elements are read back through
 * memcpy or memcmp where the buffer is a byte vector, since a 3-byte element has no matching
 * integer type.
 */
#include "storage/FillKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Tavro::DataStorage;

namespace {
// No test writes a value that contains this byte, so a stray write cannot pass for an untouched
// one.
constexpr uint8_t kGuard = 0xAB;
}

TEST(FillKernels, ElementsWritesExactlyTheCount) {
  // 17 elements of 0x1234: 16 go through the vector stores, 1 singly.
  std::vector<uint8_t> buf(64, kGuard);
  const uint16_t v = 0x1234;
  fillElements(buf.data(), &v, 2, 17);
  for (int i = 0; i < 17; ++i) {
    uint16_t e;
    std::memcpy(&e, buf.data() + 2 * i, 2);
    EXPECT_EQ(e, 0x1234) << i;
  }
  // 17 elements of 2 bytes end at byte 34.
  for (size_t i = 34; i < buf.size(); ++i) EXPECT_EQ(buf[i], kGuard) << i;
}

TEST(FillKernels, EverySizeAndCountLeavesTheRestAlone) {
  const uint8_t value[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int size : {1, 2, 3, 4, 5, 8})
    for (uint32_t count : {0u, 1u, 3u, 4u, 15u, 16u, 17u, 33u, 100u}) {
      // Room for 110 elements leaves at least 10 guard elements behind the largest count, 100.
      std::vector<uint8_t> buf(size * 110, kGuard);
      fillElements(buf.data(), value, size, count);
      for (uint32_t i = 0; i < count; ++i)
        ASSERT_EQ(std::memcmp(buf.data() + i * size, value, size), 0) << size << " " << count << " " << i;
      for (size_t b = size_t(count) * size; b < buf.size(); ++b) ASSERT_EQ(buf[b], kGuard) << size << " " << count;
    }
}

TEST(FillKernels, PixelsLeaveTheGapAfterEachRow) {
  // Element size 4, width 10, rows 3, stride 256: 216 untouched bytes per row.
  std::vector<uint8_t> buf(256 * 3, kGuard);
  const uint32_t v = 0xDEADBEEF;
  fillPixels(buf.data(), &v, 4, 10, 3, 256);
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; i < 10; ++i) {
      uint32_t e;
      std::memcpy(&e, buf.data() + r * 256 + 4 * i, 4);
      EXPECT_EQ(e, v);
    }
    for (int b = 40; b < 256; ++b) EXPECT_EQ(buf[r * 256 + b], kGuard) << r << " " << b;
  }
}

TEST(FillKernels, ContiguousRowsAreOneRun) {
  std::vector<uint16_t> buf(64 * 64 + 8, 0x5555);
  const uint16_t v = 7;
  // The stride of 128 bytes equals 64 elements of 2 bytes, so the rows have no gap and form 4096
  // elements in a row; the 8 extra ones catch an overrun.
  fillPixels(buf.data(), &v, 2, 64, 64, 128);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(buf[i], 7);
  for (int i = 4096; i < 4104; ++i) EXPECT_EQ(buf[i], 0x5555);
}

TEST(FillKernels, StridedWritesOnlyTheAddressedBytes) {
  // Element size 1, step 4, width 5: bytes 0, 4, 8, 12, 16 of each row.
  std::vector<uint8_t> buf(2 * 32, kGuard);
  const uint8_t v = 9;
  fillPixelsStrided(buf.data(), &v, 1, 5, 2, 4, 32);
  for (int r = 0; r < 2; ++r)
    for (int b = 0; b < 32; ++b) EXPECT_EQ(buf[r * 32 + b], (b % 4 == 0 && b <= 16) ? 9 : kGuard) << r << " " << b;
}

TEST(FillKernels, ThreeByteElementsInAllKernels) {
  const uint8_t v[3] = {0x11, 0x22, 0x33};
  std::vector<uint8_t> a(30, kGuard), b(2 * 20, kGuard), c(2 * 40, kGuard);
  fillElements(a.data(), v, 3, 9);
  fillPixels(b.data(), v, 3, 5, 2, 20);
  // Step 7 puts elements at 0, 7, 14, 21 and 28 of each 40-byte row, with 4 guard bytes after
  // each.
  fillPixelsStrided(c.data(), v, 3, 5, 2, 7, 40);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(std::memcmp(a.data() + 3 * i, v, 3), 0);
  EXPECT_EQ(a[27], kGuard);
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::memcmp(b.data() + r * 20 + 3 * i, v, 3), 0);
    for (int x = 15; x < 20; ++x) EXPECT_EQ(b[r * 20 + x], kGuard);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(std::memcmp(c.data() + r * 40 + 7 * i, v, 3), 0);
      for (int g = 3; g < 7 && 7 * i + g < 40; ++g) EXPECT_EQ(c[r * 40 + 7 * i + g], kGuard);
    }
  }
}

TEST(FillKernels, ZeroSizesWriteNothing) {
  std::vector<uint8_t> buf(16, kGuard);
  // Zero differs from the guard, so even one written byte would fail the final loop.
  const uint32_t v = 0;
  fillElements(buf.data(), &v, 4, 0);
  fillPixels(buf.data(), &v, 4, 0, 3, 16);
  fillPixels(buf.data(), &v, 4, 3, 0, 16);
  fillPixelsStrided(buf.data(), &v, 4, 0, 2, 8, 16);
  for (uint8_t b : buf) EXPECT_EQ(b, kGuard);
}
