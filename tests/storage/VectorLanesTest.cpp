// The lane type at each width the processor offers, operation by operation,
// against the scalar operation each is named after, bit for bit: edge values
// (signed zeros, NaNs of both signs, infinities, subnormals, the largest
// float, halves) in every lane position, paired with each other.

#include "core/VectorLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

namespace Simd = Tavro::DataStorage::Simd;

// The kernel handed to runLanes. Its lastRun() tells afterwards which width ran, so a test can
// notice when a width it asked for was not the one used.
const Simd::LaneKernelOf<512> kProbe("lane type test");

// Gives the exact bits of a float. Comparing these tells -0.0 from 0.0, which == treats as equal,
// and lets a NaN match itself.
uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float fromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// The 24 listed values are padded to 32 with 6.0, 6.25 and so on up to 7.75. The count stays a
// multiple of 16, the lanes of the widest vector.
std::vector<float> edgeValues() {
  std::vector<float> v = {0.0f,
                          -0.0f,
                          1.0f,
                          -1.0f,
                          0.5f,
                          -0.5f,
                          1.5f,
                          2.5f,
                          -2.5f,
                          3.0f,
                          1e-40f,
                          -1e-40f,
                          3.4e38f,
                          -3.4e38f,
                          7.25f,
                          1e10f,
                          -1e10f,
                          2147483520.0f,
                          fromBits(0x7FC00000u),
                          fromBits(0xFFC00001u),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min()};
  while (v.size() % 16) v.push_back(0.25f * float(v.size()));
  return v;
}

// The lane results of one width: every operation over a and b, lane by lane.
struct Results {
  // One entry per input element. The comparisons are kept as 1 or 0 in 32-bit integers, except
  // bitsOfMask, which has one packed mask for each group of lanes, stored at the group's first
  // index.
  std::vector<float> sum, difference, product, quotient, root, least, most, magnitude, chosen, fromDouble;
  std::vector<int32_t> less, lessEqual, greater, greaterEqual, equal, unequal, orderedBoth, sign, truncated, rounded,
      bitsOfMask;
};

// Caps the width at bits, fills r and returns the width that really ran. Only whole groups of
// lanes are processed, so a and b must have equal lengths that are a multiple of the lane count.
// The results start at -7, so a flag that was not written differs from both 0 and 1.
int runAll(int bits, const std::vector<float>& a, const std::vector<float>& b, Results& r) {
  Simd::limitLaneBits(bits);
  const size_t n = a.size();
  for (auto* v : {&r.sum, &r.difference, &r.product, &r.quotient, &r.root, &r.least, &r.most, &r.magnitude, &r.chosen,
                  &r.fromDouble})
    v->assign(n, -7.0f);
  for (auto* v : {&r.less, &r.lessEqual, &r.greater, &r.greaterEqual, &r.equal, &r.unequal, &r.orderedBoth, &r.sign,
                  &r.truncated, &r.rounded, &r.bitsOfMask})
    v->assign(n, -7);
  return Simd::runLanes(kProbe, [&](auto w) TAVRO_LANES {
    using F = typename decltype(w)::F;
    using I = typename decltype(w)::I;
    using M = typename decltype(w)::M;
    const I one = I::splat(1), zero = I::zero();
    for (size_t i = 0; i + size_t(w.kCount) <= n; i += size_t(w.kCount)) {
      const F x = F::load(&a[i]), y = F::load(&b[i]);
      (x + y).store(&r.sum[i]);
      (x - y).store(&r.difference[i]);
      (x * y).store(&r.product[i]);
      (x / y).store(&r.quotient[i]);
      sqrt(x).store(&r.root[i]);
      min(x, y).store(&r.least[i]);
      max(x, y).store(&r.most[i]);
      abs(x).store(&r.magnitude[i]);
      select(x < y, x, y).store(&r.chosen[i]);
      // The subtraction has to happen in double and be rounded to float once at the end. Rounding
      // the constant to float first could give other last bits.
      subtractFromDouble(6.283185307179586, x).store(&r.fromDouble[i]);
      // Turns a mask into 1 or 0 per lane, which the test can compare directly with the bool of
      // the scalar comparison.
      auto flag = [&](M m, std::vector<int32_t>& out) TAVRO_LANES { select(m, one, zero).store(&out[i]); };
      flag(x < y, r.less);
      flag(x <= y, r.lessEqual);
      flag(x > y, r.greater);
      flag(x >= y, r.greaterEqual);
      flag(x == y, r.equal);
      flag(x != y, r.unequal);
      flag(ordered(x, y), r.orderedBoth);
      flag(signBit(x), r.sign);
      toIntsTruncated(x).store(&r.truncated[i]);
      toIntsRounded(x).store(&r.rounded[i]);
      // Written once per group, so the other entries of the group keep -7 and the test reads only
      // the first.
      r.bitsOfMask[i] = (x < y).bits();
    }
    return w.kBits;
  });
}

// The widths to try: 128 and those above it the processor offers.
std::vector<int> widths() {
  // Widths above the offered one are left out, because the cap can only lower the width and they
  // would repeat a narrower run.
  std::vector<int> w;
  for (int bits : {128, 256, 512})
    if (bits <= Simd::offeredLaneBits()) w.push_back(bits);
  return w;
}

// Lifts the cap again when a test ends, also when it leaves early. The cap outlives a single call,
// so without this the next test would start with the last width tried here.
struct LaneWidthCap {
  ~LaneWidthCap() { Simd::limitLaneBits(512); }
};

// The lower bound is the next float below -2^31, 256 further down, and is itself excluded, so
// -2^31 still converts. The condition is negated so that NaN, which fails both comparisons, takes
// the same path. A plain cast of such values would be undefined.
int32_t truncatedRule(float x) {
  // Out of range and NaN: the integer indefinite value.
  if (!(x > -2147483904.0f && x < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return int32_t(x);
}

// nearbyint follows the current rounding mode, by default ties to even: 0.5 gives 0, while 1.5 and
// 2.5 both give 2. Rounding can't leave the range, since the largest float below 2^31, 2147483520,
// is already an integer.
int32_t roundedRule(float x) {
  if (!(x >= -2147483648.0f && x < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return int32_t(std::nearbyint(x));
}

TEST(VectorLanes, EveryOperationIsItsScalarOperationInEveryLane) {
  LaneWidthCap cap;
  const std::vector<float> values = edgeValues();
  // Every pair of values, each in every lane position in turn.
  std::vector<float> a, b;
  // The outer value repeats for 32 entries, so it passes through all lanes of even a 16-lane
  // vector. The 32 x 32 = 1024 pairs also divide into whole groups.
  for (float x : values)
    for (float y : values) a.push_back(x), b.push_back(y);
  while (a.size() % 16) a.push_back(1.0f), b.push_back(2.0f);
  for (int bits : widths()) {
    SCOPED_TRACE(testing::Message() << bits << "-bit lanes");
    Results r;
    // Without this check a run that fell back to another width would pass unnoticed.
    EXPECT_EQ(runAll(bits, a, b, r), bits);
    EXPECT_EQ(kProbe.lastRun(), bits);
    const int lanes = bits / 32;
    for (size_t i = 0; i < a.size(); ++i) {
      const float x = a[i], y = b[i];
      SCOPED_TRACE(testing::Message() << "a " << x << " (" << std::hex << bitsOf(x) << ") b " << y << " (" << bitsOf(y)
                                      << ")" << std::dec << " lane " << i % size_t(lanes));
      // NaN results: any NaN of the operation's sign rules; compared as NaN.
      auto same = [](float got, float want) {
        // Two NaNs count as equal whatever their bits. Everything else must match bit for bit,
        // including the sign of a zero.
        return (std::isnan(got) && std::isnan(want)) || bitsOf(got) == bitsOf(want);
      };
      EXPECT_TRUE(same(r.sum[i], x + y));
      EXPECT_TRUE(same(r.difference[i], x - y));
      EXPECT_TRUE(same(r.product[i], x * y));
      EXPECT_TRUE(same(r.quotient[i], x / y));
      EXPECT_TRUE(same(r.root[i], std::sqrt(x)));
      // Compared by bits, NaNs included, because which operand comes back matters. std::min and
      // std::max return the first one when neither is less, so min(0.0, -0.0) is 0.0 and a NaN in
      // x is returned as it is.
      EXPECT_EQ(bitsOf(r.least[i]), bitsOf(std::min(x, y)));
      EXPECT_EQ(bitsOf(r.most[i]), bitsOf(std::max(x, y)));
      EXPECT_EQ(bitsOf(r.magnitude[i]), bitsOf(x) & 0x7FFFFFFFu);
      // With a NaN the comparison is false and y is chosen, unlike the minimum above, which would
      // keep x.
      EXPECT_EQ(bitsOf(r.chosen[i]), bitsOf(x < y ? x : y));
      EXPECT_TRUE(same(r.fromDouble[i], float(6.283185307179586 - double(x))));
      EXPECT_EQ(r.less[i], x < y);
      EXPECT_EQ(r.lessEqual[i], x <= y);
      EXPECT_EQ(r.greater[i], x > y);
      EXPECT_EQ(r.greaterEqual[i], x >= y);
      EXPECT_EQ(r.equal[i], x == y);
      EXPECT_EQ(r.unequal[i], x != y);
      EXPECT_EQ(r.orderedBoth[i], !std::isnan(x) && !std::isnan(y));
      // The sign is read from the top bit, so -0.0 and negative NaNs give 1, although neither is
      // less than zero.
      EXPECT_EQ(r.sign[i], int32_t(bitsOf(x) >> 31));
      EXPECT_EQ(r.truncated[i], truncatedRule(x));
      EXPECT_EQ(r.rounded[i], roundedRule(x));
      if (i % size_t(lanes) == 0) {
        int want = 0;
        // Lane l is bit l of the mask. With four lanes of which 0 and 2 are less, the mask is 1 +
        // 4 = 5.
        for (int l = 0; l < lanes; ++l) want |= (a[i + size_t(l)] < b[i + size_t(l)]) << l;
        EXPECT_EQ(r.bitsOfMask[i], want);
      }
    }
  }
}

// The integer lanes and the loads, stores and rearrangements, against the
// arithmetic of unsigned 32-bit values and index rules.
TEST(VectorLanes, IntegersMovesAndMasksFollowTheirRules) {
  LaneWidthCap cap;
  constexpr int n = 64;
  std::vector<int32_t> x(n), y(n);
  std::vector<uint8_t> bytes(n);
  std::vector<uint16_t> words(n);
  std::vector<float> pairs(2 * n), table(200);
  for (int i = 0; i < n; ++i) {
    // The products are formed in unsigned arithmetic, where wrapping is defined, and spread over
    // the whole 32-bit range, negative values included. The shift on y varies its magnitude.
    x[size_t(i)] = int32_t(0x9E3779B9u * uint32_t(i + 1));
    y[size_t(i)] = int32_t(0x85EBCA6Bu * uint32_t(i + 7)) >> (i % 9);
    bytes[size_t(i)] = uint8_t(i * 37 + 11);
    words[size_t(i)] = uint16_t(i * 4099 + 3);
  }
  for (int i = 0; i < 2 * n; ++i) pairs[size_t(i)] = float(i) + 0.5f;
  for (int i = 0; i < 200; ++i) table[size_t(i)] = float(i) * 0.25f;
  for (int bits : widths()) {
    SCOPED_TRACE(testing::Message() << bits << "-bit lanes");
    Simd::limitLaneBits(bits);
    std::vector<int32_t> sum(n), product(n), quotient(n), least(n), most(n), equal(n), greater(n), fromBytes(n),
        fromWords(n), ramp(n), first(n);
    std::vector<uint8_t> bytesBack(n, 0xAA);
    std::vector<uint16_t> wordsBack(n, 0xAAAA);
    std::vector<float> even(n), odd(n), gathered(n), rows(4 * n), columns(4 * n), partial(n + 1, -1.0f);
    std::vector<int32_t> at(n);
    // Indices from 0 to 199 that jump about, starting 17, 70, 123, 176, 29, so a gather that read
    // neighbouring elements would fail.
    for (int i = 0; i < n; ++i) at[size_t(i)] = (i * 53 + 17) % 200;
    Simd::runLanes(kProbe, [&](auto w) TAVRO_LANES {
      using F = typename decltype(w)::F;
      using I = typename decltype(w)::I;
      using M = typename decltype(w)::M;
      constexpr int L = w.kCount;
      const I one = I::splat(1), none = I::zero();
      for (int i = 0; i + L <= n; i += L) {
        const I a = I::load(&x[size_t(i)]), b = I::load(&y[size_t(i)]);
        (a + b).store(&sum[size_t(i)]);
        mullo(a, b).store(&product[size_t(i)]);
        // Multiplies the lane, taken as unsigned, by the constant in 64 bits and shifts right by
        // 45. This pair of numbers divides by 10000: 25000 gives 2. The checks below compare with
        // both the formula and the plain division.
        Simd::divideByConstant<0xD1B71759u, 45>(a).store(&quotient[size_t(i)]);
        min(a, b).store(&least[size_t(i)]);
        max(a, b).store(&most[size_t(i)]);
        select(a == b, one, none).store(&equal[size_t(i)]);
        select(a > b, one, none).store(&greater[size_t(i)]);
        // The narrow elements are widened with zeros, so a byte of 200 must arrive as 200 and not
        // as a negative number. Storing them back narrow must restore the same values.
        const I u8 = I::loadU8(&bytes[size_t(i)]), u16 = I::loadU16(&words[size_t(i)]);
        u8.store(&fromBytes[size_t(i)]);
        u16.store(&fromWords[size_t(i)]);
        u8.storeU8(&bytesBack[size_t(i)]);
        u16.storeU16(&wordsBack[size_t(i)]);
        I::ramp(i).store(&ramp[size_t(i)]);
        first[size_t(i)] = I::ramp(i + 5).firstLane();
        F e = F::zero(), o = F::zero();
        deinterleave(&pairs[size_t(2 * i)], e, o);
        e.store(&even[size_t(i)]);
        o.store(&odd[size_t(i)]);
        F::gather(table.data(), &at[size_t(i)]).store(&gathered[size_t(i)]);
        // Rows r0..r3 of lanes, transposed within each quarter.
        F r[4];
        // Lane l of row k starts as 100 * k + i + l, so each number tells the row and the lane it
        // came from.
        for (int k = 0; k < 4; ++k) r[k] = toFloats(I::ramp(100 * k + i));
        transposeQuads(r[0], r[1], r[2], r[3]);
        // A group's four rows lie one after another, L floats each. Four vectors are written per
        // step of L, hence the start at 4 * i.
        for (int k = 0; k < 4; ++k) r[k].store(&rows[size_t(4 * i + k * L)]);
        // L quads (q, q + 0.25, q + 0.5, q + 0.75) into four columns.
        Simd::Floats<4> quads[16];
        // The array has room for the 16 lanes of the widest vector; only the first L quads are
        // filled.
        for (int l = 0; l < L; ++l) {
          const float q = float(i + l);
          quads[l] = Simd::Floats<4>::set(q, q + 0.25f, q + 0.5f, q + 0.75f);
        }
        F c[4];
        fromQuads(quads, c[0], c[1], c[2], c[3]);
        for (int k = 0; k < 4; ++k) c[k].store(&columns[size_t(4 * i + k * L)]);
        // Three rules of the mask bits: the first n lanes are the low n bits, a pattern in the top
        // four lanes survives the round trip, and inverting sets no bits beyond the last lane.
        EXPECT_EQ(M::first(3).bits(), 7);
        EXPECT_EQ(M::fromBits(0x5 << (L - 4)).bits(), 0x5 << (L - 4));
        EXPECT_EQ((~M::first(L - 1)).bits(), 1 << (L - 1));
      }
      // The first lanes only, and nothing past them.
      storeFirst(partial.data(), toFloats(I::ramp(1)), L - 1);
      return 0;
    });
    EXPECT_EQ(kProbe.lastRun(), bits);
    const int L = bits / 32;
    for (int i = 0; i < n; ++i) {
      const size_t s = size_t(i);
      // The expected sums and products are formed unsigned, because they wrap and signed overflow
      // would be undefined.
      const uint32_t ua = uint32_t(x[s]), ub = uint32_t(y[s]);
      EXPECT_EQ(uint32_t(sum[s]), ua + ub);
      EXPECT_EQ(uint32_t(product[s]), ua * ub);
      EXPECT_EQ(uint32_t(quotient[s]), uint32_t((uint64_t(ua) * 0xD1B71759u) >> 45));
      EXPECT_EQ(uint32_t(quotient[s]), ua / 10000u);
      EXPECT_EQ(least[s], std::min(x[s], y[s]));
      EXPECT_EQ(most[s], std::max(x[s], y[s]));
      EXPECT_EQ(equal[s], x[s] == y[s]);
      EXPECT_EQ(greater[s], x[s] > y[s]);
      EXPECT_EQ(fromBytes[s], bytes[s]);
      EXPECT_EQ(fromWords[s], words[s]);
      EXPECT_EQ(bytesBack[s], bytes[s]);
      EXPECT_EQ(wordsBack[s], words[s]);
      EXPECT_EQ(ramp[s], i);
      // Only the first index of each group was written.
      if (i % L == 0) {
        EXPECT_EQ(first[s], i + 5);
      }
      EXPECT_EQ(even[s], float(2 * i) + 0.5f);
      EXPECT_EQ(odd[s], float(2 * i + 1) + 0.5f);
      EXPECT_EQ(gathered[s], table[size_t(at[s])]);
    }
    // With 8 lanes, row 1, lane 6 of the first group comes from row 2, second quarter, element 1:
    // 200 + 4 + 1 = 205.
    for (int g = 0; g < n; g += L)
      for (int k = 0; k < 4; ++k)
        for (int l = 0; l < L; ++l) {
          // Row k of the result, lane l: quarter l / 4 of row l % 4, element k.
          EXPECT_EQ(rows[size_t(4 * g + k * L + l)], float(100 * (l % 4) + g + (l / 4) * 4 + k))
              << "transpose, group " << g << " row " << k << " lane " << l;
          EXPECT_EQ(columns[size_t(4 * g + k * L + l)], float(g + l) + 0.25f * float(k))
              << "quads, group " << g << " column " << k << " lane " << l;
        }
    // With four lanes, entries 0 to 2 hold 1, 2 and 3, and everything from entry 3 on must still
    // be -1.
    for (int l = 0; l < L - 1; ++l) EXPECT_EQ(partial[size_t(l)], float(1 + l));
    for (int l = L - 1; l <= n; ++l) EXPECT_EQ(partial[size_t(l)], -1.0f) << "written past the first lanes";
  }
}

// Lanes of 16 and 8 bits, against the unsigned arithmetic of their values
// and the block rules of zips and packs: within each 128-bit block, as
// VectorLanes.h states, and in order for widen and narrow.
struct WordCase {
  // Operands for the word tests (a, b) and the byte tests (c, d). The byte vectors are twice as
  // long, so both fill the same number of registers.
  std::vector<uint16_t> a, b;
  std::vector<uint8_t> c, d;
};

// Makes n words and 2 * n bytes per operand from a fixed start value, so each run and each width
// sees the same inputs.
WordCase wordCase(int n) {
  const uint16_t edges[] = {0, 1, 2, 127, 128, 255, 256, 257, 32767, 32768, 32769, 65279, 65534, 65535};
  WordCase k;
  uint32_t r = 12345;
  // Steps the generator and returns its upper 24 bits. The lowest bits of such a generator repeat
  // after short periods, so they are dropped.
  const auto next = [&r] { return r = r * 1664525u + 1013904223u, r >> 8; };
  for (int i = 0; i < n; ++i) {
    // Two of three positions take edge values and the third a generated one. Operand a moves to
    // the next edge at each index and b only every 14, so they meet in changing pairs: index 31
    // gives 127 against 2, index 30 gives 2 against 2.
    const bool edge = i % 3 != 2;
    k.a.push_back(edge ? edges[size_t(i) % 14] : uint16_t(next()));
    k.b.push_back(edge ? edges[size_t(i / 14) % 14] : uint16_t(next()));
  }
  for (int i = 0; i < 2 * n; ++i) {
    const uint8_t e[] = {0, 1, 127, 128, 129, 254, 255};
    // Even positions pair an edge value in c with a generated d, odd positions the other way
    // round.
    k.c.push_back(i % 2 ? uint8_t(next()) : e[size_t(i / 2) % 7]);
    k.d.push_back(i % 2 ? e[size_t(i / 14) % 7] : uint8_t(next()));
  }
  return k;
}

// Clamps in 64 bits before narrowing: -5 gives 0 and 70000 gives 65535. A cast alone would wrap.
uint16_t satU16(int64_t v) {
  return uint16_t(std::clamp<int64_t>(v, 0, 65535));
}
int16_t satS16(int64_t v) {
  return int16_t(std::clamp<int64_t>(v, -32768, 32767));
}

TEST(VectorLanes, WordsAndBytesFollowTheirRules) {
  LaneWidthCap cap;
  constexpr int n = 128;
  const WordCase k = wordCase(n);
  const std::vector<uint16_t>& a = k.a;
  const std::vector<uint16_t>& b = k.b;
  for (int bits : widths()) {
    if (bits == 0) continue;
    SCOPED_TRACE(testing::Message() << bits << "-bit lanes");
    Simd::limitLaneBits(bits);
    // Word results by name, byte results by name.
    std::vector<std::vector<uint16_t>> w(24, std::vector<uint16_t>(n, 0xAAAA));
    // Results start as 0xAA bytes, so an element that was never stored is likely to fail its
    // comparison.
    std::vector<std::vector<uint8_t>> y(16, std::vector<uint8_t>(2 * n, 0xAA));
    std::vector<std::vector<int32_t>> z(4, std::vector<int32_t>(n / 2, -7));
    std::vector<uint16_t> partialWords(n, 0xAAAA);
    std::vector<uint8_t> partialBytes(2 * n, 0xAA), narrowPartial(2 * n, 0xAA);
    std::vector<int> tests;
    Simd::runLanes(kProbe, [&](auto t) TAVRO_LANES {
      using W = typename decltype(t)::W;
      using B = typename decltype(t)::B;
      using I = typename decltype(t)::I;
      using WM = typename decltype(t)::WM;
      using BM = typename decltype(t)::BM;
      // A vector holds twice as many words and four times as many bytes as 32-bit lanes: 8 and 16
      // at 128 bits.
      constexpr int M = 2 * t.kCount, Q = 4 * t.kCount;
      for (int i = 0; i + M <= n; i += M) {
        const W x = W::load(&a[size_t(i)]), v = W::load(&b[size_t(i)]);
        uint16_t* o[24];
        // o[j] is where result j of this group goes. The numbers used here are the ones at(j)
        // reads in the checks below.
        for (int j = 0; j < 24; ++j) o[j] = &w[size_t(j)][size_t(i)];
        (x + v).store(o[0]);
        (x - v).store(o[1]);
        ((x ^ v) | (x & W::splat(0x0F0F))).store(o[2]);
        // The first operand is the inverted one: ~x & v.
        andNot(x, v).store(o[3]);
        addSat(x, v).store(o[4]);
        subSat(x, v).store(o[5]);
        min(x, v).store(o[6]);
        max(x, v).store(o[7]);
        mullo(x, v).store(o[8]);
        mulhi(x, v).store(o[9]);
        (Simd::shl<3>(x) + Simd::shr<5>(v)).store(o[10]);
        // Shifts the word as a signed number, so the top bit is copied in: 0x8000 becomes 0xF800.
        Simd::sra<4>(x).store(o[11]);
        select(x == v, W::splat(1), W::zero()).store(o[12]);
        select(x > v, W::splat(1), W::zero()).store(o[13]);
        select(x < v, W::splat(1), W::zero()).store(o[14]);
        addOneWhere(x > v, v).store(o[15]);
        zipLo(x, v).store(o[16]);
        zipHi(x, v).store(o[17]);
        W lo, hi;
        // Moves whole 16-byte blocks and leaves the words inside each of them in order, unlike the
        // two zips before it.
        zipOrder(x, v, lo, hi);
        lo.store(o[18]);
        hi.store(o[19]);
        // Pairs of words: signed products summed in 32 bits.
        mulAddPairs(x, v).store(&z[0][size_t(i / 2)]);
        I i0, i1;
        // i0 receives the lower half of the words and i1 the upper half, in order across the full
        // vector and extended with zeros.
        widen(x, i0, i1);
        i0.store(&z[1][size_t(i / 2)]);
        i1.store(&z[2][size_t(i / 2)]);
        // From the signed 32-bit pair products: saturated words, both ways.
        const I p = mulAddPairs(x, v), q = mulAddPairs(v, W::splat(3));
        // The two packs work block by block, so each block mixes words from p and q. narrowU16
        // gives all of p and then all of q.
        packU16(p, q).store(o[20]);
        packS16(p, q).store(o[21]);
        narrowU16(p, q).store(o[22]);
        W::loadU8(&k.c[size_t(i)]).store(o[23]);
        // Packs four yes-or-no answers into one number per group. The first and the last hold for
        // any input; the middle two depend on the data and are worked out again in the checks.
        tests.push_back(int(noneSet(x & W::zero())) + 2 * int(noneSet(x)) + 4 * int(allSet(x, v)) +
                        8 * int(allSet(x | v, v)));
        // A word mask may use more than one bit per lane, so the expected patterns are scaled by
        // kBitsPerLane. The shift in the next check brings the last lane down to bit 0.
        EXPECT_EQ(WM::first(3).bits(), (1u << (3 * WM::kBitsPerLane)) - 1u);
        EXPECT_EQ((~WM::first(M - 1)).bits() >> ((M - 1) * WM::kBitsPerLane), (1u << WM::kBitsPerLane) - 1u);
      }
      for (int i = 0; i + Q <= 2 * n; i += Q) {
        const B c = B::load(&k.c[size_t(i)]), d = B::load(&k.d[size_t(i)]);
        uint8_t* o[16];
        for (int j = 0; j < 16; ++j) o[j] = &y[size_t(j)][size_t(i)];
        (c + d).store(o[0]);
        (c - d).store(o[1]);
        ((c ^ d) | (c & B::splat(0x3C))).store(o[2]);
        andNot(c, d).store(o[3]);
        addSat(c, d).store(o[4]);
        subSat(c, d).store(o[5]);
        min(c, d).store(o[6]);
        max(c, d).store(o[7]);
        select(c == d, B::splat(1), B::zero()).store(o[8]);
        select(c > d, B::splat(1), B::zero()).store(o[9]);
        select(c < d, B::splat(1), B::zero()).store(o[10]);
        zipLo(c, d).store(o[11]);
        zipHi(c, d).store(o[12]);
        // Unsigned c by signed d, pairs summed and saturated to words.
        Simd::asBytes(mulAddPairs(c, d)).store(o[13]);
        W lo, hi;
        widen(c, lo, hi);
        // The halves are passed in swapped order on purpose. With lo first, the result would equal
        // c and could not show which argument fills which half.
        narrowU8(hi, lo).store(o[14]);
        packU8(lo, Simd::asWords(d)).store(o[15]);
        EXPECT_EQ(BM::first(5).bits(), 31u);
      }
      // The first lanes only, and nothing past them.
      const int m = M - 3, q = Q - 5;
      // Storing from index 1 leaves an untouched element on both sides of the written ones, and
      // the checks at the end look at both.
      W::loadFirst(&a[0], m).storeFirst(&partialWords[1], m);
      B::loadFirst(&k.c[0], q).storeFirst(&partialBytes[1], q);
      W::loadU8First(&k.c[0], m).storeU8First(&narrowPartial[1], m);
      // Lanes past the count load as 0.
      W::loadFirst(&a[0], m).store(&partialWords[M + 8]);
      B::loadFirst(&k.c[0], q).store(&partialBytes[Q + 8]);
      return 0;
    });
    EXPECT_EQ(kProbe.lastRun(), bits);
    const int M = bits / 16, Q = bits / 8;
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(testing::Message() << "word " << i << ": " << a[size_t(i)] << ", " << b[size_t(i)]);
      // Widened to 32 bits so that sums keep their carry until they are masked. Even 65535 * 65535
      // still fits unsigned.
      const uint32_t x = a[size_t(i)], v = b[size_t(i)];
      const auto at = [&](int j) { return uint32_t(w[size_t(j)][size_t(i)]); };
      EXPECT_EQ(at(0), (x + v) & 0xFFFF);
      EXPECT_EQ(at(1), (x - v) & 0xFFFF);
      EXPECT_EQ(at(2), (x ^ v) | (x & 0x0F0F));
      EXPECT_EQ(at(3), ~x & v & 0xFFFF);
      EXPECT_EQ(at(4), std::min(x + v, 65535u));
      EXPECT_EQ(at(5), x > v ? x - v : 0u);
      EXPECT_EQ(at(6), std::min(x, v));
      EXPECT_EQ(at(7), std::max(x, v));
      EXPECT_EQ(at(8), (x * v) & 0xFFFF);
      EXPECT_EQ(at(9), (x * v) >> 16);
      EXPECT_EQ(at(10), (((x << 3) & 0xFFFF) + (v >> 5)) & 0xFFFF);
      EXPECT_EQ(at(11), uint32_t(uint16_t(int16_t(x) >> 4)));
      EXPECT_EQ(at(12), uint32_t(x == v));
      EXPECT_EQ(at(13), uint32_t(x > v));
      EXPECT_EQ(at(14), uint32_t(x < v));
      EXPECT_EQ(at(15), x > v ? (v + 1) & 0xFFFF : v);
      // Zips within 8-word blocks; zipOrder by samples of 16 bytes.
      const int g = i / M * M, l = i % M, blk = l / 8 * 8, pos = l % 8;
      const auto word = [&](const std::vector<uint16_t>& s, int j) { return uint32_t(s[size_t(g + j)]); };
      // Even places take from a and odd ones from b. In a 16-word vector, lane 11 lies in the
      // second block at place 3 and so holds word 9 of b.
      EXPECT_EQ(at(16), word(pos % 2 ? b : a, blk + pos / 2));
      EXPECT_EQ(at(17), word(pos % 2 ? b : a, blk + 4 + pos / 2));
      // Numbers the words of x followed by those of v. The first result takes the even-numbered
      // 8-word blocks of that sequence and the second the odd ones, so with a single block per
      // vector they are simply x and v.
      const auto sample = [&](int s) { return s < M ? word(a, s) : word(b, s - M); };
      EXPECT_EQ(at(18), sample(2 * blk + pos));
      EXPECT_EQ(at(19), sample(2 * blk + 8 + pos));
      // Pair products (lane l of 32 bits: words 2 l and 2 l + 1) and packs.
      const auto pairs = [&](const std::vector<uint16_t>& s, const std::vector<uint16_t>* t, int j) {
        // The words are reread as signed, since the products are signed: 65535 counts as -1. A
        // null t stands for the constant 3, matching q in the kernel.
        const int64_t s0 = int16_t(s[size_t(g + 2 * j)]), s1 = int16_t(s[size_t(g + 2 * j + 1)]);
        const int64_t t0 = t ? int16_t((*t)[size_t(g + 2 * j)]) : 3, t1 = t ? int16_t((*t)[size_t(g + 2 * j + 1)]) : 3;
        return s0 * t0 + s1 * t1;
      };
      const int h = l / 8 * 4, pp = l % 8;  // the 4 32-bit lanes of block l / 8
      // The first four words of a block come from p and the last four from q. Lane 13 has h = 4
      // and pp = 5, which is 32-bit lane 5 of q.
      const int64_t packed = pp < 4 ? pairs(a, &b, h + pp) : pairs(b, nullptr, h + pp - 4);
      EXPECT_EQ(at(20), satU16(packed));
      EXPECT_EQ(int16_t(at(21)), satS16(packed));
      const int64_t ordered = l < M / 2 ? pairs(a, &b, l) : pairs(b, nullptr, l - M / 2);
      EXPECT_EQ(at(22), satU16(ordered));
      EXPECT_EQ(at(23), uint32_t(k.c[size_t(i)]));
      // There is one 32-bit sum for two words, so it is checked at even indices only.
      if (i % 2 == 0) {
        EXPECT_EQ(int64_t(z[0][size_t(i / 2)]), pairs(a, &b, l / 2));
      }
      if (l < M / 2) {
        EXPECT_EQ(uint32_t(z[1][size_t(g / 2 + l)]), word(a, l));
        EXPECT_EQ(uint32_t(z[2][size_t(g / 2 + l)]), word(a, M / 2 + l));
      }
    }
    for (size_t t = 0; t < tests.size(); ++t) {
      // One entry was pushed per group in order, so entry t covers the M words from t * M on.
      const int g = int(t) * M;
      bool zero = true, all = true, allOr = true;
      for (int l = 0; l < M; ++l) {
        const uint32_t x = a[size_t(g + l)], v = b[size_t(g + l)];
        zero = zero && x == 0;
        // allSet(x, v) asks whether each bit of v is also set in x, which a v of zero satisfies.
        all = all && (x & v) == v;
        allOr = allOr && ((x | v) & v) == v;
      }
      EXPECT_EQ(tests[t], 1 + 2 * int(zero) + 4 * int(all) + 8 * int(allOr)) << "group " << g;
    }
    for (int i = 0; i < 2 * n; ++i) {
      SCOPED_TRACE(testing::Message() << "byte " << i << ": " << int(k.c[size_t(i)]) << ", " << int(k.d[size_t(i)]));
      const uint32_t c = k.c[size_t(i)], d = k.d[size_t(i)];
      const auto at = [&](int j) { return uint32_t(y[size_t(j)][size_t(i)]); };
      EXPECT_EQ(at(0), (c + d) & 0xFF);
      EXPECT_EQ(at(1), (c - d) & 0xFF);
      EXPECT_EQ(at(2), (c ^ d) | (c & 0x3C));
      EXPECT_EQ(at(3), ~c & d & 0xFF);
      EXPECT_EQ(at(4), std::min(c + d, 255u));
      EXPECT_EQ(at(5), c > d ? c - d : 0u);
      EXPECT_EQ(at(6), std::min(c, d));
      EXPECT_EQ(at(7), std::max(c, d));
      EXPECT_EQ(at(8), uint32_t(c == d));
      EXPECT_EQ(at(9), uint32_t(c > d));
      EXPECT_EQ(at(10), uint32_t(c < d));
      const int g = i / Q * Q, l = i % Q, blk = l / 16 * 16, pos = l % 16;
      const auto byte = [&](const std::vector<uint8_t>& s, int j) { return uint32_t(s[size_t(g + j)]); };
      EXPECT_EQ(at(11), byte(pos % 2 ? k.d : k.c, blk + pos / 2));
      EXPECT_EQ(at(12), byte(pos % 2 ? k.d : k.c, blk + 8 + pos / 2));
      // Word j of the products: bytes 2 j and 2 j + 1.
      const int j = l / 2;
      // The bytes of c count as unsigned and those of d as signed. The sum can pass the word
      // range, as 2 * 255 * 127 = 64770 does, and is then held at 32767.
      const int64_t madd = int64_t(byte(k.c, 2 * j)) * int8_t(byte(k.d, 2 * j)) +
                           int64_t(byte(k.c, 2 * j + 1)) * int8_t(byte(k.d, 2 * j + 1));
      const uint16_t mw = uint16_t(satS16(madd));
      // The words were stored as bytes, low byte first, so even positions hold the low half.
      EXPECT_EQ(at(13), l % 2 ? uint32_t(mw >> 8) : uint32_t(mw & 0xFF));
      // narrowU8(hi, lo) of the widened bytes: the halves swapped.
      EXPECT_EQ(at(14), byte(k.c, (l + Q / 2) % Q));
      // packU8(lo, d as words): block k holds lo's block k, then d's.
      const int q = pos < 8 ? blk / 2 + pos : blk / 2 + pos - 8;
      // Two bytes of d form one word, low byte first, read as signed. Negative words therefore
      // pack to 0 and those above 255 to 255.
      const int64_t dw = int16_t(uint16_t(byte(k.d, 2 * q) | (byte(k.d, 2 * q + 1) << 8)));
      EXPECT_EQ(at(15), pos < 8 ? byte(k.c, q) : uint32_t(std::clamp<int64_t>(dw, 0, 255)));
    }
    const int m = M - 3, q = Q - 5;
    // The elements before and after the partial store must keep their fill, and the full store
    // further on must show zeros from lane m up.
    EXPECT_EQ(partialWords[0], 0xAAAA);
    for (int l = 0; l < m; ++l) EXPECT_EQ(partialWords[size_t(1 + l)], a[size_t(l)]);
    EXPECT_EQ(partialWords[size_t(1 + m)], 0xAAAA) << "written past the first lanes";
    for (int l = 0; l < M; ++l) EXPECT_EQ(partialWords[size_t(M + 8 + l)], l < m ? a[size_t(l)] : 0);
    EXPECT_EQ(partialBytes[0], 0xAA);
    for (int l = 0; l < q; ++l) EXPECT_EQ(partialBytes[size_t(1 + l)], k.c[size_t(l)]);
    EXPECT_EQ(partialBytes[size_t(1 + q)], 0xAA) << "written past the first lanes";
    for (int l = 0; l < Q; ++l) EXPECT_EQ(partialBytes[size_t(Q + 8 + l)], l < q ? k.c[size_t(l)] : 0);
    for (int l = 0; l < m; ++l) EXPECT_EQ(narrowPartial[size_t(1 + l)], k.c[size_t(l)]);
    EXPECT_EQ(narrowPartial[size_t(1 + m)], 0xAA) << "written past the first lanes";
  }
}

// The cap reaches the kernel: each width, and 0 for the scalar form.
TEST(VectorLanes, TheCapChoosesTheWidthThatRuns) {
  LaneWidthCap cap;
  // A second kernel with a lower limit of its own, to show that the narrower of the cap and the
  // kernel's limit decides.
  const Simd::LaneKernelOf<256> narrow("lane type test, 256 at most");
  for (int bits : {0, 128, 256, 512}) {
    Simd::limitLaneBits(bits);
    // The cap can't raise the width above what the processor offers: a cap of 512 on a 256-bit
    // machine gives 256.
    const int want = std::min(bits, Simd::offeredLaneBits());
    EXPECT_EQ(Simd::laneBits(), want);
    // The second lambda is the scalar form, which runs at width 0 and reports 0.
    const int ran = Simd::runLanes(
        narrow, [](auto w) TAVRO_LANES { return w.kBits; }, [] { return 0; });
    EXPECT_EQ(ran, std::min(want, 256));
    EXPECT_EQ(narrow.lastRun(), std::min(want, 256));
    // Without a scalar form 0 runs the 128-bit lanes.
    EXPECT_EQ(Simd::runLanes(kProbe, [](auto w) TAVRO_LANES { return w.kBits; }), std::max(want, 128));
  }
  // The list must contain the kernel made in this test. It is looked up by address, so another
  // kernel with the same name would not do.
  const auto all = Simd::laneKernels();
  EXPECT_NE(std::find(all.begin(), all.end(), &narrow), all.end());
}

}  // namespace
