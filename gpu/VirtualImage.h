/*
 * Implements the draw-item interface around a texture grid: questions about textures, their
 * release and invalidation go straight to the grid, while the item itself holds the source and the
 * drawing settings. TestPaint() has to run before Intersects() and Draw(), which rely on the
 * layout and rectangle it leaves.
 */
#pragma once
// A connected pyramid drawn as an image: the visible tiles of the level of
// the view's zoom through a texture grid, with the image program of its
// draw mode.

#include "gpu/DrawItemWO.h"
#include "gpu/TextureGrid.h"

namespace Tavro::GPU {

class VirtualImage : public DrawItemWO {
public:
  VirtualImage(FastViewport* viewport, DataStorage::DataPyramid* source, const DPoint& offset, int drawMode,
               float opacity);
  ~VirtualImage() override;

  bool TestPaint(FastViewport* viewport, Region& dirty, const IRect& clip, bool timerTick,
                 int* repaintRequests) override;
  bool Intersects(const Region& region) override;
  void Draw(FastViewport* viewport, const Region& region) override;
  bool HasGPUObjects() override { return grid.HasTextures(); }
  void ReleaseGPUObjects(FastViewport*) override { grid.ReleaseTextures(); }
  ClipperItem* Clipper() override { return nullptr; }

  DataStorage::DataPyramid* Source() override { return source; }
  DPoint Offset() override { return offset; }
  void SetOffset(const DPoint& offset) override;
  int DrawMode() override { return drawMode; }
  void SetDrawMode(int mode) override;
  float Opacity() override { return opacity; }
  void SetOpacity(float o) override { opacity = o; }
  bool IsVisible() override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  uint32_t Channels() override { return channels; }
  // Only stores the mask; the next TestPaint() hands it to the grid.
  void SetChannels(uint32_t c) override { channels = c; }
  bool IsDirect() override { return grid.IsDirect(); }
  void Invalidate(int transaction) override { grid.Reset(transaction); }
  void Update(int transaction) override;

  // Not owned, and may be null, in which case TestPaint() draws nothing.
  DataStorage::DataPyramid* source;
  uint32_t channels = 0;
  DPoint offset;
  int drawMode;
  float opacity;
  cTextureGrid grid;
  bool visible = true;
  // Viewport pixels covered by the last TestPaint(), cut to a non-empty clip; empty if it returned
  // false.
  IRect drawn;

private:
  void CheckBaseOffset();
};

}  // namespace Tavro::GPU
