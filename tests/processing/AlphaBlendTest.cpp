/*
 * Checks the union of two alpha inputs, a + kb - kab, where k is the opacity, over 8-bit, 16-bit
 * and float samples. Control runs setOpacity, then classify, which looks at uniform inputs and
 * picks a mode, then process, which uses that mode and puts it back to 0. A second process call
 * therefore needs a new classify. Rows of 16 samples take the kernel and narrower ones the scalar
 * loop, and the two may round differently, so many values are stated once per path. Later tests
 * compare the kernels with their scalar references and with exact arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "OpsMessages.h"
#include "OpsTestChannels.h"
#include "processing/ops/AlphaBlend.h"
#include "processing/ops/AlphaBlendOp.h"

using namespace Tavro::DataStorage;

namespace {

// classify on uniform values (null for a per-pixel input), then process on
// a row of the given width filled with those values; returns {classify,
// element 0}.
template <int T0, int T1, int T2>
std::pair<int, double> blend(float opacity, const Sample<T1>* a, const Sample<T2>* b, int width, bool classify = true) {
  DataProcessing_alpha_blend<T0, T1, T2> op;
  op.setOpacity(opacity);
  // Without classify the operator stays in mode 0 and the reported result is 0.
  const int res = classify ? op.classify(a, b) : 0;
  OpsTest::UniformRow<T0, T1, T2> row(a ? *a : Sample<T1>(0), b ? *b : Sample<T2>(0), Sample<T0>(3));
  row.run(op, width);
  // process drops the mode that classify chose, so a classification counts for one call only.
  EXPECT_EQ(op.mode(), 0);
  return {res, double(row.d[0])};
}

// Per-pixel inputs (classify told nothing is uniform).
template <int T0, int T1, int T2>
double pixels(float opacity, Sample<T1> a, Sample<T2> b, int width) {
  DataProcessing_alpha_blend<T0, T1, T2> op;
  op.setOpacity(opacity);
  // At opacity 1 the operator is trivial and classify with two nulls selects mode 2, the plain
  // union. At 0.5 the call is skipped and mode 0 applies the opacity per pixel.
  if (op.isTrivial()) op.classify(nullptr, nullptr);
  OpsTest::UniformRow<T0, T1, T2> row(a, b, Sample<T0>(3));
  row.run(op, width);
  return double(row.d[0]);
}

}  // namespace

// The opacity is stored as given, even 1.5 or -1, and the operator counts as trivial at 1 and
// above as well as at -1. Argument types run destination, input 1, input 2, and an index outside
// them gives 0. At -1 classify answers 1 with or without a uniform input, since input 1 is then
// the result.
TEST(AlphaBlend, FactoryAndOpacity) {
  auto op = createAlphaBlend(kTypeU16, kTypeU8, kTypeF32);
  ASSERT_TRUE(op);
  EXPECT_EQ(op->opacity, 1.0f);
  EXPECT_TRUE(op->isTrivial());
  EXPECT_EQ(op->argType(0), -2);
  EXPECT_EQ(op->argType(1), -1);
  EXPECT_EQ(op->argType(2), -3);
  EXPECT_EQ(op->argType(3), 0);
  EXPECT_EQ(op->argType(-1), 0);
  op->setOpacity(1.5f);
  EXPECT_EQ(op->opacity, 1.5f);
  EXPECT_TRUE(op->isTrivial());
  op->setOpacity(0.5f);
  EXPECT_FALSE(op->isTrivial());
  op->setOpacity(-1.0f);
  EXPECT_TRUE(op->isTrivial());
  const std::uint8_t v = 9;
  EXPECT_EQ(op->classify(&v, nullptr), 1);
  EXPECT_EQ(op->classify(nullptr, nullptr), 1);

  OpsTest::DsMessages log;
  EXPECT_FALSE(createAlphaBlend(kTypeF64, kTypeU8, kTypeU8));
  EXPECT_FALSE(createAlphaBlend(kTypeU8, kTypeU8, 0));
  // Each refused factory call logs one message, so index 1 belongs to the second call, the one
  // with type 0.
  ASSERT_EQ(log.messages().size(), 2);
  EXPECT_EQ(log.messages()[1], "( -1, -1, 0 ) unsupported parameters type\n");
}

// classify over its rules, 8-bit operands.
TEST(AlphaBlend, ClassifyTable) {
  // Results in this table: 1 means the output equals input 1, 2 that it equals input 2, -1 that it
  // is one value still to be computed, and 0 that pixels must be processed. For example, a full
  // input 1 absorbs whatever input 2 holds and gives 1, while a zero input 1 with per-pixel input
  // 2 leaves only kb and selects mode 4.
  const std::uint8_t z = 0, full = 255, hundred = 100, two = 200;
  struct Case {
    float k;
    const std::uint8_t *a, *b;
    int res, mode;
  } cases[] = {
      {0.0f, &hundred, &two, 1, 0},   {0.5f, &full, nullptr, 1, 0},    {0.5f, &z, nullptr, 0, 4},
      {0.5f, &z, &z, 2, 0},           {0.5f, &z, &full, -1, 3},        {1.0f, &z, &full, 2, 0},
      {0.5f, nullptr, nullptr, 0, 0}, {1.0f, nullptr, nullptr, 0, 2},  {0.5f, nullptr, &z, 1, 0},
      {1.0f, nullptr, &full, 2, 0},   {0.9f, nullptr, &full, 0, 1},    {0.5f, &hundred, &two, -1, 1},
      {0.5f, nullptr, &two, 0, 1},    {0.5f, &hundred, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    DataProcessing_alpha_blend<kTypeU8, kTypeU8, kTypeU8> op;
    op.setOpacity(c.k);
    EXPECT_EQ(op.classify(c.a, c.b), c.res) << c.k << " " << (c.a ? int(*c.a) : -1) << " " << (c.b ? int(*c.b) : -1);
    EXPECT_EQ(op.mode(), c.mode);
  }
  // 16-bit: input 1 zero, input 2 full at 0.5 scales to 32768, not 65535.
  DataProcessing_alpha_blend<kTypeU16, kTypeU16, kTypeU16> w;
  w.setOpacity(0.5f);
  const std::uint16_t z16 = 0, f16 = 65535;
  EXPECT_EQ(w.classify(&z16, &f16), -1);
  // Only the first element of the second input is set, which is enough because the extent is one
  // sample. 65535 * 0.5 = 32767.5, stored as 32768.
  alignas(16) std::uint16_t d[64] = {}, one[64] = {65535};
  const int e[2] = {1, 1};
  w.process(d, &z16, one, e, 0);
  EXPECT_EQ(d[0], 32768);
  // A float input 1 above 1 counts as neither zero nor full.
  DataProcessing_alpha_blend<kTypeF32, kTypeF32, kTypeF32> f;
  f.setOpacity(0.5f);
  // Taken as full, 1.5 would make classify answer 1. The union 1.5 + 0.5b - 0.75b still depends on
  // b, so pixels have to be processed.
  const float big = 1.5f;
  EXPECT_EQ(f.classify(&big, nullptr), 0);
  EXPECT_EQ(f.mode(), 0);
}

// Worked values on the scalar path (width 1 or 15) and the kernel path
// (width 16) of each mode.
TEST(AlphaBlend, WorkedValues) {
  const std::uint8_t a100 = 100, b200 = 200, z = 0, f = 255;
  // Opacity 1.5 acts as 1: 100 + 200 - 100 * 200 / 255 = 221.57, stored as 222. At 0.5 the second
  // input counts as 100, giving 200 - 39.2 = 160.8, stored as 161.
  EXPECT_EQ((blend<kTypeU8, kTypeU8, kTypeU8>(1.5f, &a100, &b200, 1)), std::make_pair(-1, 222.0));
  EXPECT_EQ((blend<kTypeU8, kTypeU8, kTypeU8>(0.5f, &a100, &b200, 1)), std::make_pair(-1, 161.0));
  EXPECT_EQ((blend<kTypeU8, kTypeU8, kTypeU8>(0.5f, &z, &f, 1)), std::make_pair(-1, 128.0));
  // Mode 2.
  EXPECT_EQ((pixels<kTypeU8, kTypeU8, kTypeU8>(1.0f, 128, 128, 15)), 192);
  EXPECT_EQ((pixels<kTypeU8, kTypeU8, kTypeU8>(1.0f, 128, 128, 16)), 192);
  EXPECT_EQ((pixels<kTypeU8, kTypeU8, kTypeU8>(1.0f, 100, 200, 16)), 222);
  // Steps of 17 reach both 0 and 255. Full alpha on either side gives full, and zero on either
  // side returns the other input unchanged.
  for (int b = 0; b < 256; b += 17) {
    EXPECT_EQ((pixels<kTypeU8, kTypeU8, kTypeU8>(1.0f, 255, std::uint8_t(b), 1)), 255);
    EXPECT_EQ((pixels<kTypeU8, kTypeU8, kTypeU8>(1.0f, std::uint8_t(b), 255, 16)), 255);
    EXPECT_EQ((pixels<kTypeU8, kTypeU8, kTypeU8>(1.0f, 0, std::uint8_t(b), 1)), b);
    EXPECT_EQ((pixels<kTypeU8, kTypeU8, kTypeU8>(1.0f, std::uint8_t(b), 0, 16)), b);
  }
  EXPECT_EQ((pixels<kTypeF32, kTypeF32, kTypeF32>(1.0f, 0.5f, 0.5f, 1)), 0.75);
  EXPECT_EQ((pixels<kTypeF32, kTypeF32, kTypeF32>(1.0f, 0.5f, 0.5f, 16)), 0.75);
  // Widening multiplies by 65535 / 255 = 257, so 1 becomes 257 and 255 becomes exactly 65535.
  EXPECT_EQ((pixels<kTypeU16, kTypeU8, kTypeU8>(1.0f, 0, 1, 1)), 257);
  EXPECT_EQ((pixels<kTypeU16, kTypeU8, kTypeU8>(1.0f, 0, 255, 16)), 65535);
  // Narrowing divides by 257 and rounds: 128 / 257 is just under a half and gives 0, 129 / 257 is
  // just over and gives 1.
  EXPECT_EQ((pixels<kTypeU8, kTypeU16, kTypeU16>(1.0f, 0, 128, 1)), 0);
  EXPECT_EQ((pixels<kTypeU8, kTypeU16, kTypeU16>(1.0f, 0, 129, 16)), 1);
  // Mode 0: k = 0.5, a = 128, b = 128 gives 160; a = 0, b = 5 is a tie
  // (2.5): 3 on the loop, 2 in the kernel.
  EXPECT_EQ((pixels<kTypeU8, kTypeU8, kTypeU8>(0.5f, 128, 128, 16)), 160);
  EXPECT_EQ((pixels<kTypeU8, kTypeU8, kTypeU8>(0.5f, 0, 5, 15)), 3);
  EXPECT_EQ((pixels<kTypeU8, kTypeU8, kTypeU8>(0.5f, 0, 5, 16)), 2);
  // Mode 0 and mode 1 quantise k b differently: 1 against 2.
  EXPECT_EQ((pixels<kTypeU8, kTypeU8, kTypeU8>(0.5f, 1, 1, 1)), 1);
  {
    DataProcessing_alpha_blend<kTypeU8, kTypeU8, kTypeU8> op;
    op.setOpacity(0.5f);
    const std::uint8_t one = 1;
    alignas(16) std::uint8_t pa[64], pb[64], pd[64];
    std::memset(pa, 1, 64);
    std::memset(pb, 1, 64);
    const int e1[2] = {1, 1};
    // A uniform input 2 selects mode 1, where the loop rounds kb to a whole sample first: 0.5
    // becomes 1, and 1 + 1 - 1/255 is stored as 2. Mode 0 adds the unrounded 0.5 and ends at 1.
    EXPECT_EQ(op.classify(nullptr, &one), 0);
    op.process(pd, pa, pb, e1, 0);
    EXPECT_EQ(pd[0], 2);
  }
  // Mode 1, kernel against loop: 199 and 198; 16-bit 39145 and 39271.
  const std::uint8_t b143 = 143;
  DataProcessing_alpha_blend<kTypeU8, kTypeU8, kTypeU8> m1;
  m1.setOpacity(0.7f);
  alignas(16) std::uint8_t a[64], b[64], d[64];
  std::memset(a, 162, 64);
  std::memset(b, 143, 64);
  const int e16[2] = {16, 1}, e1[2] = {1, 1};
  EXPECT_EQ(m1.classify(nullptr, &b143), 0);
  // The kernel keeps kb = 100.1 unrounded: 162 + 100.1 - 63.6 = 198.51, stored as 199. The loop
  // below rounds it to 100 first and reaches 198.47, stored as 198.
  m1.process(d, a, b, e16, 0);
  EXPECT_EQ(d[0], 199);
  // Classified again because the previous process call reset the mode; otherwise the loop would
  // run mode 0 instead of mode 1.
  m1.classify(nullptr, &b143);
  m1.process(d, a, b, e1, 0);
  EXPECT_EQ(d[0], 198);
  DataProcessing_alpha_blend<kTypeU16, kTypeU16, kTypeU8> m16;
  m16.setOpacity(0.7f);
  alignas(16) std::uint16_t a16[64], d16[64];
  for (auto& x : a16) x = 1138;
  // Here kb = 150.5 in 8-bit units. The loop rounds it to 151 before widening to 16 bits and the
  // kernel does not, which is why the two results are 126 apart.
  std::memset(b, 215, 64);
  const std::uint8_t b215 = 215;
  m16.classify(nullptr, &b215);
  m16.process(d16, a16, b, e16, 0);
  EXPECT_EQ(d16[0], 39145);
  m16.classify(nullptr, &b215);
  m16.process(d16, a16, b, e1, 0);
  EXPECT_EQ(d16[0], 39271);
  // Float input outside 0..1 saturates: a = 1.5, b = 0 stores 255.
  EXPECT_EQ((pixels<kTypeU8, kTypeF32, kTypeF32>(1.0f, 1.5f, 0.0f, 16)), 255);
  EXPECT_EQ((pixels<kTypeU8, kTypeF32, kTypeF32>(1.0f, 1.5f, 0.0f, 1)), 255);
  // A NaN alpha comes out of the 8-bit kernel as 0, not as full coverage.
  EXPECT_EQ((pixels<kTypeU8, kTypeF32, kTypeF32>(1.0f, NAN, 0.0f, 16)), 0);
}

// Mode 4 (alphaScale): the integer opacities of the two paths.
TEST(AlphaBlend, ScaledInput2) {
  struct Case {
    float k;
    int kernel, loop;
  } c8[] = {{0.7f, 178, 179}, {0.3f, 76, 77}, {0.5f, 128, 128}, {1.0f, 255, 255}, {0.1f, 26, 26}};
  const std::uint8_t z = 0;
  for (const Case& c : c8) {
    DataProcessing_alpha_blend<kTypeU8, kTypeU8, kTypeU8> op;
    op.setOpacity(c.k);
    alignas(16) std::uint8_t a[64] = {}, b[64], d[64];
    // With input 2 full, the stored sample is the integer opacity itself. 0.7 * 255 = 178.5 goes
    // to the even 178 in the kernel and up to 179 in the loop, while 127.5 gives 128 both ways.
    std::memset(b, 255, 64);
    const int e16[2] = {16, 1}, e15[2] = {15, 1};
    ASSERT_EQ(op.classify(&z, nullptr), 0);
    op.process(d, a, b, e16, 0);
    EXPECT_EQ(d[0], c.kernel) << c.k;
    op.classify(&z, nullptr);
    op.process(d, a, b, e15, 0);
    EXPECT_EQ(d[0], c.loop) << c.k;
  }
  alignas(16) std::uint8_t b8[64];
  std::memset(b8, 255, 64);
  alignas(16) std::uint16_t d16[64];
  const int e16[2] = {16, 1};
  // The opacity is rounded in the source's 8 bits before widening: 178 * 257 = 45746, where 0.7 *
  // 65535 would be near 45874. The float result below rests on the same 178.
  Simd::alphaScale<kTypeU16, kTypeU8>(e16, d16, b8, 0.7f);
  EXPECT_EQ(d16[0], 45746);
  alignas(16) float df[64];
  Simd::alphaScale<kTypeF32, kTypeU8>(e16, df, b8, 0.7f);
  EXPECT_EQ(df[0], 178 * kC8);
  alignas(16) std::uint16_t s16[64];
  for (auto& x : s16) x = 65535;
  Simd::alphaScale<kTypeU16, kTypeU16>(e16, d16, s16, 0.3f);
  EXPECT_EQ(d16[0], 19660);
  alignas(16) std::uint8_t d8[64];
  // This kernel narrows 129 to 0 and needs 130 to reach 1, unlike the union above, which stores 1
  // for 129.
  s16[0] = 129, s16[1] = 130;
  Simd::alphaScale<kTypeU8, kTypeU16>(e16, d8, s16, 1.0f);
  EXPECT_EQ(d8[0], 0);
  EXPECT_EQ(d8[1], 1);
  EXPECT_EQ(d8[2], 255);
  Simd::alphaScale<kTypeU8, kTypeU8>(e16, d8, b8, 0.0f);
  EXPECT_EQ(d8[5], 0);
}

// Rows lie 64 samples apart whatever the width. The filler 7 must survive in columns 48 to 63 and
// in the whole sixth row.
TEST(AlphaBlend, ExtentsWriteOnlyTheirArea) {
  alignas(16) std::uint8_t a[64 * 6], b[64 * 6], d[64 * 6];
  std::memset(a, 128, sizeof a);
  std::memset(b, 128, sizeof b);
  std::memset(d, 7, sizeof d);
  const int e[2] = {48, 5};
  Simd::alphaUnion<kTypeU8, kTypeU8, kTypeU8>(e, d, a, b);
  for (int i = 0; i < 64 * 6; ++i) ASSERT_EQ(d[i], (i % 64 < 48 && i < 64 * 5) ? 192 : 7) << i;
  std::memset(d, 7, sizeof d);
  // A height of 0 writes nothing, yet process still resets the mode set by hand.
  const int none[2] = {16, 0};
  DataProcessing_alpha_blend<kTypeU8, kTypeU8, kTypeU8> op;
  op.setMode(2);
  op.process(d, a, b, none, 0);
  EXPECT_EQ(op.mode(), 0);
  EXPECT_EQ(d[0], 7);
}

// Every kernel equals its scalar reference bit for bit, aligned or not, and
// k = 1 makes alphaUnionOpacity equal alphaUnion.
template <int T0, int T1, int T2>
void kernelsMatch(std::mt19937& rng) {
  auto gen = [&](auto tag) { return OpsTest::randomOperand<decltype(tag)>(rng, 100, 3, 5); };
  // One spare sample lets the same extent start at offset 1, which makes the pointers unaligned.
  alignas(16) Sample<T1> a[64 * 4 + 1];
  alignas(16) Sample<T2> b[64 * 4 + 1];
  alignas(16) Sample<T0> d[64 * 4 + 1], r[64 * 4 + 1];
  for (auto& x : a) x = gen(Sample<T1>{});
  for (auto& x : b) x = gen(Sample<T2>{});
  const float ks[] = {0.0f, 0.3f, 0.7f, 1.0f, 0.123f};
  for (int off = 0; off < 2; ++off)
    for (float k : ks) {
      const int e[2] = {32, 4};
      std::memset(d, 0, sizeof d);
      std::memset(r, 0, sizeof r);
      Simd::alphaUnionOpacity<T0, T1, T2>(e, d + off, a + off, b + off, k);
      Simd::Reference::alphaUnionOpacity<T0, T1, T2>(e, r + off, a + off, b + off, k);
      // Both buffers were zeroed and are compared in full, so a write outside the extent on one
      // side also shows up as a difference.
      ASSERT_EQ(std::memcmp(d, r, sizeof d), 0) << T0 << T1 << T2 << " k " << k;
      Simd::alphaScale<T0, T2>(e, d + off, b + off, k);
      Simd::Reference::alphaScale<T0, T2>(e, r + off, b + off, k);
      ASSERT_EQ(std::memcmp(d, r, sizeof d), 0) << T0 << T2 << " scale k " << k;
    }
  const int e[2] = {64, 4};
  Simd::alphaUnion<T0, T1, T2>(e, d, a, b);
  Simd::alphaUnionOpacity<T0, T1, T2>(e, r, a, b, 1.0f);
  ASSERT_EQ(std::memcmp(d, r, sizeof(Sample<T0>) * 256), 0);
  Simd::Reference::alphaUnion<T0, T1, T2>(e, r, a, b);
  ASSERT_EQ(std::memcmp(d, r, sizeof(Sample<T0>) * 256), 0);
}

// One generator runs through the nested loops, so the operands of a triple depend on the triples
// tested before it.
TEST(AlphaBlend, KernelsMatchTheirReferenceForEveryTriple) {
  std::mt19937 rng(5);
  Ops::forEachChannelType([&](auto t0) {
    Ops::forEachChannelType([&](auto t1) {
      Ops::forEachChannelType(
          [&](auto t2) { kernelsMatch<decltype(t0)::value, decltype(t1)::value, decltype(t2)::value>(rng); });
    });
  });
}

// All 8-bit pairs at full opacity against the exact union (a + b - ab/255
// with the fraction constants), both paths: they differ only at ties.
TEST(AlphaBlend, ExhaustiveFullOpacityUnion8) {
  alignas(16) std::uint8_t a[4096], b[4096], k[4096], l[4096];
  DataProcessing_alpha_blend<kTypeU8, kTypeU8, kTypeU8> op;
  for (int a0 = 0; a0 < 256; a0 += 16) {
    // Each block of 4096 covers 16 values of a with all 256 of b, so the 16 blocks cover all 65536
    // pairs.
    for (int i = 0; i < 4096; ++i) a[i] = std::uint8_t(a0 + (i >> 8)), b[i] = std::uint8_t(i);
    // The same 4096 samples are walked as one long row for the kernel, and as 64 columns one
    // sample wide for the loop, relying on the row step of 64.
    const int run[2] = {4096, 1}, col[2] = {1, 64};
    op.classify(nullptr, nullptr);
    op.process(k, a, b, run, 0);
    for (int c = 0; c < 64; ++c) {
      op.classify(nullptr, nullptr);
      op.process(l + c, a + c, b + c, col, 0);
    }
    for (int i = 0; i < 4096; ++i) {
      const double exact = (a[i] + b[i] - a[i] * b[i] / 255.0);
      ASSERT_LE(std::abs(k[i] - exact), 0.5 + 1e-4) << int(a[i]) << " " << int(b[i]);
      // The loop may land one above the kernel but never below it.
      ASSERT_LE(k[i], l[i]);
      ASSERT_LE(l[i] - k[i], 1);
    }
  }
}
