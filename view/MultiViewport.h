#pragma once
// The viewports one image window draws on its drawing widget: the master
// (the processed result), the slave (the image before processing) and the
// three-pixel split line. Forwards pivot, zoom and fit requests to the
// reference viewport and keeps the other one in step.

#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"
#include "view/ViewGeometry.h"

#include <QObject>

#include <cstdint>

namespace Tavro::GPU {
class GPUWidget;
}

namespace Tavro::DataView {

// True while the viewport shows a base image of at least one pixel.
inline bool HasBaseImage(const FastViewport* v) {
  const ISize b = v->BaseImageSize();
  return b.width > 0 && b.height > 0;
}

class MultiViewport : public QObject {
  Q_OBJECT

public:
  static constexpr int kMaster = 0;
  static constexpr int kSlave = 1;
  static constexpr int kNone = 2;
  static constexpr int kLineWidth = 3;
  static constexpr uint32_t kLineShape = 1;
  static constexpr uint32_t kFlagBase = 1;
  static constexpr uint32_t kFlagZoom = 2;
  static constexpr uint32_t kFlagPivot = 4;
  static constexpr uint32_t kFlagSize = 8;

  // Where the two viewports sit inside the combined picture of split mode 2.
  struct SplitGeometry {
    DPoint area;       // the combined extent
    DPoint offset[2];  // where the combined area starts, in each viewport's coordinates
    DPoint size[2];    // each viewport's extent
  };

  explicit MultiViewport(QObject* parent = nullptr);
  ~MultiViewport() override;

  void SetGPUWidget(Tavro::GPU::GPUWidget* widget);
  Tavro::GPU::GPUWidget* GPUWidget() const { return m_gpuWidget; }
  void SetViewport(int index, FastViewport* viewport);
  FastViewport* Viewport(int index) const;
  int IndexOf(const FastViewport* viewport) const;
  FastViewport* ActiveViewport() const { return Viewport(int(m_activeIndex)); }
  FastViewport* ReferenceViewport() const { return Viewport(ReferenceIndex()); }
  int ReferenceIndex() const;
  FastViewport* SplitLine() const { return m_splitLine; }
  // The split line drawn in the split line viewport; its line shape has id 1.
  GPU::Decoration& LineDecoration() { return m_lineDecoration; }

  int SplitMode() const { return int(m_splitMode); }
  void SetSplitModeValue(int mode) { m_splitMode = uint32_t(mode); }
  int Direction() const { return int(m_direction); }
  void SetDirectionValue(int direction) { m_direction = uint32_t(direction); }
  bool IsSwapped() const { return m_swapped; }
  void SetSwappedValue(bool swapped) { m_swapped = swapped; }
  int ActiveIndex() const { return int(m_activeIndex); }
  void SetActiveIndex(int index) { m_activeIndex = uint32_t(index); }
  double SplitPosition() const { return m_splitPosition[m_direction != 0 ? 1 : 0]; }
  void SetSplitPositionValue(double p) { m_splitPosition[m_direction != 0 ? 1 : 0] = p; }
  int ApplyingIndex() const { return int(m_applyingIndex); }

  void SuspendSignals() { ++m_suspendCount; }
  void ResumeSignals() { --m_suspendCount; }
  void SetMouseTracking(bool on);
  FastViewport* ViewportAt(const QPoint& globalPos, bool withSplitLine) const;

  int ImageViewportIndex() const;
  bool HasImage() const { return ImageViewportIndex() != kNone; }
  ISize ViewSize() const;
  DPoint ImagePivot() const;
  DPoint ImageScale() const;
  // Image pixels per logical pixel (the geometry's scale) and per device
  // pixel (the zoom shown and stepped), and device pixels per logical one.
  double ImageZoom() const;
  double DeviceZoom() const;
  double PixelRatio() const;
  ISize BaseImageSize() const;
  IRect ImageRect() const;
  DPoint ScaledImageSize() const;
  DPoint MapImageToViewport(const DPoint& p, bool pointerViewport) const;
  DPoint MapViewportToImage(const DPoint& p, bool pointerViewport) const;
  DRect MapImageToViewport(const DRect& r, bool pointerViewport) const;
  DRect MapViewportToImage(const DRect& r, bool pointerViewport) const;
  DRect VisibleImageRect(bool clip) const;
  void EmitViewportMoved() { emit ViewportMoved(ImagePivot()); }
  void EmitSetBaseImage() { emit SetBaseImage(); }
  void Sync(int source, int target, bool stored);

  // Split-mode bookkeeping the layout drives.
  SplitGeometry Geometry(const IRect& masterRect, const IRect& slaveRect) const;
  SplitGeometry Geometry() const;
  DPoint OwnPivot(int index, const DPoint& p, const DPoint& k, const SplitGeometry& g) const;
  DPoint CommonFromOwn(int index, const DPoint& q, const DPoint& k, const SplitGeometry& g) const;
  void EnterSplit(int prev);
  void LeaveSplit();
  void RePlace(int index, const SplitGeometry& g);
  void ApplyStored();
  // Bracket the layout's placing of both viewports: until both have their
  // new rectangles the split geometry is half old, so their change signals
  // wait and the pair is brought into step once at the end, from the master
  // when it changed.
  void BeginPlacement() { ++m_placementCount; }
  void EndPlacement();

signals:
  void SetBaseImage();
  void ImageZoomed(double imageZoom);
  void ViewportMoved(DPoint imagePivot);
  void ViewportSized(Tavro::DataView::ISize viewportSize);
  void EffectSchemeChanged(int effect);

public slots:
  void Reset();
  void FitRect2Viewport(Tavro::DataView::IRect imageRect, bool testZoomRange);
  void FitRect2Viewport(Tavro::DataView::IRect imageRect) { FitRect2Viewport(imageRect, true); }
  void Fit2Viewport(bool testZoomRange);
  void Fit2Viewport() { Fit2Viewport(false); }
  void FitWidth2Viewport(bool testZoomRange);
  void FitWidth2Viewport() { FitWidth2Viewport(false); }
  void FitHeight2Viewport(bool testZoomRange);
  void FitHeight2Viewport() { FitHeight2Viewport(false); }
  void FitFilled2Viewport(bool testZoomRange);
  void FitFilled2Viewport() { FitFilled2Viewport(false); }
  void SetImagePivot(DPoint imagePivot, bool testPivotChange);
  void SetImagePivot(DPoint imagePivot) { SetImagePivot(imagePivot, true); }
  void SetImageZoom(double imageZoom, bool testZoomRange);
  void SetImageZoom(double imageZoom) { SetImageZoom(imageZoom, true); }
  void SetImagePivotZoom(DPoint imagePivot, double imageZoom, bool testZoomRange);
  void SetImagePivotZoom(DPoint imagePivot, double imageZoom) { SetImagePivotZoom(imagePivot, imageZoom, true); }
  void SetImageScale(DPoint imageScale, bool testZoomRange);
  void SetImageScale(DPoint imageScale) { SetImageScale(imageScale, true); }
  void SetImagePivotScale(DPoint imagePivot, DPoint imageScale, bool testZoomRange);
  void SetImagePivotScale(DPoint imagePivot, DPoint imageScale) { SetImagePivotScale(imagePivot, imageScale, true); }
  // A zoom in image pixels per device pixel, about the current pivot or a
  // given one.
  void SetDeviceZoom(double zoom, bool testZoomRange);
  void SetPivotDeviceZoom(DPoint imagePivot, double zoom, bool testZoomRange);
  void EmitDefferedUpdate(bool clickOperation);
  void Repaint(int deferMS);
  void Repaint() { Repaint(0); }
  void OnResizeGPU(int, int) {}
  void OnDestroyedGPU();
  void OnSetBaseImage();
  void OnImageZoomed(double imageZoom);
  void OnViewportMoved(DPoint imagePivot);
  void OnViewportSized(Tavro::DataView::ISize viewportSize);
  void OnEffectSchemeChanged(int effect);

private:
  // Moves the reference viewport by place(viewport, pivot): to the common
  // pivot, or in the split view to its own pivot for it at the given scale
  // (null: the viewport's own), and keeps the common pivot in step. The
  // applying guard keeps the other viewport's echo out meanwhile.
  template <class Place>
  void PlaceReference(DPoint pivot, const DPoint* scale, Place place);
  bool Filter(uint32_t flag);
  void ApplyPending();
  int SenderIndex() const;
  double FitZoom(double z, bool testZoomRange) const;
  bool ShowsImage(int index) const;

  uint32_t m_splitMode = 0;
  uint32_t m_direction = 0;
  bool m_swapped = false;
  uint32_t m_activeIndex = 0;
  uint32_t m_applyingIndex = kNone;
  int32_t m_suspendCount = 0;
  int32_t m_placementCount = 0;
  double m_splitPosition[2] = {0.5, 0.5};
  DPoint m_commonPivot;
  uint32_t m_pendingFlags = 0;
  uint32_t m_pendingSource = kNone;
  Tavro::GPU::GPUWidget* m_gpuWidget = nullptr;
  FastViewport* m_viewports[2] = {nullptr, nullptr};
  FastViewport* m_splitLine;
  GPU::Decoration m_lineDecoration;
};

}  // namespace Tavro::DataView
