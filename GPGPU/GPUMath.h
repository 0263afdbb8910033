#pragma once
// Arithmetic the GPU stages share: rounding up to a multiple, the balanced
// tile split of a work rectangle, and the type index of a channel type.

namespace Tavro::GPGPU {

struct TileSplit {
  int count = 0;
  int sizeX = 0, sizeY = 0;  // wanted size after rounding up to 16
  int columns = 0, rows = 0;
  int extentX = 0, extentY = 0;  // the balanced tile extent
};

// value when divisible by multiple, else the next multiple above (toward
// zero division, as the launch sizes need).
int roundUp(int multiple, int value);

// Splits [origin, end) into balanced tiles of at most the wanted size
// rounded up to 16. An empty region gives no tiles (count 0).
TileSplit splitIntoTiles(int wantedX, int wantedY, int originX, int originY, int endX, int endY);

// -1 -> 0, -2 -> 1, -3 -> 2.
inline int typeIndex(int channelType) {
  return ~channelType;
}

}  // namespace Tavro::GPGPU
