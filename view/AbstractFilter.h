#pragma once
// A view filter: beside the tool, it gets the window's view notifications
// and the key input the tool leaves, and owns the cursor when there is no
// tool. The defaults of the notifications do nothing.

#include "gpu/FastViewport.h"
#include "view/ViewGeometry.h"

#include <QtGlobal>

namespace Tavro::DataView {

class ImageWindow;
class Navigator;

class AbstractFilter {
public:
  virtual ~AbstractFilter();
  virtual void Attach(ImageWindow* window);
  virtual void Detach();
  virtual void SetNavigator(Navigator* nav) { navigator = nav; }
  virtual void ResetNavigator() { navigator = nullptr; }
  virtual void UpdateCursor(int) {}
  virtual void OnSplitModeChanged(int) {}
  virtual void OnSplitTabbedIndexChanged(int) {}
  virtual void OnDefferedUpdate() {}
  virtual void OnImageZoomed(double) {}
  virtual void OnViewportMoved(const DPoint&) {}
  virtual void OnViewportSized(const ISize&) {}
  virtual void OnNavigatorSized(const ISize&) {}
  virtual void OnKeyPress(int, Qt::KeyboardModifiers, bool, bool*, qint64) {}
  virtual void OnKeyRelease(int, Qt::KeyboardModifiers, bool, bool*, qint64) {}

  FastViewport* MasterViewport() const;
  FastViewport* NavigatorViewport() const;
  ImageWindow* Window() const { return window; }

  Navigator* navigator = nullptr;
  ImageWindow* window = nullptr;
};

}  // namespace Tavro::DataView
