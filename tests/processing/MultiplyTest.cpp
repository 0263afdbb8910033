/*
 * Checks the channel multiply on its two paths, an element loop and a kernel, against worked
 * numbers, exact integer arithmetic and a scalar reference. Operations come from the factory and
 * go through process, where the width of the extent decides the path: the tests use one long row
 * to reach the kernel and one-element columns to reach the loop. Buffers are laid out with 64
 * elements to a row, which the column runs rely on. Integer inputs must agree exactly on both
 * paths, while floats that become integers may part where a value is halfway between two steps.
 * The kernels are also called directly, without process, to compare them bit for bit with their
 * reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "OpsMessages.h"
#include "OpsTestChannels.h"
#include "processing/ops/Multiply.h"
#include "processing/ops/MultiplyOp.h"

using namespace Tavro::DataStorage;

namespace {

// One element through process: width 1 takes the element loop, width 16 the
// kernel (every element the same).
template <int T0, int T1, int T2>
Sample<T0> run(Sample<T1> a, Sample<T2> b, int width) {
  // The factory's instance: the test does not compile the family again.
  BaseDataProcessing::ptr_t made(Ops::newMul<T0>(T1, T2));
  // The reference is borrowed from made, which owns the operation and has to stay alive until the
  // end of the function.
  BaseDataProcessing& op = *made;
  // The output is pre-filled with 7, so elements beyond the requested width can be checked for
  // stray writes.
  OpsTest::UniformRow<T0, T1, T2> row(a, b, Sample<T0>(7));
  row.run(op, width);
  const Sample<T0>* d = row.d;
  // The bytes are compared because float equality would accept 0.0 for -0.0 and reject a NaN that
  // equals itself bit for bit.
  for (int i = 1; i < width; ++i) EXPECT_EQ(std::memcmp(&d[i], &d[0], sizeof d[0]), 0);
  // At width 64 the row is full and has no element left over that could still hold the 7.
  if (width < 64) {
    EXPECT_EQ(d[width], Sample<T0>(7));
  }
  return d[0];
}

}  // namespace

TEST(Multiply, FactoryTypesAndUnsupported) {
  auto op = createMul(kTypeU8, kTypeU8, kTypeU8);
  ASSERT_TRUE(op);
  EXPECT_EQ(op->refCount(), 1);
  EXPECT_EQ(op->argType(0), -1);
  EXPECT_EQ(op->argType(1), -1);
  EXPECT_EQ(op->argType(2), -1);
  // Indices outside the three operands answer 0, which none of the supported types uses.
  EXPECT_EQ(op->argType(3), 0);
  EXPECT_EQ(op->argType(-1), 0);
  // A fresh multiply starts with opacity 0, unlike the Normal blend, which starts at 1.
  EXPECT_EQ(op->opacity, 0.0f);
  EXPECT_FALSE(op->inverted);
  auto mixed = createMul(kTypeF32, kTypeU16, kTypeU8);
  EXPECT_EQ(mixed->argType(0), -3);
  EXPECT_EQ(mixed->argType(1), -2);
  EXPECT_EQ(mixed->argType(2), -1);

  // The listener has to exist before the failing calls, as their messages are what it collects. An
  // unsupported type in any position gives a null pointer and one message that shows the three
  // types as passed.
  OpsTest::DsMessages log;
  EXPECT_FALSE(createMul(kTypeF64, kTypeU8, kTypeU8));
  EXPECT_FALSE(createMul(kTypeU8, 0, kTypeU16));
  ASSERT_EQ(log.messages().size(), 2);
  EXPECT_EQ(log.messages()[0], "( -4, -1, -1 ) unsupported parameters type\n");
  EXPECT_EQ(log.messages()[1], "( -1, 0, -2 ) unsupported parameters type\n");
  // Switching the category off silences the message but not the failure: the call still returns
  // null and the count stays at two. Qt's filter rules are global, so this comes after the two
  // messages have been checked.
  QLoggingCategory::setFilterRules("lib.ds.critical=false");
  EXPECT_FALSE(createMul(kTypeU8, kTypeU8, 9));
  EXPECT_EQ(log.messages().size(), 2);
}

TEST(Multiply, Classify) {
  DataProcessing_mul<kTypeU8, kTypeU8, kTypeU8> op;
  const std::uint8_t zero = 0, five = 5, seven = 7;
  // A zero first operand settles the result as 1 even with the second one null, and a zero second
  // operand gives 2. Two given non-zero values give -1. With a null operand and no zero to decide
  // the matter, the answer is 0.
  EXPECT_EQ(op.classify(&zero, nullptr), 1);
  EXPECT_EQ(op.classify(&five, &zero), 2);
  EXPECT_EQ(op.classify(&five, &seven), -1);
  EXPECT_EQ(op.classify(nullptr, nullptr), 0);
  EXPECT_EQ(op.classify(nullptr, &five), 0);
  DataProcessing_mul<kTypeF32, kTypeF32, kTypeF32> f;
  // Negative zero compares equal to zero and is sorted as zero. NaN compares unequal to it and
  // counts as an ordinary value.
  const float negZero = -0.0f, nan = NAN, half = 0.5f;
  EXPECT_EQ(f.classify(&negZero, nullptr), 1);
  EXPECT_EQ(f.classify(&nan, &half), -1);
  EXPECT_FALSE(f.isTrivial());
}

// Worked values on both paths; the two columns differ only where a float
// becomes an integer (halves to even in the kernel) or in a zero's sign.
// Out-of-range floats saturate on both paths.
TEST(Multiply, WorkedValuesScalarAndKernel) {
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8>(255, 255, 1)), 255);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8>(128, 255, 1)), 128);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8>(200, 100, 1)), 78);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU8>(5, 7, 16)), 0);
  // A mixed 8 and 16-bit pair is multiplied in 16 bits: 200 widens to 51400, and 51400 x 32768 /
  // 65535 rounds to 25700. The next line reads that value directly; here it is narrowed to 100.
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeU16>(200, 32768, 1)), 100);
  EXPECT_EQ((run<kTypeU16, kTypeU8, kTypeU16>(200, 32768, 16)), 25700);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16>(65535, 65535, 16)), 65535);
  EXPECT_EQ((run<kTypeU16, kTypeU16, kTypeU16>(1000, 30000, 1)), 458);
  EXPECT_EQ((run<kTypeU16, kTypeU8, kTypeU8>(255, 255, 1)), 65535);
  EXPECT_EQ((run<kTypeF32, kTypeU8, kTypeU8>(255, 255, 16)), 1.0f);

  // The results are held as double, which stores 8-bit, 16-bit and float samples without loss, so
  // one table can serve all type combinations and compare exactly.
  struct Case {
    const char* what;
    double scalar, kernel, got1, got16;
  };
  // An 8-bit operand makes the float partner convert to 8 bits before the multiply. In the 254.5
  // case 0.99803919 becomes 255 in the loop and 254 in the kernel, so 131 stays 131 or turns into
  // 130.5, rounded to 130. The float destination 254 case shows the same split as 1.0 against 254
  // / 255. Two floats are multiplied first and only their product is converted. 0.49999997 gives 1
  // in the loop, just as adding 0.5 in single precision and truncating would.
  std::vector<Case> cases = {
      {"8 x f 0.5", 50, 50, double(run<kTypeU8, kTypeU8, kTypeF32>(100, 0.5f, 1)),
       double(run<kTypeU8, kTypeU8, kTypeF32>(100, 0.5f, 16))},
      {"f x f 0.25", 64, 64, double(run<kTypeU8, kTypeF32, kTypeF32>(0.5f, 0.5f, 1)),
       double(run<kTypeU8, kTypeF32, kTypeF32>(0.5f, 0.5f, 16))},
      {"254.5", 131, 130, double(run<kTypeU8, kTypeU8, kTypeF32>(131, 0.99803919f, 1)),
       double(run<kTypeU8, kTypeU8, kTypeF32>(131, 0.99803919f, 16))},
      {"0.5", 1, 0, double(run<kTypeU8, kTypeU8, kTypeF32>(255, 0.0019607844f, 1)),
       double(run<kTypeU8, kTypeU8, kTypeF32>(255, 0.0019607844f, 16))},
      {"0.49999997", 1, 0, double(run<kTypeU8, kTypeU8, kTypeF32>(255, 0.0019607842f, 1)),
       double(run<kTypeU8, kTypeU8, kTypeF32>(255, 0.0019607842f, 16))},
      {"-1.0", 0, 0, double(run<kTypeU8, kTypeU8, kTypeF32>(255, -1.0f, 1)),
       double(run<kTypeU8, kTypeU8, kTypeF32>(255, -1.0f, 16))},
      {"300", 255, 255, double(run<kTypeU8, kTypeU8, kTypeF32>(255, 300.0f, 1)),
       double(run<kTypeU8, kTypeU8, kTypeF32>(255, 300.0f, 16))},
      {"NaN", 0, 0, double(run<kTypeU8, kTypeU8, kTypeF32>(255, NAN, 1)),
       double(run<kTypeU8, kTypeU8, kTypeF32>(255, NAN, 16))},
      {"f 1.0 x 0.998", 255, 254, double(run<kTypeU8, kTypeF32, kTypeF32>(1.0f, 0.99803919f, 1)),
       double(run<kTypeU8, kTypeF32, kTypeF32>(1.0f, 0.99803919f, 16))},
      {"16 1.5 x 1", 65535, 65535, double(run<kTypeU16, kTypeF32, kTypeF32>(1.5f, 1.0f, 1)),
       double(run<kTypeU16, kTypeF32, kTypeF32>(1.5f, 1.0f, 16))},
      {"16 -1 x 1", 0, 0, double(run<kTypeU16, kTypeF32, kTypeF32>(-1.0f, 1.0f, 1)),
       double(run<kTypeU16, kTypeF32, kTypeF32>(-1.0f, 1.0f, 16))},
      {"16 2.5", 3, 2, double(run<kTypeU16, kTypeU16, kTypeF32>(65535, 0.000038147555f, 1)),
       double(run<kTypeU16, kTypeU16, kTypeF32>(65535, 0.000038147555f, 16))},
      {"f dst 254", 1.0, double(254 * kC8), double(run<kTypeF32, kTypeU8, kTypeF32>(255, 0.99803919f, 1)),
       double(run<kTypeF32, kTypeU8, kTypeF32>(255, 0.99803919f, 16))},
      {"f 0.25", 0.25, 0.25, double(run<kTypeF32, kTypeF32, kTypeF32>(0.5f, 0.5f, 1)),
       double(run<kTypeF32, kTypeF32, kTypeF32>(0.5f, 0.5f, 16))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got1, c.scalar) << c.what;
    EXPECT_EQ(c.got16, c.kernel) << c.what;
  }
  // The two paths differ in the sign of a zero product: the loop returns +0.0 and the kernel -0.0.
  // EXPECT_EQ treats those as equal, so the sign bit is read instead.
  EXPECT_FALSE(std::signbit(run<kTypeF32, kTypeF32, kTypeF32>(-0.5f, 0.0f, 1)));
  EXPECT_TRUE(std::signbit(run<kTypeF32, kTypeF32, kTypeF32>(-0.5f, 0.0f, 16)));
}

// A tie value tells which path ran, 1 for the loop and 0 for the kernel. Width 24 is past the
// threshold of 16 but is no multiple of it, and the loop takes the entire row; run() would report
// a row split between the paths because its elements would differ.
TEST(Multiply, GateWidth15ScalarWidth16Kernel) {
  // 255 x 0.0019607844 is a tie: the loop rounds it up, the kernel to even.
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeF32>(255, 0.0019607844f, 15)), 1);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeF32>(255, 0.0019607844f, 16)), 0);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeF32>(255, 0.0019607844f, 48)), 0);
  EXPECT_EQ((run<kTypeU8, kTypeU8, kTypeF32>(255, 0.0019607844f, 24)), 1);
}

// Every 8-bit pair against the exact rounded quotient, through the loop,
// the kernel (all triples whose inputs are integers) and the reference.
template <int T0, int T1, int T2>
void exhaustiveIntegers() {
  // C is the precision the product is formed in. The expected value below is first worked out in C
  // and only then converted to the destination type.
  constexpr int C = MulRule::computation(T1, T2);
  std::vector<Sample<T1>> a(4096);
  std::vector<Sample<T2>> b(4096);
  std::vector<Sample<T0>> kernel(4096), loop(4096), ref(4096);
  BaseDataProcessing::ptr_t made(Ops::newMul<T0>(T1, T2));
  BaseDataProcessing& op = *made;
  for (int a0 = 0; a0 < 256; a0 += 16) {
    for (int i = 0; i < 4096; ++i) {
      const unsigned x = unsigned(a0 + (i >> 8)), y = unsigned(i & 255);
      // 16-bit samples are the 8-bit value times 257 plus a small offset from the other index, so
      // inputs between the widened 8-bit steps occur too. For x = 255 and odd y the sum is 65536
      // and wraps to 0; the expected value is computed from the stored sample and follows it.
      a[i] = Sample<T1>(T1 == kTypeU16 ? x * 257 + (y & 1) : x);
      b[i] = Sample<T2>(T2 == kTypeU16 ? y * 257 + (x & 3) : y);
    }
    // Extents are {width, height}. One row of 4096 is a multiple of 16 and takes the kernel.
    const int run[2] = {4096, 1};
    op.process(kernel.data(), a.data(), b.data(), run, 0);
    Simd::Reference::mul<T0, T1, T2>(run, ref.data(), a.data(), b.data());
    const int col[2] = {1, 64};
    // Width 1 forces the loop. Rows lie 64 elements apart, so column c visits c, c + 64, c + 128
    // and so on, and 64 columns of 64 rows fill the 4096 results.
    for (int c = 0; c < 64; ++c) op.process(loop.data() + c, a.data() + c, b.data() + c, col, 0);
    for (int i = 0; i < 4096; ++i) {
      // The exact product in C, then the exact conversion to T0.
      const std::uint64_t ca = C == kTypeU16 && T1 == kTypeU8 ? a[i] * 257u : a[i];
      const std::uint64_t cb = C == kTypeU16 && T2 == kTypeU8 ? b[i] * 257u : b[i];
      const std::uint64_t full = C == kTypeU8 ? 255 : 65535;
      // Adding half the scale before the integer division rounds to nearest: 200 x 100 gives
      // (20000 + 127) / 255 = 78. The scale is odd, so no product falls exactly halfway, and both
      // paths can be held to one answer.
      const std::uint64_t p = (ca * cb + full / 2) / full;
      double want;
      // The last case narrows 16 bits to 8 as (p + 127) / 257, which is not quite rounding to
      // nearest: 129 is just over half of 257 but gives 0, and 130 gives 1.
      if (T0 == C)
        want = double(p);
      else if (T0 == kTypeF32)
        want = double(float(p) * (C == kTypeU8 ? kC8 : kC16));
      else if (T0 == kTypeU16)
        want = double(p * 257);
      else
        want = double((p + 127) / 257);
      ASSERT_EQ(double(kernel[i]), want) << i;
      ASSERT_EQ(double(loop[i]), want) << i;
      ASSERT_EQ(double(ref[i]), want) << i;
    }
  }
}

TEST(Multiply, ExhaustiveIntegerTriplesBothPaths) {
  exhaustiveIntegers<kTypeU8, kTypeU8, kTypeU8>();
  exhaustiveIntegers<kTypeU8, kTypeU8, kTypeU16>();
  exhaustiveIntegers<kTypeU8, kTypeU16, kTypeU8>();
  exhaustiveIntegers<kTypeU8, kTypeU16, kTypeU16>();
  exhaustiveIntegers<kTypeU16, kTypeU8, kTypeU8>();
  exhaustiveIntegers<kTypeU16, kTypeU8, kTypeU16>();
  exhaustiveIntegers<kTypeU16, kTypeU16, kTypeU16>();
  exhaustiveIntegers<kTypeF32, kTypeU8, kTypeU8>();
  exhaustiveIntegers<kTypeF32, kTypeU16, kTypeU8>();
  exhaustiveIntegers<kTypeF32, kTypeU16, kTypeU16>();
}

// Float inputs: the kernel equals its scalar reference bit for bit, aligned
// or not, for every triple.
template <int T0, int T1, int T2>
void kernelMatchesReference(unsigned seed) {
  // A fixed seed makes the random operands repeat from run to run, so a failing triple can be
  // reproduced.
  std::mt19937 rng(seed);
  // The tag argument is used only for its type, which selects the kind of operand to generate.
  auto gen = [&](auto tag) { return OpsTest::randomOperand<decltype(tag)>(rng, 1000, 10, 20); };
  // Eight rows of 64 elements, plus one more so that the whole block can be shifted by one
  // element. The 16-byte alignment makes offset 0 aligned and offset 1 deliberately not.
  alignas(16) Sample<T1> a[64 * 8 + 1];
  alignas(16) Sample<T2> b[64 * 8 + 1];
  alignas(16) Sample<T0> d[64 * 8 + 1], r[64 * 8 + 1];
  for (auto& x : a) x = gen(Sample<T1>{});
  for (auto& x : b) x = gen(Sample<T2>{});
  for (int off = 0; off < 2; ++off) {
    // Only 48 of the 64 elements in a row are computed. Both outputs are zeroed first and compared
    // over their full size, so a kernel write into the unused 16 elements shows up as a
    // difference.
    const int e[2] = {48, 8};
    std::memset(d, 0, sizeof d);
    std::memset(r, 0, sizeof r);
    // Calls the kernel itself, bypassing process and its choice of path by width.
    Simd::mul<T0, T1, T2>(e, d + off, a + off, b + off);
    Simd::Reference::mul<T0, T1, T2>(e, r + off, a + off, b + off);
    ASSERT_EQ(std::memcmp(d, r, sizeof d), 0) << T0 << T1 << T2 << " offset " << off;
  }
}

TEST(Multiply, KernelsMatchTheirReferenceForEveryTriple) {
  // The callbacks receive tag objects whose value is a compile-time constant, so decltype can turn
  // the three of them into template arguments. The nesting gives 3 x 3 x 3 = 27 instances.
  Ops::forEachChannelType([](auto t0) {
    Ops::forEachChannelType([&](auto t1) {
      Ops::forEachChannelType(
          [&](auto t2) { kernelMatchesReference<decltype(t0)::value, decltype(t1)::value, decltype(t2)::value>(17); });
    });
  });
}

// Every pair of 8-bit grid values in every type triple (16-bit inputs as
// x * 257, floats as x * kC8): the kernel and the element loop give the same
// bits, except where a float product lands on a tie of the integer scale.
template <int T0, int T1, int T2>
void gridPathsAgree() {
  // The three encodings stand for the same fraction x / 255: times 257 reaches 65535 at x = 255,
  // and times kC8 brings a float to the 0 to 1 range.
  auto grid = [](auto tag, unsigned x) {
    using S = decltype(tag);
    if constexpr (std::is_same_v<S, float>)
      return float(x) * kC8;
    else if constexpr (std::is_same_v<S, std::uint16_t>)
      return S(x * 257u);
    else
      return S(x);
  };
  std::vector<Sample<T1>> a(4096);
  std::vector<Sample<T2>> b(4096);
  std::vector<Sample<T0>> kernel(4096), loop(4096);
  BaseDataProcessing::ptr_t made(Ops::newMul<T0>(T1, T2));
  BaseDataProcessing& op = *made;
  for (unsigned a0 = 0; a0 < 256; a0 += 16) {
    for (unsigned i = 0; i < 4096; ++i) a[i] = grid(Sample<T1>{}, a0 + (i >> 8)), b[i] = grid(Sample<T2>{}, i & 255);
    const int run[2] = {4096, 1}, col[2] = {1, 64};
    op.process(kernel.data(), a.data(), b.data(), run, 0);
    for (int c = 0; c < 64; ++c) op.process(loop.data() + c, a.data() + c, b.data() + c, col, 0);
    for (int i = 0; i < 4096; ++i) {
      // Elements with identical bits need no explanation; whatever gets past this line must be a
      // permitted tie.
      if (std::memcmp(&kernel[i], &loop[i], sizeof kernel[i]) == 0) continue;
      // Only a float product scaled onto a tie may round apart.
      if constexpr (T1 == kTypeF32 && T2 == kTypeF32 && T0 != kTypeF32) {
        // Recomputes the scaled product in single precision and requires a fraction of exactly one
        // half.
        const float scaled = (a[i] * b[i]) * ChannelTraits<T0>::kFullF;
        ASSERT_EQ(scaled - std::floor(scaled), 0.5f) << T0 << " " << a[i] << " " << b[i];
        // A tie above an even step splits the paths by one: 2.5 gives 3 in the loop and 2 in the
        // kernel. Above an odd step both go up, 3.5 to 4, and the element was already skipped as
        // equal.
        ASSERT_EQ(int(loop[i]) - int(kernel[i]), 1);
      } else {
        FAIL() << T0 << T1 << T2 << " element " << i << " of block " << a0;
      }
    }
  }
}

TEST(Multiply, ExhaustiveGridKernelEqualsLoopForAll27) {
  Ops::forEachChannelType([](auto t0) {
    Ops::forEachChannelType([&](auto t1) {
      Ops::forEachChannelType(
          [&](auto t2) { gridPathsAgree<decltype(t0)::value, decltype(t1)::value, decltype(t2)::value>(); });
    });
  });
}
