// The document tests need one application object (work threads report to
// the interface thread, the strip is a widget); without a display they run
// on the offscreen platform.
#include <QApplication>

#include "tests/support/DisplayWait.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  Tavro::Test::waitForDisplayOrGoOffscreen();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Work threads run in this process: a death test must not fork it.
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  return RUN_ALL_TESTS();
}
