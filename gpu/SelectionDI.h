/*
 * Fits an outline traced from a pyramid's mask into the draw item interface. Mode and opacity are
 * fixed, so their setters ignore the argument. The outline member holds all the geometry, and the
 * item adds visibility, the offset and the busy flag.
 */
#pragma once
// A connected mask drawn as the moving outline of a selection.

#include "gpu/DrawItemWO.h"
#include "gpu/SelectionOutline.h"

namespace Tavro::GPU {

class SelectionDI : public DrawItemWO {
public:
  static constexpr int kMode = 8;

  SelectionDI(FastViewport* viewport, DataStorage::DataPyramid* source, const DPoint& offset);

  bool TestPaint(FastViewport* viewport, Region& dirty, const IRect& clip, bool timerTick,
                 int* repaintRequests) override;
  bool Intersects(const Region& region) override;
  void Draw(FastViewport* viewport, const Region& region) override;
  // The geometry lives in ordinary vectors and the pattern texture comes from the viewport, so the
  // item has nothing to release.
  bool HasGPUObjects() override { return false; }
  void ReleaseGPUObjects(FastViewport*) override {}
  ClipperItem* Clipper() override { return nullptr; }

  DataStorage::DataPyramid* Source() override { return source; }
  DPoint Offset() override { return offset; }
  void SetOffset(const DPoint& o) override { offset = o; }
  int DrawMode() override { return kMode; }
  void SetDrawMode(int) override {}
  float Opacity() override { return 1.0f; }
  void SetOpacity(float) override {}
  bool IsVisible() override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  uint32_t Channels() override { return channels; }
  void SetChannels(uint32_t c) override { channels = c; }
  bool IsDirect() override { return true; }
  void Invalidate(int) override;
  // Only asks for a new trace: the present contours stay until the next Trace, while Invalidate
  // drops them at once.
  void Update(int) override { outline.dirty = true; }
  // The outline's bounds in image pixels of the source.
  IRect Bounds() const { return outline.Bounds(); }

  // Not deleted by this class; it must stay valid as long as the item is used.
  DataStorage::DataPyramid* source;
  uint32_t channels = 0;
  DPoint offset;
  bool visible = true;
  // Starts true, so Intersects is false until a TestPaint has found something to draw.
  bool busy = true;
  sSelectionOutline outline;
};

}  // namespace Tavro::GPU
