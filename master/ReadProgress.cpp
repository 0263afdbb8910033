/*
 * Times the reading from its first advance, opens a window once the delay has passed, and turns
 * that window's finished signal into a lasting false from advance.
 */
#include "master/ReadProgress.h"

#include "gui/TavroProgressWindow.h"
#include "master/WriteProgress.h"

#include <QApplication>
#include <QCoreApplication>

namespace Tavro::Master {

ReadProgress::ReadProgress(std::chrono::milliseconds shownAfter) : m_shownAfter(shownAfter) {}

ReadProgress::~ReadProgress() {
  if (m_window) m_window->hide();
}

void ReadProgress::show() {
  m_window = launcherProgressWindow(QCoreApplication::translate("QObject", "Reading the file"));
  QObject::connect(m_window.get(), &QDialog::finished, [this] { m_cancelled = true; });
  m_window->show();
}

bool ReadProgress::advance(uint64_t done, uint64_t all) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  const auto now = std::chrono::steady_clock::now();
  if (!m_started) {
    m_started = true;
    m_start = now;
  }
  if (!m_window && !m_cancelled && now - m_start >= m_shownAfter) show();
  // An all of 0 would divide by zero; the quotient rounds down, so many calls give the same value
  // and skip the redraw.
  if (m_window && all > 0) {
    const int value = int(done * kProgressSteps / all);
    if (value != m_window->lastShownValue()) m_window->setValue(value);
  }
  // Handled before the return, so that a close waiting in the queue stops the reading at this
  // call.
  if (m_window) QCoreApplication::processEvents();
  return !m_cancelled;
}

}  // namespace Tavro::Master
