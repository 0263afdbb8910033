// The lane type at each width the processor offers, operation by operation,
// against the scalar operation each is named after, bit for bit: edge values
// (signed zeros, NaNs of both signs, infinities, subnormals, the largest
// float, halves) in every lane position, paired with each other.

#include "storage/VectorLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

namespace Simd = Tavro::DataStorage::Simd;

const Simd::LaneKernelOf<512> kProbe("lane type test");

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
  std::vector<float> sum, difference, product, quotient, root, least, most, magnitude, chosen, fromDouble;
  std::vector<int32_t> less, lessEqual, greater, greaterEqual, equal, unequal, orderedBoth, sign, truncated, rounded,
      bitsOfMask;
};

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
      subtractFromDouble(6.283185307179586, x).store(&r.fromDouble[i]);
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
      r.bitsOfMask[i] = (x < y).bits();
    }
    return w.kBits;
  });
}

// The widths to try: 128 and those above it the processor offers.
std::vector<int> widths() {
  std::vector<int> w;
  for (int bits : {128, 256, 512})
    if (bits <= Simd::offeredLaneBits()) w.push_back(bits);
  return w;
}

struct LaneWidthCap {
  ~LaneWidthCap() { Simd::limitLaneBits(512); }
};

int32_t truncatedRule(float x) {
  // Out of range and NaN: the integer indefinite value.
  if (!(x > -2147483904.0f && x < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return int32_t(x);
}

int32_t roundedRule(float x) {
  if (!(x >= -2147483648.0f && x < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return int32_t(std::nearbyint(x));
}

TEST(VectorLanes, EveryOperationIsItsScalarOperationInEveryLane) {
  LaneWidthCap cap;
  const std::vector<float> values = edgeValues();
  // Every pair of values, each in every lane position in turn.
  std::vector<float> a, b;
  for (float x : values)
    for (float y : values) a.push_back(x), b.push_back(y);
  while (a.size() % 16) a.push_back(1.0f), b.push_back(2.0f);
  for (int bits : widths()) {
    SCOPED_TRACE(testing::Message() << bits << "-bit lanes");
    Results r;
    EXPECT_EQ(runAll(bits, a, b, r), bits);
    EXPECT_EQ(kProbe.lastRun(), bits);
    const int lanes = bits / 32;
    for (size_t i = 0; i < a.size(); ++i) {
      const float x = a[i], y = b[i];
      SCOPED_TRACE(testing::Message() << "a " << x << " (" << std::hex << bitsOf(x) << ") b " << y << " (" << bitsOf(y)
                                      << ")" << std::dec << " lane " << i % size_t(lanes));
      // NaN results: any NaN of the operation's sign rules; compared as NaN.
      auto same = [](float got, float want) {
        return (std::isnan(got) && std::isnan(want)) || bitsOf(got) == bitsOf(want);
      };
      EXPECT_TRUE(same(r.sum[i], x + y));
      EXPECT_TRUE(same(r.difference[i], x - y));
      EXPECT_TRUE(same(r.product[i], x * y));
      EXPECT_TRUE(same(r.quotient[i], x / y));
      EXPECT_TRUE(same(r.root[i], std::sqrt(x)));
      EXPECT_EQ(bitsOf(r.least[i]), bitsOf(std::min(x, y)));
      EXPECT_EQ(bitsOf(r.most[i]), bitsOf(std::max(x, y)));
      EXPECT_EQ(bitsOf(r.magnitude[i]), bitsOf(x) & 0x7FFFFFFFu);
      EXPECT_EQ(bitsOf(r.chosen[i]), bitsOf(x < y ? x : y));
      EXPECT_TRUE(same(r.fromDouble[i], float(6.283185307179586 - double(x))));
      EXPECT_EQ(r.less[i], x < y);
      EXPECT_EQ(r.lessEqual[i], x <= y);
      EXPECT_EQ(r.greater[i], x > y);
      EXPECT_EQ(r.greaterEqual[i], x >= y);
      EXPECT_EQ(r.equal[i], x == y);
      EXPECT_EQ(r.unequal[i], x != y);
      EXPECT_EQ(r.orderedBoth[i], !std::isnan(x) && !std::isnan(y));
      EXPECT_EQ(r.sign[i], int32_t(bitsOf(x) >> 31));
      EXPECT_EQ(r.truncated[i], truncatedRule(x));
      EXPECT_EQ(r.rounded[i], roundedRule(x));
      if (i % size_t(lanes) == 0) {
        int want = 0;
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
        Simd::divideByConstant<0xD1B71759u, 45>(a).store(&quotient[size_t(i)]);
        min(a, b).store(&least[size_t(i)]);
        max(a, b).store(&most[size_t(i)]);
        select(a == b, one, none).store(&equal[size_t(i)]);
        select(a > b, one, none).store(&greater[size_t(i)]);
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
        for (int k = 0; k < 4; ++k) r[k] = toFloats(I::ramp(100 * k + i));
        transposeQuads(r[0], r[1], r[2], r[3]);
        for (int k = 0; k < 4; ++k) r[k].store(&rows[size_t(4 * i + k * L)]);
        // L quads (q, q + 0.25, q + 0.5, q + 0.75) into four columns.
        Simd::Floats<4> quads[16];
        for (int l = 0; l < L; ++l) {
          const float q = float(i + l);
          quads[l] = Simd::Floats<4>::set(q, q + 0.25f, q + 0.5f, q + 0.75f);
        }
        F c[4];
        fromQuads(quads, c[0], c[1], c[2], c[3]);
        for (int k = 0; k < 4; ++k) c[k].store(&columns[size_t(4 * i + k * L)]);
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
      if (i % L == 0) {
        EXPECT_EQ(first[s], i + 5);
      }
      EXPECT_EQ(even[s], float(2 * i) + 0.5f);
      EXPECT_EQ(odd[s], float(2 * i + 1) + 0.5f);
      EXPECT_EQ(gathered[s], table[size_t(at[s])]);
    }
    for (int g = 0; g < n; g += L)
      for (int k = 0; k < 4; ++k)
        for (int l = 0; l < L; ++l) {
          // Row k of the result, lane l: quarter l / 4 of row l % 4, element k.
          EXPECT_EQ(rows[size_t(4 * g + k * L + l)], float(100 * (l % 4) + g + (l / 4) * 4 + k))
              << "transpose, group " << g << " row " << k << " lane " << l;
          EXPECT_EQ(columns[size_t(4 * g + k * L + l)], float(g + l) + 0.25f * float(k))
              << "quads, group " << g << " column " << k << " lane " << l;
        }
    for (int l = 0; l < L - 1; ++l) EXPECT_EQ(partial[size_t(l)], float(1 + l));
    for (int l = L - 1; l <= n; ++l) EXPECT_EQ(partial[size_t(l)], -1.0f) << "written past the first lanes";
  }
}

// The cap reaches the kernel: each width, and 0 for the scalar form.
TEST(VectorLanes, TheCapChoosesTheWidthThatRuns) {
  LaneWidthCap cap;
  const Simd::LaneKernelOf<256> narrow("lane type test, 256 at most");
  for (int bits : {0, 128, 256, 512}) {
    Simd::limitLaneBits(bits);
    const int want = std::min(bits, Simd::offeredLaneBits());
    EXPECT_EQ(Simd::laneBits(), want);
    const int ran = Simd::runLanes(
        narrow, [](auto w) TAVRO_LANES { return w.kBits; }, [] { return 0; });
    EXPECT_EQ(ran, std::min(want, 256));
    EXPECT_EQ(narrow.lastRun(), std::min(want, 256));
    // Without a scalar form 0 runs the 128-bit lanes.
    EXPECT_EQ(Simd::runLanes(kProbe, [](auto w) TAVRO_LANES { return w.kBits; }), std::max(want, 128));
  }
  const auto all = Simd::laneKernels();
  EXPECT_NE(std::find(all.begin(), all.end(), &narrow), all.end());
}

}  // namespace
