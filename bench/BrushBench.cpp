// The brushes' pixel work beside simple references: the seamless heal per
// channel beside a conjugate-gradient solve of the same Poisson problem to
// a 1e-6 relative residual (with the mean and largest difference of the
// heal's four V-cycles from that converged solution), coverage dabs beside
// a memcpy of the bytes a dab touches, the teeth dab and a spot click.

#include "bench/MemcpyReference.h"
#include "retouch/brushes/SeamlessHeal.h"
#include "retouch/brushes/SpotRemover.h"
#include "retouch/brushes/StrokeDabs.h"
#include "retouch/brushes/TeethDab.h"
#include "storage/ChannelCopy.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using Tavro::DataStorage::kTypeU16;
using Tavro::DataStorage::kTypeU8;
using namespace Tavro::Document::Filters;
using Tavro::DataStorage::DataChannel;
using Tavro::DataStorage::PixelPlane;
using Rect = Tavro::Detail::RectT<int>;

// Makes synthetic planes from coordinate hashes, so runs see the same pixels, and times one brush
// call per iteration on them. The heal rows share one case type: the timed heal writes into a copy
// of the clone, and once timing ends the reference solver runs on the same case to give the error
// counters. That solver is also timed alone as a row of its own. The heal, coverage and spot rows
// restore their input while the timer is paused, so an iteration does not start from the previous
// one's result.
constexpr int kBorder = 8;

// Hashes the coordinates and seed and keeps the low 16 bits, giving a repeatable value from 0 to 1
// inclusive. Different seeds give unrelated textures for the base, the clone and the colour
// channels.
float texture(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xFFFF) / 65535.0f;
}

// One float channel: a smooth base, a textured clone and a disc of coverage
// filling the n x n stroke box.
struct HealCase {
  // The sizes must stay declared before the planes: members are initialised in declaration order,
  // and the planes and coverage are built from w and h.
  int n, w, h;
  // The mask 0x04 has only bit 2 set, which is why the code reads and writes channel 2 throughout.
  PixelPlane base, effect;
  DataChannel coverage;
  Rect stroke;
  explicit HealCase(int side)
      : n(side),
        w(side + 2 * kBorder),
        h(side + 2 * kBorder),
        base(0x04u, -3, w, h),
        effect(0x04u, -3, w, h),
        coverage(w, h, -2),
        stroke(kBorder, kBorder, kBorder + side, kBorder + side) {
    std::vector<float> b(size_t(w) * h), e(b.size());
    std::vector<uint16_t> c(b.size(), 0);
    const float r = float(side) * 0.5f, cx = float(kBorder) + r, cy = cx;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * w + x;
        b[i] = 0.3f + 0.3f * float(x) / float(w) + 0.05f * texture(x, y, 1);
        e[i] = 0.6f + 0.1f * texture(x, y, 2) - 0.2f * float(y) / float(h);
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        // Tests the pixel's centre, so the disc touches the box's edges but misses its corners.
        // With side 128 the centre is 72 and r is 64: pixel (8, 71) gives 63.5² + 0.5² = 4032.5,
        // under 4096, and is covered, while (8, 8) gives 8064.5 and is not.
        if (dx * dx + dy * dy <= r * r) c[i] = 65535;
      }
    // The last argument is the row stride in bytes: four per float here, two per 16-bit coverage
    // value below.
    Tavro::DataStorage::setData(*base.writableChannel(2), base.channel(2)->bounds(), b.data(), w * 4);
    Tavro::DataStorage::setData(*effect.writableChannel(2), effect.channel(2)->bounds(), e.data(), w * 4);
    Tavro::DataStorage::setData(coverage, coverage.bounds(), c.data(), w * 2);
  }
};

std::vector<float> readFloat(const DataChannel& ch) {
  std::vector<float> v(size_t(ch.width()) * ch.height());
  Tavro::DataStorage::getData(ch, ch.bounds(), v.data(), ch.width() * 4);
  return v;
}

// The heal's equation solved by conjugate gradients over the solve
// rectangle: at free pixels deg(i) v_i - sum of free neighbours = rhs_i +
// sum of fixed neighbours, rhs the clone's Laplacian over free pairs.
std::vector<double> convergedSolve(const HealCase& c, double tolerance) {
  // Two uncovered pixels are kept on each side, so a covered pixel has all four neighbours inside
  // the rectangle. The rectangle itself stays inside the image because kBorder is larger than 2.
  const Rect R2 = Rect(c.stroke.left - 2, c.stroke.top - 2, c.stroke.right + 2, c.stroke.bottom + 2);
  const int w = R2.width(), h = R2.height();
  std::vector<uint16_t> cov(size_t(c.w) * c.h);
  Tavro::DataStorage::getData(c.coverage, c.coverage.bounds(), cov.data(), c.w * 2);
  const auto g = readFloat(*c.effect.channel(2)), b = readFloat(*c.base.channel(2));
  auto idx = [&](int x, int y) { return size_t(y + R2.top) * c.w + size_t(x + R2.left); };
  auto isFree = [&](int x, int y) { return cov[idx(x, y)] != 0; };
  std::vector<double> v(size_t(w) * h), rhs(v.size(), 0.0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v[size_t(y) * w + x] = isFree(x, y) ? g[idx(x, y)] : b[idx(x, y)];
  const int nx[4] = {0, -1, 1, 0}, ny[4] = {-1, 0, 0, 1};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!isFree(x, y)) continue;
      double s = 0;
      for (int k = 0; k < 4; ++k) {
        const int X = x + nx[k], Y = y + ny[k];
        if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
        // A free neighbour adds the clone's difference, a fixed one its base value. For a clone
        // pixel of 0.6 with free neighbours 0.5, 0.6 and 0.7 and a fixed base of 0.4, the sum is
        // 0.1 + 0 - 0.1 + 0.4 = 0.4.
        if (isFree(X, Y))
          s += double(g[idx(x, y)]) - double(g[idx(X, Y)]);
        else
          s += double(b[idx(X, Y)]);
      }
      rhs[size_t(y) * w + x] = s;
    }
  // Multiplies by the matrix without storing it. Fixed neighbours count in deg but are not
  // subtracted, since their values already sit in rhs; rows of fixed pixels give zero, which keeps
  // their residual and search direction at zero.
  auto apply = [&](const std::vector<double>& p, std::vector<double>& out) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * w + x;
        out[i] = 0;
        if (!isFree(x, y)) continue;
        double s = 0;
        int deg = 0;
        for (int k = 0; k < 4; ++k) {
          const int X = x + nx[k], Y = y + ny[k];
          if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
          ++deg;
          if (isFree(X, Y)) s -= p[size_t(Y) * w + X];
        }
        out[i] = deg * p[i] + s;
      }
  };
  std::vector<double> x(v.size(), 0.0), r(v.size()), p(v.size()), Ap(v.size());
  // Starts from the clone's own values at the free pixels.
  for (size_t i = 0; i < v.size(); ++i) x[i] = isFree(int(i % w), int(i / w)) ? v[i] : 0.0;
  apply(x, Ap);
  double rr = 0, bb = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    r[i] = rhs[i] - Ap[i];
    p[i] = r[i];
    rr += r[i] * r[i];
    bb += rhs[i] * rhs[i];
  }
  // The residual is measured against the norm of rhs. With no covered pixel both norms are zero,
  // so the loop is not entered and nothing is divided by zero.
  for (int it = 0; it < 100000 && std::sqrt(rr) > tolerance * std::sqrt(bb); ++it) {
    apply(p, Ap);
    double pAp = 0;
    for (size_t i = 0; i < v.size(); ++i) pAp += p[i] * Ap[i];
    const double alpha = rr / pAp;
    double rr2 = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      x[i] += alpha * p[i];
      r[i] -= alpha * Ap[i];
      rr2 += r[i] * r[i];
    }
    // Needs the old rr as divisor, so rr may be replaced only after this loop.
    for (size_t i = 0; i < v.size(); ++i) p[i] = r[i] + rr2 / rr * p[i];
    rr = rr2;
  }
  std::vector<double> out(size_t(c.w) * c.h);
  for (size_t i = 0; i < out.size(); ++i) out[i] = b[i];
  for (int y = 0; y < h; ++y)
    for (int X = 0; X < w; ++X)
      if (isFree(X, y)) out[idx(X, y)] = std::clamp(x[size_t(y) * w + X], 0.0, 1.0);
  return out;
}

void BM_SeamlessHealPerChannel(benchmark::State& state) {
  const HealCase c(int(state.range(0)));
  PixelPlane effect;
  for (auto _ : state) {
    state.PauseTiming();
    // The heal writes its result into this plane, so each iteration needs the untouched clone
    // again. After the loop it holds the last heal, which the counters read.
    effect = c.effect;
    state.ResumeTiming();
    benchmark::DoNotOptimize(SeamlessHeal(c.stroke, c.coverage, c.base, effect, nullptr));
  }
  const auto healed = readFloat(*effect.channel(2));
  // Solved once and outside the timed loop, so the reference adds nothing to the heal's time.
  const auto exact = convergedSolve(c, 1e-6);
  std::vector<uint16_t> cov(size_t(c.w) * c.h);
  Tavro::DataStorage::getData(c.coverage, c.coverage.bounds(), cov.data(), c.w * 2);
  double sum = 0, worst = 0;
  size_t count = 0;
  for (size_t i = 0; i < healed.size(); ++i)
    if (cov[i]) {
      const double d = std::fabs(double(healed[i]) - exact[i]);
      sum += d;
      worst = std::max(worst, d);
      ++count;
    }
  // The mean is over covered pixels only; the untouched surroundings would dilute it.
  state.counters["meanDiff"] = count ? sum / double(count) : 0.0;
  state.counters["maxDiff"] = worst;
}
BENCHMARK(BM_SeamlessHealPerChannel)->Arg(128)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_ConjugateGradientPoisson(benchmark::State& state) {
  const HealCase c(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(convergedSolve(c, 1e-6));
}
BENCHMARK(BM_ConjugateGradientPoisson)->Arg(128)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

// The channel leaves 32 pixels around the dab: size 100 gives side 164, centre 82 and radius 50,
// spanning 32 to 132.
void BM_CoverageDab(benchmark::State& state) {
  const int size = int(state.range(0));
  const int side = size + 64;
  DataChannel cov(side, side, kTypeU16);
  StrokeContext ctx;
  ctx.coverage = &cov;
  ctx.imageRect = cov.bounds();
  float x = side * 0.5f;
  for (auto _ : state) {
    state.PauseTiming();
    const uint16_t zero = 0;
    // Clears the previous dab, so that each one paints onto empty coverage.
    cov.fill(cov.bounds(), &zero);
    state.ResumeTiming();
    paintCoverageDab(ctx, x, side * 0.5f, size * 0.5f, 0.5f, 1.0f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CoverageDab)->Arg(10)->Arg(100)->Arg(1000);

void BM_MemcpyDabBytes(benchmark::State& state) {
  // Counts a square of diameter + 1 pixels at two bytes each: a dab of 10 gives 11 x 11 x 2 = 242
  // bytes.
  const size_t bytes = size_t(state.range(0) + 1) * size_t(state.range(0) + 1) * 2;
  Tavro::Bench::copyBytes(state, bytes);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemcpyDabBytes)->Arg(10)->Arg(100)->Arg(1000);

// Mask 0x1C sets bits 2, 3 and 4, matching the ids in the loop. Dividing the coordinates by 3
// makes 3 x 3 blocks of equal value, between 150 and 210.
PixelPlane texturedRgb(int w, int h) {
  PixelPlane p(0x1Cu, kTypeU8, w, h);
  for (int id = 2; id <= 4; ++id) {
    std::vector<uint8_t> v(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) v[size_t(y) * w + x] = uint8_t(150 + 60 * texture(x / 3, y / 3, uint32_t(id)));
    Tavro::DataStorage::setData(*p.writableChannel(id), p.channel(id)->bounds(), v.data(), w);
  }
  return p;
}

void BM_TeethDab(benchmark::State& state) {
  const float R = float(state.range(0));
  // Leaves 10 pixels around the dab: R = 20 gives side 60 and centre 30, so it spans 10 to 50.
  const int side = int(2 * R) + 20;
  PixelPlane base = texturedRgb(side, side);
  DataChannel cov(side, side, kTypeU16);
  StrokeContext ctx;
  ctx.base = &base;
  ctx.coverage = &cov;
  ctx.imageRect = cov.bounds();
  for (auto _ : state) paintTeethDab(ctx, 5, 50, side * 0.5f, side * 0.5f, R);
}
BENCHMARK(BM_TeethDab)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SpotClick(benchmark::State& state) {
  const int b = int(state.range(0));
  const int side = b * 6;
  const PixelPlane original = texturedRgb(side, side);
  // One generator serves all iterations, so successive clicks may draw different numbers from it.
  SpotRandom random(1);
  for (auto _ : state) {
    state.PauseTiming();
    // The click gets this copy as both of its plane arguments, so the original stays unchanged for
    // the next iteration.
    PixelPlane p = original;
    SpotRequest r{QPoint(side / 2, side / 2), QPoint(0, 0), b};
    Tavro::Detail::Region changed;
    state.ResumeTiming();
    BriselSpot(r, p, p, changed, random);
  }
}
BENCHMARK(BM_SpotClick)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
