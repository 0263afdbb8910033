/*
 * Pins the exact results of converting runs of channel elements between 8-bit, 16-bit, float and
 * double, on the vector path and on the scalar path. The two paths round float ties differently,
 * so a tie value serves as a probe for which path handled an element. Helpers force one path or
 * the other: a widened source stride keeps the kernels out, and a length that is a multiple of 16
 * leaves no scalar tail. The remaining tests cover strides and gaps, empty runs, equal types and
 * the error log. The lane cap and the Qt message handler outlive a single call, so the tests that
 * change them restore them through destructors.
 */
#include "storage/ChannelTraits.h"
#include "storage/ConvertMemory.h"
#include "core/LaneWidth.h"
#include "storage/Simd.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Tavro::DataStorage;

namespace {

float bitsToFloat(uint32_t b) {
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

// Converts with the scalar rule only: a pixel stride wider than the element
// keeps the vector kernels out.
template <class D, class S>
std::vector<D> scalarConvert(const std::vector<S>& in, ChannelType dt, ChannelType st) {
  // Each source element is followed by an unused one, so the source pixel stride is 2 * sizeof(S)
  // while the destination stays packed.
  std::vector<S> spread(in.size() * 2);
  for (size_t i = 0; i < in.size(); ++i) spread[2 * i] = in[i];
  std::vector<D> out(in.size());
  // Only one row is converted, which is why both row strides can be zero.
  EXPECT_TRUE(
      convertMemoryStrided(out.data(), spread.data(), dt, st, int(in.size()), 1, sizeof(D), 2 * sizeof(S), 0, 0));
  return out;
}

// Converts with the vector kernels for every element (a multiple of 16).
template <class D, class S>
std::vector<D> vectorConvert(const std::vector<S>& in, ChannelType dt, ChannelType st) {
  // With any other length the last elements would go through the scalar rule, and the result would
  // mix both roundings.
  EXPECT_EQ(in.size() % 16, 0u);
  std::vector<D> out(in.size());
  EXPECT_TRUE(convertMemory(out.data(), in.data(), dt, st, int(in.size())));
  return out;
}

// 16 copies of each value so every value sits inside a vector block.
template <class T>
std::vector<T> blocksOf(std::initializer_list<T> values) {
  std::vector<T> v;
  for (T x : values) v.insert(v.end(), 16, x);
  return v;
}

// Collects Qt log messages while an instance lives and puts the previous handler back when it
// goes. The lines are static because Qt takes a plain function pointer, which cannot carry an
// instance; constructing a new capture empties them.
struct LogCapture {
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  static void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    lines().push_back(std::string(type == QtCriticalMsg ? "critical " : "other ") + ctx.category + ": " +
                      msg.toStdString());
  }
  LogCapture() {
    lines().clear();
    m_old = qInstallMessageHandler(handler);
  }
  ~LogCapture() { qInstallMessageHandler(m_old); }
  QtMessageHandler m_old;
};

}  // namespace

TEST(ConvertMemory, TheLaneCapReachesTheKernels) {
  // Every x86-64 processor has the 128-bit lanes (SSE2).
  ASSERT_GE(Simd::offeredLaneBits(), 128);
  // The cap stays in force after the test, so a destructor lifts it again, even when an ASSERT
  // leaves the test early.
  struct Restore {
    ~Restore() { Simd::limitLaneBits(512); }
  } restore;
  // An exact tie tells the paths apart: the kernels round it to even, the
  // scalar rule up.
  const float tie = 2.5f / 255.0f;
  const std::vector<float> in(16, tie);
  for (int bits : {0, 128, 256, 512}) {
    Simd::limitLaneBits(bits);
    // The filler 0xEE is neither 2 nor 3, so an element that was not written shows up in the
    // comparison.
    std::vector<uint8_t> out(16, 0xEE);
    ASSERT_TRUE(convertMemory(out.data(), in.data(), kTypeU8, kTypeF32, 16));
    EXPECT_EQ(out, std::vector<uint8_t>(16, bits == 0 ? 3 : 2)) << bits;
  }
}

TEST(ConvertConstants, ScaleBitsAreTheNearestSingles) {
  uint32_t b8, b16;
  std::memcpy(&b8, &kScaleU8ToF32, 4);
  std::memcpy(&b16, &kScaleU16ToF32, 4);
  EXPECT_EQ(b8, 0x3B808081u);
  EXPECT_EQ(b16, 0x37800080u);
}

TEST(ConvertU16ToU8, AllInputsMatchTheQuotientOnBothPaths) {
  std::vector<uint16_t> in(65536);
  for (int i = 0; i < 65536; ++i) in[i] = uint16_t(i);
  const auto vec = vectorConvert<uint8_t>(in, kTypeU8, kTypeU16);
  const auto sca = scalarConvert<uint8_t>(in, kTypeU8, kTypeU16);
  for (int x = 0; x < 65536; ++x) {
    const int expected = (x + 127) / 257;
    ASSERT_EQ(vec[x], expected) << x;
    ASSERT_EQ(sca[x], expected) << x;
  }
  // The worked values.
  EXPECT_EQ(vec[129], 0);
  // The steps lie where x + 127 reaches a multiple of 257: 130 gives 257 / 257 = 1, 386 gives 513
  // / 257 = 1, 387 gives 514 / 257 = 2 and 65408 gives 65535 / 257 = 255.
  EXPECT_EQ(vec[130], 1);
  EXPECT_EQ(vec[386], 1);
  EXPECT_EQ(vec[387], 2);
  EXPECT_EQ(vec[32767], 127);
  EXPECT_EQ(vec[65407], 254);
  EXPECT_EQ(vec[65408], 255);
}

TEST(ConvertU8ToU16, RepeatsTheByteAndNarrowsBack) {
  std::vector<uint8_t> in(256);
  for (int i = 0; i < 256; ++i) in[i] = uint8_t(i);
  const auto vec = vectorConvert<uint16_t>(in, kTypeU16, kTypeU8);
  const auto sca = scalarConvert<uint16_t>(in, kTypeU16, kTypeU8);
  for (int x = 0; x < 256; ++x) {
    ASSERT_EQ(vec[x], x * 257);
    ASSERT_EQ(sca[x], x * 257);
  }
  // Narrowing undoes the widening exactly, since (x * 257 + 127) / 257 drops the 127 and leaves x.
  const auto back = vectorConvert<uint8_t>(vec, kTypeU8, kTypeU16);
  for (int x = 0; x < 256; ++x) ASSERT_EQ(back[x], x);
}

TEST(ConvertRoundTrip, EightAndSixteenBitSurviveSingleFloat) {
  std::vector<uint8_t> in8(256);
  for (int i = 0; i < 256; ++i) in8[i] = uint8_t(i);
  std::vector<uint16_t> in16(65536);
  for (int i = 0; i < 65536; ++i) in16[i] = uint16_t(i);

  const auto f8v = vectorConvert<float>(in8, kTypeF32, kTypeU8);
  const auto f8s = scalarConvert<float>(in8, kTypeF32, kTypeU8);
  // Each path reads back the floats it made itself. The error of the product is far below half an
  // integer step, so rounding to even and rounding up both return to the start value.
  EXPECT_EQ(vectorConvert<uint8_t>(f8v, kTypeU8, kTypeF32), in8);
  EXPECT_EQ(scalarConvert<uint8_t>(f8s, kTypeU8, kTypeF32), in8);
  const auto f16v = vectorConvert<float>(in16, kTypeF32, kTypeU16);
  const auto f16s = scalarConvert<float>(in16, kTypeF32, kTypeU16);
  EXPECT_EQ(vectorConvert<uint16_t>(f16v, kTypeU16, kTypeF32), in16);
  EXPECT_EQ(scalarConvert<uint16_t>(f16s, kTypeU16, kTypeF32), in16);

  for (int x = 0; x < 256; ++x) {
    ASSERT_EQ(f8v[x], float(x) * kScaleU8ToF32);
    ASSERT_EQ(f8s[x], f8v[x]);
  }
  for (int x = 0; x < 65536; ++x) ASSERT_EQ(f16s[x], f16v[x]);
  // Full scale has to come out as exactly 1.0, although the scale is itself a rounded number.
  EXPECT_EQ(f8v[255], 1.0f);
  EXPECT_EQ(f16v[65535], 1.0f);
}

TEST(ConvertU8ToFloat, MultipliesRatherThanDivides) {
  // The product with the nearest single to 1/255 differs from the quotient in
  // the last bit for 126 of the 256 inputs.
  std::vector<uint8_t> in(256);
  for (int i = 0; i < 256; ++i) in[i] = uint8_t(i);
  const auto out = vectorConvert<float>(in, kTypeF32, kTypeU8);
  int differ = 0;
  // Counts the inputs whose product differs from the quotient. A conversion that divided would
  // give 0 here, so the count guards the choice of operation as well as the constant.
  for (int x = 0; x < 256; ++x) differ += out[x] != float(x) / 255.0f;
  EXPECT_EQ(differ, 126);
}

// One input with its expected result for each path and width. A negative vector16 means that the
// 16-bit results are not checked for this row.
struct FloatCase {
  float in;
  int vector8, scalar8;
  int vector16, scalar16;
};

TEST(ConvertFloatToInt, WorkedValuesOnBothPaths) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tie = 2.5f / 255.0f;  // nearest single, times 255 exactly 2.5
  // The tie row proves something only if the product is exactly 2.5; a product slightly to either
  // side would round the same way on both paths.
  ASSERT_EQ(tie * 255.0f, 2.5f);
  // The input 0.5 is a tie on both widths, 127.5 and 32767.5, yet the paths agree: the even
  // neighbour is the upper one, 128 and 32768, which is also where rounding up goes.
  const FloatCase cases[] = {
      {0.0f, 0, 0, 0, 0},
      {0.5f, 128, 128, 32768, 32768},
      {1.0f, 255, 255, 65535, 65535},
      // Out of range saturates on both paths.
      {1.2f, 255, 255, 65535, 65535},
      {1.5f, 255, 255, 65535, 65535},
      {-0.003f, 0, 0, 0, 0},
      {-0.1f, 0, 0, 0, 0},
      {nan, 0, 0, 0, 0},
      {std::numeric_limits<float>::infinity(), 255, 255, 65535, 65535},
      // Exact tie k + 0.5 with k even: nearest-even vector, half-up scalar.
      {tie, 2, 3, -1, -1},
  };
  for (const auto& c : cases) {
    const std::vector<float> in(16, c.in);
    EXPECT_EQ(int(vectorConvert<uint8_t>(in, kTypeU8, kTypeF32)[0]), c.vector8) << c.in;
    EXPECT_EQ(int(scalarConvert<uint8_t>(in, kTypeU8, kTypeF32)[0]), c.scalar8) << c.in;
    if (c.vector16 < 0) continue;  // covered by the model test below
    EXPECT_EQ(int(vectorConvert<uint16_t>(in, kTypeU16, kTypeF32)[0]), c.vector16) << c.in;
    EXPECT_EQ(int(scalarConvert<uint16_t>(in, kTypeU16, kTypeF32)[0]), c.scalar16) << c.in;
  }
}

TEST(ConvertFloatToInt, InRangeValuesRoundAsTheRuleSays) {
  // Independent single-precision model of both rules over many in-range values.
  std::vector<float> in;
  // This makes 100001 values, and the padding after it brings them to 100016, the next multiple of
  // 16, as vectorConvert requires.
  for (int i = 0; i <= 100000; ++i) in.push_back(float(i) / 100000.0f);
  while (in.size() % 16) in.push_back(0.25f);
  const auto vec = vectorConvert<uint8_t>(in, kTypeU8, kTypeF32);
  const auto sca = scalarConvert<uint8_t>(in, kTypeU8, kTypeF32);
  const auto vec16 = vectorConvert<uint16_t>(in, kTypeU16, kTypeF32);
  const auto sca16 = scalarConvert<uint16_t>(in, kTypeU16, kTypeF32);
  for (size_t i = 0; i < in.size(); ++i) {
    // The products are stored as float so that the model rounds them to single precision before it
    // rounds to an integer.
    const float p = in[i] * 255.0f, p16 = in[i] * 65535.0f;
    // nearbyint follows the current rounding mode, which is to nearest even by default; the model
    // relies on nobody having changed it.
    ASSERT_EQ(vec[i], uint8_t(std::nearbyint(p))) << in[i];
    // Adding 0.5 and truncating rounds ties up: 2.5 becomes 3.0 and gives 3, where the line above
    // gives 2.
    ASSERT_EQ(sca[i], uint8_t(int(p + 0.5f))) << in[i];
    ASSERT_EQ(vec16[i], uint16_t(std::nearbyint(p16))) << in[i];
    ASSERT_EQ(sca16[i], uint16_t(int(p16 + 0.5f))) << in[i];
  }
}

TEST(ConvertMemory, RunOfTwentyUsesVectorThenScalar) {
  const float tie = 2.5f / 255.0f;
  std::vector<float> in(20, tie);
  std::vector<uint8_t> out(20, 0xEE);
  ASSERT_TRUE(convertMemory(out.data(), in.data(), kTypeU8, kTypeF32, 20));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], 2) << i;
  for (int i = 16; i < 20; ++i) EXPECT_EQ(out[i], 3) << i;
}

TEST(ConvertKernels, ConvertWholeBlocksOnly) {
  std::vector<uint8_t> src(64, 200);
  std::vector<uint16_t> dst(64, 1);
  // A count below one block converts nothing and returns 0, leaving the rest to the caller. A
  // count of 40 returns 32, and element 32 keeps its old value of 1.
  EXPECT_EQ(Simd::convertU8ToU16(15, dst.data(), src.data()), 0);
  EXPECT_EQ(dst[0], 1);
  EXPECT_EQ(Simd::convertU8ToU16(40, dst.data(), src.data()), 32);
  EXPECT_EQ(dst[31], 200 * 257);
  EXPECT_EQ(dst[32], 1);
}

TEST(ConvertKernels, AlignedAndUnalignedAgree) {
  // Every kernel on the same input from 16-byte aligned buffers (streaming
  // stores) and from buffers one element off.
  struct Kernel {
    // Takes the element count, the destination and the source, and returns the number of elements
    // converted.
    int (*fn)(int, void*, const void*);
    int srcSize, dstSize;
  };
  const Kernel kernels[] = {{Simd::convertU16ToU8, 2, 1},   {Simd::convertFloatToU8, 4, 1},
                            {Simd::convertU8ToU16, 1, 2},   {Simd::convertFloatToU16, 4, 2},
                            {Simd::convertU8ToFloat, 1, 4}, {Simd::convertU16ToFloat, 2, 4}};
  alignas(16) uint8_t src[8 * 80];
  for (const Kernel& k : kernels) {
    // The bytes are written anew for each kernel, because the float kernels replace the front of
    // the buffer with floats.
    for (int i = 0; i < 8 * 80; ++i) src[i] = uint8_t(i * 29 + 3);
    if (k.srcSize == 4)
      for (int i = 0; i < 80; ++i) {
        // The values run from -0.02 to about 1.011, so the float kernels also meet inputs that
        // saturate at both ends. Arbitrary bytes would give few floats in range.
        const float f = float(i * 37 % 101) / 97.0f - 0.02f;
        std::memcpy(src + 4 * i, &f, 4);
      }
    alignas(16) uint8_t a[4 * 64];
    alignas(16) uint8_t srcOff[8 * 80 + 16];
    alignas(16) uint8_t b[4 * 64 + 16];
    // Source and destination are both shifted by one element of their own size, so for the
    // widening and narrowing kernels the two offsets differ in bytes.
    std::memcpy(srcOff + k.srcSize, src, size_t(64) * k.srcSize);
    EXPECT_EQ(k.fn(64, a, src), 64);
    EXPECT_EQ(k.fn(64, b + k.dstSize, srcOff + k.srcSize), 64);
    EXPECT_EQ(std::memcmp(a, b + k.dstSize, size_t(64) * k.dstSize), 0) << k.srcSize << "->" << k.dstSize;
  }
}

TEST(ConvertMemory, DoublePairs) {
  const uint8_t u8[2] = {255, 51};
  double d[2];
  ASSERT_TRUE(convertMemory(d, u8, kTypeF64, kTypeU8, 2));
  EXPECT_EQ(d[0], 1.0);
  // The expected value is written as a product with 1.0 / 255.0, since 51.0 / 255.0 need not have
  // the same last bit.
  EXPECT_EQ(d[1], 51.0 * (1.0 / 255.0));
  const double dd[4] = {0.5, 1.0, 1.7, -0.2};
  uint16_t u16[4];
  ASSERT_TRUE(convertMemory(u16, dd, kTypeU16, kTypeF64, 4));
  // 0.5 * 65535 is 32767.5 and goes to 32768; 1.7 and -0.2 saturate to 65535 and 0.
  EXPECT_EQ(u16[0], 32768);
  EXPECT_EQ(u16[1], 65535);
  EXPECT_EQ(u16[2], 65535);
  EXPECT_EQ(u16[3], 0);
  const float negZero = -0.0f;
  double widened;
  ASSERT_TRUE(convertMemory(&widened, &negZero, kTypeF64, kTypeF32, 1));
  // A plain cast from float to double would keep the sign of negative zero. This conversion yields
  // positive zero, unlike the copy between equal types in the next test.
  EXPECT_FALSE(std::signbit(widened));
  const double narrow = 0.1;
  float f;
  ASSERT_TRUE(convertMemory(&f, &narrow, kTypeF32, kTypeF64, 1));
  EXPECT_EQ(f, 0.1f);
}

TEST(ConvertMemory, EqualTypesCopyBits) {
  const uint32_t nanBits = 0x7FC01234;
  const float in[2] = {bitsToFloat(nanBits), -0.0f};
  float out[2];
  ASSERT_TRUE(convertMemory(out, in, kTypeF32, kTypeF32, 2));
  // The bytes are compared because a NaN is unequal to itself and -0.0 equals 0.0, so float
  // comparison could not show that the payload and the sign survived.
  EXPECT_EQ(std::memcmp(in, out, 8), 0);
  const uint8_t three[6] = {1, 2, 3, 4, 5, 6};
  uint8_t got[7] = {0, 0, 0, 0, 0, 0, 0xEE};
  // A positive type is an element of that many raw bytes, so two elements of type 3 fill six bytes
  // and the seventh acts as a guard.
  ASSERT_TRUE(convertMemory(got, three, 3, 3, 2));
  EXPECT_EQ(std::memcmp(got, three, 6), 0);
  EXPECT_EQ(got[6], 0xEE);
}

TEST(ConvertMemory, NothingToDoIsSuccess) {
  uint8_t d = 7;
  const uint16_t s = 65535;
  EXPECT_TRUE(convertMemory(&d, &s, kTypeU8, kTypeU16, 0));
  EXPECT_TRUE(convertMemoryStrided(&d, &s, kTypeU8, kTypeU16, 0, 5, 1, 2, 1, 2));
  EXPECT_TRUE(convertMemoryStrided(&d, &s, kTypeU8, kTypeU16, 5, 0, 1, 2, 1, 2));
  EXPECT_EQ(d, 7);
  // The same arguments with a count of 1 do change d, which shows that the zero counts above kept
  // the 7.
  EXPECT_TRUE(convertMemory(&d, &s, kTypeU8, kTypeU16, 1));
  EXPECT_EQ(d, 255);
}

TEST(ConvertMemory, UnsupportedPairsFailAndLog) {
  struct Pair {
    int dst, src;
  };
  // The pairs cover raw sizes that differ, size zero, an unknown negative type, and a raw size
  // mixed with a numeric type in both directions.
  for (const Pair p : {Pair{4, 3}, Pair{0, 0}, Pair{-5, -1}, Pair{3, -1}, Pair{-1, 3}}) {
    LogCapture capture;
    uint8_t buf[16] = {};
    const uint8_t src[16] = {};
    EXPECT_FALSE(convertMemory(buf, src, p.dst, p.src, 1));
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_EQ(LogCapture::lines()[0], "critical lib.ds: can't convert memory for src type: " + std::to_string(p.src) +
                                          ", dst type: " + std::to_string(p.dst) + "\n");
  }
}

TEST(ConvertMemory, StridedTouchesOnlyAddressedElements) {
  // Interleaved 8-bit source (pixel stride 3) into interleaved 16-bit
  // destination (pixel stride 4 bytes: every other 16-bit word).
  const uint8_t src[2][9] = {{10, 1, 1, 20, 1, 1, 30, 1, 1}, {40, 1, 1, 50, 1, 1, 60, 1, 1}};
  uint16_t dst[2][6];
  for (auto& row : dst)
    for (auto& e : row) e = 0xBEEF;
  // Three columns and two rows, then the strides in bytes, destination before source: 4 and 3
  // between pixels, 12 and 9 between rows.
  ASSERT_TRUE(convertMemoryStrided(dst, src, kTypeU16, kTypeU8, 3, 2, 4, 3, 12, 9));
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(dst[r][2 * i], src[r][3 * i] * 257);
      EXPECT_EQ(dst[r][2 * i + 1], 0xBEEF);
    }
}

TEST(ConvertMemory, PackedRowsWithGapsConvertPerRow) {
  // Rows of 20 with a gap: each row is its own run, so each has one vector
  // block of 16 and a scalar tail of 4.
  const float tie = 2.5f / 255.0f;
  std::vector<float> src(2 * 24, tie);
  std::vector<uint8_t> dst(2 * 32, 0xEE);
  // The row strides are 32 bytes and 24 * 4 = 96 bytes. Handling both rows as one run of 40 would
  // put elements 16 to 19 of the first row in a vector block and give 2 instead of 3.
  ASSERT_TRUE(convertMemoryStrided(dst.data(), src.data(), kTypeU8, kTypeF32, 20, 2, 1, 4, 32, 96));
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[r * 32 + i], 2);
    for (int i = 16; i < 20; ++i) EXPECT_EQ(dst[r * 32 + i], 3);
    for (int i = 20; i < 32; ++i) EXPECT_EQ(dst[r * 32 + i], 0xEE);
  }
}
