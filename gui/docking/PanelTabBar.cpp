/*
 * Creates the bar before sizing its icons, because the size comes from the style the bar itself
 * reports.
 */
#include "gui/docking/PanelTabBar.h"

#include "gui/TabBar.h"

#include <QStyle>

namespace Tavro::GUI {

QTabBar* createPanelTabBar(QWidget* parent) {
  auto* bar = new TabBar(parent);
  bar->setMovable(true);
  const int icon = bar->style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, bar);
  bar->setIconSize(QSize(icon, icon));
  return bar;
}

}  // namespace Tavro::GUI
