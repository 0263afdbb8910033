// The gradient fill's row kernels at every lane width the processor allows
// (the cap reaching them through the fill's lane record) against the fill's
// rules written out here: the parameter of each gradient kind, the weights
// of a segment, the pixels' dither draws and the offset of every 16-bit
// quarter of a draw in each of the four channels of a group, the samples
// the mix stores for values around the rounding and clamping edges
// (halves, just below 0, NaN, beyond full scale), and the tests of a run of
// parameters.
#include "document/layers/GradientFillerKernels.h"
#include "core/LaneWidth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {
namespace kernels {

namespace K = Tavro::Document::Private::GradientKernels;

namespace Simd = Tavro::DataStorage::Simd;

const Simd::LaneKernel& rowsRecord() {
  for (const Simd::LaneKernel* k : Simd::laneKernels())
    if (std::string(k->name()) == "gradient fill: rows") return *k;
  throw std::logic_error("no record of the gradient fill's rows");
}

// The level the fill takes under each lane cap the processor allows (0,
// 128, 256, 512 bits), the plain form first. Each is checked against the
// record, which shows the cap reaching the rows held to their widest form
// of 256 bits.
std::vector<K::Level> levels() {
  std::vector<K::Level> v;
  const int saved = Simd::laneBits();
  for (int cap : {0, 128, 256, 512}) {
    if (cap > Simd::offeredLaneBits()) break;
    Simd::limitLaneBits(cap);
    rowsRecord().forget();
    const K::Level lv = K::level();
    const int expect = std::min(cap, 256);
    EXPECT_EQ(rowsRecord().lastRun(), expect) << "cap " << cap;
    EXPECT_EQ(int(lv), expect) << "cap " << cap;
    v.push_back(lv);
  }
  Simd::limitLaneBits(saved);
  return v;
}

// The draws of pixel (x, y) in the group of salt: the key (y in the high
// 32 bits, x in the low) plus salt times 0x9E3779B97F4A7C15, through the
// splitmix64 finaliser.
uint64_t drawOf(int x, int y, uint64_t salt) {
  uint64_t h = ((uint64_t(uint32_t(y)) << 32) | uint32_t(x)) + salt * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

// A segment's weight: u = (t − low) / span (0 when flat), then
// (1 − s)·u + smoothstep(u)·s with the smoothstep u²(3 − 2u) in float.
double weightOf(const K::Weight& k, double t) {
  const double u = k.flat ? 0.0 : (t - k.low) / k.span;
  const float x = float(u);
  const float smooth = x * x * (3.0f - 2.0f * x);
  return k.linear * u + double(smooth) * k.curved;
}

// A float sample: the value rounded to float, clamped to 0..1 (NaN to 0).
float floatSample(double v) {
  const float f = float(v);
  return f > 1.0f ? 1.0f : f > 0.0f ? f : 0.0f;
}

// An integer sample by the fill's rule: the value rounded to float, then
// half away from zero, clamped to 0..full (a NaN to 0).
template <class S>
S roundedSample(double v) {
  constexpr float full = float(std::numeric_limits<S>::max());
  const float f = float(v);
  const float r = f < 0.0f ? f - 0.5f : f + 0.5f;
  if (!(r > 0.0f)) return 0;
  if (r >= full) return std::numeric_limits<S>::max();
  return S(int32_t(r));
}

template <class T>
bool sameArrays(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(T) * a.size()) == 0;
}

// A channel's dither offset: its quarter q of the draw picks step
// ⌊q · 11 / 65536⌋ of 0..10, which moves the sample by (step − 5) / 5 × 0.4,
// each operation rounded to float.
float offsetOf(uint32_t q) {
  const int step = int((uint64_t(q) * 11u) >> 16);
  volatile float f = float(step - 5);
  volatile float fifth = f / 5.0f;
  return fifth * 0.4f;
}

bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(GradientKernels, DitherOffsetOfEveryQuarterInEachChannel) {
  // Draws whose four quarters run through 0..65535 at different phases, so
  // every quarter value meets every channel; a count that is not a multiple
  // of four leaves a tail to the plain loop.
  constexpr int kRun = 61;
  for (K::Level lv : levels()) {
    int wrong = 0;
    for (uint32_t base = 0; base < 65536; base += kRun) {
      uint64_t draws[kRun];
      for (int i = 0; i < kRun; ++i) {
        const uint64_t q = (base + uint32_t(i)) & 0xFFFFu;
        draws[i] = q | ((q ^ 0x5555u) << 16) | ((65535u - q) << 32) | (((q * 40503u) & 0xFFFFu) << 48);
      }
      float out[4 * kRun];
      K::offsets(lv, draws, kRun, out, kRun);
      for (int i = 0; i < kRun; ++i)
        for (int k = 0; k < 4; ++k)
          if (!sameBits(out[k * kRun + i], offsetOf(uint32_t(draws[i] >> (16 * k)) & 0xFFFFu))) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "level " << int(lv);
  }
}

TEST(GradientKernels, MixRoundsHalfAwayAndClampsAtEveryWidth) {
  // Between a stop of 0 and one of 1 the mixed value is the weight itself,
  // in sample units; the dither offset is added, then the sum is rounded
  // to float, rounded half away from zero and clamped to the type's range.
  struct Row {
    double units;
    float dither;
    int u8, u16;
  };
  const Row rows[] = {
      {0.0, 0.0f, 0, 0},           {-0.0, 0.0f, 0, 0},
      {0.49, 0.0f, 0, 0},          {0.5, 0.0f, 1, 1},
      {-0.4, 0.0f, 0, 0},          {-0.5, 0.0f, 0, 0},
      {-0.6, 0.0f, 0, 0},          {-300.0, 0.0f, 0, 0},
      {3.0, 0.0f, 3, 3},           {127.5, 0.0f, 128, 128},
      {127.25, 0.4f, 128, 128},    {127.75, -0.4f, 127, 127},
      {0.25, -0.4f, 0, 0},         {0.0, 0.4f, 0, 0},
      {0.0, -0.4f, 0, 0},          {254.49, 0.0f, 254, 254},
      {254.5, 0.0f, 255, 255},     {255.0, 0.4f, 255, 255},
      {300.0, 0.0f, 255, 300},     {65534.49, 0.0f, 255, 65534},
      {65534.5, 0.0f, 255, 65535}, {65535.4, 0.0f, 255, 65535},
      {70000.0, 0.0f, 255, 65535}, {1e12, 0.0f, 255, 65535},
      {-1e12, 0.0f, 0, 0},
  };
  // Each row at every position of a run longer than two vector groups.
  constexpr int kRun = 19;
  for (K::Level lv : levels()) {
    for (const Row& r : rows) {
      double w[kRun];
      float d[kRun];
      for (int i = 0; i < kRun; ++i) {
        w[i] = r.units;
        d[i] = r.dither;
      }
      uint8_t out8[kRun];
      uint16_t out16[kRun];
      K::mix<uint8_t>(lv, out8, w, d, kRun, 0.0, 1.0);
      K::mix<uint16_t>(lv, out16, w, d, kRun, 0.0, 1.0);
      int wrong8 = 0, wrong16 = 0;
      for (int i = 0; i < kRun; ++i) {
        wrong8 += out8[i] != r.u8;
        wrong16 += out16[i] != r.u16;
      }
      EXPECT_EQ(wrong8, 0) << "level " << int(lv) << " value " << r.units << " dither " << r.dither;
      EXPECT_EQ(wrong16, 0) << "level " << int(lv) << " value " << r.units << " dither " << r.dither;
    }
    // A weight with no value, or an infinite one (whose product with the
    // stop of 0 has none), stores 0 amid neighbours that keep theirs.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {nan, -nan, inf, -inf}) {
      double w[kRun];
      for (int i = 0; i < kRun; ++i) w[i] = i % 3 == 1 ? x : 2.0;
      uint8_t out8[kRun];
      uint16_t out16[kRun];
      K::mix<uint8_t>(lv, out8, w, nullptr, kRun, 0.0, 1.0);
      K::mix<uint16_t>(lv, out16, w, nullptr, kRun, 0.0, 1.0);
      int wrong = 0;
      for (int i = 0; i < kRun; ++i) {
        const int expect = i % 3 == 1 ? 0 : 2;
        wrong += (out8[i] != expect) + (out16[i] != expect);
      }
      EXPECT_EQ(wrong, 0) << "level " << int(lv) << " weight " << x;
    }
  }
}

TEST(GradientKernels, MixOfEveryWidthMatchesTheRuleOverAWeightSweep) {
  // Weights across and beyond 0..1 between stops that are not 0 and full
  // scale, with each dither offset: every width stores the plain form's
  // samples in every type.
  constexpr int kRun = 64 * 4 + 3;
  std::vector<double> w(kRun);
  std::vector<float> d(kRun);
  for (int i = 0; i < kRun; ++i) {
    w[size_t(i)] = -0.1 + 1.2 * double(i) / double(kRun - 1) + 1e-9 * double(i % 7);
    d[size_t(i)] = offsetOf(uint32_t(i) * 6007u & 0xFFFFu);
  }
  auto plain = [&](auto* out, double low, double high) {
    using S = std::remove_pointer_t<decltype(out)>;
    for (int i = 0; i < kRun; ++i)
      out[i] = roundedSample<S>((1.0 - w[size_t(i)]) * low + w[size_t(i)] * high + double(d[size_t(i)]));
  };
  for (K::Level lv : levels()) {
    std::vector<uint8_t> a8(kRun), b8(kRun);
    K::mix<uint8_t>(lv, a8.data(), w.data(), d.data(), kRun, 17.0, 239.0);
    plain(b8.data(), 17.0, 239.0);
    EXPECT_EQ(a8, b8) << "level " << int(lv);
    std::vector<uint16_t> a16(kRun), b16(kRun);
    K::mix<uint16_t>(lv, a16.data(), w.data(), d.data(), kRun, 4112.0, 61423.0);
    plain(b16.data(), 4112.0, 61423.0);
    EXPECT_EQ(a16, b16) << "level " << int(lv);
    std::vector<float> af(kRun), bf(kRun);
    K::mix<float>(lv, af.data(), w.data(), nullptr, kRun, 0.0625, 0.9375);
    for (int i = 0; i < kRun; ++i) bf[size_t(i)] = floatSample((1.0 - w[size_t(i)]) * 0.0625 + w[size_t(i)] * 0.9375);
    EXPECT_EQ(std::memcmp(af.data(), bf.data(), sizeof(float) * kRun), 0) << "level " << int(lv);
  }
}

TEST(GradientKernels, SteadyWeightsAreThoseBoundedOverTheWholeGradient) {
  // Weights of a segment stay steady when every parameter of 0 < t < 1
  // gives a finite weight of at most 2^20: a segment of a few percent with
  // any usual smoothness, not one of a thousandth or an unbounded one.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double low, span, linear, curved;
    bool flat, steady;
  } rows[] = {
      {0.0, 1.0, 0.0, 1.0, false, true},    {0.25, 0.5, 0.5, 0.5, false, true},   {0.0, 0.03125, 0.0, 1.0, false, true},
      {0.5, 0.001, 1.0, 0.0, false, false}, {0.9, 1e-30, 0.0, 1.0, false, false}, {0.3, 0.0, 1.0, 0.0, true, true},
      {inf, 1.0, 1.0, 0.0, false, false},   {0.0, 1.0, nan, 0.0, false, false},   {0.0, 1.0, -99.0, 100.0, false, true},
      {0.0, 0.25, -1e6, 1e6, false, false}, {0.0, -0.5, 1.0, 0.0, false, false},  {0.0, nan, 1.0, 0.0, false, false},
  };
  for (const auto& r : rows) {
    K::Weight k;
    k.low = r.low;
    k.span = r.span;
    k.linear = r.linear;
    k.curved = r.curved;
    k.flat = r.flat;
    EXPECT_EQ(K::steadyWeights(k), r.steady) << r.low << " + " << r.span << " lin " << r.linear << " cur " << r.curved;
  }
}

// Samples of one group of dithered channels by the fill's rules: channel k
// mixes its stops by its weights, adds the offset of quarter k of the
// pixel's draws and is rounded as an integer sample.
template <class S>
struct GroupCase {
  const char* name;
  int channels;
  double low[4], high[4];
  int weights[4];  // which of the two weight rows
  bool steady[4];
};

template <class S>
void checkGroups(const GroupCase<S>* cases, size_t count) {
  constexpr int kRun = 8 * 7 + 5;
  // Weights from two segments whose weights are steady: one over the whole
  // gradient with some smoothness, one of 1/32 from 0.5 whose weights reach
  // several thousand at the ends of the gradient.
  K::Weight segments[2];
  segments[0].low = 0.0;
  segments[0].span = 1.0;
  segments[0].inverse = 1.0;
  segments[0].linear = 0.25;
  segments[0].curved = 0.75;
  segments[1].low = 0.5;
  segments[1].span = 0.03125;
  segments[1].inverse = 32.0;
  segments[1].linear = 0.0;
  segments[1].curved = 1.0;
  std::vector<double> w[2] = {std::vector<double>(kRun), std::vector<double>(kRun)};
  for (int i = 0; i < kRun; ++i) {
    const double t = (double(i) + 0.5) / double(kRun) + 1e-7 * double(i % 5);
    for (int s = 0; s < 2; ++s) w[s][size_t(i)] = weightOf(segments[s], t);
  }
  for (int s = 0; s < 2; ++s) ASSERT_TRUE(K::steadyWeights(segments[s]));
  for (size_t c = 0; c < count; ++c) {
    const GroupCase<S>& g = cases[c];
    for (K::Level lv : levels()) {
      for (int x0 : {0, 3, 1021, -5}) {
        for (int y : {0, 77}) {
          K::DitherChannel ch[4];
          std::vector<S> out[4];
          S* dst[4];
          for (int k = 0; k < g.channels; ++k) {
            ch[k].w = w[g.weights[k]].data();
            ch[k].low = g.low[k];
            ch[k].high = g.high[k];
            ch[k].steady = g.steady[k];
            out[k].assign(kRun, S(0x5A));
            dst[k] = out[k].data();
          }
          uint64_t draws[kRun];
          float offsets[4 * kRun];
          double values[4 * kRun];
          const uint64_t salt = 4;
          K::mixDithered<S>(lv, dst, ch, g.channels, x0, y, salt, kRun, nullptr, draws, offsets, values, kRun);
          int wrong = 0;
          for (int i = 0; i < kRun; ++i) {
            const uint64_t d = drawOf(x0 + i, y, salt);
            for (int k = 0; k < g.channels; ++k) {
              const double wi = w[g.weights[k]][size_t(i)];
              const double v = (1.0 - wi) * g.low[k] + wi * g.high[k];
              const float off = offsetOf(uint32_t(d >> (16 * k)) & 0xFFFFu);
              wrong += out[k][size_t(i)] != roundedSample<S>(v + double(off));
            }
          }
          EXPECT_EQ(wrong, 0) << g.name << " level " << int(lv) << " x0 " << x0 << " y " << y;
        }
      }
    }
  }
}

TEST(GradientKernels, DitheredGroupsOfEveryWidthMatchTheFillRule) {
  // Channels that share their weights and stops (mixed once at the vector
  // widths), channels whose two stops hold one value (filled with it), and
  // channels that look alike but take other weights, at full scale and 0,
  // over runs that start at every phase of the vector groups.
  const GroupCase<uint8_t> cases8[] = {
      {"grey and opaque", 4, {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}, {false, false, false, true}},
      {"four apart", 4, {0, 17, 200, 3}, {255, 239, 9, 250}, {0, 1, 0, 1}, {false, false, false, false}},
      {"shared apart", 4, {10, 0, 10, 7}, {250, 0, 250, 7}, {1, 0, 1, 1}, {false, true, false, true}},
      {"other weights", 3, {0, 0, 0}, {255, 255, 255}, {0, 1, 0}, {false, false, false}},
      {"steady first", 2, {128, 0}, {128, 255}, {1, 1}, {true, false}},
      {"steady ends", 4, {0, 255, 5, 0}, {0, 255, 250, 0}, {0, 1, 1, 0}, {true, true, false, true}},
      {"one", 1, {30}, {220}, {1}, {false}},
  };
  checkGroups(cases8, std::size(cases8));
  const GroupCase<uint16_t> cases16[] = {
      {"grey and opaque", 4, {0, 0, 0, 65535}, {65535, 65535, 65535, 65535}, {0, 0, 0, 1}, {false, false, false, true}},
      {"steady mid and ends",
       4,
       {32768, 0, 1, 65535},
       {32768, 0, 65534, 65535},
       {1, 1, 0, 1},
       {true, true, false, true}},
      {"shared", 3, {4112, 4112, 4112}, {61423, 61423, 61423}, {1, 1, 1}, {false, false, false}},
  };
  checkGroups(cases16, std::size(cases16));
}

TEST(GradientKernels, SpanInverseIsTakenOnlyWhereItIsExact) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double span, inverse;
  } rows[] = {{1.0, 1.0},
              {0.5, 2.0},
              {0.25, 4.0},
              {0.0078125, 128.0},
              {std::ldexp(1.0, -149), std::ldexp(1.0, 149)},
              {0.3, 0.0},
              {0.75, 0.0},
              {double(1.0f - 0.1f), 0.0},
              {0.0, 0.0},
              {-0.5, 0.0},
              {inf, 0.0},
              {std::numeric_limits<double>::quiet_NaN(), 0.0}};
  for (const auto& r : rows) EXPECT_EQ(K::exactInverse(r.span), r.inverse) << r.span;
}

TEST(GradientKernels, WeightsOfEveryWidthMatchTheFormula) {
  // Segments whose span is a power of two (taken by the vector forms as a
  // product with its inverse) and others, with and without smoothness,
  // over parameters inside, at and beyond the segment and some tiny ones.
  constexpr int kRun = 67;
  std::vector<double> t(kRun);
  for (int i = 0; i < kRun; ++i) t[size_t(i)] = -0.05 + 1.1 * double(i) / double(kRun - 1);
  t[5] = 1e-300;
  t[6] = -0.0;
  t[7] = 0.3;
  t[8] = std::nextafter(0.5, 1.0);
  const struct {
    float low, high, s;
  } segments[] = {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.5f},  {0.25f, 0.5f, 0.3f}, {0.5f, 0.5078125f, 1.0f},
                  {0.1f, 0.4f, 0.5f}, {0.2f, 0.95f, 0.0f}, {0.3f, 0.3f, 0.5f}};
  for (const auto& seg : segments) {
    K::Weight k;
    const float span = seg.high - seg.low;
    k.flat = span == 0.0f;
    k.low = double(seg.low);
    k.span = double(span);
    k.linear = 1.0 - double(seg.s);
    k.curved = double(seg.s);
    k.inverse = K::exactInverse(k.span);
    std::vector<double> plain(kRun);
    for (int i = 0; i < kRun; ++i) plain[size_t(i)] = weightOf(k, t[size_t(i)]);
    for (K::Level lv : levels()) {
      std::vector<double> w(kRun);
      K::weights(lv, k, t.data(), kRun, w.data());
      EXPECT_EQ(std::memcmp(w.data(), plain.data(), sizeof(double) * kRun), 0)
          << "level " << int(lv) << " segment " << seg.low << ".." << seg.high;
    }
  }
}

TEST(GradientKernels, StayInCountsTheParametersInsideTheGradientAndTheSegment) {
  // Pixels stay while low < t ≤ high (low taken as at least 0) and t < 1;
  // the first that does not ends the count. Each row's breaking value is
  // put at every position of a run, so that it falls in each lane of the
  // vector groups and in the plain tail.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double belowOne = std::nextafter(1.0, 0.0);
  const struct {
    double low, high, inside, breaking;
  } rows[] = {
      {-inf, inf, 0.5, 1.0},     {-inf, inf, belowOne, 1.0},
      {-inf, inf, 0.5, 0.0},     {-inf, inf, 0.5, -0.0},
      {-inf, inf, 0.5, nan},     {-inf, inf, 0.5, -0.25},
      {-inf, inf, 0.5, 7.0},     {0.25, 0.5, 0.5, std::nextafter(0.5, 1.0)},
      {0.25, 0.5, 0.3, 0.25},    {0.25, 0.5, std::nextafter(0.25, 1.0), 0.2},
      {-inf, 0.75, 0.75, 0.76},  {0.5, 2.0, 0.9, 1.0},
      {0.5, 2.0, belowOne, 1.5},
  };
  constexpr int kRun = 23;
  for (K::Level lv : levels()) {
    for (const auto& r : rows) {
      for (int at = 0; at <= kRun; ++at) {
        double t[kRun];
        for (int i = 0; i < kRun; ++i) t[i] = i == at ? r.breaking : r.inside;
        for (int from : {0, 1, 3}) {
          const int expect = at < from ? kRun - from : at - from;
          EXPECT_EQ(K::stayIn(lv, t, from, kRun, r.low, r.high), expect)
              << "level " << int(lv) << " segment " << r.low << ".." << r.high << " breaking " << r.breaking << " at "
              << at << " from " << from;
        }
      }
    }
    // A segment bound with no value keeps no pixel.
    const double t[8] = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    EXPECT_EQ(K::stayIn(lv, t, 0, 8, -inf, nan), 0) << "level " << int(lv);
  }
}

TEST(GradientKernels, SharedEndOfATileOfParameters) {
  // The end each value takes by itself: the first stop at or below 0, for
  // an infinite value and for one with no value; the last from 1 on; none
  // between. A run of one value takes its end; a different one anywhere in
  // the run (every lane and the plain tail) leaves it without a shared end.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double big = std::numeric_limits<double>::max();
  const struct {
    double t;
    int end;
  } rows[] = {{0.0, 0},
              {-0.0, 0},
              {-3.0, 0},
              {-inf, 0},
              {inf, 0},
              {nan, 0},
              {-nan, 0},
              {1.0, 1},
              {7.5, 1},
              {big, 1},
              {0.5, -1},
              {1e-300, -1},
              {std::nextafter(1.0, 0.0), -1}};
  constexpr int kRun = 4 * 5 + 3;
  for (K::Level lv : levels()) {
    for (const auto& base : rows) {
      double t[kRun];
      for (double& v : t) v = base.t;
      EXPECT_EQ(K::sharedEnd(lv, t, kRun), base.end) << "level " << int(lv) << " t " << base.t;
      for (const auto& other : rows) {
        for (int at = 0; at < kRun; ++at) {
          for (double& v : t) v = base.t;
          t[at] = other.t;
          const int expect = base.end >= 0 && other.end == base.end ? base.end : -1;
          EXPECT_EQ(K::sharedEnd(lv, t, kRun), expect)
              << "level " << int(lv) << " t " << base.t << " with " << other.t << " at " << at;
        }
      }
    }
  }
}

// The parameter of pixel (x, y) by each kind's formula, from the start S,
// the direction D = E / L² and its angle: linear D·(p − S), radial
// |p − S| / L, angle the turn from D to p − S as a fraction of a whole
// turn, reflected |D·(p − S)|, diamond that plus |D × (p − S)|; 1 − t when
// reversed.
double parameterOf(const K::Geometry& g, int x, int y) {
  const double dx = double(x) - g.startX, dy = double(y) - g.startY;
  const double along = dx * g.dir0 + dy * g.dir1;
  double t = 0.0;
  switch (g.type) {
  case 0: t = along; break;
  case 1: t = std::sqrt(dx * dx + dy * dy) / g.length; break;
  case 2:
    t = (std::atan2(dy, dx) - g.angle) / 6.283185307179586;
    if (t < 0.0) t += 1.0;
    break;
  case 3: t = std::fabs(along); break;
  default: t = std::fabs(along) + std::fabs(dx * g.dir1 - dy * g.dir0);
  }
  return g.reverse ? 1.0 - t : t;
}

K::Geometry geometryOf(int type, bool reverse) {
  K::Geometry g;
  g.type = type;
  g.startX = 12.25;
  g.startY = -3.5;
  const double ex = 300.3, ey = -41.7, l2 = ex * ex + ey * ey;
  g.dir0 = ex / l2;
  g.dir1 = ey / l2;
  g.length = std::sqrt(l2);
  g.angle = std::atan2(g.dir1, g.dir0);
  g.reverse = reverse;
  return g;
}

TEST(GradientKernels, ParameterRowsOfEveryKindMatchTheirFormulas) {
  // Runs that start left of the plane and inside it, whose lengths leave
  // tails to the plain loop, on rows above and below the start point; the
  // radial rows also with their draws, and at 128 bits with the draws of
  // the mirror images.
  constexpr int kRun = 45;
  for (K::Level lv : levels())
    for (int type = 0; type <= 4; ++type)
      for (bool reverse : {false, true})
        for (int x0 : {-9, 0, 7})
          for (int y : {-20, 3, 64}) {
            const K::Geometry g = geometryOf(type, reverse);
            std::vector<double> want(kRun), got(kRun);
            for (int i = 0; i < kRun; ++i) want[size_t(i)] = parameterOf(g, x0 + i, y);
            K::parameterRow(lv, g, y, x0, kRun, got.data());
            EXPECT_TRUE(sameArrays(got, want)) << "level " << int(lv) << " kind " << type << " x0 " << x0;
            if (x0 < 0) continue;
            std::vector<uint64_t> draws(kRun), mirror(kRun), wantDraws(kRun), wantMirror(kRun);
            const int sum = 2 * x0 + 100;
            for (int i = 0; i < kRun; ++i) {
              wantDraws[size_t(i)] = drawOf(x0 + i, y, 2);
              wantMirror[size_t(i)] = drawOf(sum - x0 - i, y, 2);
            }
            std::fill(got.begin(), got.end(), -1.0);
            K::parameterDrawsRow(lv, g, y, x0, kRun, got.data(), 2, draws.data());
            EXPECT_TRUE(sameArrays(got, want)) << "level " << int(lv) << " kind " << type << " with draws";
            EXPECT_EQ(draws, wantDraws) << "level " << int(lv) << " kind " << type;
            if (type != 1) continue;
            std::fill(got.begin(), got.end(), -1.0);
            K::parameterMirrorDrawsRow(lv, g, y, x0, kRun, got.data(), 2, draws.data(), sum, mirror.data());
            EXPECT_TRUE(sameArrays(got, want)) << "level " << int(lv) << " with mirror draws";
            EXPECT_EQ(draws, wantDraws) << "level " << int(lv) << " with mirror draws";
            EXPECT_EQ(mirror, wantMirror) << "level " << int(lv);
          }
}

TEST(GradientKernels, DrawsAndMirrorsOfEveryWidthMatchTheHash) {
  // Rows of draws from negative, zero and large x (the lanes take x ≥ 0),
  // on rows of either sign; and runs read back from their mirror images.
  constexpr int kRun = 29;
  for (K::Level lv : levels()) {
    for (int x0 : {-13, 0, 5, 1 << 20})
      for (int y : {-1, 0, 4095})
        for (uint64_t salt : {0u, 1u, 6u}) {
          std::vector<uint64_t> got(kRun), want(kRun);
          for (int i = 0; i < kRun; ++i) want[size_t(i)] = drawOf(x0 + i, y, salt);
          K::draws(lv, x0, y, salt, kRun, got.data());
          EXPECT_EQ(got, want) << "level " << int(lv) << " x0 " << x0 << " y " << y << " salt " << salt;
        }
    std::vector<double> t(kRun);
    std::vector<uint64_t> d(kRun);
    for (int i = 0; i < kRun; ++i) {
      t[size_t(i)] = 0.25 + double(i) / 64.0;
      d[size_t(i)] = drawOf(i, 1, 3);
    }
    for (int n : {0, 1, 2, 5, kRun}) {
      std::vector<double> tBack(size_t(n) + 1, -1.0), tWant(size_t(n) + 1, -1.0);
      std::vector<uint64_t> dBack(size_t(n) + 1, 7u), dWant(size_t(n) + 1, 7u);
      for (int k = 0; k < n; ++k) {
        tWant[size_t(k)] = t[size_t(n - 1 - k)];
        dWant[size_t(k)] = d[size_t(n - 1 - k)];
      }
      K::mirrored(lv, t.data() + (n - 1), n, tBack.data());
      K::mirrored(lv, d.data() + (n - 1), n, dBack.data());
      EXPECT_EQ(tBack, tWant) << "level " << int(lv) << " n " << n;
      EXPECT_EQ(dBack, dWant) << "level " << int(lv) << " n " << n;
    }
  }
}

TEST(GradientKernels, MixKeepsAndTakesValuesAndStoresEveryType) {
  // The values a mix keeps are the mixed values before the offset; a mix of
  // given values adds only the offset; double samples clamp in float as
  // float ones do.
  constexpr int kRun = 8 * 5 + 3;
  std::vector<double> w(kRun);
  std::vector<float> d(kRun);
  for (int i = 0; i < kRun; ++i) {
    w[size_t(i)] = -0.2 + 1.4 * double(i) / double(kRun - 1);
    d[size_t(i)] = offsetOf(uint32_t(i) * 7919u & 0xFFFFu);
  }
  const double low = 13.0, high = 250.0;
  std::vector<double> values(kRun);
  std::vector<uint8_t> want8(kRun), wantGiven(kRun);
  std::vector<double> wantF64(kRun);
  for (int i = 0; i < kRun; ++i) {
    const double wi = w[size_t(i)];
    values[size_t(i)] = (1.0 - wi) * low + wi * high;
    want8[size_t(i)] = roundedSample<uint8_t>(values[size_t(i)] + double(d[size_t(i)]));
    wantGiven[size_t(i)] = roundedSample<uint8_t>(wi * 200.0 + double(d[size_t(i)]));
    wantF64[size_t(i)] = double(floatSample((1.0 - wi) * 0.125 + wi * 0.875));
  }
  for (K::Level lv : levels()) {
    std::vector<uint8_t> got(kRun);
    std::vector<double> kept(kRun, -1.0);
    K::mixKeeping<uint8_t>(lv, got.data(), w.data(), d.data(), kRun, low, high, kept.data());
    EXPECT_EQ(got, want8) << "level " << int(lv);
    EXPECT_TRUE(sameArrays(kept, values)) << "level " << int(lv);
    std::vector<double> given(kRun);
    for (int i = 0; i < kRun; ++i) given[size_t(i)] = w[size_t(i)] * 200.0;
    K::mixGiven<uint8_t>(lv, got.data(), given.data(), d.data(), kRun);
    EXPECT_EQ(got, wantGiven) << "level " << int(lv);
    std::vector<double> f64(kRun);
    K::mix<double>(lv, f64.data(), w.data(), nullptr, kRun, 0.125, 0.875);
    EXPECT_TRUE(sameArrays(f64, wantF64)) << "level " << int(lv);
  }
}

}  // namespace kernels
}  // namespace
