// The view tests need one application on the xcb platform (Xvfb with Mesa's
// software renderer): the window draws through GL and reads real pointer
// positions.
#include <QApplication>

#include "tests/support/DisplayWait.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  Tavro::Test::waitForDisplay();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
