#pragma once
// The multigrid solver of the seamless heal: per level, fixed/free flags,
// values and the right-hand side; full multigrid with four V-cycles per
// level. Gauss-Seidel passes visit pixels in row order inside 64x64 tiles
// and tiles in row order, the order of a tiled channel walk.

#include "core/ProgressData.h"

#include <cstdint>
#include <vector>

namespace Tavro::Document::Filters {

struct HealLevel {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> flags;  // 1 fixed, 0 free
  std::vector<float> values;
  std::vector<float> rhs;
  size_t at(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
};

// Levels for a solve whose smaller side is n: 1 up to 4, 2 up to 9, 3 up to
// 19, 4 up to 39, ...
int healLevelCount(int n);

class HealPyramid {
public:
  static constexpr int kCyclesPerLevel = 4;
  static constexpr int kPreRelax = 2;
  static constexpr int kPostRelax = 5;

  HealPyramid(int width, int height, DataStorage::ProgressData* progress);

  int levelCount() const { return int(m_levels.size()); }
  HealLevel& level(int l) { return m_levels[size_t(l)]; }
  // Solves the channel whose level-0 flags and values are set; false when
  // cancelled.
  bool Solve();

  // The passes, public for the tests.
  void rhsPass(int l);
  void relax(int l);
  void restrictFlags(int l);
  void restrictValues(int l);
  void restrictResidual(int l, const std::vector<float>& residual);
  void residual(int l, std::vector<float>& out);
  void prolongAdd(int l);
  void zeroFree(int l);
  bool VCycle(int l);
  bool Restrict();

private:
  bool cancelled() const { return m_progress && m_progress->isCancelled(); }
  void stepTiles(int l, int passes);
  int64_t solveSteps() const;

  DataStorage::ProgressData* m_progress;
  std::vector<HealLevel> m_levels;
};

}  // namespace Tavro::Document::Filters
