#pragma once
// The visible tiles of one pyramid level as 128x128 textures: laid out over
// the node range, moved with their contents when the view pans, mapped into
// viewport pixels, and refreshed within a per-frame budget of tiles.

#include "gpu/Texture.h"
#include "storage/CMMInterface.h"
#include "storage/Geometry.h"
#include "storage/Region.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tavro::DataStorage {
class DataPyramid;
}

namespace Tavro::GPU {

class cTextureGrid {
public:
  struct sCacheEntry;
  using Rect = Tavro::Detail::RectT<int>;

  static constexpr int kTileSize = 128;
  static constexpr int kMinBudget = 5;
  static constexpr int kMaxBudget = 500;
  static constexpr int64_t kFrameMicroseconds = 33333;
  static constexpr std::size_t kMaxSpares = 256;

  struct sNodeInfo {
    // flags: the texture holds the node's current pixels; it was drawn
    // since the last frame began.
    static constexpr uint32_t kUpToDate = 1, kDrawn = 2;
    uint32_t flags = 0;
    std::unique_ptr<sTexture> texture;
    float corners[8] = {};
    int32_t box[4] = {};
    int32_t size[2] = {};
  };

  struct sQueueItem {
    uint32_t distance = 0;
    Rect rect;
    sNodeInfo* node = nullptr;
  };

  // Microseconds of processor time; replaceable for tests.
  using Clock = int64_t (*)();
  static int64_t ThreadCpuMicroseconds();

  cTextureGrid();
  ~cTextureGrid();
  cTextureGrid(const cTextureGrid&) = delete;
  cTextureGrid& operator=(const cTextureGrid&) = delete;

  bool CacheEntry(DataStorage::DataPyramid* source, uint32_t channels, const CMM::ProfilePtr& monitor);
  int Prepare(const Rect& range, int level, const double scale[2], const double transform[9], uint32_t minMode,
              uint32_t magMode, bool test);
  void Reset(int transaction);
  void ReleaseTextures();
  bool HasEntry() const;
  bool IsDirect() const;
  uint32_t TextureFormat() const;
  bool HasTextures() const;
  void InvalidateRects(const std::vector<Rect>& rects);
  // The screen's pixel grid in the coordinates the transform maps to: a
  // coordinate x falls on device pixel x * ratio + phase. Tile corners are
  // put on its whole pixels (the logical ones at ratio 1 and phase 0).
  void SetPixelGrid(double ratio, double phaseX, double phaseY);
  // Adds the clipped box of every laid-out node not drawn since it became
  // up to date.
  void AddUndrawn(Tavro::Detail::Region& region, const Rect& clip) const;

  // The budget rule after a partial pass of k tiles in t microseconds.
  static int AdaptBudget(int budget, int k, int64_t t);
  static void TransformPoint(const double m[9], double x, double y, double& ox, double& oy);
  static Rect TransformRect(const double m[9], const Rect& r);

  // State read by draw items and tests.
  Rect levelRect;
  Rect range;
  int32_t level = -1;
  double scale[2] = {0, 0};
  Rect mapped;
  uint32_t minMode = 3, magMode = 0;
  int32_t columns = 0, rows = 0;
  std::vector<sNodeInfo> nodes;
  int32_t pending = 0;
  std::vector<sQueueItem> queue;
  int32_t budget = -1;
  bool recheck = true;
  int32_t transaction = -1;
  Tavro::Ptr<sCacheEntry> entry;
  Clock clock = &ThreadCpuMicroseconds;
  double pixelRatio = 1.0;
  double pixelPhase[2] = {0, 0};
  // The pixel grid changed since the corners were placed.
  bool gridMoved = false;

  sNodeInfo& node(int c, int r) { return nodes[std::size_t(r) * columns + c]; }
  // The layout step alone, for tests of node reuse.
  void Layout_ForTest(const Rect& r, const double s[2], const double t[9], int l, uint32_t mn, uint32_t mg) {
    Layout(r, s, t, l, mn, mg);
  }
  // Number of entries in the process-wide registry.
  static std::size_t RegistrySize();

private:
  // A coordinate moved to the nearest whole device pixel, halves away
  // from zero.
  float WholePixel(double v, int axis) const;
  void ReleaseCacheEntry();
  void Layout(const Rect& range, const double scale[2], const double transform[9], int level, uint32_t minMode,
              uint32_t magMode);
  void UpdateGeometry(const double transform[9]);
  void BuildQueue(int px, int py);
  // Calls f(node, tile, column, row) for each node not up to date whose
  // tile lies in the level, row by row.
  template <class F>
  void ForEachStaleTile(F f);
  void UpdateNode(sNodeInfo& n, const Rect& tile, bool test);
  Rect tileRect(int c, int r) const;
  void newMatrix(const Rect& range);
};

}  // namespace Tavro::GPU
