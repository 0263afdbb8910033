#pragma once
// The outline of a mask as moving stripes: contours traced once per change
// of the mask, laid out into viewport chunks once per change of the view,
// and drawn chunk by chunk inside the repaint region.

#include "gpu/ViewTypes.h"
#include "storage/Region.h"

#include <cstdint>
#include <vector>

namespace Tavro::DataStorage {
class DataChannel;
class DataPyramid;
}  // namespace Tavro::DataStorage

namespace Tavro::GPU {

class GPUWidget;
struct sTexture;

struct sSelectionOutline {
  static constexpr int kMaxChunks = 50;
  static constexpr int kThreshold = 127;
  enum : uint32_t { kHasGeometry = 1, kDrawn = 2 };

  struct Contour {
    // Pixel positions on the inside pixels of the edge; shift bit 0 (x) and
    // bit 1 (y) mark points that lie on a far edge, moved in by a pixel.
    std::vector<int32_t> xy;
    std::vector<uint8_t> shift;
    IRect box;
    std::size_t count() const { return shift.size(); }
  };
  struct Chunk {
    uint32_t flags = 0;
    IRect box;
    std::vector<float> segments;
    std::vector<std::vector<float>> strips;
  };

  bool dirty = true;
  bool laidOut = false;
  IRect visible;
  double scale[2] = {0, 0};
  int32_t translation[2] = {0, 0};
  bool reduced = false;
  std::vector<Contour> contours;
  std::vector<Contour> simplified;
  bool simplifiedMade = false;
  std::vector<Chunk> chunks;
  Tavro::Detail::Region erase;

  // Moves the boxes of drawn chunks into the erase region and drops them.
  void ClearChunks();
  // Drops contours and chunks (chunk boxes go to the erase region).
  void Clear();
  // Traces the mask channel of the source's level 0 when dirty.
  void Trace(DataStorage::DataPyramid& source);
  void TraceChannel(const DataStorage::DataChannel& channel);
  // Lays the chunks out for a visible image rectangle and a view of scale
  // and whole-pixel translation; nothing when unchanged.
  void Layout(const IRect& visibleRect, double sx, double sy, int tx, int ty);
  // Adds the erase region and the boxes of chunks with geometry, clipped,
  // to the dirty region and empties the erase region; true when anything
  // was added.
  bool AddDirty(Tavro::Detail::Region& dirty, const IRect& clip);
  void Draw(GPUWidget* w, sTexture* pattern, const Tavro::Detail::Region& region);
  bool HasChunks() const;
  // Union of the contour boxes in image pixels.
  IRect Bounds() const;
};

}  // namespace Tavro::GPU
