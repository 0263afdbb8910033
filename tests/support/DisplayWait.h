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

}  // namespace Tavro::Test
