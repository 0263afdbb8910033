// The compile dialog needs an application object for the whole process;
// without a display it runs on the offscreen platform.
#include <QApplication>

#include "tests/support/DisplayWait.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  Tavro::Test::waitForDisplayOrGoOffscreen();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
