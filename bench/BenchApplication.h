// The one application object of a benchmark program that draws through
// OpenGL: on the X display when there is one (the viewport needs a real GL
// context there), offscreen otherwise, with Mesa's software GL unless the
// caller chose a driver. Header-only: include it from the program's one source.
#pragma once

#include <QApplication>

#include <cstdlib>

namespace Tavro::Bench {

inline QApplication* glApplication() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication* a = [] {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    return new QApplication(argc, argv);
  }();
  return a;
}

}  // namespace Tavro::Bench
