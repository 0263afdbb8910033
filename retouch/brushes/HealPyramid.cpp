/*
 * Solves for the free pixels of a channel so that they keep the differences they had to one
 * another while meeting the values of the fixed pixels. Restrict carries flags and values down to
 * the coarsest level and takes each level's right-hand side. Solve then climbs back up, running
 * V-cycles on a level and interpolating the result to the next finer one. A V-cycle uses the
 * values and rhs of the coarser levels as scratch space, so Solve can only move from coarse to
 * fine.
 */
#include "retouch/brushes/HealPyramid.h"

#include "storage/TileGrid.h"

#include <algorithm>

namespace Tavro::Document::Filters {

namespace {
using DataStorage::Detail::kTileSize;
// Above this smaller side the pyramid gets another level.
constexpr int kSingleLevelSide = 4;
constexpr int kLastHalvingSide = 9;
// Full-weighting weights: centre, edge, corner.
constexpr float kWeightCentre = 4.0f;
constexpr float kWeightEdge = 2.0f;
constexpr float kWeightCorner = 1.0f;

int tilesOf(int w, int h) {
  return DataStorage::TileGrid::tilesFor(w) * DataStorage::TileGrid::tilesFor(h);
}

// Visits (x, y) in row order inside each tile, tiles in row order.
template <class F>
void tileOrder(int w, int h, F&& f) {
  // Relaxation updates in place, so this order is part of its result: at width 100, pixel (63, 0)
  // is followed by (0, 1), and (64, 0) waits until the first tile is done.
  for (int ty = 0; ty < h; ty += kTileSize)
    for (int tx = 0; tx < w; tx += kTileSize) {
      const int ye = std::min(ty + kTileSize, h), xe = std::min(tx + kTileSize, w);
      for (int y = ty; y < ye; ++y)
        for (int x = tx; x < xe; ++x) f(x, y);
    }
}

float weightOf(int dx, int dy) {
  const int n = (dx != 0) + (dy != 0);
  return n == 0 ? kWeightCentre : n == 1 ? kWeightEdge : kWeightCorner;
}
}  // namespace

// A side of 20 goes 20, 10, 5 and returns 4; a side of 19 goes 19, 9 and returns 3.
int healLevelCount(int n) {
  int L = 1;
  if (n > kSingleLevelSide)
    for (;;) {
      ++L;
      if (n <= kLastHalvingSide) break;
      n /= 2;
    }
  return L;
}

HealPyramid::HealPyramid(int width, int height, DataStorage::ProgressData* progress) : m_progress(progress) {
  // The smaller side sets the depth: with more than one level, the coarsest has a smaller side of
  // 2 to 4, so halving never yields an empty level.
  const int L = healLevelCount(std::min(width, height));
  int w = width, h = height;
  for (int l = 0; l < L; ++l) {
    HealLevel level;
    level.width = w;
    level.height = h;
    const size_t n = size_t(w) * size_t(h);
    level.flags.assign(n, 0);
    level.values.assign(n, 0.0f);
    level.rhs.assign(n, 0.0f);
    m_levels.push_back(std::move(level));
    w /= 2;
    h /= 2;
  }
}

void HealPyramid::stepTiles(int l, int passes) {
  if (m_progress) m_progress->step(passes * tilesOf(m_levels[size_t(l)].width, m_levels[size_t(l)].height));
}

int64_t HealPyramid::solveSteps() const {
  int64_t steps = 0;
  const int L = levelCount();
  for (int l = 0; l < L; ++l) {
    const int w = m_levels[size_t(l)].width, h = m_levels[size_t(l)].height;
    const int64_t T = tilesOf(w, h);
    steps += T;
    if (l < L - 1) steps += 4 * T;
    const int Ll = healLevelCount(std::min(w, h));
    int sw = w, sh = h;
    for (int k = 0; k < Ll; ++k) {
      const int64_t Tk = tilesOf(sw, sh);
      // Four V-cycles with two relaxations before and five after the coarser level make 28 passes.
      steps += 28 * Tk;
      if (k < Ll - 1) steps += 12 * Tk;
      sw /= 2;
      sh /= 2;
    }
  }
  return steps;
}

// Has to run while the level still holds its starting values. A fixed neighbour adds nothing here
// but does enter the sum in relax, so the equation asks for no difference across that border. A
// free 5 beside free 3 and 4 and two fixed pixels gets 2 + 1 = 3.
void HealPyramid::rhsPass(int l) {
  HealLevel& lv = m_levels[size_t(l)];
  const int w = lv.width, h = lv.height;
  tileOrder(w, h, [&](int x, int y) {
    const size_t i = lv.at(x, y);
    if (lv.flags[i]) return;
    const float vi = lv.values[i];
    float s = 0.0f;
    if (y > 0 && !lv.flags[i - size_t(w)]) s += vi - lv.values[i - size_t(w)];
    if (x > 0 && !lv.flags[i - 1]) s += vi - lv.values[i - 1];
    if (x < w - 1 && !lv.flags[i + 1]) s += vi - lv.values[i + 1];
    if (y < h - 1 && !lv.flags[i + size_t(w)]) s += vi - lv.values[i + size_t(w)];
    lv.rhs[i] = s;
  });
  stepTiles(l, 1);
}

// Solves each free pixel's equation, n * value - neighbours = rhs, with neighbours already updated
// in this pass. For rhs 2 and neighbours 1, 2, 3, 4 the value becomes 12 / 4 = 3.
void HealPyramid::relax(int l) {
  HealLevel& lv = m_levels[size_t(l)];
  const int w = lv.width, h = lv.height;
  tileOrder(w, h, [&](int x, int y) {
    const size_t i = lv.at(x, y);
    if (lv.flags[i]) return;
    if (x > 0 && y > 0 && x < w - 1 && y < h - 1) {
      const float sum = lv.values[i - size_t(w)] + lv.values[i - 1] + lv.values[i + 1] + lv.values[i + size_t(w)];
      lv.values[i] = (lv.rhs[i] + sum) * 0.25f;
      return;
    }
    float sum = 0.0f;
    int n = 0;
    if (y > 0) sum += lv.values[i - size_t(w)], ++n;
    if (x > 0) sum += lv.values[i - 1], ++n;
    if (x < w - 1) sum += lv.values[i + 1], ++n;
    if (y < h - 1) sum += lv.values[i + size_t(w)], ++n;
    // A lone pixel has nothing to relax toward and keeps its value.
    if (n == 0) return;
    lv.values[i] = (lv.rhs[i] + sum) / float(n);
  });
  stepTiles(l, 1);
}

void HealPyramid::residual(int l, std::vector<float>& r) {
  HealLevel& lv = m_levels[size_t(l)];
  const int w = lv.width, h = lv.height;
  r.assign(lv.values.size(), 0.0f);
  tileOrder(w, h, [&](int x, int y) {
    const size_t i = lv.at(x, y);
    if (lv.flags[i]) return;
    const float vi = lv.values[i];
    float s = lv.rhs[i];
    if (y > 0) s += lv.values[i - size_t(w)] - vi;
    if (x > 0) s += lv.values[i - 1] - vi;
    if (x < w - 1) s += lv.values[i + 1] - vi;
    if (y < h - 1) s += lv.values[i + size_t(w)] - vi;
    r[i] = s;
  });
  stepTiles(l, 1);
}

// Coarse (X, Y) covers the fine 3x3 block centred on (2X + 1, 2Y + 1). One fixed pixel in the
// block fixes it, so a free coarse pixel has only free pixels under it.
void HealPyramid::restrictFlags(int l) {
  const HealLevel& fine = m_levels[size_t(l - 1)];
  HealLevel& coarse = m_levels[size_t(l)];
  tileOrder(coarse.width, coarse.height, [&](int X, int Y) {
    uint8_t f = 0;
    for (int y = 2 * Y; y <= 2 * Y + 2; ++y)
      for (int x = 2 * X; x <= 2 * X + 2; ++x)
        if (x < fine.width && y < fine.height) f |= fine.flags[fine.at(x, y)];
    coarse.flags[coarse.at(X, Y)] = f ? 1 : 0;
  });
  stepTiles(l, 1);
}

void HealPyramid::restrictValues(int l) {
  const HealLevel& fine = m_levels[size_t(l - 1)];
  HealLevel& coarse = m_levels[size_t(l)];
  tileOrder(coarse.width, coarse.height, [&](int X, int Y) {
    float fixedSum = 0.0f, fixedTotal = 0.0f, freeSum = 0.0f, freeTotal = 0.0f;
    for (int y = 2 * Y; y <= 2 * Y + 2; ++y)
      for (int x = 2 * X; x <= 2 * X + 2; ++x) {
        // On an even side the last block passes the edge: at width 4, X = 1 covers columns 2 to 4
        // and column 4 is dropped. The block's centre is always inside, so the two totals are
        // never both zero.
        if (x >= fine.width || y >= fine.height) continue;
        const float wgt = weightOf(x - (2 * X + 1), y - (2 * Y + 1));
        const size_t i = fine.at(x, y);
        if (fine.flags[i]) {
          fixedSum += wgt * fine.values[i];
          fixedTotal += wgt;
        } else {
          freeSum += wgt * fine.values[i];
          freeTotal += wgt;
        }
      }
    // Fixed pixels alone decide where there are any, so free content does not leak into the
    // boundary values.
    coarse.values[coarse.at(X, Y)] = fixedTotal != 0.0f ? fixedSum / fixedTotal : freeSum / freeTotal;
  });
  stepTiles(l, 1);
}

// The weighted mean of the residual replaces the rhs that rhsPass stored and becomes the
// right-hand side of the correction.
void HealPyramid::restrictResidual(int l, const std::vector<float>& r) {
  const HealLevel& fine = m_levels[size_t(l - 1)];
  HealLevel& coarse = m_levels[size_t(l)];
  std::fill(coarse.rhs.begin(), coarse.rhs.end(), 0.0f);
  tileOrder(coarse.width, coarse.height, [&](int X, int Y) {
    const size_t c = coarse.at(X, Y);
    if (coarse.flags[c]) return;
    float sum = 0.0f, total = 0.0f;
    for (int y = 2 * Y; y <= 2 * Y + 2; ++y)
      for (int x = 2 * X; x <= 2 * X + 2; ++x) {
        if (x >= fine.width || y >= fine.height) continue;
        const float wgt = weightOf(x - (2 * X + 1), y - (2 * Y + 1));
        sum += wgt * r[fine.at(x, y)];
        total += wgt;
      }
    coarse.rhs[c] = sum / total;
  });
  stepTiles(l, 2);
}

// An odd coordinate 2X + 1 sits on coarse X, an even one between X - 1 and X: fine (5, 4) averages
// coarse (2, 2) and (2, 1). Coarse pixels off the grid are left out of the mean.
void HealPyramid::prolongAdd(int l) {
  const HealLevel& coarse = m_levels[size_t(l + 1)];
  HealLevel& fine = m_levels[size_t(l)];
  auto c = [&](int X, int Y, float& sum, int& n) {
    if (X < 0 || Y < 0 || X >= coarse.width || Y >= coarse.height) return;
    sum += coarse.values[coarse.at(X, Y)];
    ++n;
  };
  tileOrder(fine.width, fine.height, [&](int x, int y) {
    const size_t i = fine.at(x, y);
    if (fine.flags[i]) return;
    const int X = x / 2, Y = y / 2;
    float sum = 0.0f;
    int n = 0;
    const bool xOdd = x % 2 == 1, yOdd = y % 2 == 1;
    c(X, Y, sum, n);
    if (xOdd && !yOdd) c(X, Y - 1, sum, n);
    if (!xOdd && yOdd) c(X - 1, Y, sum, n);
    if (!xOdd && !yOdd) {
      c(X, Y - 1, sum, n);
      c(X - 1, Y, sum, n);
      c(X - 1, Y - 1, sum, n);
    }
    if (n == 0) return;
    fine.values[i] += n == 1 ? sum : sum / float(n);
  });
  stepTiles(l, 1);
}

// prolongAdd adds, so Solve clears the free values first to start from the coarser solution
// itself; fixed values stay as the boundary.
void HealPyramid::zeroFree(int l) {
  HealLevel& lv = m_levels[size_t(l)];
  for (size_t i = 0; i < lv.values.size(); ++i)
    if (!lv.flags[i]) lv.values[i] = 0.0f;
  stepTiles(l, 1);
}

bool HealPyramid::VCycle(int l) {
  relax(l);
  relax(l);
  if (cancelled()) return false;
  if (l + 1 < levelCount()) {
    std::vector<float> r;
    residual(l, r);
    restrictResidual(l + 1, r);
    HealLevel& coarse = m_levels[size_t(l + 1)];
    // The coarser level solves for a correction, so it starts at zero. Its fixed pixels remain
    // zero because relax skips them.
    std::fill(coarse.values.begin(), coarse.values.end(), 0.0f);
    stepTiles(l + 1, 1);
    if (!VCycle(l + 1)) return false;
    prolongAdd(l);
  }
  for (int k = 0; k < kPostRelax; ++k) relax(l);
  return !cancelled();
}

bool HealPyramid::Restrict() {
  rhsPass(0);
  for (int l = 1; l < levelCount(); ++l) {
    if (cancelled()) return false;
    restrictFlags(l);
    restrictValues(l);
    rhsPass(l);
  }
  return !cancelled();
}

bool HealPyramid::Solve() {
  if (m_progress) {
    std::lock_guard<std::recursive_mutex> lock(m_progress->mutex);
    // The total is capped at the 32-bit limit instead of wrapping.
    m_progress->beginSteps(int32_t(std::min<int64_t>(solveSteps(), INT32_MAX)));
  }
  if (!Restrict()) return false;
  for (int l = levelCount() - 1; l >= 0; --l) {
    for (int k = 0; k < kCyclesPerLevel; ++k)
      if (!VCycle(l)) return false;
    if (l > 0) {
      zeroFree(l - 1);
      prolongAdd(l - 1);
    }
  }
  return true;
}

}  // namespace Tavro::Document::Filters
