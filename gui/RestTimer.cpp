/*
 * Counts ticks of a timer that keeps running after a rest is reported, so reports repeat every
 * eight ticks until stop or restart.
 */
#include "gui/RestTimer.h"

#include <QObject>

namespace Tavro::GUI {

RestTimer::RestTimer(QObject* owner) : m_owner(owner) {}

RestTimer::~RestTimer() {
  stop();
}

void RestTimer::restart() {
  m_ticks = 0;
  if (m_id == 0) m_id = m_owner->startTimer(kTickMs, Qt::CoarseTimer);
}

void RestTimer::stop() {
  if (m_id != 0) m_owner->killTimer(m_id);
  m_id = 0;
}

bool RestTimer::isRestTick(int timerId) {
  if (m_id == 0 || timerId != m_id) return false;
  // Counts 0 to 6 answer false; 7 is the eighth tick.
  if (m_ticks++ < kQuietTicks - 1) return false;
  m_ticks = 0;
  return true;
}

}  // namespace Tavro::GUI
