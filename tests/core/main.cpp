// The widget tests need one application object for the whole process; without
// a display they run on the offscreen platform.
#include <QApplication>

#include "core/JobsPool.h"
#include "tests/support/DisplayWait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  // A child of ProcessorsTest, started under a narrowed processor mask:
  // prints the size of the pool it starts and nothing else.
  if (std::getenv("BRISEL_PRINT_POOL_SIZE")) {
    std::printf("%d\n", int(Tavro::MT::JobsPool::instance().threadCount()));
    return 0;
  }
  Tavro::Test::waitForDisplayOrGoOffscreen();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
