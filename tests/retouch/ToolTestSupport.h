#pragma once
// The view-tool suites of this folder share the view tests' shown window;
// this folder's main is the plain one, so they make the application here.

#include "tests/support/DisplayWait.h"
#include "tests/view/ViewTestSupport.h"

#include <QApplication>

#include <cstdlib>

namespace Tavro::Test {

inline void EnsureApplication() {
  if (qApp) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  waitForDisplay();
  static int argc = 1;
  static char name[] = "test_retouch";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace Tavro::Test
