// The gradient fill's row kernels at each width the processor offers against
// the fill's rules written out here: the dither offset of every 16-bit
// quarter of a draw in each of the four channels of a group, and the
// samples the mix stores for values around the rounding and clamping edges
// (halves, just below 0, NaN, beyond full scale).
#include "document/layers/GradientFillerKernels.h"
#include "storage/LaneWidth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

namespace {
namespace kernels {

namespace K = Tavro::Document::Private::GradientKernels;

// The vector levels this processor can run, with the plain form first.
std::vector<K::Level> levels() {
  std::vector<K::Level> v{K::kScalar, K::k128};
  if (Tavro::DataStorage::Simd::offeredLaneBits() >= 256) v.push_back(K::k256);
  return v;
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

TEST(GradientKernels, MixOfEveryWidthMatchesThePlainFormOverAWeightSweep) {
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
      out[i] = K::storeSample<S>((1.0 - w[size_t(i)]) * low + w[size_t(i)] * high + double(d[size_t(i)]));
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
    for (int i = 0; i < kRun; ++i)
      bf[size_t(i)] = K::storeSample<float>((1.0 - w[size_t(i)]) * 0.0625 + w[size_t(i)] * 0.9375);
    EXPECT_EQ(std::memcmp(af.data(), bf.data(), sizeof(float) * kRun), 0) << "level " << int(lv);
  }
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
    for (int s = 0; s < 2; ++s) w[s][size_t(i)] = K::weightAt(segments[s], t);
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
            const uint64_t d = K::drawsAt(x0 + i, y, salt);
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

TEST(GradientKernels, WeightsOfEveryWidthMatchThePlainForm) {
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
    for (int i = 0; i < kRun; ++i) plain[size_t(i)] = K::weightAt(k, t[size_t(i)]);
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

}  // namespace kernels
}  // namespace
