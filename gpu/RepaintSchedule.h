#pragma once
// When a fast viewport paints: its repaint requests coalesced on one timer,
// the clock counted in 32-ms quanta (the ticks the moving stripes' animation
// runs on), and the wait for the stripes' next step while nothing but they
// change.

#include <QElapsedTimer>

#include <cstdint>
#include <functional>

class QObject;

namespace Tavro::GPU {

class RepaintSchedule {
public:
  // Milliseconds since an arbitrary start; replaceable so that scheduling
  // can be driven exactly.
  using Clock = std::function<int64_t()>;

  static constexpr int kQuantumMs = 32;

  // The timer is one of the owner's: its events reach the owner's
  // timerEvent, which hands those that Owns() to Tick().
  explicit RepaintSchedule(QObject* timerOwner);
  RepaintSchedule(const RepaintSchedule&) = delete;
  RepaintSchedule& operator=(const RepaintSchedule&) = delete;

  void SetClock(Clock clock);

  int Requests() const { return m_requests; }
  int Interval() const { return m_interval; }
  bool TimerActive() const { return m_timer != 0; }
  bool Owns(int timerId) const { return m_timer != 0 && timerId == m_timer; }
  int64_t Ticks() const { return m_ticks; }
  // The paint cycle under way was brought by a tick.
  bool TickFlag() const { return m_tickFlag; }
  int64_t Reference() const { return m_reference; }

  // A repaint wanted within deferMS: the timer armed for half of it, unless
  // one runs already whose interval is at most twice deferMS.
  void Request(int deferMS);
  // A test paint starts from no requests; the draw items add theirs to the
  // counter while they animate.
  void ClearRequests() { m_requests = 0; }
  int* RequestCounter() { return &m_requests; }
  // Whether the interval has passed on the clock; if so the reference moves
  // on by the whole quanta passed, the ticks count them and the tick flag
  // is set.
  bool Tick();
  void Stop();
  // Nothing can draw: no ticks until the window is exposed or shown again;
  // the requests stay.
  void WaitForExpose();
  // Whether it was waiting for that; it no longer is.
  bool EndExposeWait();
  // After a paint cycle, or a test paint that paints nothing: without
  // requests the timer stops; with them the 32-ms animation timer runs, or
  // only the wait for the stripes' next step when nothing else changes.
  void PaintDone();

  // The last test paint found only the stripes changing, and nothing has
  // asked for a repaint since: the timer need not start a cycle until they
  // move.
  void SetStripesOnly(bool only) { m_stripesOnly = only; }
  bool StripesOnly() const { return m_stripesOnly; }
  // The stripes' animation time: the ticks' milliseconds, unless held.
  int64_t AnimationTime() const;
  // Stops the stripes' march where they were last drawn (true), or lets
  // them go on with the clock (false).
  void HoldStripes(bool hold);
  // The stripes were drawn at the animation time now.
  void StripesDrawn() { m_stripeTime = AnimationTime(); }
  // Whether they reached another step since they were last drawn.
  bool StripesMoved() const;
  // Ticks only when the stripes reach their next step.
  void WaitForStripesStep();

private:
  void Start(int ms);
  int MsToStripesStep() const;

  QObject* m_owner;
  Clock m_clock;
  QElapsedTimer m_elapsed;
  int m_requests = 0;
  int m_interval = kQuantumMs;
  int m_timer = 0;
  int64_t m_reference = 0;
  int64_t m_ticks = 0;
  bool m_tickFlag = false;
  bool m_waitingForExpose = false;
  bool m_stripesOnly = false;
  // The animation time the stripes were last drawn at (-1: never).
  int64_t m_stripeTime = -1;
  // Where HoldStripes stopped the animation (-1: it runs).
  int64_t m_heldTime = -1;
};

}  // namespace Tavro::GPU
