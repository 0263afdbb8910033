#pragma once
// The tab bar of a panel group: movable tabs with the style's tab icon size.
// One place makes it, so that the group does not depend on which tab-bar
// class of the widget set provides it.

class QTabBar;
class QWidget;

namespace Tavro::GUI {

QTabBar* createPanelTabBar(QWidget* parent);

}  // namespace Tavro::GUI
