#pragma once
// The suites of one display share its pointer. A test that drives the real
// pointer holds the display's lock alone; every other test process holds it
// shared, so that the pointer never wanders over their windows meanwhile.

namespace DockingTest {

// Taken shared for the life of the process (by main) when the process will
// draw on the display. Without a display, or on the offscreen platform, it
// does nothing.
void lockDisplayShared();

// Holds the display's lock alone for the life of the object (a test that
// moves the real pointer), then gives it back to the shared hold, so that a
// later case, or a child process on the same display, is not shut out.
class ExclusiveDisplay {
public:
  ExclusiveDisplay();
  ~ExclusiveDisplay();
  ExclusiveDisplay(const ExclusiveDisplay&) = delete;
  ExclusiveDisplay& operator=(const ExclusiveDisplay&) = delete;

private:
  bool m_held = false;
};

}  // namespace DockingTest
