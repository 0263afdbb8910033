/*
 * Clears a flag wherever the stroke coverage is non-zero and copies it elsewhere, with classify
 * covering the cases that single values settle.
 */
#include "retouch/brushes/IncludeMaskOp.h"

#include "storage/ChannelTraits.h"
#include "storage/TileGrid.h"

namespace Tavro::Document::Filters {

namespace {}

template <int First, int Second>
int IncludeMask_DP<First, Second>::classify(const void* u1, const void* u2) {
  using A = typename DataStorage::ChannelTraits<First>::Element;
  using M = typename DataStorage::ChannelTraits<Second>::Element;
  // A zero first input gives zero under any coverage, so this test comes before the others: two
  // zeros return 1, not -1. Non-zero coverage also settles the result, at zero.
  if (u1 && *static_cast<const A*>(u1) == A(0)) return 1;
  if (u1 && u2) return -1;
  if (u2 && *static_cast<const M*>(u2) != M(0)) return -1;
  return 0;
}

template <int First, int Second>
void IncludeMask_DP<First, Second>::process(void* dst, const void* in1, const void* in2, const int32_t* extent,
                                            int32_t) {
  using A = typename DataStorage::ChannelTraits<First>::Element;
  using M = typename DataStorage::ChannelTraits<Second>::Element;
  auto* d = static_cast<A*>(dst);
  const auto* a = static_cast<const A*>(in1);
  const auto* m = static_cast<const M*>(in2);
  for (int32_t y = 0; y < extent[1]; ++y)
    for (int32_t x = 0; x < extent[0]; ++x) {
      // Rows lie a full tile width apart even when extent is narrower.
      const int32_t k = y * DataStorage::Detail::kTileSize + x;
      d[k] = m[k] != M(0) ? A(0) : a[k];
    }
}

template class IncludeMask_DP<DataStorage::kTypeU8, DataStorage::kTypeU16>;

}  // namespace Tavro::Document::Filters
