#include "tests/support/DisplayWait.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Tavro::Test {

namespace {
constexpr int kFirstPauseMs = 50;
constexpr int kLongestPauseMs = 1000;
// A server that resets under a loaded machine may refuse for a while; only
// one that never takes a client makes the process give up.
constexpr auto kGiveUpAfter = std::chrono::minutes(1);
}  // namespace

void waitForDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && std::strcmp(platform, "xcb") != 0) return;
  if (!std::getenv("DISPLAY")) return;
  const auto giveUp = std::chrono::steady_clock::now() + kGiveUpAfter;
  int pause = kFirstPauseMs;
  for (int refusals = 0;; ++refusals) {
    if (XOpenDisplay(nullptr)) {  // kept open on purpose, see the header
      if (refusals > 0) std::fprintf(stderr, "display opened after %d refusals\n", refusals);
      return;
    }
    if (std::chrono::steady_clock::now() >= giveUp) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    pause = std::min(pause * 2, kLongestPauseMs);
  }
}

void waitForDisplayOrGoOffscreen() {
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  waitForDisplay();
}

bool destroyWindowFromOutside(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XDestroyWindow(display, static_cast<Window>(window));
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

}  // namespace Tavro::Test
