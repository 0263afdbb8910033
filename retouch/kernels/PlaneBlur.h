#pragma once
// The pipeline's one blur: three extended-box passes per axis (an
// approximation of a Gaussian), down the columns and then along the rows,
// over the 64x64 tiles of a channel. Outside the bounds the edge pixels
// repeat; tiles whose result is known because everything they can reach is
// one value are neither read nor computed. The passes' sums start afresh on
// a grid of blocks from the bounds' corner, so a pixel's value depends on
// the samples around it alone: a blur of any rectangle gives its pixels the
// bits a blur of the whole image gives them.
#include "core/ProgressData.h"
#include "processing/blur/BlurBuffers.h"
#include "processing/blur/ExtBox.h"
#include "retouch/kernels/RetouchTypes.h"
#include "storage/BandFlow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Tavro::DataStorage {
using BoxParams = Detail::sExtBoxAxis;
}

namespace Tavro::Document::Filters {

namespace Detail {
// Buffers of one blur call, for bands up to the larger side of the bounds.
struct BlurWorkspace {
  explicit BlurWorkspace(int longerSide);
  // Pairs of band buffers, one buffer for the loaded band and one per pass,
  // each holding the rows of a few tile rows or, for short bands, all of
  // them; made when a band first needs them.
  std::vector<DataStorage::Detail::sBlurBuffers> bands;
  std::vector<uint64_t> uniform, settled, deep;
  std::vector<float> values;
  int longerSide;
};
}  // namespace Detail

// src and dst have the same channel type (8-bit, 16-bit or float) and may be
// the same channel. Only the part of rect inside bounds is written; bounds
// start on a tile corner. In place, the tiles inside that part are let go
// as they are read, so a cancelled blur leaves them undefined.
void blurChannel(const DataStorage::DataChannel& src, DataStorage::DataChannel& dst, float sigmaX, float sigmaY,
                 const Rect& rect, const Rect& bounds, DataStorage::ProgressData* progress, bool clamp);

// Makes count samples of row y from column x.
using RowMaker = std::function<void(int x, int y, int count, float* out)>;

// blurChannel of a float channel in place, except that the tiles whose part
// inside bounds lies within rect are not read: their samples are those rows
// makes, so the caller need not write them first. With both sigmas <= 0
// nothing is written.
void blurChannelMade(DataStorage::DataChannel& channel, const RowMaker& rows, float sigmaX, float sigmaY,
                     const Rect& rect, const Rect& bounds, DataStorage::ProgressData* progress, bool clamp);

// blurChannelMade of a rectangle whose blur area is one tile row tall (as in
// bounds of at most 64 rows, an image of one row), a few tile
// columns at a time, left to right: done (may be empty) hears of the part
// of rect now final, all its rows and its columns left of some x further
// right each time, the last time to the right edge of rect within bounds;
// false from it stops the blur. False when stopped or cancelled.
bool blurChannelMadeAlong(DataStorage::DataChannel& channel, const RowMaker& rows, float sigmaX, float sigmaY,
                          const Rect& rect, const Rect& bounds, DataStorage::ProgressData* progress, bool clamp,
                          const DataStorage::RowsDone& done);

// blurChannelMade a band of rows at a time, top to bottom: advanceTo(y)
// blurs the rows of rect above y (from the top of the tile row y falls in),
// the same values as the blur of the whole rectangle, and between calls
// only each tile column's rows of the passes are kept,
// with the rows the second pass has yet to read. The tiles of channel the
// first pass has read are let go as they are read.
class MadeBlurBands {
public:
  MadeBlurBands(DataStorage::DataChannel& channel, RowMaker rows, float sigmaX, float sigmaY, const Rect& rect,
                const Rect& bounds, bool clamp);
  ~MadeBlurBands();
  MadeBlurBands(const MadeBlurBands&) = delete;
  MadeBlurBands& operator=(const MadeBlurBands&) = delete;

  // False when the cancel flag of progress (may be null) stopped it.
  bool advanceTo(int y, DataStorage::ProgressData* progress);
  // Rows of rect above this are blurred.
  int doneTo() const;

private:
  // What the bands keep between calls.
  struct Bands;
  std::unique_ptr<Bands> m_bands;
};

// Float channels: blurs src x weightIn and divides by weightOut (already
// blurred with the same sigmas) where |weightOut| > 1e-6.
void blurChannelWeighted(const DataStorage::DataChannel& src, DataStorage::DataChannel& dst,
                         const DataStorage::DataChannel* weightIn, const DataStorage::DataChannel* weightOut,
                         DataStorage::DataChannel& scratch, const DataStorage::BoxParams params[2],
                         Detail::BlurWorkspace& workspace, const Rect& rect, const Rect& bounds,
                         DataStorage::ProgressData* progress, bool clamp);

// The transposed scratch channel and its area for a blur of rect.
struct BlurArea {
  Rect written;  // rect ∩ bounds
  Rect aligned;  // grown by the samples the passes read, snapped to tiles, within bounds
};
BlurArea blurArea(const Rect& rect, const Rect& bounds, const DataStorage::BoxParams params[2]);

// How far past a rectangle a blur of sigma along both axes reads its
// source, before it (above and to the left) and after it (below and to the
// right): a source that holds the image's samples over the rectangle grown
// by these gives the rectangle the whole image's blur.
struct BlurReach {
  int before = 0, after = 0;
  // r grown by the reach, within bounds.
  Rect around(const Rect& r, const Rect& bounds) const;
};
BlurReach blurReach(float sigma);

}  // namespace Tavro::Document::Filters
