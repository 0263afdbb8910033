/*
 * Rounds sizes up to a multiple and divides a rectangle into evenly sized tiles.
 */
#include "GPGPU/GPUMath.h"

namespace Tavro::GPGPU {

namespace {
constexpr int kTileGranule = 16;

int ceilDiv(int a, int b) {
  return (a + b - 1) / b;
}
}  // namespace

int roundUp(int multiple, int value) {
  if (value % multiple == 0) return value;
  return (value / multiple + 1) * multiple;
}

TileSplit splitIntoTiles(int wantedX, int wantedY, int originX, int originY, int endX, int endY) {
  TileSplit s;
  s.sizeX = roundUp(kTileGranule, wantedX);
  s.sizeY = roundUp(kTileGranule, wantedY);
  const int w = endX - originX, h = endY - originY;
  // An empty region would divide by zero tiles below.
  if (w <= 0 || h <= 0 || s.sizeX <= 0 || s.sizeY <= 0) return s;
  s.columns = ceilDiv(w, s.sizeX);
  s.rows = ceilDiv(h, s.sizeY);
  // A width of 100 with sizeX 32 needs 4 columns, and the extent is then 25 instead of three tiles
  // of 32 and one of 4.
  s.extentX = ceilDiv(w, s.columns);
  s.extentY = ceilDiv(h, s.rows);
  s.count = s.columns * s.rows;
  return s;
}

}  // namespace Tavro::GPGPU
