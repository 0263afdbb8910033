#pragma once
// The magnifier: a click zooms in one ladder step at the pointer (with Alt
// held: out); a drag draws a rectangle in the moving stripe pattern and the
// release fits that part of the image into the view; with Ctrl held it pans.

#include "gpu/Decoration.h"
#include "view/PanZoomTool.h"

namespace Tavro::DataView {

class ZoomTool : public PanZoomTool {
public:
  // A drag shorter than this along both axes (viewport pixels) is a click.
  static constexpr int kDragThreshold = 20;
  static constexpr uint32_t kStripeDrawStyle = 8;
  static constexpr int32_t kFrameOrderKey = 4;
  static constexpr uint32_t kFrameArea = 1;

  ZoomTool();
  ~ZoomTool() override;

  void Attach(ImageWindow* window) override;
  void Detach() override;
  void UpdateCursor(int state) override;
  void OnImageZoomed(double) override;
  void OnMousePress(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                    Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) override;
  void OnMouseRelease(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                      Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) override;
  void OnMouseDblClick(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                       Qt::MouseButton button, bool* accepted, qint64 time, const TabletInfo* tablet) override;
  void OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool* accepted,
                   qint64 time, const TabletInfo* tablet) override;
  void OnWheel(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta,
               Qt::Orientation orientation, bool* accepted, qint64 time) override;
  void OnKeyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool* accepted, qint64 time) override;
  void OnKeyRelease(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool* accepted, qint64 time) override;

  bool FrameVisible() const { return frame.state & GPU::Decoration::kVisible; }

  bool zoomOut = false;
  bool hand = false;
  bool panning = false;
  DPoint start;
  GPU::Decoration frame;
  FastViewport* frameViewport = nullptr;
  QCursor zoomOutCursor;

private:
  DPoint Snapped(const QPoint& pos);
  void FitFrame();
  void MoveFrameTo(FastViewport* viewport);
};

}  // namespace Tavro::DataView
