#include "storage/PyramidGeometry.h"

#include "storage/TileGrid.h"

#include <atomic>
#include <cmath>

namespace Tavro::DataStorage {

namespace {
std::atomic<uint32_t> g_transaction{0};

// The single-precision number nearest to 1e-6, used in double precision.
constexpr double kScaleEpsilon = 9.999999974752427e-7;
}  // namespace

int levelCountFor(int width, int height) {
  const int tw = TileGrid::tilesFor(width);
  const int th = TileGrid::tilesFor(height);
  int n = tw > th ? tw : th;
  if (n < 1) return 0;
  int count = 1;
  while (n > 1) {
    n = (n + 1) >> 1;
    ++count;
  }
  return count;
}

int levelForScale(int levelCount, double& scale) {
  if (levelCount < 1) return 0;
  int k = 0;
  while (k < levelCount && !(scale + kScaleEpsilon >= 1.0 / double(1u << k))) ++k;
  if (k == 0) return 0;
  if (k == levelCount)
    k = levelCount - 1;
  else if (std::fabs(scale - 1.0 / double(1u << k)) > kScaleEpsilon)
    --k;
  scale /= 1.0 / double(1u << k);
  return k;
}

uint32_t nextTransaction() {
  uint32_t old = g_transaction.load();
  uint32_t next;
  do {
    next = old + 1;
    if (next == 0) next = 1;
  } while (!g_transaction.compare_exchange_weak(old, next));
  return next;
}

namespace Detail {
void setTransactionCounter(uint32_t value) {
  g_transaction.store(value);
}
}  // namespace Detail

}  // namespace Tavro::DataStorage
