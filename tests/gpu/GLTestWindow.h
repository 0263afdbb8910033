#pragma once
// A top-level window holding one GPUWidget, shown and exposed, with a
// receiver that paints through a callback, and read-back of what it drew.

#include "gpu/GPUWidget.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace Tavro::Test {

class GLTestWindow {
public:
  explicit GLTestWindow(int width = 64, int height = 64);
  ~GLTestWindow();

  GPU::GPUWidget* widget() const { return m_widget; }
  QWidget* top() const { return m_top.get(); }
  // Called inside PaintGPU with the context current and a pixel projection
  // (y down, origin top-left) set.
  void setPainter(std::function<void()> paint) { m_paint = std::move(paint); }
  // Shows the window and waits until it is exposed; false when it never is.
  bool showAndWait();
  // Runs one paint cycle now and returns the front buffer.
  QImage paintAndRead();
  int paints() const { return m_paintCount; }

private:
  std::unique_ptr<QWidget> m_top;
  GPU::GPUWidget* m_widget = nullptr;
  std::function<void()> m_paint;
  int m_paintCount = 0;
};

// Reads the widget's front buffer (context current) as a top-down image of
// device pixels.
QImage readFrontBuffer(GPU::GPUWidget* w);
// Writes the image to screenshots/<name> under the build tree.
std::string saveScreenshot(const QImage& image, const std::string& name);
// Sets an orthographic pixel projection for a w x h viewport.
void pixelProjection(int w, int h);

}  // namespace Tavro::Test
