// The widget tests need one application object for the whole process; without
// a display they run on the offscreen platform.
#include "DisplayLock.h"

#include <QApplication>

#include "tests/support/DisplayWait.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Waits while a test elsewhere drives the display's real pointer.
  DockingTest::lockDisplayShared();
  Tavro::Test::waitForDisplay();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
