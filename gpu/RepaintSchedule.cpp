/*
 * Coalesces repaint requests on one timer and counts the time that passes in whole quanta. Request
 * arms the timer, Tick tells whether the interval is over, and PaintDone then stops, keeps or
 * replaces the timer from the request count and the stripes-only flag. When a running timer is
 * replaced, m_reference stays, so time already waited still counts; it restarts from the clock
 * when no timer was running.
 */
#include "gpu/RepaintSchedule.h"

#include "gpu/DrawPrograms.h"

#include <QObject>

#include <algorithm>

namespace Tavro::GPU {

namespace {
constexpr int kAnimationTimerMs = 16;
constexpr int kAnimationIntervalMax = 64;
// A clock that steps back cannot hold the march for long.
constexpr int64_t kStripeWaitMaxMs = 200;
}  // namespace

RepaintSchedule::RepaintSchedule(QObject* timerOwner) : m_owner(timerOwner) {
  m_elapsed.start();
  m_clock = [this]() { return int64_t(m_elapsed.elapsed()); };
  m_reference = m_clock();
}

void RepaintSchedule::SetClock(Clock clock) {
  m_clock = std::move(clock);
  m_reference = m_clock();
}

void RepaintSchedule::Start(int ms) {
  m_timer = m_owner->startTimer(ms, Qt::CoarseTimer);
}

void RepaintSchedule::Stop() {
  if (m_timer) m_owner->killTimer(m_timer);
  m_timer = 0;
}

void RepaintSchedule::Request(int deferMS) {
  ++m_requests;
  m_stripesOnly = false;
  if (m_timer) {
    // With an interval of 32, a request for 16 ms or more keeps the running timer; one for 10
    // replaces it with a 5 ms timer and an interval of 10.
    if (2 * deferMS >= m_interval) return;
    Stop();
  } else {
    m_reference = m_clock();
  }
  m_interval = deferMS;
  Start(deferMS / 2);
}

bool RepaintSchedule::Tick() {
  const int64_t e = m_clock() - m_reference;
  if (e < m_interval) return false;
  // Only whole quanta are used up: e = 70 moves the reference by 64 and adds 2 ticks, and the
  // other 6 ms count towards the next tick. With a short interval, e = 10 returns true but adds no
  // tick.
  m_reference += (e / kQuantumMs) * kQuantumMs;
  m_ticks += e / kQuantumMs;
  m_tickFlag = true;
  return true;
}

void RepaintSchedule::WaitForExpose() {
  Stop();
  m_waitingForExpose = true;
}

bool RepaintSchedule::EndExposeWait() {
  const bool was = m_waitingForExpose;
  m_waitingForExpose = false;
  return was;
}

void RepaintSchedule::PaintDone() {
  m_tickFlag = false;
  m_waitingForExpose = false;
  if (m_requests == 0) {
    Stop();
    return;
  }
  if (m_stripesOnly) {
    WaitForStripesStep();
    return;
  }
  // A timer with an interval from 32 to 64 runs on undisturbed; a shorter or longer one gives way
  // to the animation timer.
  if (m_timer && m_interval >= kQuantumMs && m_interval <= kAnimationIntervalMax) return;
  if (m_timer)
    Stop();
  else
    m_reference = m_clock();
  m_interval = kQuantumMs;
  Start(kAnimationTimerMs);
}

int64_t RepaintSchedule::AnimationTime() const {
  return m_heldTime >= 0 ? m_heldTime : m_ticks * kQuantumMs;
}

void RepaintSchedule::HoldStripes(bool hold) {
  if (!hold)
    m_heldTime = -1;
  else if (m_heldTime < 0)
    m_heldTime = m_stripeTime >= 0 ? m_stripeTime : m_ticks * kQuantumMs;
}

bool RepaintSchedule::StripesMoved() const {
  return m_stripeTime < 0 || StripeStep(m_stripeTime) != StripeStep(AnimationTime());
}

int RepaintSchedule::MsToStripesStep() const {
  if (m_heldTime >= 0) return kAnimationTimerMs;
  // Ticks fall on whole quanta after m_reference; the first one at or past
  // the stripes' next step.
  const int64_t next = NextStripeStepTime(m_ticks * kQuantumMs);
  // Rounds up to a whole tick: a step at 100 ms falls on tick 4, at 128 ms.
  const int64_t tick = (next + kQuantumMs - 1) / kQuantumMs;
  const int64_t due = m_reference + (tick - m_ticks) * kQuantumMs - m_clock();
  // The lower bound of 1 covers a step that is already due, where the difference is zero or
  // negative.
  return int(std::clamp<int64_t>(due, 1, kStripeWaitMaxMs));
}

void RepaintSchedule::WaitForStripesStep() {
  if (m_timer)
    Stop();
  else
    m_reference = m_clock();
  m_interval = kQuantumMs;
  Start(MsToStripesStep());
}

}  // namespace Tavro::GPU
