// The one application object of a benchmark program that draws through
// OpenGL: on the X display when there is one (the viewport needs a real GL
// context there), offscreen otherwise, with Mesa's software GL unless the
// caller chose a driver. Header-only: include it from the program's one source.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <string>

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

// The one application object of a benchmark program that draws widgets
// (App QApplication) or only images (QGuiApplication) into memory, or needs
// only the event loop (QCoreApplication): on the X display when there is
// one, offscreen otherwise. name is the program's.
// Like the GL one it is never destroyed: destroyed at exit it would end the
// thread data after a GL context the program's statics already freed.
template <class App = QApplication>
App* paintApplication(const char* name) {
  static int argc = 1;
  static std::string program = name;
  static char* argv[] = {program.data(), nullptr};
  static App* app = [] {
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new App(argc, argv);
  }();
  return app;
}

}  // namespace Tavro::Bench
