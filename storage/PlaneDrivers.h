#pragma once
// Runs a pixel operation of one to five inputs over a region of one
// destination channel, tile by tile: operand types are checked, the region
// is clipped to what every input can supply, each tile is cut into pieces
// that lie inside one tile of every input, and each piece is shared, copied,
// filled, left or processed as the operation's classify answers. Each input
// lies at its own offset.

#include "storage/BaseDataProcessing.h"
#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/Region.h"

namespace Tavro::DataStorage {

class BaseProgressData;

struct ProcessTarget {
  DataChannel& channel;
  Tavro::Detail::Region region;
  bool fillUncovered = false;
  uint8_t fillValue = 0;  // an 8-bit sample, converted to the channel's type
};

struct ProcessSource {
  const DataChannel& channel;
  // Destination pixel (x, y) reads input pixel (x - offset.x, y - offset.y).
  Tavro::Detail::PointT<int> offset;
};

// The tile driver behind every entry: in holds count inputs, 1 to 5. A null
// progress means no counting and no cancel.
void applyToPlanes(BaseDataProcessing& f, ProcessTarget& dst, const ProcessSource* const* in, int count,
                   BaseProgressData* progress = nullptr);
void applyToPlanes4(BaseDataProcessing& f, ProcessTarget& dst, const ProcessSource& s1, const ProcessSource& s2,
                    const ProcessSource& s3, const ProcessSource& s4, BaseProgressData* progress = nullptr);
void applyToPlanes5(BaseDataProcessing& f, ProcessTarget& dst, const ProcessSource& s1, const ProcessSource& s2,
                    const ProcessSource& s3, const ProcessSource& s4, const ProcessSource& s5,
                    BaseProgressData* progress = nullptr);

namespace Detail {
// Cuts a into pieces that each lie inside one tile of every input, appended
// to out from out[count]. Inputs' rectangles are in input coordinates; a
// delta (minus the offset) maps destination to input coordinates.
void splitByInputTiles(const Tavro::Detail::RectT<int>& a, Tavro::Detail::RectT<int>* out, int& count,
                       const Tavro::Detail::RectT<int>& bounds, const Tavro::Detail::RectT<int>* inputRects,
                       const Tavro::Detail::PointT<int>* deltas, int inputs);
}  // namespace Detail

}  // namespace Tavro::DataStorage
