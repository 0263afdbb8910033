/*
 * Supplies the defaults for dock containers: no area or type is accepted until a subclass says
 * otherwise, and a visible container offers its whole rectangle.
 */
#include "gui/docking/BaseDock.h"

#include "gui/docking/DockList.h"
#include "gui/docking/Overlay.h"

#include <QEvent>

namespace Tavro::GUI {

BaseDock::BaseDock(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), m_overlay(new Overlay(this)) {
  DockList::instance()->add(this);
}

BaseDock::~BaseDock() {
  // remove() may reach the overlay through clearTarget(), so it must run before the QWidget
  // destructor deletes the children.
  DockList::instance()->remove(this);
}

bool BaseDock::acceptsArea(fDockArea) const {
  return false;
}

fDockType BaseDock::acceptedTypes() const {
  return {};
}

PDockOptions BaseDock::dockOptionsAt(const QPoint& globalPos, fDockArea, QWidget*) {
  const QPoint p = mapFromGlobal(globalPos);
  if (!isVisible() || !rect().contains(p)) return nullptr;
  return std::make_shared<DockOptions>(rect());
}

void BaseDock::saveState(SettingsGroupRW&) {}

bool BaseDock::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) DockList::instance()->bringToEnd(this);
  return QWidget::event(event);
}

}  // namespace Tavro::GUI
