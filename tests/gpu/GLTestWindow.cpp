/*
 * Shows a GPUWidget in a plain top-level window, lets a test draw in it through a callback and
 * copies the result into a QImage. The constructor answers the widget's two paint signals: one
 * agrees to paint and present, the other sets a pixel projection and runs the callback. After
 * showAndWait has succeeded, paintAndRead drives one such cycle and reads the front buffer.
 */
#include "GLTestWindow.h"

#include "tests/support/TestSupport.h"
#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdlib>

#include <GL/gl.h>

namespace Tavro::Test {

namespace {
constexpr int kExposeWaitMs = 60000;
}

GLTestWindow::GLTestWindow(int width, int height) : m_top(std::make_unique<QWidget>()) {
  auto* layout = new QVBoxLayout(m_top.get());
  layout->setContentsMargins(0, 0, 0, 0);
  // Owned by its Qt parent m_top, so the raw pointer is valid as long as the window lives.
  m_widget = new GPU::GPUWidget(m_top.get());
  layout->addWidget(m_widget);
  m_top->resize(width, height);
  // Adds to the counters instead of setting them, so that the answers of other receivers are kept.
  QObject::connect(m_widget, &GPU::GPUWidget::TestPaintGPU, [](bool, int* paints, int* present) {
    ++*paints;
    ++*present;
  });
  QObject::connect(m_widget, &GPU::GPUWidget::PaintGPU, [this] {
    ++m_paintCount;
    glViewport(0, 0, m_widget->width(), m_widget->height());
    pixelProjection(m_widget->width(), m_widget->height());
    if (m_paint) m_paint();
  });
}

GLTestWindow::~GLTestWindow() = default;

bool GLTestWindow::showAndWait() {
  m_top->show();
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < kExposeWaitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QWindow* w = m_widget->windowHandle();
    // The handle is null until the native window exists, and both windows must be exposed.
    if (w && w->isExposed() && m_top->windowHandle() && m_top->windowHandle()->isExposed()) return true;
  }
  return false;
}

QImage GLTestWindow::paintAndRead() {
  QCoreApplication::processEvents();
  if (!m_widget->MakeCurrent()) return QImage();
  m_widget->PaintFrame();
  // Reading needs the current context, so it comes before DoneCurrent.
  QImage img = readFrontBuffer(m_widget);
  m_widget->DoneCurrent();
  return img;
}

void pixelProjection(int w, int h) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, w, h, 0, 0, 1);  // z 0 at depth 0, z -1 at depth 1
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

QImage readFrontBuffer(GPU::GPUWidget* w) {
  // In device pixels, as the buffer holds them on a scaled screen.
  const QSize device = w->DeviceSize();
  const int width = device.width(), height = device.height();
  QImage img(width, height, QImage::Format_ARGB32);
  glFinish();
  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, img.bits());
  // OpenGL delivers the bottom row first, QImage expects the top one.
  return img.mirrored(false, true);
}

std::string saveScreenshot(const QImage& image, const std::string& name) {
  const char* build = std::getenv("BRISEL_BUILD_DIR");
  const QString dir =
      (build ? QString::fromLocal8Bit(build) : QString::fromStdString(Tavro::Test::buildPath("")).chopped(1)) +
      "/screenshots";
  QDir().mkpath(dir);
  const QString path = dir + "/" + QString::fromStdString(name);
  Tavro::Test::savePicture(image, path);
  return path.toStdString();
}

}  // namespace Tavro::Test
