// The GL tests need one application on the xcb platform (Xvfb with Mesa's
// software renderer); GL needs a display, so there is no offscreen fallback.
#include <QApplication>

#include "gpu/OGL.h"
#include "tests/support/DisplayWait.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  // As the engine does, for the cases that count the rasteriser's threads.
  if (std::getenv("BRISEL_LIMIT_RASTER_THREADS")) Tavro::GPU::LimitSoftwareRasterThreads();
  Tavro::Test::waitForDisplay();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
