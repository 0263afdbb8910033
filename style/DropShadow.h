#pragma once
// Soft drop shadow that falls to the right of and below a rectangle, as the
// product's own dialogs and the modern style's frames paint it under their
// body. Nothing is drawn above or to the left of the rectangle.

class QPainter;
class QRect;

namespace Tavro::GUI {

// shadowSize: length of the fade; inset: how far the flat, fully dark core
// reaches under the rectangle; opacity: alpha of that core, 0 to 1. Paints
// with the painter's current state (composition mode, clip, transform).
void drawDropShadow(QPainter& painter, const QRect& rect, int shadowSize, int inset, double opacity);

}  // namespace Tavro::GUI
