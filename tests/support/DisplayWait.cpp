#include "tests/support/DisplayWait.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Tavro::Test {

namespace {
constexpr int kTries = 12;
constexpr int kFirstPauseMs = 50;
}  // namespace

void waitForDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && std::strcmp(platform, "xcb") != 0) return;
  if (!std::getenv("DISPLAY")) return;
  int pause = kFirstPauseMs;
  for (int i = 0; i < kTries; ++i) {
    if (XOpenDisplay(nullptr)) {  // kept open on purpose, see the header
      if (i > 0) std::fprintf(stderr, "display opened after %d refusals\n", i);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    pause *= 2;
    if (pause > 1000) pause = 1000;
  }
}

}  // namespace Tavro::Test
