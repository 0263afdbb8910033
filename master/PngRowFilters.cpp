#include "master/PngRowFilters.h"

#include "core/VectorLanes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Tavro::Master {

namespace {

// libpng's measure for the filter of a row: the sum of its filtered bytes
// taken as signed, the smallest winning.
unsigned byteCost(uint8_t v) {
  return v < 128 ? v : 256u - v;
}

uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

namespace Simd = Tavro::DataStorage::Simd;

// The row filters have a 128-bit form: wider lanes were not measured.
const Simd::LaneKernelOf<128> kRowFilters("png: row filters");

// The four filters' bytes of a vector of samples. a: the bytes a pixel
// before, b: above, c: above and a pixel before.
template <class B>
struct FilterStep {
  B sub, up, avg, paeth;
};

// |x - y| of unsigned lanes.
template <class V>
TAVRO_LANES inline V distance(V x, V y) {
  return Simd::subSat(x, y) | Simd::subSat(y, x);
}

template <class B>
TAVRO_LANES inline FilterStep<B> filterStep(B x, B a, B b, B c) {
  // The floor of the mean: the rounded-up one less the odd bit.
  const B mean = Simd::averageUp(a, b) - ((a ^ b) & B::splat(1));
  auto predictHalf = [](auto a16, auto b16, auto c16) TAVRO_LANES {
    // |p - a|, |p - b| and |p - c| for p = a + b - c, in words.
    const auto pa = distance(b16, c16), pb = distance(a16, c16), pc = distance(a16 + b16, c16 + c16);
    // a where pa <= pb and pa <= pc, else b where pb <= pc, else c.
    return Simd::select((pa > pb) | (pa > pc), Simd::select(pb > pc, c16, b16), a16);
  };
  using W = decltype(Simd::asWords(x));
  W a0, a1, b0, b1, c0, c1;
  Simd::widen(a, a0, a1);
  Simd::widen(b, b0, b1);
  Simd::widen(c, c0, c1);
  const B predicted = Simd::narrowU8(predictHalf(a0, b0, c0), predictHalf(a1, b1, c1));
  return {x - a, x - b, x - mean, x - predicted};
}

// The costs of filtered bytes, as sums of 8 in 64-bit lanes.
template <class B>
TAVRO_LANES inline auto costOf(B v) {
  return Simd::sumsOfEights(Simd::min(v, B::zero() - v));
}

}  // namespace

PngRowFilter::PngRowFilter(size_t rowBytes, size_t pixelBytes)
    : m_n(rowBytes), m_bpp(pixelBytes), m_candidates(4 * rowBytes), m_zeros(rowBytes, 0) {}

void PngRowFilter::filter(const uint8_t* row, const uint8_t* prior, uint8_t* out) {
  if (!prior) prior = m_zeros.data();
  const size_t n = m_n, bpp = std::min(m_bpp, n);
  uint8_t* sub = m_candidates.data();
  uint8_t* up = sub + n;
  uint8_t* avg = up + n;
  uint8_t* pth = avg + n;
  uint64_t cost[5] = {0, 0, 0, 0, 0};
  // The first pixel has nothing before it: a and c are 0.
  size_t i = 0;
  auto scalar = [&](size_t at) {
    const int a = at >= bpp ? row[at - bpp] : 0, b = prior[at], c = at >= bpp ? prior[at - bpp] : 0;
    sub[at] = uint8_t(row[at] - a);
    up[at] = uint8_t(row[at] - b);
    avg[at] = uint8_t(row[at] - ((a + b) >> 1));
    pth[at] = uint8_t(row[at] - paeth(a, b, c));
    cost[0] += byteCost(row[at]);
    cost[1] += byteCost(sub[at]);
    cost[2] += byteCost(up[at]);
    cost[3] += byteCost(avg[at]);
    cost[4] += byteCost(pth[at]);
  };
  for (; i < bpp; ++i) scalar(i);
  Simd::runLanes(
      kRowFilters,
      [&](auto lanes) TAVRO_LANES {
        using B = typename decltype(lanes)::B;
        using I = typename decltype(lanes)::I;
        constexpr int kStep = 4 * lanes.kCount;
        // Locals the byte stores cannot touch, so they stay in registers.
        const uint8_t *const x = row, *const above = prior;
        uint8_t *const fs = sub, *const fu = up, *const fa = avg, *const fp = pth;
        const size_t count = n, step = bpp;
        size_t at = i;
        I sums[5] = {I::zero(), I::zero(), I::zero(), I::zero(), I::zero()};
        for (; at + kStep <= count; at += kStep) {
          const B v = B::load(x + at);
          const FilterStep<B> f =
              filterStep(v, B::load(x + at - step), B::load(above + at), B::load(above + at - step));
          f.sub.store(fs + at);
          f.up.store(fu + at);
          f.avg.store(fa + at);
          f.paeth.store(fp + at);
          sums[0] = Simd::add64(sums[0], costOf(v));
          sums[1] = Simd::add64(sums[1], costOf(f.sub));
          sums[2] = Simd::add64(sums[2], costOf(f.up));
          sums[3] = Simd::add64(sums[3], costOf(f.avg));
          sums[4] = Simd::add64(sums[4], costOf(f.paeth));
        }
        i = at;
        for (int k = 0; k < 5; ++k) {
          int32_t parts[lanes.kCount];
          sums[k].store(parts);
          for (int j = 0; j < lanes.kCount; j += 2)
            cost[k] += uint64_t(uint32_t(parts[j])) | uint64_t(uint32_t(parts[j + 1])) << 32;
        }
      },
      [] {});
  for (; i < n; ++i) scalar(i);
  const uint8_t* choices[5] = {row, sub, up, avg, pth};
  int best = 0;
  for (int f = 1; f < 5; ++f)
    if (cost[f] < cost[best]) best = f;
  out[0] = uint8_t(best);
  std::memcpy(out + 1, choices[best], n);
}

}  // namespace Tavro::Master
