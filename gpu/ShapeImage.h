#pragma once
// Image shape: a raster placed in decoration coordinates, drawn through a
// texture grid at the pyramid level of its on-screen scale, or as the
// outline of its selection in draw style 8.

#include "gpu/DecoShape.h"
#include "gpu/SelectionOutline.h"
#include "gpu/TextureGrid.h"
#include "storage/DataPyramid.h"

namespace Tavro::DataStorage {
class PixelPlane;
}

namespace Tavro::GPU {

class cShapeImage : public cDecoShape {
public:
  cShapeImage(Decoration* owner, uint32_t id, bool visible, const DataStorage::PixelPlane& plane, const IRect& rect,
              const DPoint& offset);
  int Type() const override { return kImage; }
  DRect Bounds() const override;
  void HitTest(const DPoint& q, bool edge, std::vector<uint32_t>& ids) const override;
  void Prepare() override {}
  void Draw(FastViewport* viewport, const Tavro::Detail::Region& region) override;
  bool ProfileChanged() override;
  bool HasGPUObjects() override { return grid.HasTextures(); }
  void ReleaseGPUObjects(FastViewport*) override { grid.ReleaseTextures(); }

  void SetImage(const DataStorage::PixelPlane& plane, const IRect& rect, const DPoint& offset);
  // Works out the visible part and has the grid upload it; true while
  // uploads remain.
  bool PreparePaint(FastViewport* viewport, Tavro::Detail::Region& dirty, const IRect& clip);
  // The next content number, never 0.
  static uint32_t NextTransaction();

  DataStorage::DataPyramid pyramid;
  bool notReady = true;
  DRect imageRect;
  DPoint offset;
  cTextureGrid grid;
  sSelectionOutline outline;

private:
  bool EmptyForStyle() const;
  void Take(const DataStorage::PixelPlane& plane, const IRect& rect, bool replacing);
};

// Image-to-viewport matrix of an image placed with offset under m.
DAffineTransform ShiftedTransform(const DAffineTransform& m, const DPoint& offset);

}  // namespace Tavro::GPU
