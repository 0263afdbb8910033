#pragma once
// The hand: a left-button drag pans the image; with Ctrl held a click zooms
// in one ladder step at the pointer, with Alt held it zooms out. Every image
// window owns one as its Space-key hand.

#include "view/PanZoomTool.h"

namespace Tavro::DataView {

class MoveTool : public PanZoomTool {
public:
  MoveTool();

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

  // 0 pan; +1 a click zooms in (Ctrl held); -1 a click zooms out (Alt held).
  int32_t zoomMode = 0;
  QPoint pressPos;
  DPoint pivotAtPress;
  QCursor zoomOut;
};

}  // namespace Tavro::DataView
