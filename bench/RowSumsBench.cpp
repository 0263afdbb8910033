// The box means' two running sums on one thread: a band of column-sum steps
// (a 64-column tile piece, as the guided bands take them, plain and with
// products) at each lane width the processor offers, the guided filter's
// eight quantities of a row one call each and in one call, rows of running sums
// across in SSE2, a row of the guided coefficients and the check whether a
// row holds one value at each lane width, each beside its scalar form, the
// reference of the ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/LaneWidth.h"
#include "retouch/kernels/RowSums.h"

namespace {

using namespace Tavro::Document::Filters::Detail;
namespace Simd = Tavro::DataStorage::Simd;

constexpr int kWidth = 6000;
constexpr int kPiece = 64;
constexpr int kRows = 64;

std::vector<float> values(std::size_t n, uint32_t seed) {
  std::vector<float> v(n);
  for (float& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = float(seed >> 8) / float(1u << 24);
  }
  return v;
}

// Lanes: 0 scalar, else the cap in bits.
struct Lanes {
  explicit Lanes(int64_t bits) { Simd::limitLaneBits(int(bits)); }
  ~Lanes() { Simd::limitLaneBits(512); }
};

bool offered(benchmark::State& state, int64_t bits) {
  if (bits > Simd::laneBits()) {
    state.SkipWithError("lanes not offered");
    return false;
  }
  return true;
}

// A band of column steps over one piece: per row, less a leaving row and
// plus an entering one, products formed on the way when asked.
void BM_ColumnSteps(benchmark::State& state) {
  const int64_t bits = state.range(0);
  const bool products = state.range(1) != 0;
  if (!offered(state, bits)) return;
  Lanes lanes(bits);
  const auto a = values(std::size_t(kPiece) * 2, 1), b = values(std::size_t(kPiece) * 2, 2);
  std::vector<float> band(std::size_t(kRows + 1) * kPiece, 0.0f);
  for (auto _ : state) {
    for (int y = 0; y < kRows; ++y) {
      const float* prev = band.data() + std::size_t(y) * kPiece;
      float* out = band.data() + std::size_t(y + 1) * kPiece;
      nextColumnSumsOfProducts(out, prev, a.data(), products ? b.data() : nullptr, a.data() + kPiece,
                               products ? b.data() + kPiece : nullptr, 0, kPiece);
    }
    benchmark::DoNotOptimize(band.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRows * kPiece);
}

// The guided filter's first column step over one piece, a band of rows:
// I, I x I, p and I x p of three channels, the eight quantities one call
// each (fused 0, the reference) or all in one call (fused 1).
void BM_GuidedColumnSteps(benchmark::State& state) {
  const int64_t bits = state.range(0);
  const bool fused = state.range(1) != 0;
  if (!offered(state, bits)) return;
  Lanes lanes(bits);
  constexpr int nc = 3, nq = 2 + 2 * nc;
  const auto g = values(std::size_t(kPiece) * 2, 3);
  std::vector<std::vector<float>> p;
  for (int c = 0; c < nc; ++c) p.push_back(values(std::size_t(kPiece) * 2, uint32_t(4 + c)));
  const float *pl[nc], *pe[nc];
  for (int c = 0; c < nc; ++c) pl[c] = p[std::size_t(c)].data(), pe[c] = p[std::size_t(c)].data() + kPiece;
  const float *gl = g.data(), *ge = g.data() + kPiece;
  std::vector<float> band(std::size_t(nq) * (kRows + 1) * kPiece, 0.0f);
  auto row = [&](int q, int y) { return band.data() + (std::size_t(q) * (kRows + 1) + std::size_t(y)) * kPiece; };
  for (auto _ : state) {
    for (int y = 0; y < kRows; ++y) {
      float* out[nq];
      const float* prev[nq];
      for (int q = 0; q < nq; ++q) out[q] = row(q, y + 1), prev[q] = row(q, y);
      if (fused) {
        nextGuidedColumnSums(out, prev, gl, pl, ge, pe, nc, 0, kPiece);
        continue;
      }
      nextColumnSumsOfProducts(out[0], prev[0], gl, nullptr, ge, nullptr, 0, kPiece);
      nextColumnSumsOfProducts(out[1], prev[1], gl, gl, ge, ge, 0, kPiece);
      for (int c = 0; c < nc; ++c) {
        nextColumnSumsOfProducts(out[2 + 2 * c], prev[2 + 2 * c], pl[c], nullptr, pe[c], nullptr, 0, kPiece);
        nextColumnSumsOfProducts(out[3 + 2 * c], prev[3 + 2 * c], gl, pl[c], ge, pe[c], 0, kPiece);
      }
    }
    benchmark::DoNotOptimize(band.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRows * kPiece * nq);
}

// The windows of the rows' sums: radius 8 down 4000 rows and across.
const Tavro::DataStorage::BandFlow kDown(0, 8, 4000), kAcross(0, 8, kWidth);

// kSumRows rows of running sums across 6000 columns, window radius 8.
void BM_RowSums(benchmark::State& state) {
  const int64_t bits = state.range(0);
  if (!offered(state, bits)) return;
  Lanes lanes(bits);
  const auto cols = values(std::size_t(kSumRows) * kWidth, 3);
  std::vector<float> out(cols.size());
  for (auto _ : state) {
    runningRowSums(cols.data(), out.data(), kSumRows, 100, kWidth, kDown, kAcross);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSumRows * kWidth);
}

// Two quantities of the same kSumRows rows at once, as the guided bands
// take them, beside one call for each (lanes 0: scalar).
void BM_RowSumsPair(benchmark::State& state) {
  const int64_t bits = state.range(0);
  const bool pair = state.range(1) != 0;
  if (!offered(state, bits)) return;
  Lanes lanes(bits);
  const auto a = values(std::size_t(kSumRows) * kWidth, 3), b = values(std::size_t(kSumRows) * kWidth, 4);
  std::vector<float> outA(a.size()), outB(b.size());
  float sumsA[kSumRows], sumsB[kSumRows];
  for (auto _ : state) {
    if (pair) {
      runningRowSumsPiecePair(a.data(), b.data(), kWidth, outA.data(), outB.data(), kWidth, kSumRows, 100, 0, kWidth,
                              kDown, kAcross, sumsA, sumsB);
    } else {
      runningRowSumsPiece(a.data(), kWidth, outA.data(), kWidth, kSumRows, 100, 0, kWidth, kDown, kAcross, sumsA);
      runningRowSumsPiece(b.data(), kWidth, outB.data(), kWidth, kSumRows, 100, 0, kWidth, kDown, kAcross, sumsB);
    }
    benchmark::DoNotOptimize(outA.data());
    benchmark::DoNotOptimize(outB.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2 * kSumRows * kWidth);
}

// A row of the guided coefficients (variance, a and b) from its four
// means, 6000 columns.
void BM_Coefficients(benchmark::State& state) {
  const int64_t bits = state.range(0);
  if (!offered(state, bits)) return;
  Lanes lanes(bits);
  const auto mI = values(kWidth, 5), mII = values(kWidth, 6), mp = values(kWidth, 7), mIp = values(kWidth, 8);
  std::vector<float> a(kWidth), b(kWidth);
  for (auto _ : state) {
    guidedCoefficients(mI.data(), mII.data(), mp.data(), mIp.data(), a.data(), b.data(), 0, kWidth, 0.0100000007f);
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth);
}

// Whether a row of 6000 columns holds one value, where it does: the whole
// row is compared (the check's worst case).
void BM_OneValueAcross(benchmark::State& state) {
  const int64_t bits = state.range(0);
  if (!offered(state, bits)) return;
  Lanes lanes(bits);
  const std::vector<float> row(kWidth, 0.375f);
  for (auto _ : state) benchmark::DoNotOptimize(oneValueAcross(row.data(), 0, kWidth));
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth);
}

}  // namespace

BENCHMARK(BM_ColumnSteps)->ArgNames({"lanes", "products"})->ArgsProduct({{0, 128, 256}, {0, 1}});
BENCHMARK(BM_GuidedColumnSteps)->ArgNames({"lanes", "fused"})->ArgsProduct({{128, 256}, {0, 1}});
BENCHMARK(BM_RowSums)->ArgName("lanes")->Arg(0)->Arg(128);
BENCHMARK(BM_RowSumsPair)->ArgNames({"lanes", "pair"})->ArgsProduct({{128}, {0, 1}});
BENCHMARK(BM_Coefficients)->ArgName("lanes")->Arg(0)->Arg(128)->Arg(256);
BENCHMARK(BM_OneValueAcross)->ArgName("lanes")->Arg(0)->Arg(128)->Arg(256);
