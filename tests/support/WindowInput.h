#pragma once
// Input as the window system hands it to the application: spontaneous
// events to the window, which the toolkit routes to the widget under the
// point and, when that widget ignores them, to its parents.

#include <QPoint>

class QWidget;

namespace Tavro::Test {

// A wheel turn of angleDelta eighths of a degree (120 a notch; negative
// turns towards the user) at a point of the widget; returns once it is
// delivered.
void wheelAt(QWidget* widget, const QPoint& at, int angleDelta);

}  // namespace Tavro::Test
