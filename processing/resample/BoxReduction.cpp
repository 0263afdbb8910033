/*
 * Averages boxes of source samples into destination tiles, with the tiles split among workers as
 * ranges of row-major tile numbers. Each chunk reads the source area under a tile in bands of
 * rows, adds the rows to one running sum per destination column, and writes a destination row when
 * the last source row of its box has been added. A box may span several bands, so the sums outlive
 * a band and are cleared by source row. Workers share the read-only Work record and write to
 * separate tiles.
 */
#include "processing/resample/BoxReduction.h"

#include "core/JobsPool.h"
#include "core/ProgressData.h"
#include "processing/resample/ResampleTraits.h"
#include "storage/ChannelCopy.h"
#include "storage/TileGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavro::DataStorage {
namespace {

using Rect = Tavro::Detail::RectT<int>;

// Samples read per getData call: a box of a large reduction (a whole image
// into one sample) is read in bands of rows instead of at once.
constexpr std::size_t kScratchSamples = std::size_t(1) << 20;

// With 64 bits there is room for 2^48 samples of 65535 before an integer sum could overflow.
template <class T>
using BoxSum = std::conditional_t<ResampleTraits<T>::kIsFloat, double, std::uint64_t>;

template <class T>
T boxMean(BoxSum<T> sum, std::uint64_t count) {
  // Adding half the count rounds integers to nearest, halves upwards: a sum of 7 over 4 samples
  // gives (7 + 2) / 4 = 2.
  if constexpr (ResampleTraits<T>::kIsFloat)
    return static_cast<float>(sum / static_cast<double>(count));
  else
    return static_cast<T>((sum + count / 2) / count);
}

struct Work {
  int factorX, factorY;
  int tileColumns;
  const DataChannel* source;
  DataChannel* destination;
  int sourceWidth, sourceHeight;
  ProgressData* progress;
};

template <class T>
void reduceTiles(const Work& w, uint32_t first, uint32_t last) {
  // Widened to 64 bits because factor times position can exceed an int, as 100000 * 30000 does.
  const int64_t fx = w.factorX, fy = w.factorY;
  const int dw = w.destination->width(), dh = w.destination->height();
  std::vector<T> scratch;
  BoxSum<T> sums[TileGrid::kTileSize];
  for (uint32_t t = first; t < last; ++t) {
    const int c = int(t % uint32_t(w.tileColumns)), r = int(t / uint32_t(w.tileColumns));
    const Rect tileArea = TileGrid::clipTo(TileGrid::tileRect(c, r), dw, dh);
    const int x0 = tileArea.left, x1 = tileArea.right;
    const int y0 = tileArea.top, y1 = tileArea.bottom;
    if (x1 <= x0 || y1 <= y0) continue;
    // The tile number uses the channel's own tile stride, while c and r come from the column count
    // of the work split.
    DataChannel::TileReadWrite cursor(w.destination, uint32_t(r) * w.destination->tilesAcross() + uint32_t(c));
    T* tile = cursor.as<T>();
    const int left = int(std::min<int64_t>(fx * x0, w.sourceWidth));
    const int right = int(std::min<int64_t>(fx * x1, w.sourceWidth));
    const int top = int(std::min<int64_t>(fy * y0, w.sourceHeight));
    const int bottom = int(std::min<int64_t>(fy * y1, w.sourceHeight));
    const int span = right - left;
    // No source lies under this tile, so it is left untouched and no box with a count of 0 is
    // divided.
    if (span <= 0 || bottom <= top) continue;
    // A span of 1000 columns gives bands of 1048576 / 1000 = 1048 rows. A span above the limit
    // still gets one row, and the scratch grows to hold it.
    const int band = int(std::max<std::size_t>(1, kScratchSamples / std::size_t(span)));
    scratch.resize(std::size_t(span) * std::size_t(std::min(band, bottom - top)));
    for (int bt = top; bt < bottom; bt += band) {
      const int be = std::min(bt + band, bottom);
      getData(*w.source, Rect(left, bt, right, be), scratch.data(), int32_t(std::size_t(span) * sizeof(T)));
      for (int sy = bt; sy < be; ++sy) {
        const int y = int(sy / fy);
        const int64_t boxTop = fy * y;
        const int64_t boxBottom = std::min<int64_t>(fy * (y + 1), w.sourceHeight);
        // Rows arrive in ascending order and top is itself the start of a box, so each box is
        // cleared before its first row is added.
        if (sy == boxTop) std::fill(sums, sums + 64, BoxSum<T>(0));
        const T* row = scratch.data() + std::size_t(sy - bt) * span;
        for (int x = x0; x < x1; ++x) {
          // Box limits are absolute source columns, and subtracting left turns them into indices
          // of the scratch row.
          const int64_t bx0 = fx * x - left, bx1 = std::min<int64_t>(fx * (x + 1), w.sourceWidth) - left;
          BoxSum<T> s = sums[x - x0];
          for (int64_t i = bx0; i < bx1; ++i) s += row[i];
          sums[x - x0] = s;
        }
        // The last row of the box is in. With 10 source rows and fy = 4, box 2 covers rows 8 and
        // 9, so rows is 2 and the mean divides by what was really summed.
        if (sy + 1 == boxBottom) {
          const uint64_t rows = uint64_t(boxBottom - boxTop);
          // Shifted back by the tile's first column so that the absolute x can index it.
          T* out = tile + (y - TileGrid::tileStart(r)) * TileGrid::kTileSize - TileGrid::tileStart(c);
          for (int x = x0; x < x1; ++x) {
            const uint64_t cols = uint64_t(std::min<int64_t>(fx * (x + 1), w.sourceWidth) - fx * x);
            out[x] = boxMean<T>(sums[x - x0], cols * rows);
          }
        }
      }
    }
    if (w.progress) {
      // Tested after the tile has been written, so cancelling does not leave this tile half
      // reduced.
      if (w.progress->isCancelled()) return;
      w.progress->step();
    }
  }
}

}  // namespace

template <class T>
void reduceBoxed(const DataChannel* source, DataChannel* destination, int factorX, int factorY,
                 ProgressData* progress) {
  ProgressData::RangeScope range(progress);
  // At least one column and one row, because reduceTiles divides by the column count; for an empty
  // destination the clipped tile is then skipped.
  const int columns = std::max(1, TileGrid::tilesFor(destination->width()));
  const int rows = std::max(1, TileGrid::tilesFor(destination->height()));
  if (progress) progress->beginSteps(columns * rows);
  const Work work{factorX, factorY, columns, source, destination, source->width(), source->height(), progress};
  MT::parallelFor(
      0, uint32_t(columns * rows), [&work](uint32_t a, uint32_t b) { reduceTiles<T>(work, a, b); }, 1,
      uint32_t(MT::workerCount));
}

template void reduceBoxed<std::uint8_t>(const DataChannel*, DataChannel*, int, int, ProgressData*);
template void reduceBoxed<std::uint16_t>(const DataChannel*, DataChannel*, int, int, ProgressData*);
template void reduceBoxed<float>(const DataChannel*, DataChannel*, int, int, ProgressData*);

}  // namespace Tavro::DataStorage
