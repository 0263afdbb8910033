#pragma once
// What the styles of the family do alike to the widgets they polish.

class QAbstractButton;
class QColor;
class QWidget;

namespace Tavro::Style {

// True for the widgets whose look follows the pointer: buttons, boxes,
// sliders, scroll bars, tab bars, splitter handles, size grips, the dock and
// workspace separators and, when asked, tool buttons.
bool wantsHover(const QWidget* widget, bool withToolButton);

// A top bar without margins or frame, its window the background colour
// and its text white, filling its background.
void polishTopBar(QWidget* widget, const QColor& background);

// The button's icon from its "tavroIcon" prefix (at "tavroIconSize") when it
// has none yet; a shaped button takes the icon's full size.
void polishButtonIcon(QAbstractButton* button);

}  // namespace Tavro::Style
