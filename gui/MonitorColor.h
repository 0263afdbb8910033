#pragma once
// Colours as the monitor shows them: the transform from untagged RGB to the
// monitor profile of the screen that shows a widget, and the one-colour
// conversion the colour button and the colour well paint with. Signals
// always carry the unconverted colour.

#include "cmm/Processing.h"

#include <QColor>

class QWidget;

namespace Tavro::GUI {

// Converts pixels in QImage's 32-bit memory order; null when there is no
// monitor profile or it matches the untagged one (then colours pass as they
// are).
CMM::cProcessing::ptr_t monitorProcessing(const QWidget* widget);

// The colour's RGB, alpha dropped, converted for the widget's monitor; opaque.
QColor toMonitorColor(const QWidget* widget, const QColor& color);

}  // namespace Tavro::GUI
