// The drawing widget on a real GLX context (Mesa's software renderer).
#include "GLTestWindow.h"

#include "gpu/CurrentContextStack.h"
#include "gpu/GPUCaps.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QExposeEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>

namespace Tavro::GPU {
namespace {

using Tavro::Test::GLTestWindow;

TEST(GPUWidget, ClearsToAColourThatReadsBack) {
  GLTestWindow win(96, 64);
  win.setPainter([] {
    glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  });
  ASSERT_TRUE(win.showAndWait());
  ASSERT_TRUE(win.widget()->HasGLContext());
  const QImage img = win.paintAndRead();
  Tavro::Test::saveScreenshot(img, "gpu-smoke.png");
  // A wrong size ends the test here, because the points below, up to (95, 63), exist only in an
  // image of 96 by 64.
  ASSERT_EQ(img.size(), QSize(96, 64));
  for (QPoint p : {QPoint(0, 0), QPoint(95, 63), QPoint(40, 30)}) {
    const QColor c = img.pixelColor(p);
    // 0.2, 0.4 and 0.8 of 255.
    EXPECT_NEAR(c.red(), 51, 1);
    EXPECT_NEAR(c.green(), 102, 1);
    EXPECT_NEAR(c.blue(), 204, 1);
  }
}

TEST(GPUWidget, HideAndShowRecreateTheContextAfterCleanup) {
  // Declared before the window, so it is destroyed after it and a CleanupGPU emitted during
  // teardown still finds the vector alive.
  std::vector<std::pair<bool, bool>> cleanups;  // (flag, context current at that time)
  GLTestWindow win;
  QObject::connect(win.widget(), &GPUWidget::CleanupGPU,
                   [&](bool flag) { cleanups.emplace_back(flag, glXGetCurrentContext() != nullptr); });
  ASSERT_TRUE(win.showAndWait());
  ASSERT_TRUE(win.widget()->HasGLContext());
  win.paintAndRead();
  EXPECT_FALSE(win.widget()->forceRepaint);
  OGL* first = win.widget()->Context();
  const void* firstContext = first->context;

  EXPECT_TRUE(cleanups.empty());
  // hide() drops the context before it returns, with no event loop run in between. CleanupGPU goes
  // out once, with the flag false and the context still current, so receivers can still delete
  // their GL objects.
  win.widget()->hide();
  EXPECT_FALSE(win.widget()->HasGLContext());
  ASSERT_EQ(cleanups.size(), 1u);
  EXPECT_FALSE(cleanups[0].first);
  EXPECT_TRUE(cleanups[0].second);

  win.widget()->show();
  ASSERT_TRUE(win.showAndWait());
  ASSERT_TRUE(win.widget()->HasGLContext());
  // A freed context's address may be handed out again, so the new pointer could equal the old one;
  // only that there is a context can be asserted.
  EXPECT_NE(win.widget()->Context()->context, nullptr);
  (void)firstContext;
  win.setPainter([] {
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  });
  const QImage img = win.paintAndRead();
  EXPECT_EQ(img.pixelColor(5, 5), QColor(255, 0, 0));
}

TEST(GPUWidget, MakeCurrentFromAWorkerThreadIsRefused) {
  GLTestWindow win;
  ASSERT_TRUE(win.showAndWait());
  Tavro::Test::LogCapture log;
  bool result = true;
  OGL* before = win.widget()->currentContext;
  std::unique_ptr<QThread> t(QThread::create([&] { result = win.widget()->MakeCurrent(); }));
  t->start();
  // wait() returns after the lambda has ended, so result is written before it is read and the
  // captured locals outlive their use.
  t->wait();
  EXPECT_FALSE(result);
  EXPECT_EQ(win.widget()->currentContext, before);
  EXPECT_EQ(log.texts(QtCriticalMsg, "lib.dv"), QStringList{"Attempt call GPU function from other thread\n"});
}

TEST(GPUWidget, CycleWithoutPaintersKeepsForceRepaintAndClosesTheFrame) {
  GPUWidget* w = nullptr;
  QWidget top;
  w = new GPUWidget(&top);
  top.resize(32, 32);
  w->resize(32, 32);
  top.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }, 60000));
  ASSERT_TRUE(w->HasGLContext());
  int paintEmissions = 0;
  QObject::connect(w, &GPUWidget::PaintGPU, [&] { ++paintEmissions; });
  // Raised by hand so that the first PaintFrame() shows whether it leaves the flag alone: with no
  // receiver counting up a paint, PaintGPU is not emitted and the request for a full repaint stays
  // pending, yet the frame is closed.
  w->forceRepaint = true;
  ASSERT_TRUE(w->MakeCurrent());
  w->PaintFrame();
  EXPECT_EQ(paintEmissions, 0);
  EXPECT_TRUE(w->forceRepaint);
  EXPECT_FALSE(w->Context()->frameOpen);
  // Two receivers that both ask give one PaintGPU.
  auto ask = [](bool, int* p, int* q) {
    // Both receivers get the same two counters and add to them, so each counter goes up by 2, and
    // that still makes one PaintGPU.
    ++*p;
    ++*q;
  };
  QObject::connect(w, &GPUWidget::TestPaintGPU, ask);
  QObject::connect(w, &GPUWidget::TestPaintGPU, ask);
  w->PaintFrame();
  EXPECT_EQ(paintEmissions, 1);
  EXPECT_FALSE(w->forceRepaint);
  w->DoneCurrent();
}

TEST(GPUWidget, ADoubleBufferedCycleThatDrawsNothingShowsNothing) {
  QWidget top;
  auto* w = new GPUWidget(&top);
  // Set before top.show(), because the context is made when the widget is shown; the assertion on
  // Context()->format below checks that it took effect.
  w->format.doubleBuffer = true;
  top.resize(32, 32);
  w->resize(32, 32);
  top.show();
  // The minute only guards against a display server that never exposes it.
  QElapsedTimer waited;
  waited.start();
  while (!(w->windowHandle() && w->windowHandle()->isExposed() && w->HasGLContext()) && waited.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  ASSERT_TRUE(w->HasGLContext());
  ASSERT_TRUE(w->Context()->format.doubleBuffer);
  int presented = 0;
  QObject::connect(w, &GPUWidget::FramePresented, [&] { ++presented; });
  bool draws = false;
  // Asks for a present in every cycle but counts a paint only once draws is set, so the first
  // PaintFrame() is asked to present with nothing drawn.
  QObject::connect(w, &GPUWidget::TestPaintGPU, [&](bool, int* paints, int* present) {
    if (draws) ++*paints;
    ++*present;
  });
  w->forceRepaint = false;
  ASSERT_TRUE(w->MakeCurrent());
  const uint64_t serial = w->PresentSerial();
  // Its back buffer is no picture of its own: swapping it in would show
  // whatever the buffer held.
  w->PaintFrame();
  EXPECT_EQ(presented, 0);
  EXPECT_EQ(w->PresentSerial(), serial);
  EXPECT_FALSE(w->Context()->frameOpen);
  // A frame that draws and names no rectangle goes whole.
  draws = true;
  w->PaintFrame();
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(w->LastPresented(), std::vector<QRect>{w->rect()});
  EXPECT_EQ(w->PresentSerial(), serial + 1);
  w->DoneCurrent();
}

TEST(GPUWidget, CursorStackRestoresWhatWasPushed) {
  QWidget parent;
  GPUWidget& w = *new GPUWidget(&parent);
  w.PopCursor();  // empty: nothing happens
  EXPECT_FALSE(w.testAttribute(Qt::WA_SetCursor));
  w.PushCursor();
  w.setCursor(Qt::CrossCursor);
  w.PushCursor();
  w.setCursor(Qt::WaitCursor);
  // Puts the saved cross back but leaves it on the stack, so the PopCursor() after it yields the
  // cross again and the last one returns to the state before the first push, with no cursor of the
  // widget's own.
  w.RestoreCursor();
  EXPECT_EQ(w.cursor().shape(), Qt::CrossCursor);
  w.PopCursor();
  EXPECT_EQ(w.cursor().shape(), Qt::CrossCursor);
  w.PopCursor();
  EXPECT_FALSE(w.testAttribute(Qt::WA_SetCursor));
}

}  // namespace
}  // namespace Tavro::GPU

namespace Tavro::GPU {
namespace {

// Counts the expose events sent to the window it filters. Returning false passes each event on, so
// watching does not alter how the window reacts.
class ExposeCounter : public QObject {
public:
  int count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (dynamic_cast<QExposeEvent*>(e)) ++count;  // X11 defines Expose as a macro
    return false;
  }
};

TEST(GPUWidget, ExposeForcesAFullRepaintButRequestedUpdatesDoNot) {
  std::vector<bool> forced;  // the flag each cycle was asked with
  Tavro::Test::GLTestWindow win;
  QObject::connect(win.widget(), &GPUWidget::TestPaintGPU, [&](bool force, int*, int*) { forced.push_back(force); });
  ASSERT_TRUE(win.showAndWait());
  win.paintAndRead();
  ASSERT_FALSE(win.widget()->forceRepaint);
  // Windows of test processes running beside this one on the same display
  // may cover this one and expose it for real; such a round proves nothing
  // about requested updates and is run again.
  ExposeCounter exposes;
  win.widget()->windowHandle()->installEventFilter(&exposes);
  for (int attempt = 0; attempt < 5; ++attempt) {
    forced.clear();
    exposes.count = 0;
    win.widget()->RequestUpdate();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    win.paintAndRead();
    if (exposes.count == 0) break;
  }
  win.widget()->windowHandle()->removeEventFilter(&exposes);
  // The count is from the last round run, so this fails if all five rounds were disturbed.
  ASSERT_EQ(exposes.count, 0);
  ASSERT_FALSE(forced.empty());
  for (bool f : forced) EXPECT_FALSE(f);
  // What covered the single-buffered window is gone with an expose.
  forced.clear();
  QExposeEvent expose(QRegion(0, 0, 10, 10));
  // sendEvent() delivers straight to the window, past the display server. The region covers only
  // 10 by 10 pixels, yet the next cycle must be a full repaint.
  QCoreApplication::sendEvent(win.widget()->windowHandle(), &expose);
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (forced.empty()) win.paintAndRead();
  ASSERT_FALSE(forced.empty());
  // Only the first cycle is checked, since painting clears the flag and later cycles may come
  // unforced.
  EXPECT_TRUE(forced.front());
}

}  // namespace
}  // namespace Tavro::GPU
