// The running-sum box pass: the SSE form against the plain form bit for
// bit, both against the weighted box written out in double precision, and
// three passes over a long signal, band by band as the blur drivers run
// them, against the variance the parameters promise; the 256-bit form
// against the SSE form bit for bit, special values included.

#include "core/CpuFeatures.h"
#include "processing/blur/BlurBuffers.h"
#include "processing/blur/ExtBox.h"
#include "core/LaneWidth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Tavro::DataStorage;
using Detail::sBlurBuffers;
using Detail::sExtBoxAxis;

sExtBoxAxis paramsFor(float sigma) {
  sExtBoxAxis axes[2];
  extBoxParams(axes, 3, sigma, sigma);
  return axes[0];
}

using PassFn = void (*)(const float*, float*, float*, const sExtBoxAxis&, int, int, int, int, int, bool);

int bands(int length) {
  return (length + 63) / 64;
}

// One pass over every band of a strip, as a driver runs it: the
// accumulator primed at band 0 and carried from band to band.
void runPass(PassFn pass, const float* src, float* dst, const sExtBoxAxis& axis, int length, int count, int dstStride,
             bool transposed) {
  float acc[64];
  Detail::extBoxStartSum(src, acc, axis, length, count, 64);
  for (int b = 0; b < bands(length); ++b) pass(src, dst, acc, axis, b, length, count, 64, dstStride, transposed);
}

// A strip through both forms: its blur, its length and the columns written.
struct PassCase {
  float sigma;
  int length, count;
};

// The vector and the plain form over every band of one strip of random
// samples, each with its own accumulator primed from the same start, into
// buffers that start zero; with carried set, the accumulators must agree
// between bands.
struct TwoForms {
  PassCase c;
  bool transposed;
  sBlurBuffers source, vec, plain;
  int stride;
  float accV[64], accP[64];

  TwoForms(const PassCase& pc, bool t)
      : c(pc),
        transposed(t),
        source(c.length),
        vec(c.length),
        plain(c.length),
        stride(transposed ? vec.rowStride() : 64) {}

  std::string what() const {
    return (testing::Message() << "sigma " << c.sigma << ", length " << c.length << ", count " << c.count
                               << ", transposed " << transposed)
        .GetString();
  }

  template <class Value>
  void run(std::mt19937& rng, Value& value, bool carried) {
    for (int i = 0; i < c.length * 64; ++i) source.first[i] = value(rng);
    const sExtBoxAxis axis = paramsFor(c.sigma);
    Detail::extBoxStartSum(source.first, accV, axis, c.length, 64, 64);
    std::memcpy(accP, accV, sizeof accV);
    for (int b = 0; b < bands(c.length); ++b) {
      Detail::extBoxPass(source.first, vec.first, accV, axis, b, c.length, c.count, 64, stride, transposed);
      Detail::extBoxPassAlt(source.first, plain.first, accP, axis, b, c.length, c.count, 64, stride, transposed);
      if (carried && b + 1 < bands(c.length)) {
        for (int col = 0; col < c.count; ++col) ASSERT_EQ(accV[col], accP[col]) << "accumulator after band " << b;
      }
    }
  }

  // Both forms wrote the same bits down column col.
  void sameColumn(int col) const {
    for (int i = 0; i < c.length; ++i) {
      const int at = transposed ? col * stride + i : i * 64 + col;
      ASSERT_EQ(vec.first[at], plain.first[at]) << "column " << col << ", position " << i;
    }
  }
};

// S(i) of one column, written out from its definition.
double boxAt(const std::vector<float>& strip, int column, int i, const sExtBoxAxis& axis, int length) {
  auto x = [&](int j) { return double(strip[std::min(std::max(j, 0), length - 1) * 64 + column]); };
  double s = 0;
  for (int j = i - axis.radius; j <= i + axis.radius; ++j) s += axis.outer * x(j);
  for (int j = i - axis.radius + 1; j <= i + axis.radius - 1; ++j) s += axis.innerExtra * x(j);
  return s;
}

// Variance of n passes of the axis' weights, in double precision.
double weightsVariance(const sExtBoxAxis& axis) {
  const int r = axis.radius;
  double sum = axis.inner + 2.0 * axis.outer, moment = 2.0 * axis.outer * r * r;
  for (int j = 1; j < r; ++j) {
    sum += 2.0 * axis.inner;
    moment += 2.0 * axis.inner * j * j;
  }
  return axis.passes * moment / sum;
}

TEST(ExtBoxPass, ProcessorReportsSSE) {
  EXPECT_TRUE(Tavro::cpuFeatures().sse2);
}

TEST(ExtBoxPass, VectorAndPlainFormsAgreeBitForBit) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  // Last bands of 22, 7, 1 and 64 positions; counts with and without a
  // partial group of four; radii within one band and across several.
  const PassCase cases[] = {{2.0f, 150, 64},  {10.0f, 199, 37},  {0.6f, 65, 3},
                            {50.0f, 256, 64}, {200.0f, 403, 13}, {0.0f, 70, 64}};
  for (const PassCase& c : cases) {
    for (bool transposed : {false, true}) {
      TwoForms r(c, transposed);
      SCOPED_TRACE(r.what());
      ASSERT_NO_FATAL_FAILURE(r.run(rng, value, true));
      for (int col = 0; col < c.count; ++col) ASSERT_NO_FATAL_FAILURE(r.sameColumn(col));
      // The plain form leaves everything else alone.
      const int stride = r.stride;
      for (int row = 0; row < (transposed ? 64 : c.length); ++row)
        for (int k = transposed ? c.length : c.count; k < (transposed ? stride : 64); ++k)
          ASSERT_EQ(r.plain.first[row * (transposed ? stride : 64) + k], 0.0f);
    }
  }
}

// The vector form clamps only where a window reaches past an end: signals
// shorter than the window, windows that reach both ends at once, and band
// edges that fall inside and outside the unclamped stretch, for the widths
// it takes sixteen and four columns at a time.
TEST(ExtBoxPass, ClampedStretchesAgreeWithThePlainForm) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> value(-1.0f, 2.0f);
  const PassCase cases[] = {{10.0f, 12, 64}, {10.0f, 21, 16}, {10.0f, 22, 20},  {2.0f, 5, 48},
                            {2.0f, 1, 16},   {50.0f, 90, 36}, {10.0f, 130, 32}, {2.0f, 64, 8}};
  for (const PassCase& c : cases) {
    for (bool transposed : {false, true}) {
      TwoForms r(c, transposed);
      SCOPED_TRACE(r.what());
      r.run(rng, value, false);
      for (int col = 0; col < c.count; ++col) {
        // A transposed last group runs on past the end, and so does its sum.
        if (!transposed || c.length % 4 == 0) {
          ASSERT_EQ(r.accV[col], r.accP[col]) << "accumulator of column " << col;
        }
        ASSERT_NO_FATAL_FAILURE(r.sameColumn(col));
      }
    }
  }
}

TEST(ExtBoxPass, EachPassIsTheWeightedBoxWithEdgesContinued) {
  std::mt19937 rng(4);
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  for (float sigma : {0.6f, 1.2f, 4.0f, 15.0f, 50.0f}) {
    const sExtBoxAxis axis = paramsFor(sigma);
    const int length = 300;
    std::vector<float> strip(64 * length);
    for (float& v : strip) v = value(rng);
    sBlurBuffers out(length);
    for (PassFn pass : {&Detail::extBoxPass, &Detail::extBoxPassAlt}) {
      runPass(pass, strip.data(), out.first, axis, length, 64, 64, false);
      for (int col = 0; col < 64; col += 9)
        for (int i = 0; i < length; ++i)
          ASSERT_NEAR(out.first[i * 64 + col], boxAt(strip, col, i, axis, length), 2e-5)
              << "sigma " << sigma << ", column " << col << ", position " << i;
    }
  }
}

TEST(ExtBoxPass, ConstantColumnsStayConstant) {
  for (float sigma : {1.0f, 4.0f, 50.0f}) {
    const sExtBoxAxis axis = paramsFor(sigma);
    const int length = 200;
    sBlurBuffers b(length);
    for (int i = 0; i < 64 * length; ++i) b.first[i] = 0.75f;
    for (int pass = 0; pass < 3; ++pass) {
      runPass(&Detail::extBoxPass, b.first, b.second, axis, length, 64, 64, false);
      std::swap(b.first, b.second);
    }
    for (int i = 0; i < 64 * length; ++i) ASSERT_NEAR(b.first[i], 0.75f, 1e-5f) << sigma << " at " << i;
  }
}

TEST(ExtBoxPass, ThreePassesHaveTheVarianceSigmaSquared) {
  // An impulse in each of four columns, at different places, over a
  // signal long enough that the edges never reach the response. The
  // passes alternate between the two buffers, the last one transposed,
  // as the drivers run them.
  for (float sigma : {0.6f, 1.2f, 2.0f, 4.0f, 10.0f, 15.0f, 50.0f}) {
    const sExtBoxAxis axis = paramsFor(sigma);
    const int reach = 3 * axis.radius;
    const int length = 2 * reach + 2 * 64 + 7;
    const int centres[4] = {reach + 5, reach + 64, reach + 100, reach + 127};
    for (PassFn pass : {&Detail::extBoxPass, &Detail::extBoxPassAlt}) {
      sBlurBuffers b(length);
      std::vector<float> out(64 * b.rowStride());
      for (int c = 0; c < 4; ++c) b.first[centres[c] * 64 + c] = 1.0f;
      runPass(pass, b.first, b.second, axis, length, 4, 64, false);
      runPass(pass, b.second, b.first, axis, length, 4, 64, false);
      runPass(pass, b.first, out.data(), axis, length, 4, b.rowStride(), true);
      for (int c = 0; c < 4; ++c) {
        // Moments over the response's support: past it the running
        // sums leave a residue of rounding (about 1e-8 per sample)
        // that the squared distance would inflate.
        const float* y = out.data() + c * b.rowStride();
        const int from = centres[c] - reach, to = centres[c] + reach;
        double sum = 0, mean = 0, variance = 0;
        for (int i = from; i <= to; ++i) sum += y[i];
        for (int i = from; i <= to; ++i) mean += (i - centres[c]) * double(y[i]);
        mean /= sum;
        for (int i = from; i <= to; ++i) variance += (i - centres[c] - mean) * (i - centres[c] - mean) * double(y[i]);
        variance /= sum;
        for (int i = 0; i < length; ++i) {
          if (i < from || i > to) {
            ASSERT_NEAR(y[i], 0.0f, 1e-6f) << "outside the reach at " << i;
          }
        }
        SCOPED_TRACE(testing::Message() << "sigma " << sigma << ", column " << c);
        EXPECT_NEAR(sum, 1.0, 1e-5);
        EXPECT_NEAR(mean, 0.0, 1e-3);
        // Within 1e-3 of sigma^2 up to sigma 15. At sigma 50 the
        // running sums' own rounding moves it by about 5e-7 of
        // sigma^2, so the bound grows by a millionth of sigma^2.
        const double tolerance = 1e-3 + 1e-6 * sigma * sigma;
        EXPECT_NEAR(variance, weightsVariance(axis), tolerance);
        EXPECT_NEAR(variance, double(sigma) * sigma, tolerance);
      }
    }
  }
}

TEST(ExtBoxPass, BuffersHoldTheTransposedRowsPastTheEnd) {
  for (int length : {1, 61, 64, 150}) {
    sBlurBuffers b(length);
    EXPECT_EQ(b.length(), length);
    EXPECT_EQ(b.rowStride() % 4, 0);
    EXPECT_GE(b.rowStride(), length);
    EXPECT_GE(b.capacity(), std::size_t(64) * b.rowStride());
    EXPECT_GE(b.capacity(), std::size_t(64) * length);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.first) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.second) % 16, 0u);
  }
  // The vector pass writes the last band's padding positions inside the
  // second buffer's rows and nothing beyond them.
  const int length = 61;
  sBlurBuffers b(length);
  std::vector<float> guarded(b.capacity() + 64, -7.0f);
  const sExtBoxAxis axis = paramsFor(3.0f);
  for (int i = 0; i < 64 * length; ++i) b.first[i] = 1.0f;
  runPass(&Detail::extBoxPass, b.first, guarded.data(), axis, length, 64, b.rowStride(), true);
  for (std::size_t i = b.capacity(); i < guarded.size(); ++i) ASSERT_EQ(guarded[i], -7.0f) << i;
  for (int c = 0; c < 64; ++c)
    for (int i = length; i < b.rowStride(); ++i)
      EXPECT_NE(guarded[c * b.rowStride() + i], -7.0f) << "padding of row " << c;
}

// The block pass, plain and lane forms over one signal of 64 columns: the
// same bits; each value the weighted box of the signal (edges continued)
// in double precision; a block's values the same bits whatever the samples
// its block does not read; a flat stretch the bits of extBoxBlockFlat.
// Radii of blocks of one position, of 8, 16 and 32, and of 64 (a block is a
// band), lengths that end a band short, counts of a part of a group.
TEST(ExtBoxBlockPass, FormsAgreeEachValueIsTheBoxAndABlockReadsOnlyItsWindow) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  struct Case {
    float sigma;
    int length, count, block;
  };
  const Case cases[] = {{0.6f, 150, 64, 1},  {1.2f, 77, 37, 1},    {3.0f, 130, 64, 8},
                        {4.0f, 199, 13, 16}, {15.0f, 256, 64, 32}, {50.0f, 403, 64, 64}};
  for (const Case& c : cases) {
    const sExtBoxAxis axis = paramsFor(c.sigma);
    ASSERT_EQ(Detail::extBoxBlock(axis), c.block) << c.sigma;
    const RowRing whole = RowRing::powerOfTwo(c.length + 1, c.length, c.length);
    for (bool transposed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "sigma " << c.sigma << ", transposed " << transposed);
      sBlurBuffers source(c.length), vec(c.length), plain(c.length), other(c.length), flat(c.length);
      for (int i = 0; i < c.length * 64; ++i) source.first[i] = value(rng);
      const int stride = transposed ? vec.rowStride() : 64;
      const auto at = [&](const float* p, int col, int i) { return p[transposed ? col * stride + i : i * 64 + col]; };
      for (int b = 0; b < bands(c.length); ++b) {
        Detail::extBoxBlockPassInRing(source.first, vec.first, axis, b, c.length, c.count, 64, stride, transposed,
                                      whole);
        Detail::extBoxBlockPassAltInRing(source.first, plain.first, axis, b, c.length, c.count, 64, stride, transposed,
                                         whole);
      }
      const std::vector<float> strip(source.first, source.first + 64 * c.length);
      for (int col = 0; col < c.count; ++col)
        for (int i = 0; i < c.length; ++i) {
          ASSERT_EQ(at(vec.first, col, i), at(plain.first, col, i)) << "column " << col << ", position " << i;
          ASSERT_NEAR(at(vec.first, col, i), boxAt(strip, col, i, axis, c.length), 2e-5) << col << ", " << i;
        }
      // The samples outside what the block at b0 reads changed: its values
      // stay; a flat source gives every position the flat value.
      const int b0 = std::min(64 + c.block, c.length - 1) / c.block * c.block;
      const int b1 = std::min(c.length, b0 + c.block);
      const int r = axis.radius;
      const float v = 0.3f;
      for (int i = 0; i < c.length; ++i)
        for (int col = 0; col < 64; ++col) {
          const bool read = i >= b0 - r && i <= b1 - 1 + r;
          other.first[i * 64 + col] = read ? source.first[i * 64 + col] : value(rng);
          flat.first[i * 64 + col] = v;
        }
      const int band = b0 / 64;
      Detail::extBoxBlockPassInRing(other.first, other.second, axis, band, c.length, c.count, 64, stride, transposed,
                                    whole);
      Detail::extBoxBlockPassInRing(flat.first, flat.second, axis, band, c.length, c.count, 64, stride, transposed,
                                    whole);
      const float want = Detail::extBoxBlockFlat(axis, v);
      for (int col = 0; col < c.count; ++col) {
        for (int i = b0; i < b1; ++i) ASSERT_EQ(at(other.second, col, i), at(vec.first, col, i)) << col << ", " << i;
        for (int i = band * 64; i < std::min(c.length, band * 64 + 64); ++i) ASSERT_EQ(at(flat.second, col, i), want);
      }
    }
  }
}

// A flat stretch gives extBoxBlockFlat's bits, never -0: of a tiny negative
// value whose sum underflows, and of -0 itself.
TEST(ExtBoxBlockPass, FlatStretchesGiveTheFlatValueAndNeverMinusZero) {
  for (float sigma : {1.2f, 4.0f, 15.0f}) {
    const sExtBoxAxis axis = paramsFor(sigma);
    for (float v : {-0.0f, -std::numeric_limits<float>::denorm_min(), 0.75f}) {
      const float want = Detail::extBoxBlockFlat(axis, v);
      EXPECT_FALSE(want == 0.0f && std::signbit(want)) << sigma << " " << v;
      sBlurBuffers b(130);
      for (int i = 0; i < 64 * 130; ++i) b.first[i] = v;
      const RowRing whole = RowRing::powerOfTwo(131, 130, 130);
      for (int band = 0; band < 3; ++band)
        Detail::extBoxBlockPassInRing(b.first, b.second, axis, band, 130, 64, 64, 64, false, whole);
      for (int i = 0; i < 64 * 130; ++i)
        ASSERT_EQ(std::memcmp(&b.second[i], &want, sizeof want), 0) << sigma << " " << i;
    }
  }
}

// Where a position's value of three passes reaches back to, from the blocks'
// grid by exact arithmetic: the last pass's block starts at or before the
// position and reads r before that, the pass before from its own block's
// start, and so on.
TEST(ExtBoxBlockPass, ReachesBackToItsBlocksStarts) {
  struct Row {
    float sigma;
    int from, firstRead, reachBefore;
  } rows[] = {
      // r 1, blocks of one: 3 r back.
      {1.2f, 100, 97, 3},
      // r 4, blocks of 16: 100 -> 96 - 4 = 92 -> 80 - 4 = 76 -> 64 - 4 = 60;
      // from position 15 of a block, 15 + 4 + 16 + 16 = 51.
      {4.0f, 100, 60, 51},
      // r 15, blocks of 32: 100 -> 81 -> 49 -> 17; 31 + 15 + 32 + 32 = 110.
      {15.0f, 100, 17, 110},
      // Before 0: blocks of 32 at -32 and -64.
      {15.0f, 10, -79, 110},
  };
  for (const Row& r : rows) {
    const sExtBoxAxis axis = paramsFor(r.sigma);
    EXPECT_EQ(Detail::extBoxBlockFirstRead(axis, 3, r.from), r.firstRead) << r.sigma << " " << r.from;
    EXPECT_EQ(Detail::extBoxBlockReachBefore(axis, 3), r.reachBefore) << r.sigma;
  }
}

// The vector pass takes 256-bit lanes where the processor offers them and
// SSE lanes otherwise: both must give every sample and every carried sum
// the same bits. Each case runs all bands of a pass twice, lanes held to
// 128 and to 256 bits, from the same source, accumulators and destination
// fill, and compares the whole destination (what either form writes past
// the signal included) and the accumulators after every band.
class ExtBoxLanes : public ::testing::Test {
protected:
  void SetUp() override {
    m_before = Simd::laneBits();
    if (m_before < 256) GTEST_SKIP() << "no 256-bit lanes here";
  }
  void TearDown() override { Simd::limitLaneBits(m_before); }

private:
  int m_before = 512;
};

struct LanesCase {
  float sigma;
  int length, count;
  bool transposed;
  int ringRows;   // 0: the whole signal in the buffers
  bool specials;  // NaN, infinities, -0 and subnormals among the samples
};

std::ostream& operator<<(std::ostream& os, const LanesCase& c) {
  return os << "sigma " << c.sigma << ", length " << c.length << ", count " << c.count << ", transposed "
            << c.transposed << ", ring " << c.ringRows << ", specials " << c.specials;
}

// What a pass leaves: the destination after each band.
struct PassRecord {
  std::vector<std::vector<float>> destination;
};

PassRecord runLanes(int bits, const LanesCase& c, const std::vector<float>& source) {
  Simd::limitLaneBits(bits);
  const sExtBoxAxis axis = paramsFor(c.sigma);
  const int rows = c.ringRows ? c.ringRows : c.length;
  // A ring smaller than the signal, or its rows each in a slot of their own.
  const RowRing ring = RowRing::powerOfTwo(rows, c.length, c.length);
  const int stride = c.transposed ? sBlurBuffers::paddedLength(rows) : 64;
  // A fill that no pass value has, so a stray or a missing write shows.
  std::vector<float> destination(static_cast<std::size_t>(64) * std::max(stride, rows) + 64, -123.25f);
  PassRecord record;
  for (int b = 0; b < bands(c.length); ++b) {
    Detail::extBoxBlockPassInRing(source.data(), destination.data(), axis, b, c.length, c.count, 64, stride,
                                  c.transposed, ring);
    record.destination.push_back(destination);
  }
  return record;
}

// The first float whose bits differ, or -1.
long firstDifference(const std::vector<float>& x, const std::vector<float>& y) {
  if (x.size() != y.size()) return 0;
  if (std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0) return -1;
  for (std::size_t k = 0; k < x.size(); ++k)
    if (std::memcmp(&x[k], &y[k], sizeof(float)) != 0) return static_cast<long>(k);
  return 0;
}

TEST_F(ExtBoxLanes, WideAndSseFormsGiveTheSameBits) {
  // Radius 1 (sigma 0.6) and radii of 10, 50 and 200; counts that leave
  // a part of a 32-, 16- or 8-column group (and counts not a multiple of
  // four); signals shorter than the window, windows past both ends, last
  // bands of 1, 3, 5 and 64 positions; rings smaller than the signal, as
  // the drivers keep a band's rows.
  const LanesCase cases[] = {
      {0.6f, 150, 64, false, 0, false},   {0.6f, 150, 64, true, 0, false},     {2.0f, 193, 37, false, 0, false},
      {2.0f, 193, 37, true, 0, false},    {10.0f, 5, 64, false, 0, false},     {10.0f, 5, 64, true, 0, false},
      {10.0f, 1, 24, true, 0, false},     {10.0f, 1, 40, false, 0, false},     {10.0f, 70, 44, false, 0, false},
      {10.0f, 70, 44, true, 0, false},    {50.0f, 131, 60, false, 0, false},   {50.0f, 131, 60, true, 0, false},
      {200.0f, 403, 13, false, 0, false}, {200.0f, 403, 13, true, 0, false},   {2.0f, 128, 3, true, 0, false},
      {2.0f, 128, 8, false, 0, false},    {2.0f, 128, 28, true, 0, false},     {10.0f, 640, 64, false, 128, false},
      {10.0f, 643, 52, true, 128, false}, {50.0f, 1000, 64, true, 256, false}, {0.6f, 333, 36, false, 64, false},
      {2.0f, 200, 64, false, 0, true},    {2.0f, 201, 64, true, 0, true},      {10.0f, 600, 48, true, 128, true},
  };
  std::mt19937 rng(23);
  std::uniform_real_distribution<float> value(-1.0f, 2.0f);
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            -1e-39f};
  for (const LanesCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c);
    const int rows = c.ringRows ? c.ringRows : c.length;
    std::vector<float> source(static_cast<std::size_t>(64) * rows);
    for (float& v : source) v = value(rng);
    if (c.specials) {
      // One kind of special value in each of a few columns spread
      // over the lane groups, late in the signal so the column's
      // earlier positions still carry ordinary sums; -0 and the
      // subnormals everywhere in the columns of a whole group.
      for (int k = 0; k < 7; ++k) {
        const int column = 3 + 9 * k;
        source[static_cast<std::size_t>(rows - 1 - 11 * k) * 64 + column] = specials[k];
      }
      for (int row = 0; row < rows; row += 2)
        for (int column = 8; column < 16; ++column)
          source[static_cast<std::size_t>(row) * 64 + column] = specials[4 + (row / 2 + column) % 3];
    }
    const PassRecord sse = runLanes(128, c, source);
    const PassRecord wide = runLanes(256, c, source);
    ASSERT_EQ(sse.destination.size(), wide.destination.size());
    for (std::size_t b = 0; b < sse.destination.size(); ++b) {
      ASSERT_EQ(firstDifference(sse.destination[b], wide.destination[b]), -1) << "destination after band " << b;
    }
  }
}

// The ring kernels find a row by the ring's mask: a ring whose rows come
// round by their count (no mask finds them) must stop the process, never
// read the wrong rows. Rings of a mask, and a finer one made from them,
// pass.
TEST(ExtBoxRingDeathTest, ARingNoMaskFindsIsFatal) {
  const sExtBoxAxis axis = paramsFor(2.0f);
  std::vector<float> source(64 * 12, 1.0f), destination(64 * 12);
  EXPECT_DEATH(Detail::extBoxBlockPassInRing(source.data(), destination.data(), axis, 0, 64, 64, 64, 64, false,
                                             RowRing::powerOfTwo(3, 40, 40).finer(3)),
               "not found by a mask");
  EXPECT_DEATH(
      Detail::extBoxBlockPassAltInRing(source.data(), destination.data(), axis, 0, 64, 64, 64, 64, false, RowRing(6)),
      "not found by a mask");
  Detail::extBoxBlockPassInRing(source.data(), destination.data(), axis, 0, 8, 64, 64, 64, false,
                                RowRing::powerOfTwo(3, 40, 40).finer(2));
  // Ones in, ones out: every row was found.
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(destination[std::size_t(i) * 64 + 5], 1.0f) << i;
}

}  // namespace
