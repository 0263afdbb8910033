#pragma once
// Waits for an image window's views before a test reads the screen. A fixed
// pause is too short on a loaded machine (the read then catches a run's
// progress bar over the view, or a view not yet drawn) and wasted on an idle
// one; these wait for the state itself, bounded by a generous limit.

#include "gpu/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/ImageWindowLayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QThread>

#include <functional>

namespace Tavro::Test {

// The limit of the waits below: far above what any of them takes on a
// loaded two-core machine, so that only a view that never settles fails.
constexpr int kViewWaitMs = 60000;

// Whether no shown viewport of the window owes a paint (none has a repaint
// asked for, a timer running towards one or a full repaint pending), no
// deferred report of a view change is due, and no progress bar floats over
// the views. A viewport with a moving stripe frame always asks for its next
// paint, so this never holds while one shows.
inline bool viewsSettled(const DataView::ImageWindow& w) {
  if (w.DeferredTimerRunning()) return false;
  if (const QWidget* p = w.Layout() ? w.Layout()->Progress() : nullptr; p && p->isVisible()) return false;
  for (int i = 0; i < 2; ++i) {
    const GPU::FastViewport* v = w.Viewport(i);
    if (!v || !v->IsVisible()) continue;
    if (v->TimerActive() || v->RepaintRequests() != 0 || v->FullRepaintPending()) return false;
  }
  return true;
}

// Runs the event loop until done() holds, at most ms milliseconds.
inline bool pumpUntil(const std::function<bool()>& done, int ms = kViewWaitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

// The screen as read by read() once two reads in a row agree, with the
// window system's pending events (an expose left by a hidden progress bar)
// taken in between; the last read if they never agree within ms.
inline QImage stableRead(const std::function<QImage()>& read, int ms = kViewWaitMs) {
  QElapsedTimer t;
  t.start();
  QImage last;
  for (;;) {
    QGuiApplication::sync();
    QImage now = read();
    if ((!last.isNull() && now == last) || t.elapsed() > ms) return now;
    last = now;
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 50) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
  }
}

// stableRead with the window's moving stripes held still: they march a
// texel every 40 ms, so two reads of a view that shows them never agree.
inline QImage stableRead(DataView::ImageWindow& w, const std::function<QImage()>& read, int ms = kViewWaitMs) {
  const auto hold = [&w](bool on) {
    for (int i = 0; i < 2; ++i)
      if (GPU::FastViewport* v = w.Viewport(i)) v->HoldStripes(on);
  };
  hold(true);
  QImage shot = stableRead(read, ms);
  hold(false);
  return shot;
}

}  // namespace Tavro::Test
