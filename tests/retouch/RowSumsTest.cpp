#include "retouch/kernels/RowSums.h"

#include "core/LaneWidth.h"

#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Tavro::Document::Filters::Detail;
using Tavro::DataStorage::BandFlow;

namespace {

// One row's running mean in single precision, alone: its sum starts over
// the window left of `left` and moves a column at a time, summing only the
// columns inside the image, and is divided by the window's pixels inside
// it.
std::vector<float> oneRow(const float* c, int w, int y, int left, int right, int rx, int ry, int h) {
  std::vector<float> out(size_t(w), -7.0f);
  auto inside = [](int at, int r, int n) {
    int count = 0;
    for (int i = at - r; i <= at + r; ++i) count += i >= 0 && i < n;
    return count;
  };
  const int cl = std::max(left - rx, 0), cr = std::min(right + rx, w);
  float s = 0.0f;
  for (int x = cl; x < std::min(left + rx, cr); ++x) s += c[x];
  for (int x = left; x < right; ++x) {
    if (x - rx - 1 >= cl) s -= c[x - rx - 1];
    if (x + rx < cr) s += c[x + rx];
    out[size_t(x)] = s / float(inside(x, rx, w) * inside(y, ry, h));
  }
  return out;
}

namespace Simd = Tavro::DataStorage::Simd;

// The kernels' forms: 0 the scalar one, else lanes capped at that many bits
// (a cap above what the processor offers tries its widest).
constexpr int kForms[] = {0, 128, 256, 512};

struct Form {
  explicit Form(int bits) { Simd::limitLaneBits(bits); }
  ~Form() { Simd::limitLaneBits(512); }
};

// Rows of wide-ranged sums (so the order of additions shows in the last
// bits), interleaved four at a time or fewer, over spans that start and end
// at the image's sides, inside them, and cut to fewer summed columns; whole
// and in pieces whose sums go on from one to the next, cut at the image's
// side, inside the edge columns and off the lanes; alone and two quantities
// of the same rows at once.
TEST(RowSums, EveryRowKeepsItsOwnOrderOfAdditions) {
  struct Case {
    int w, k, left, right, rx, yFirst, ry, h;
  } cases[] = {
      {300, 4, 0, 300, 8, 0, 8, 40},        // whole rows, top rows cut in height
      {301, 4, 37, 290, 8, 18, 8, 40},      // inside, bottom rows cut
      {64, 4, 0, 64, 31, 5, 3, 9},          // window as wide as the row
      {97, 3, 5, 96, 12, 2, 4, 30},         // fewer rows than the lanes
      {97, 1, 0, 97, 1, 0, 0, 1},           // one row, radius one
      {250, 4, 100, 103, 30, 10, 5, 100},   // fewer columns than a step
      {1000, 4, 3, 997, 150, 60, 40, 200},  // wide window
      {40, 4, 0, 40, 0, 1, 0, 8},           // radius zero
  };
  for (const Case& t : cases) {
    // The flows down and across the rows' means take.
    const BandFlow down(0, t.ry, t.h), across(t.left, t.rx, t.w);
    // Two quantities of the same rows, for the pairs.
    const auto cols = Tavro::Test::randomValues<float>(size_t(t.k) * size_t(t.w), uint32_t(t.w + t.rx), -5e3, 3e4);
    const auto colsB = Tavro::Test::randomValues<float>(size_t(t.k) * size_t(t.w), uint32_t(t.w + t.h), -2e4, 1e3);
    for (int bits : kForms) {
      Form form(bits);
      // 0: whole; else pieces of that many columns; each alone and as a
      // pair.
      for (int piece : {0, 1, 3, 7, 64, 100})
        for (bool pair : {false, true}) {
          if (piece == 0 && pair) continue;
          std::vector<float> got(size_t(t.k) * size_t(t.w), -7.0f), gotB(got.size(), -7.0f);
          if (piece == 0) {
            runningRowSums(cols.data(), got.data(), t.k, t.yFirst, t.right, down, across);
          } else {
            // Each piece's rows in a buffer of its own, indexed from its
            // first column, and the sums carried across.
            float sums[kSumRows] = {}, sumsB[kSumRows] = {};
            std::vector<float> out(size_t(t.k) * size_t(piece)), outB(out.size());
            for (int x0 = t.left; x0 < t.right; x0 += piece) {
              const int x1 = std::min(t.right, x0 + piece);
              if (pair)
                runningRowSumsPiecePair(cols.data(), colsB.data(), size_t(t.w), out.data() - x0, outB.data() - x0,
                                        size_t(piece), t.k, t.yFirst, x0, x1, down, across, sums, sumsB);
              else
                runningRowSumsPiece(cols.data(), size_t(t.w), out.data() - x0, size_t(piece), t.k, t.yFirst, x0, x1,
                                    down, across, sums);
              for (int j = 0; j < t.k; ++j) {
                std::copy(out.begin() + j * piece, out.begin() + j * piece + (x1 - x0), got.begin() + j * t.w + x0);
                std::copy(outB.begin() + j * piece, outB.begin() + j * piece + (x1 - x0), gotB.begin() + j * t.w + x0);
              }
            }
          }
          for (int j = 0; j < t.k; ++j) {
            const auto want =
                oneRow(cols.data() + size_t(j) * size_t(t.w), t.w, t.yFirst + j, t.left, t.right, t.rx, t.ry, t.h);
            EXPECT_EQ(std::memcmp(want.data(), got.data() + size_t(j) * size_t(t.w), want.size() * sizeof(float)), 0)
                << "w " << t.w << " k " << t.k << " rx " << t.rx << " row " << j << " form " << bits << " piece "
                << piece << " pair " << pair;
            if (!pair) continue;
            const auto wantB =
                oneRow(colsB.data() + size_t(j) * size_t(t.w), t.w, t.yFirst + j, t.left, t.right, t.rx, t.ry, t.h);
            EXPECT_EQ(std::memcmp(wantB.data(), gotB.data() + size_t(j) * size_t(t.w), wantB.size() * sizeof(float)), 0)
                << "second of the pair: w " << t.w << " k " << t.k << " rx " << t.rx << " row " << j << " form " << bits
                << " piece " << piece;
          }
        }
    }
  }
}

// Less the leaving row first, then plus the entering one, each rounded; a
// null row is skipped; only columns x0..x1 change. Rows of products bring
// each product rounded as it would be stored. Spans that are no multiple of
// any lane width and start off the lanes.
TEST(RowSums, ColumnSumsStepLeavingThenEntering) {
  const int w = 77;
  struct Span {
    int x0, x1;
  } spans[] = {{2, 35}, {0, 77}, {5, 6}, {3, 67}, {16, 48}};
  auto prev = Tavro::Test::randomValues<float>(w, 1, -1e7, 1e7);
  const auto leaving = Tavro::Test::randomValues<float>(w, 2, -1e3, 1e3);
  const auto entering = Tavro::Test::randomValues<float>(w, 3, 0, 1);
  const auto leavingB = Tavro::Test::randomValues<float>(w, 4, -3e3, 1e4);
  const auto enteringB = Tavro::Test::randomValues<float>(w, 5, -1, 7e3);
  for (const Span& span : spans)
    for (int bits : kForms) {
      Form form(bits);
      for (int which = 0; which < 16; ++which) {
        const float* l = which & 1 ? leaving.data() : nullptr;
        const float* e = which & 2 ? entering.data() : nullptr;
        const float* lb = l && (which & 4) ? leavingB.data() : nullptr;
        const float* eb = e && (which & 8) ? enteringB.data() : nullptr;
        if ((!l && (which & 4)) || (!e && (which & 8))) continue;
        std::vector<float> got(w, -9.0f);
        if (!lb && !eb)
          nextColumnSums(got.data(), prev.data(), l, e, span.x0, span.x1);
        else
          nextColumnSumsOfProducts(got.data(), prev.data(), l, lb, e, eb, span.x0, span.x1);
        for (int x = 0; x < w; ++x) {
          float want = -9.0f;
          if (x >= span.x0 && x < span.x1) {
            want = prev[size_t(x)];
            if (l) {
              const float v = lb ? l[x] * lb[x] : l[x];
              want = want - v;
            }
            if (e) {
              const float v = eb ? e[x] * eb[x] : e[x];
              want = want + v;
            }
          }
          EXPECT_EQ(std::memcmp(&want, &got[size_t(x)], sizeof want), 0)
              << "x " << x << " case " << which << " form " << bits << " span " << span.x0 << ".." << span.x1;
        }
        // In place, as the sums are primed.
        std::vector<float> inPlace = prev;
        nextColumnSumsOfProducts(inPlace.data(), inPlace.data(), l, lb, e, eb, span.x0, span.x1);
        EXPECT_EQ(
            std::memcmp(inPlace.data() + span.x0, got.data() + span.x0, size_t(span.x1 - span.x0) * sizeof(float)), 0)
            << "case " << which << " form " << bits;
      }
    }
}

// Every quantity of the guided filter's first step at once: I, I x I, and p
// and I x p of each channel, each the prev less the leaving row's value
// plus the entering one's, products rounded as stored; with one channel or
// three, either row missing, spans off the lanes, apart and in place.
TEST(RowSums, GuidedColumnStepGivesEachQuantityItsOwnStep) {
  const int w = 77;
  struct Span {
    int x0, x1;
  } spans[] = {{2, 35}, {0, 77}, {5, 6}, {3, 67}, {16, 48}};
  const auto gl = Tavro::Test::randomValues<float>(w, 11, -3e2, 1e3);
  const auto ge = Tavro::Test::randomValues<float>(w, 12, 0, 1);
  std::vector<std::vector<float>> pl, pe, prev;
  for (int c = 0; c < 3; ++c) {
    pl.push_back(Tavro::Test::randomValues<float>(w, uint32_t(20 + c), -1e3, 7e3));
    pe.push_back(Tavro::Test::randomValues<float>(w, uint32_t(30 + c), -1, 1));
  }
  for (int q = 0; q < 8; ++q) prev.push_back(Tavro::Test::randomValues<float>(w, uint32_t(40 + q), -1e7, 1e7));
  for (const Span& span : spans)
    for (int bits : kForms)
      for (int nc : {1, 3})
        for (int which = 0; which < 4; ++which) {
          Form form(bits);
          const bool leaving = which & 1, entering = which & 2;
          const int nq = 2 + 2 * nc;
          std::vector<std::vector<float>> got(size_t(nq), std::vector<float>(w, -9.0f)), inPlace = prev;
          float* out[8];
          float* same[8];
          const float* before[8];
          const float *l[3], *e[3];
          for (int q = 0; q < nq; ++q) out[q] = got[size_t(q)].data(), same[q] = inPlace[size_t(q)].data();
          for (int q = 0; q < nq; ++q) before[q] = prev[size_t(q)].data();
          for (int c = 0; c < nc; ++c) l[c] = pl[size_t(c)].data(), e[c] = pe[size_t(c)].data();
          const float* g0 = leaving ? gl.data() : nullptr;
          const float* g1 = entering ? ge.data() : nullptr;
          nextGuidedColumnSums(out, before, g0, l, g1, e, nc, span.x0, span.x1);
          nextGuidedColumnSums(same, same, g0, l, g1, e, nc, span.x0, span.x1);
          for (int q = 0; q < nq; ++q)
            for (int x = 0; x < w; ++x) {
              // The values quantity q's rows bring at x.
              const int c = (q - 2) / 2;
              auto value = [&](const float* g, const std::vector<std::vector<float>>& p) {
                if (q == 0) return g[x];
                if (q == 1) return g[x] * g[x];
                return q % 2 == 0 ? p[size_t(c)][size_t(x)] : g[x] * p[size_t(c)][size_t(x)];
              };
              float want = -9.0f;
              if (x >= span.x0 && x < span.x1) {
                want = prev[size_t(q)][size_t(x)];
                if (leaving) want = want - value(gl.data(), pl);
                if (entering) want = want + value(ge.data(), pe);
              }
              EXPECT_EQ(std::memcmp(&want, &got[size_t(q)][size_t(x)], sizeof want), 0)
                  << "quantity " << q << " x " << x << " rows " << which << " form " << bits << " channels " << nc
                  << " span " << span.x0 << ".." << span.x1;
              if (x >= span.x0 && x < span.x1) {
                EXPECT_EQ(std::memcmp(&want, &inPlace[size_t(q)][size_t(x)], sizeof want), 0)
                    << "in place, quantity " << q << " x " << x << " rows " << which << " form " << bits;
              }
            }
        }
}

// A row is one value only where every float has the first one's bits: a
// single differing value anywhere (in the first or last block of any lane
// width, in the tail past the lanes) is found, and -0 against 0 or two NaNs
// of different payloads differ. Spans start off the lanes.
TEST(RowSums, OneValueAcrossComparesEveryBit) {
  const float nanA = std::numeric_limits<float>::quiet_NaN();
  float nanB;
  const uint32_t nanBits = 0x7fc00001u;
  std::memcpy(&nanB, &nanBits, sizeof nanB);
  struct Case {
    float base, odd;
  } values[] = {{0.25f, 0.25000003f}, {0.0f, -0.0f}, {-0.0f, 0.0f}, {nanA, nanB}, {nanA, 1.0f}, {3.0f, nanA}};
  struct Span {
    int x0, x1;
  } spans[] = {{0, 1}, {0, 2}, {3, 7}, {0, 16}, {1, 33}, {5, 100}, {0, 64}, {13, 300}};
  for (const Case& v : values)
    for (const Span& span : spans)
      for (int bits : kForms) {
        Form form(bits);
        std::vector<float> row(320, 9.0f);
        std::fill(row.begin() + span.x0, row.begin() + span.x1, v.base);
        EXPECT_TRUE(oneValueAcross(row.data(), span.x0, span.x1)) << span.x0 << ".." << span.x1 << " form " << bits;
        for (int at = span.x0 + 1; at < span.x1; ++at) {
          row[size_t(at)] = v.odd;
          EXPECT_FALSE(oneValueAcross(row.data(), span.x0, span.x1))
              << "odd value at " << at << " of " << span.x0 << ".." << span.x1 << " form " << bits;
          row[size_t(at)] = v.base;
        }
      }
}

// The variance, a and b as the filter's formula gives them per pixel, in
// single precision, one rounding per operation; where I x I's mean falls
// below the square of I's (a negative or -0 variance) max picks 0 only for
// a negative one, and NaN means pass through.
TEST(RowSums, GuidedCoefficientsAreTheFormulaPerPixel) {
  const float eps = 0.0100000007f;
  const int w = 131;
  auto mI = Tavro::Test::randomValues<float>(w, 11, 0, 1);
  auto mp = Tavro::Test::randomValues<float>(w, 12, 0, 1);
  auto spread = Tavro::Test::randomValues<float>(w, 13, -0.02, 0.05);
  auto cov = Tavro::Test::randomValues<float>(w, 14, -0.03, 0.03);
  std::vector<float> mII(w), mIp(w);
  for (int x = 0; x < w; ++x) {
    mII[size_t(x)] = mI[size_t(x)] * mI[size_t(x)] + spread[size_t(x)];
    mIp[size_t(x)] = mI[size_t(x)] * mp[size_t(x)] + cov[size_t(x)];
  }
  // Exact squares (variance 0 and, for a negative mean, -0), a NaN mean,
  // infinities.
  mI[7] = 0.5f, mII[7] = 0.25f;
  mI[8] = -0.0f, mII[8] = -0.0f;
  mI[20] = std::numeric_limits<float>::quiet_NaN();
  mII[33] = std::numeric_limits<float>::quiet_NaN();
  mp[41] = std::numeric_limits<float>::infinity();
  mII[50] = -std::numeric_limits<float>::infinity();
  struct Span {
    int x0, x1;
  } spans[] = {{0, w}, {3, 11}, {5, 6}, {1, 129}, {16, 48}};
  for (const Span& span : spans)
    for (int bits : kForms) {
      Form form(bits);
      std::vector<float> a(w, -9.0f), b(w, -9.0f);
      guidedCoefficients(mI.data(), mII.data(), mp.data(), mIp.data(), a.data(), b.data(), span.x0, span.x1, eps);
      for (int x = 0; x < w; ++x) {
        float wantA = -9.0f, wantB = -9.0f;
        if (x >= span.x0 && x < span.x1) {
          const size_t i = size_t(x);
          const float square = mI[i] * mI[i];
          const float spreadOf = mII[i] - square;
          const float var = (spreadOf < 0.0f ? 0.0f : spreadOf) + eps;
          const float product = mp[i] * mI[i];
          wantA = (mIp[i] - product) / var;
          const float scaled = wantA * mI[i];
          wantB = mp[i] - scaled;
        }
        EXPECT_EQ(std::memcmp(&wantA, &a[size_t(x)], sizeof wantA), 0) << "a at " << x << " form " << bits;
        EXPECT_EQ(std::memcmp(&wantB, &b[size_t(x)], sizeof wantB), 0) << "b at " << x << " form " << bits;
      }
    }
}

}  // namespace
