// The document tests need one application object (work threads report to
// the interface thread, the strip is a widget); without a display they run
// on the offscreen platform.
#include <QApplication>

#include "tests/support/DisplayWait.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Tavro::Test::waitForDisplay();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Work threads run in this process: a death test must not fork it.
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  return RUN_ALL_TESTS();
}
