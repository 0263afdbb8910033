#pragma once
// The suites of one display share its pointer. A test that drives the real
// pointer holds the display's lock alone; every other test process holds it
// shared, so that the pointer never wanders over their windows meanwhile.

namespace DockingTest {

// Taken shared for the life of the process (by main), or exclusively by a
// test that moves the real pointer. Without a display it does nothing.
void lockDisplayShared();
void lockDisplayExclusive();

}  // namespace DockingTest
