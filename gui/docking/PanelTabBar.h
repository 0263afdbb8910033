#pragma once
// The tab bar of a panel group: the widget set's tab bar, movable, with the
// style's tab icon size.

class QTabBar;
class QWidget;

namespace Tavro::GUI {

QTabBar* createPanelTabBar(QWidget* parent);

}  // namespace Tavro::GUI
