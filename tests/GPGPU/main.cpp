// The compile dialog needs an application object for the whole process;
// without a display it runs on the offscreen platform.
#include <QApplication>

#include "tests/support/DisplayWait.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Tavro::Test::waitForDisplay();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
