#pragma once
// The coarse rest timer of the value widgets: while the user drags or types,
// every change restarts a count of quiet 32-ms ticks, and the owner reports
// the value on the eighth quiet tick (256 ms after the last change). The
// owner's timerEvent hands its events to isRestTick; the timer itself runs on
// the owner, so it stops with it.

class QObject;

namespace Tavro::GUI {

// No value has been reported yet: the first real value always differs.
constexpr int kNothingReported = -777777;

class RestTimer {
public:
  static constexpr int kTickMs = 32;
  static constexpr int kQuietTicks = 8;

  explicit RestTimer(QObject* owner);
  ~RestTimer();
  RestTimer(const RestTimer&) = delete;
  RestTimer& operator=(const RestTimer&) = delete;

  // A change: the count starts again, and the timer starts unless it runs.
  void restart();
  void stop();
  bool isRunning() const { return m_id != 0; }
  int id() const { return m_id; }
  int ticks() const { return m_ticks; }
  // For the owner's timerEvent: counts a tick of this timer and answers true
  // on the eighth quiet one, after which the count starts again. Events of
  // other timers answer false and are not counted.
  bool isRestTick(int timerId);

private:
  QObject* m_owner;
  int m_id = 0;
  int m_ticks = 0;
};

}  // namespace Tavro::GUI
