// Three-operand interpolation: the worked values of every destination type
// in each mode, on the element loops and (for integer operands) the SSE2
// kernels, the classification, the effective opacity, and the factory.

#include "processing/ipol/Ipol3.h"
#include "processing/ipol/Ipol3Op.h"
#include "core/LaneWidth.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace Tavro::DataStorage;

// 64 elements of any channel type, as raw bytes.
struct Block {
  int type;
  // Zero-initialised, so a fresh destination starts from known bytes; four bytes an element is
  // room for the widest type, and the 16-byte alignment suits the SSE2 kernels.
  alignas(16) unsigned char bytes[64 * 4] = {};
  explicit Block(int t) : type(t) {}
  // Integer types take the value by cast, which drops any fraction. The 2- and 4-byte types go
  // through memcpy, because the storage is plain bytes and must not be read or written through
  // another pointer type.
  void set(int i, double v) {
    if (type == kTypeU8) bytes[i] = static_cast<unsigned char>(v);
    if (type == kTypeU16) {
      const uint16_t s = static_cast<uint16_t>(v);
      std::memcpy(bytes + 2 * i, &s, 2);
    }
    if (type == kTypeF32) {
      const float f = static_cast<float>(v);
      std::memcpy(bytes + 4 * i, &f, 4);
    }
  }
  void fill(double v) {
    for (int i = 0; i < 64; ++i) set(i, v);
  }
  // A double holds every 8-bit, 16-bit and float element exactly, so results of all three types
  // can be compared through one return type without loss.
  double get(int i) const {
    if (type == kTypeU8) return bytes[i];
    uint16_t s;
    float f;
    if (type == kTypeU16) return std::memcpy(&s, bytes + 2 * i, 2), s;
    return std::memcpy(&f, bytes + 4 * i, 4), f;
  }
};

// The numbers match what mode() reports after classify, and they also appear in the failure
// messages.
enum Mode { kWeightTimesOpacity = 0, kFullOpacity = 1, kUniform = 2 };

// Classifies into the mode and processes one row of `width` elements.
double run(BaseDataProcessing& op, Mode mode, int d, int a, int b, int m, double va, double vb, double vm, int width) {
  // Every element of an operand gets the same value, so the first destination element stands for
  // the whole row.
  Block da(d), ba(a), bb(b), bm(m);
  ba.fill(va);
  bb.fill(vb);
  bm.fill(vm);
  // Mode 1 needs full opacity and a varying weight, mode 0 a partial
  // opacity and a varying weight, mode 2 a uniform weight.
  const int r = op.classify(nullptr, nullptr, mode == kUniform ? bm.bytes : nullptr);
  // A result of 0 means the block has to be computed. Any other result is a shortcut, and the
  // worked value would then not exercise process at all.
  EXPECT_EQ(r, 0);
  const int32_t extent[2] = {width, 1};
  // process uses the mode that classify has just left in the op and resets it afterwards, so the
  // two calls belong together as a pair.
  op.process(da.bytes, ba.bytes, bb.bytes, bm.bytes, extent, 0);
  return da.get(0);
}

// One case: the four type codes, the mode to reach, the operand values and the result. kernelToo
// asks for a second run, 16 wide, that must match the first exactly.
struct Row {
  int d, a, b, m;
  Mode mode;
  float opacity;
  double va, vb, vm, expected;
  bool kernelToo;
};

TEST(Ipol3, WorkedValues) {
  // A 16-bit weight is narrowed as (m + 127) / 257 for 8-bit work, so 129 gives 0 and 386 gives 1.
  // Opacity 0.5 is 128 on the 8-bit weight scale, but 32768 on the 16-bit one, which narrows to
  // 127; hence 127 and 128 for full weights. With 8-bit operands and weight, a 16-bit result is
  // the 8-bit one widened: 10, 200 and 64 give 58, and 58 * 257 = 14906. A varying 16-bit weight
  // keeps the finer 14825.
  const Row rows[] = {
      // 8-bit destinations.
      {-1, -1, -1, -1, kFullOpacity, 1.0f, 0, 255, 128, 128, true},
      {-1, -1, -1, -2, kFullOpacity, 1.0f, 0, 255, 129, 0, true},
      {-1, -1, -1, -2, kFullOpacity, 1.0f, 0, 255, 386, 1, true},
      {-1, -1, -1, -2, kWeightTimesOpacity, 0.5f, 0, 255, 65535, 127, true},
      {-1, -1, -1, -1, kWeightTimesOpacity, 0.5f, 0, 255, 255, 128, true},
      {-1, -1, -1, -1, kUniform, 0.5f, 0, 255, 255, 128, true},
      // 0.3 * 255 is 76.5: the element loop rounds it up.
      {-1, -3, -3, -1, kWeightTimesOpacity, 0.5f, 0.3, 0.3, 200, 77, false},
      // 16-bit destinations.
      {-2, -1, -1, -1, kFullOpacity, 1.0f, 10, 200, 64, 14906, true},
      {-2, -1, -1, -1, kFullOpacity, 1.0f, 0, 255, 128, 32896, true},
      {-2, -2, -2, -2, kFullOpacity, 1.0f, 0, 65535, 32768, 32768, true},
      {-2, -2, -2, -1, kWeightTimesOpacity, 0.5f, 1000, 60000, 128, 15808, true},
      {-2, -1, -1, -2, kFullOpacity, 1.0f, 10, 200, 32896, 26985, true},
      {-2, -1, -1, -2, kWeightTimesOpacity, 0.5f, 10, 200, 32896, 14825, true},
      {-2, -1, -1, -2, kUniform, 0.5f, 10, 200, 32896, 14906, true},
      {-2, -3, -3, -1, kFullOpacity, 1.0f, 0.25, 0.75, 128, 32832, true},
      {-2, -3, -3, -1, kWeightTimesOpacity, 0.5f, 0.25, 0.75, 255, 32896, true},
      {-2, -3, -3, -1, kUniform, 0.5f, 0.25, 0.75, 255, 32832, true},
      {-2, -3, -3, -3, kFullOpacity, 1.0f, 0.25, 0.75, 0.5, 32768, false},
      // Float destinations.
      {-3, -1, -1, -1, kFullOpacity, 1.0f, 10, 200, 64, 0.22745100f, true},
      {-3, -1, -1, -1, kFullOpacity, 1.0f, 0, 255, 128, 0.50196081f, true},
      {-3, -2, -2, -2, kFullOpacity, 1.0f, 0, 65535, 32768, 0.50000763f, true},
      {-3, -2, -2, -1, kWeightTimesOpacity, 0.5f, 1000, 60000, 128, 0.24121462f, true},
      {-3, -1, -1, -2, kFullOpacity, 1.0f, 10, 200, 32896, 0.41176474f, true},
      {-3, -1, -1, -2, kWeightTimesOpacity, 0.5f, 10, 200, 32896, 0.22621500f, true},
      {-3, -1, -1, -2, kUniform, 0.5f, 10, 200, 32896, 0.22745100f, true},
      {-3, -3, -3, -1, kFullOpacity, 1.0f, 0.25, 0.75, 128, 0.50098044f, true},
      {-3, -3, -3, -1, kWeightTimesOpacity, 0.5f, 0.25, 0.75, 255, 0.50196081f, true},
      {-3, -3, -3, -1, kUniform, 0.5f, 0.25, 0.75, 255, 0.50098044f, true},
      {-3, -3, -3, -3, kFullOpacity, 1.0f, 0.25, 0.75, 0.5, 0.5f, true},
      {-3, -3, -1, -3, kUniform, 1.0f, 0.2, 200, 0.5, 0.49411768f, false},
  };
  for (const Row& r : rows) {
    auto op = createIpol3(r.d, r.a, r.b, r.m);
    ASSERT_TRUE(op);
    // The opacity must be in place before run, since classify chooses between modes 0 and 1 by it.
    op->setOpacity(r.opacity);
    const double scalar = run(*op, r.mode, r.d, r.a, r.b, r.m, r.va, r.vb, r.vm, 1);
    const std::string key = "(" + std::to_string(r.d) + "," + std::to_string(r.a) + "," + std::to_string(r.b) + "," +
                            std::to_string(r.m) + ") mode " + std::to_string(r.mode);
    // The float expectations are rounded decimals, so they are compared within a few units in the
    // last place; integer results must match exactly.
    if (r.d == -3)
      EXPECT_FLOAT_EQ(scalar, r.expected) << key;
    else
      EXPECT_EQ(scalar, r.expected) << key;
    if (r.kernelToo) {
      // Sixteen elements make one full kernel group. The same op can be used again because run
      // classifies anew before it processes.
      const double vector = run(*op, r.mode, r.d, r.a, r.b, r.m, r.va, r.vb, r.vm, 16);
      EXPECT_EQ(vector, scalar) << key << " kernel";
    }
  }
}

// With a equal to b the weight has no influence, so only the final conversion is tested: 0.3f *
// 255 is 76.5 in float arithmetic. The element loop rounds the half up to 77, the kernel to the
// even 76, which is why this case is excluded from the kernel comparison in the table above.
TEST(Ipol3, KernelRoundsFloatHalvesToEven) {
  auto op = createIpol3(kTypeU8, kTypeF32, kTypeF32, kTypeU8);
  op->setOpacity(0.5f);
  EXPECT_EQ(run(*op, kWeightTimesOpacity, -1, -3, -3, -1, 0.3, 0.3, 200, 1), 77);
  EXPECT_EQ(run(*op, kWeightTimesOpacity, -1, -3, -3, -1, 0.3, 0.3, 200, 16), 76);
}

TEST(Ipol3, ClassifyAndEffectiveOpacity) {
  // A null operand stands for one that varies over the block, a pointer for a uniform one. The
  // results are 1 for the first input unchanged, 2 for the second, 0 for a block to compute and -1
  // when all three operands are uniform.
  DataProcessing_ipol3<kTypeU8, kTypeU8, kTypeU8, kTypeU8> op;
  const uint8_t zero = 0, full = 255, half = 128;
  EXPECT_TRUE(op.isTrivial());
  EXPECT_EQ(op.classify(nullptr, nullptr, &zero), 1);
  EXPECT_EQ(op.classify(nullptr, nullptr, &full), 2);
  EXPECT_EQ(op.classify(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(op.mode(), 1);
  EXPECT_EQ(op.classify(&half, &half, &half), -1);
  EXPECT_EQ(op.mode(), 2);
  const int32_t none[2] = {0, 0};
  // An empty extent reads no operand, so null pointers are allowed here, yet the call still puts
  // the mode back to 0.
  op.process(nullptr, nullptr, nullptr, nullptr, none, 0);
  EXPECT_EQ(op.mode(), 0);

  op.setOpacity(0.5f);
  EXPECT_EQ(op.effectiveOpacity(), 128);
  EXPECT_FALSE(op.isTrivial());
  // A full weight is no longer a copy of b at half opacity, because the product of the two is 128
  // and not 255.
  EXPECT_EQ(op.classify(&half, nullptr, &full), 0);
  EXPECT_EQ(op.mode(), 2);
  // 0.999 * 255 = 254.7 rounds to 255, so the op counts as fully opaque although the stored
  // opacity is below 1.
  op.setOpacity(0.999f);
  EXPECT_EQ(op.effectiveOpacity(), 255);
  EXPECT_TRUE(op.isTrivial());
  op.setOpacity(-0.5f);
  // A negative opacity acts as 0 and yields the first input even for varying operands, while the
  // opacity field keeps the value that was set.
  EXPECT_EQ(op.classify(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(op.opacity, -0.5f);

  // The weight type sets the scale. In 16 bits 0.999 becomes 65469, short of full, and 0.00001
  // becomes 0.66, rounded to 1; in 8 bits the latter is 0.
  DataProcessing_ipol3<kTypeU16, kTypeU8, kTypeU8, kTypeU16> wide;
  wide.setOpacity(0.999f);
  EXPECT_EQ(wide.effectiveOpacity(), 65469);
  EXPECT_FALSE(wide.isTrivial());
  wide.setOpacity(0.00001f);
  EXPECT_EQ(wide.effectiveOpacity(), 1);
  op.setOpacity(0.00001f);
  EXPECT_EQ(op.effectiveOpacity(), 0);
}

TEST(Ipol3, OpacityJustAboveOneIsFullNotWrapped) {
  DataProcessing_ipol3<kTypeU8, kTypeU8, kTypeU8, kTypeU8> narrow;
  DataProcessing_ipol3<kTypeU16, kTypeU16, kTypeU16, kTypeU16> wide;
  DataProcessing_ipol3<kTypeF32, kTypeF32, kTypeF32, kTypeF32> fractional;
  // 1.00001 * 65535 is about 65535.7 and would round to 65536, which is 0 in 16 bits, so the clamp
  // has to come before the conversion. 1e30 lies far beyond any integer range.
  for (float v : {1.00001f, 1.5f, 1e30f}) {
    narrow.setOpacity(v);
    wide.setOpacity(v);
    fractional.setOpacity(v);
    EXPECT_EQ(narrow.effectiveOpacity(), 255);
    EXPECT_EQ(wide.effectiveOpacity(), 65535);
    EXPECT_EQ(fractional.effectiveOpacity(), 1.0f);
  }
  // NaN compares false with everything, so it needs a defined outcome of its own: opacity 0, for
  // float and integer weights alike.
  fractional.setOpacity(NAN);
  EXPECT_EQ(fractional.effectiveOpacity(), 0.0f);
  narrow.setOpacity(NAN);
  EXPECT_EQ(narrow.effectiveOpacity(), 0);
}

TEST(Ipol3, FactoryCoversEveryCombination) {
  const int types[3] = {-1, -2, -3};
  for (int d : types)
    for (int a : types)
      for (int b : types)
        for (int m : types) {
          auto op = createIpol3(d, a, b, m);
          ASSERT_TRUE(op);
          EXPECT_EQ(op->argType(0), d);
          EXPECT_EQ(op->argType(1), a);
          EXPECT_EQ(op->argType(2), b);
          EXPECT_EQ(op->argType(3), m);
          // Indices 0 to 3 name destination, a, b and weight; an index on either side of that
          // range gives 0, which is no channel type.
          EXPECT_EQ(op->argType(4), 0);
          EXPECT_EQ(op->argType(-1), 0);
          EXPECT_EQ(op->opacity, 1.0f);
        }
  // A type code outside the three supported ones, in any position tried here, gives an empty
  // pointer instead of an op.
  EXPECT_FALSE(createIpol3(0, kTypeU8, kTypeU8, kTypeU8));
  EXPECT_FALSE(createIpol3(kTypeU8, kTypeF64, kTypeU8, kTypeU8));
  EXPECT_FALSE(createIpol3(kTypeU8, kTypeU8, kTypeU8, 2));
}

// Integer operands: a 63-wide block (element loops) and the same data 64
// wide (kernels) agree; in place equals a separate destination.
TEST(Ipol3, LoopsKernelsAndInPlaceAgreeOnIntegerOperands) {
  const int ints[2] = {-1, -2}, types[3] = {-1, -2, -3};
  // The fixed seed makes a failing combination repeat on the next run.
  std::mt19937 rng(3);
  for (int d : types)
    for (int a : ints)
      for (int b : ints)
        for (int m : ints)
          for (Mode mode : {kWeightTimesOpacity, kFullOpacity, kUniform}) {
            auto op = createIpol3(d, a, b, m);
            op->setOpacity(mode == kFullOpacity ? 1.0f : 0.37f);
            Block ba(a), bb(b), bm(m), narrow(d), wide(d);
            for (int i = 0; i < 64; ++i) {
              ba.set(i, rng() % (a == -1 ? 256 : 65536));
              bb.set(i, rng() % (b == -1 ? 256 : 65536));
              bm.set(i, rng() % (m == -1 ? 256 : 65536));
            }
            const int32_t e63[2] = {63, 1}, e64[2] = {64, 1};
            // In uniform mode the weights are declared uniform although the block holds varying
            // ones; each call passes the same pointer, so the runs stay comparable.
            op->classify(nullptr, nullptr, mode == kUniform ? bm.bytes : nullptr);
            op->process(narrow.bytes, ba.bytes, bb.bytes, bm.bytes, e63, 0);
            // The previous process call has reset the mode, so without this second classify the
            // wide run would use mode 0.
            op->classify(nullptr, nullptr, mode == kUniform ? bm.bytes : nullptr);
            op->process(wide.bytes, ba.bytes, bb.bytes, bm.bytes, e64, 0);
            for (int i = 0; i < 63; ++i) ASSERT_EQ(narrow.get(i), wide.get(i)) << d << a << b << m << " mode " << mode;
            // Working in place needs equal element sizes, hence equal types. The copy leaves ba as
            // it was.
            if (d == a) {
              Block inPlace = ba;
              op->classify(nullptr, nullptr, mode == kUniform ? bm.bytes : nullptr);
              op->process(inPlace.bytes, inPlace.bytes, bb.bytes, bm.bytes, e64, 0);
              for (int i = 0; i < 64; ++i) ASSERT_EQ(inPlace.get(i), wide.get(i));
            }
          }
}

// The all-8-bit op at full opacity over every width of four tile rows, with
// the kernels held to SSE2, to 256-bit lanes and (where the processor has
// them) to 512-bit lanes, whose masked part groups take the widths that are
// no multiple of 16: every element gets the rule's value (the 16-bit weight
// narrowed first), none past the width.
class Ipol3EightBitWidths : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override { Simd::limitLaneBits(GetParam()); }
  // The lane limit is not tied to the fixture object, so it is lifted here to keep it from
  // reaching later tests. TearDown also runs after a failed ASSERT.
  void TearDown() override { Simd::allowWideLanes(true); }
};

TEST_P(Ipol3EightBitWidths, EveryWidthGivesTheRule) {
  constexpr int kRows = 4;
  std::mt19937 rng(5601);
  for (int m : {-1, -2}) {
    auto op = createIpol3(kTypeU8, kTypeU8, kTypeU8, m);
    ASSERT_TRUE(op);
    alignas(16) uint8_t a[64 * kRows], b[64 * kRows], d[64 * kRows], w8[64 * kRows];
    alignas(16) uint16_t w16[64 * kRows];
    for (int width = 1; width <= 64; ++width) {
      for (int i = 0; i < 64 * kRows; ++i) {
        a[i] = uint8_t(rng());
        b[i] = uint8_t(rng());
        w8[i] = uint8_t(rng());
        // The ends of the range and the rounding edges of the narrowing.
        const uint16_t edges[] = {0, 1, 128, 129, 386, 65407, 65408, 65535};
        w16[i] = i % 5 == 0 ? edges[(i / 5) % 8] : uint16_t(rng());
        // A marker in every destination byte; columns from width to 63 must still hold it
        // afterwards.
        d[i] = 0xEE;
      }
      const void* weights = m == -1 ? static_cast<const void*>(w8) : static_cast<const void*>(w16);
      ASSERT_EQ(op->classify(nullptr, nullptr, nullptr), 0);
      const int32_t extent[2] = {width, kRows};
      op->process(d, a, b, weights, extent, 0);
      for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < 64; ++x) {
          const int i = 64 * y + x;
          // The narrowing rounds to nearest: 65407 gives 65534 / 257 = 254 and 65408 gives 65535 /
          // 257 = 255.
          const uint32_t k = m == -1 ? w8[i] : (uint32_t(w16[i]) + 127) / 257;
          const uint32_t want = x < width ? ((255 - k) * a[i] + k * b[i] + 127) / 255 : 0xEE;
          ASSERT_EQ(d[i], want) << "weight type " << m << " width " << width << " at " << x << ',' << y;
        }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, Ipol3EightBitWidths, ::testing::Values(128, 256, 512),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The suffix uses letters and digits only, as GoogleTest requires of
                           // parameterised test names.
                           return "Lanes" + std::to_string(info.param);
                         });

}  // namespace
