#pragma once
// The guided filter a band of rows at a time. The column sums of its box
// means move down from band to band and every row's sum moves across as in
// one pass over the plane, so each mean, variance, coefficient and result
// is the one the filter over whole planes gives, bit for bit; but only a
// few rows of means and a ring of coefficient rows are held, never a
// plane. The columns go in strips, each on one job per band, the strip on
// the right a band behind the one on its left. Its buffers stay for the
// next filter of a run.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/ProgressData.h"
#include "storage/BandFlow.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

namespace Tavro::Document::Filters {

class GuidedBands {
  struct Buffers;
  struct Run;

public:
  using Rect = Tavro::Detail::RectT<int>;

  enum class Outcome { Done, Cancelled };

  GuidedBands();
  ~GuidedBands();
  GuidedBands(const GuidedBands&) = delete;
  GuidedBands& operator=(const GuidedBands&) = delete;

  // Channels ids (a mask; float or integer) of input filtered with the
  // float or integer guide into the same channels of output inside area,
  // window radius radius.
  // A window whose input holds one value over its whole reach has that
  // value exactly in the filter over planes, where running sums would
  // wobble in the last bits: the channels where that happens are left in
  // *planeIds for that filter, unfinished here.
  // bandDone(rows), when given, hears of each band of R whose results are
  // in output's tiles, top to bottom, as soon as they are known to be the final
  // ones, for every channel but those in *planeIds (which holds, while the
  // bands run, the channels left for the planes from the start); when a
  // channel is left for the planes at the end it hears of none. False
  // from it stops the run.
  Outcome run(const DataStorage::PixelPlane& input, DataStorage::PixelPlane& output,
              const DataStorage::DataChannel& guide, int radius, const Rect& area, uint32_t ids,
              DataStorage::ProgressData* progress, uint32_t* planeIds, const DataStorage::RowsDone& bandDone = {});

  // One filter that goes on a band at a time when asked, for a chain of
  // filters each reading the rows the one before has made. Whether an input
  // holds one value over its whole reach is only known once its rows are
  // read: the pass holds its rows back until it has seen that neither the
  // guide nor any channel does, and that a and b vary. A pass that ends
  // without having seen it falls to the planes: it handed no row on, and
  // the filter over planes must make its output.
  class Pass {
  public:
    // inputTo(y, x0, x1) makes rows above y of the input and the guide
    // readable in columns x0..x1 (whole tile columns; false stops the
    // pass): each strip asks for its own columns, so that a chain of passes
    // goes on strip by strip. bandDone(rows) hears of final rows of the
    // area, top to bottom (false stops). Cancellation is read from cancel;
    // steps, when given, hears of each band.
    Pass(GuidedBands& buffers, const DataStorage::PixelPlane& input, DataStorage::PixelPlane& output,
         const DataStorage::DataChannel& guide, int radius, const Rect& area, uint32_t ids,
         DataStorage::ProgressData* cancel, DataStorage::ProgressData* steps, DataStorage::RowsWanted inputTo,
         DataStorage::RowsDone bandDone = {});
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    // Goes on until the rows of the area above y are final, or the pass
    // ends.
    Outcome advanceTo(int y);
    // The same for the columns x0..x1 of the area only.
    Outcome advanceTo(int y, int x0, int x1);
    // Rows area.top .. finalTo() are final in the output, and area.top ..
    // finalTo(x0, x1) in its columns x0..x1.
    int finalTo() const;
    int finalTo(int x0, int x1) const;
    bool ended() const;
    bool fellToPlanes() const;
    // No row of the input (of the guide) above these is read again,
    // anywhere or in columns x0..x1.
    int inputReadFrom() const;
    int guideReadFrom() const;
    int inputReadFrom(int x0, int x1) const;
    int guideReadFrom(int x0, int x1) const;
    // From now on each strip's part of a band, its columns of the band's
    // rows, goes to partDone as soon as it is final, left to right and top
    // to bottom within each strip's columns (false stops the pass); the
    // bands themselves still go to bandDone. A part final before this is
    // not told of: hand them on before the pass goes on.
    void handParts(DataStorage::RowsDone partDone);

  private:
    std::unique_ptr<Run> m_run;
  };

private:
  std::unique_ptr<Buffers> m_buffers;
};

}  // namespace Tavro::Document::Filters
