#pragma once
// Runs a one-, two- or three-input pixel operation over a region of one
// destination channel: the channels' pointer-and-offset form of the tile
// driver in storage/PlaneDrivers.h, which does the work.

#include <cstdint>

#include "storage/BaseDataProcessing.h"
#include "storage/DataChannel.h"
#include "storage/Region.h"

namespace Tavro::DataStorage {

class BaseProgressData;

struct ChannelTarget {
  DataChannel* channel = nullptr;
  // The rectangles to write, in destination coordinates.
  Tavro::Detail::Region region;
  // Fill the parts of the region that the inputs cannot supply afterwards.
  bool fillOutside = false;
  // An 8-bit sample, converted to the channel's type before use.
  std::uint8_t fillValue = 0;
};

struct ChannelSource {
  const DataChannel* channel = nullptr;
  // Where the input's element (0, 0) lies in destination coordinates:
  // destination (x, y) reads input (x - offsetX, y - offsetY).
  int offsetX = 0;
  int offsetY = 0;
};

// The operation is borrowed; a null progress means no counting and no cancel.
void applyToChannels1(BaseDataProcessing* op, ChannelTarget& target, const ChannelSource& in1,
                      BaseProgressData* progress = nullptr);
void applyToChannels2(BaseDataProcessing* op, ChannelTarget& target, const ChannelSource& in1, const ChannelSource& in2,
                      BaseProgressData* progress = nullptr);
void applyToChannels3(BaseDataProcessing* op, ChannelTarget& target, const ChannelSource& in1, const ChannelSource& in2,
                      const ChannelSource& in3, BaseProgressData* progress = nullptr);

}  // namespace Tavro::DataStorage
