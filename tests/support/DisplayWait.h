#pragma once
// Test mains call this before they make their application object. An X
// server resets itself whenever its last client leaves and refuses
// connections meanwhile; with many short test processes on one virtual
// server, a process often starts inside such a reset, and the toolkit gives
// up on the first refusal.

namespace Tavro::Test {

// When the process will run on the xcb platform (QT_QPA_PLATFORM unset or
// "xcb") and DISPLAY is set, opens the display, trying again with a growing
// pause while it is refused, and keeps that connection for the life of the
// process, so the server cannot reset before the toolkit connects. Refused
// for a minute, it returns and the application object reports the failure.
void waitForDisplay();

// For the programs whose cases run with a display or without one: the
// offscreen platform where there is no display and none was chosen, then
// waitForDisplay().
void waitForDisplayOrGoOffscreen();

// Destroys the native window through an X connection of its own, as another
// client (a desktop tool, a window manager's kill) does, and waits until
// the server has done it. False when the display cannot be opened.
bool destroyWindowFromOutside(unsigned long window);

}  // namespace Tavro::Test
