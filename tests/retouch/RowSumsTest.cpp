#include "retouch/RowSums.h"

#include "tests/retouch/RetouchFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

using namespace Tavro::Document::Filters::Detail;

namespace {

// One row's running mean in single precision, alone: its sum starts over
// the window left of `left` and moves a column at a time.
std::vector<float> oneRow(const float* c, int w, int y, int left, int right, int cl, int cr, int rx, int ry, int h) {
  std::vector<float> out(size_t(w), -7.0f);
  const int cy = std::min({y + ry + 1, 2 * ry + 1, h + ry - y});
  float s = 0.0f;
  for (int x = std::max(left - rx, cl); x < std::min(left + rx, cr); ++x) s += c[x];
  for (int x = left; x < right; ++x) {
    const int cx = std::min({x + rx + 1, 2 * rx + 1, w + rx - x});
    if (x - rx - 1 >= cl) s -= c[x - rx - 1];
    if (x + rx < cr) s += c[x + rx];
    out[size_t(x)] = s / float(cx * cy);
  }
  return out;
}

struct SseOff {
  SseOff() { setRowSumsSse(false); }
  ~SseOff() { setRowSumsSse(true); }
};

// Rows of wide-ranged sums (so the order of additions shows in the last
// bits), interleaved four at a time or fewer, over spans that start and end
// at the image's sides, inside them, and cut to fewer summed columns.
TEST(RowSums, EveryRowKeepsItsOwnOrderOfAdditions) {
  struct Case {
    int w, k, left, right, cl, cr, rx, yFirst, ry, h;
  } cases[] = {
      {300, 4, 0, 300, 0, 300, 8, 0, 8, 40},        // whole rows, top rows cut in height
      {301, 4, 37, 290, 29, 298, 8, 18, 8, 40},      // inside, bottom rows cut
      {64, 4, 0, 64, 0, 64, 31, 5, 3, 9},            // window as wide as the row
      {97, 3, 5, 96, 0, 97, 12, 2, 4, 30},           // fewer rows than the lanes
      {97, 1, 0, 97, 0, 97, 1, 0, 0, 1},             // one row, radius one
      {250, 4, 100, 103, 70, 133, 30, 10, 5, 100},   // fewer columns than a step
      {1000, 4, 3, 997, 0, 1000, 150, 60, 40, 200},  // wide window
      {40, 4, 0, 40, 0, 40, 0, 1, 0, 8},             // radius zero
  };
  for (const Case& t : cases) {
    const auto cols = Tavro::Test::randomValues<float>(size_t(t.k) * size_t(t.w), uint32_t(t.w + t.rx), -5e3, 3e4);
    for (bool sse : {true, false}) {
      std::optional<SseOff> off;
      if (!sse) off.emplace();
      std::vector<float> got(size_t(t.k) * size_t(t.w), -7.0f);
      runningRowSums(cols.data(), got.data(), t.w, t.k, t.yFirst, t.left, t.right, t.cl, t.cr, t.rx, t.ry, t.h);
      for (int j = 0; j < t.k; ++j) {
        const auto want = oneRow(cols.data() + size_t(j) * size_t(t.w), t.w, t.yFirst + j, t.left, t.right, t.cl,
                                 t.cr, t.rx, t.ry, t.h);
        EXPECT_EQ(std::memcmp(want.data(), got.data() + size_t(j) * size_t(t.w), want.size() * sizeof(float)), 0)
            << "w " << t.w << " k " << t.k << " rx " << t.rx << " row " << j << (sse ? " sse" : " scalar");
      }
    }
  }
}

// Less the leaving row first, then plus the entering one, each rounded; a
// null row is skipped; only columns x0..x1 change.
TEST(RowSums, ColumnSumsStepLeavingThenEntering) {
  const int w = 37, x0 = 2, x1 = 35;
  auto prev = Tavro::Test::randomValues<float>(w, 1, -1e7, 1e7);
  const auto leaving = Tavro::Test::randomValues<float>(w, 2, -1e3, 1e3);
  const auto entering = Tavro::Test::randomValues<float>(w, 3, 0, 1);
  for (bool sse : {true, false}) {
    std::optional<SseOff> off;
    if (!sse) off.emplace();
    for (int which = 0; which < 4; ++which) {
      const float* l = which & 1 ? leaving.data() : nullptr;
      const float* e = which & 2 ? entering.data() : nullptr;
      std::vector<float> got(w, -9.0f);
      nextColumnSums(got.data(), prev.data(), l, e, x0, x1);
      for (int x = 0; x < w; ++x) {
        float want = -9.0f;
        if (x >= x0 && x < x1) {
          want = prev[size_t(x)];
          if (l) want = want - l[x];
          if (e) want = want + e[x];
        }
        EXPECT_EQ(std::memcmp(&want, &got[size_t(x)], sizeof want), 0) << "x " << x << " case " << which;
      }
      // In place, as the sums are primed.
      std::vector<float> inPlace = prev;
      nextColumnSums(inPlace.data(), inPlace.data(), l, e, x0, x1);
      EXPECT_EQ(std::memcmp(inPlace.data() + x0, got.data() + x0, size_t(x1 - x0) * sizeof(float)), 0);
    }
  }
}

}  // namespace
