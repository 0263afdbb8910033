#pragma once
// Cases that drive a real window: skipped where there is no X display to
// show it on.

#include <gtest/gtest.h>

#include <cstdlib>

namespace Tavro::Test {

inline bool hasXDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// A fixture (or a parameterised one, as Base) whose cases skip without a
// display.
template <class Base = ::testing::Test>
class OnDisplay : public Base {
protected:
  void SetUp() override {
    if (!hasXDisplay()) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  }
};

}  // namespace Tavro::Test
