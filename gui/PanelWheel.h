#pragma once
// The wheel over a scrolled panel scrolls it: a value control under the
// pointer (slider, spin box, combo box) takes the wheel only while it, or the
// parameter row it belongs to, holds the keyboard focus. A turn meant for the
// panel then never changes a value the user did not pick.

class QScrollArea;
class QWidget;

namespace Tavro::GUI {

// Applies the rule to every control now inside the area's widget; call it
// again after the area's contents change.
void wheelScrollsPanel(QScrollArea* area);
// True when the wheel over this control would change its value.
bool wheelReachesControl(const QWidget* control);

}  // namespace Tavro::GUI
