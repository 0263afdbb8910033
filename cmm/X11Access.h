#pragma once
// The application's X11 connection and a screen's root window, through Qt's
// platform native interface (also used by the OpenGL view).

#include <cstdint>

class QScreen;
typedef struct _XDisplay Display;

namespace Tavro::DataStorage {

// The application's Display; null without a native interface.
Display* x11Display();
Display* x11ScreenDisplay(QScreen* screen);
// The root window of the screen; 0 when unknown.
unsigned long x11RootWindow(QScreen* screen);
// The X screen number of the screen; 0 when unknown.
int x11ScreenNumber(QScreen* screen);

}  // namespace Tavro::DataStorage
