#pragma once
// Closes every modal box that shows while the object lives: for a case whose
// code under test may ask a question nobody answers. Its timer goes with the
// object, so a box of a later case is never closed by this one.

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace Tavro::Test {

class CloseModalBoxes {
public:
  explicit CloseModalBoxes(int everyMs = 50) {
    QObject::connect(&m_timer, &QTimer::timeout, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    m_timer.start(everyMs);
  }
  CloseModalBoxes(const CloseModalBoxes&) = delete;
  CloseModalBoxes& operator=(const CloseModalBoxes&) = delete;

private:
  QTimer m_timer;
};

}  // namespace Tavro::Test
