#pragma once
// A view tool: it gets the drawing widget's pointer, wheel and key input
// over the viewports it works in, and the window's view notifications.
// Handlers report consumption through their trailing accepted flag.

#include "view/SnappingBase.h"
#include "view/TabletInfo.h"
#include "gpu/FastViewport.h"
#include "view/ViewGeometry.h"

#include <QPoint>
#include <QtGlobal>

namespace Tavro::GPU {
class GPUWidget;
}

namespace Tavro::DataView {

class ImageWindow;
class Navigator;

class AbstractTool : public SnappingBase {
public:
  static constexpr uint32_t kMasterOnly = 1;

  ~AbstractTool() override;

  virtual void Attach(ImageWindow* window);
  virtual void Detach();
  virtual void SetNavigator(Navigator* nav) { navigator = nav; }
  virtual void ResetNavigator() { navigator = nullptr; }
  virtual uint32_t ViewportMask() { return kMasterOnly; }
  virtual bool IsInterruptible() { return false; }
  // 0 entered, 1 cursor handed back, 2 give the cursor up.
  virtual void UpdateCursor(int state) = 0;
  virtual void OnSplitModeChanged(int) {}
  virtual void OnSplitTabbedIndexChanged(int index);
  virtual void OnDefferedUpdate() {}
  virtual void OnImageZoomed(double) {}
  virtual void OnViewportMoved(const DPoint&) {}
  virtual void OnViewportSized(const ISize&) {}
  virtual void OnNavigatorSized(const ISize&) {}
  virtual void OnEnter(const QPoint&) { UpdateCursor(0); }
  virtual void OnLeave(const QPoint&) { UpdateCursor(2); }
  virtual void OnMousePress(const QPoint&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool*, qint64,
                            const TabletInfo*) {}
  virtual void OnMouseRelease(const QPoint&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool*, qint64,
                              const TabletInfo*) {}
  virtual void OnMouseDblClick(const QPoint&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool*, qint64,
                               const TabletInfo*) {}
  virtual void OnMouseMove(const QPoint&, Qt::MouseButtons, Qt::KeyboardModifiers, bool*, qint64, const TabletInfo*) {}
  virtual void OnWheel(const QPoint&, Qt::MouseButtons, Qt::KeyboardModifiers, int, Qt::Orientation, bool*, qint64) {}
  virtual void OnKeyPress(int, Qt::KeyboardModifiers, bool, bool*, qint64) {}
  virtual void OnKeyRelease(int, Qt::KeyboardModifiers, bool, bool*, qint64) {}

  FastViewport* MasterViewport() const;
  FastViewport* ActiveViewport() const;
  Tavro::GPU::GPUWidget* GPUWidget() const;
  FastViewport* NavigatorViewport() const;
  bool MayShowCursor() const;

  Navigator* navigator = nullptr;
  ImageWindow* window = nullptr;

private:
  bool UsesCursor() { return (ViewportMask() & 3) != 0; }
};

}  // namespace Tavro::DataView
