#pragma once
// What an image window holds beside its tool: an object told about the
// window's life and view changes. The defaults of the notifications do
// nothing.

#include "processing/resample/DAffineTransform.h"

#include <QSize>

namespace Tavro::DataView {

class ImageWindow;
class Navigator;

class AbstractFilter {
public:
  virtual ~AbstractFilter();
  virtual void Attach(ImageWindow* window) { m_window = window; }
  virtual void Detach() { m_window = nullptr; }
  virtual void NavigatorKnown(Navigator* navigator) { m_navigator = navigator; }
  virtual void NavigatorWithdrawn() { m_navigator = nullptr; }
  virtual int CursorState(int state) { return state; }
  virtual void SplitModeChanged(int) {}
  virtual void SplitTabChanged(int) {}
  virtual void DeferredUpdate() {}
  virtual void ImageZoomed(double) {}
  virtual void ViewportMoved(const DPoint&) {}
  virtual void ViewportSized(const QSize&) {}
  virtual void NavigatorSized(const QSize&) {}

  ImageWindow* Window() const { return m_window; }
  Navigator* KnownNavigator() const { return m_navigator; }

private:
  Navigator* m_navigator = nullptr;
  ImageWindow* m_window = nullptr;
};

}  // namespace Tavro::DataView
