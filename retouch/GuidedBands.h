#pragma once
// The guided filter a band of rows at a time. The column sums of its box
// means move down from band to band and every row's sum moves across as in
// one pass over the plane, so each mean, variance, coefficient and result
// is the one the filter over whole planes gives, bit for bit; but only a
// band of means and a ring of coefficient rows are held, never a plane.
// Its buffers stay for the next filter of a run.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/ProgressData.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document::Filters {

class GuidedBands {
public:
  using Rect = Tavro::Detail::RectT<int>;

  enum class Outcome { Done, Cancelled };

  GuidedBands();
  ~GuidedBands();
  GuidedBands(const GuidedBands&) = delete;
  GuidedBands& operator=(const GuidedBands&) = delete;

  // Channels ids (a mask; float or integer) of P filtered with the float or
  // integer guide into the same channels of O inside R, window radius r.
  // A window whose input holds one value over its whole reach has that
  // value exactly in the filter over planes, where running sums would
  // wobble in the last bits: the channels where that happens are left in
  // *planeIds for that filter, unfinished here.
  // bandDone(rows), when given, hears of each band of R whose results are
  // in O's tiles, top to bottom, as soon as they are known to be the final
  // ones, for every channel but those in *planeIds (which holds, while the
  // bands run, the channels left for the planes from the start); when a
  // channel is left for the planes at the end it hears of none. False
  // from it stops the run.
  Outcome run(const DataStorage::PixelPlane& P, DataStorage::PixelPlane& O, const DataStorage::DataChannel& guide,
              int r, const Rect& R, uint32_t ids, DataStorage::ProgressData* progress, uint32_t* planeIds,
              const std::function<bool(const Rect& rows)>& bandDone = {});

private:
  struct Buffers;
  std::unique_ptr<Buffers> m_buffers;
};

}  // namespace Tavro::Document::Filters
