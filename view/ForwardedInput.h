#pragma once
// Input the rulers and their corner pass on to the image window's drawing
// widget, so that a temporary tool they started sees it as its own.

#include <QMouseEvent>

class QKeyEvent;

namespace Tavro::DataView {

class ImageWindow;

// The same mouse event at the same screen point (rounded to whole pixels),
// delivered synchronously and not marked spontaneous.
void ForwardMouse(ImageWindow* window, const QMouseEvent* event);
// A left release at the pointer's present position, with the buttons and
// modifiers held now: ends a drag when the pointer leaves the widget.
QMouseEvent MadeUpLeftRelease();
// The same key with empty text, not repeated, count 1.
void ForwardKey(ImageWindow* window, const QKeyEvent* event);

}  // namespace Tavro::DataView
