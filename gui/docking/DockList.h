#pragma once
// The process-wide registry of live docks. While a floating dock is dragged
// it finds the container under the pointer that would take it, shows that
// container's drop zone, and hands the dock over on release.

#include "gui/docking/DockOptions.h"
#include "gui/docking/DockTypes.h"

#include <QList>
#include <QObject>
#include <QPoint>

class QWidget;

namespace Tavro::GUI {

class BaseDock;

class DockList : public QObject {
  Q_OBJECT
public:
  struct Target {
    BaseDock* dock = nullptr;
    PDockOptions options;
  };
  using PTarget = std::shared_ptr<Target>;

  static DockList* instance();

  void add(BaseDock* dock);
  // Takes every entry of the dock out and clears the target when it is the
  // dock's.
  void remove(BaseDock* dock);
  // Moves the dock to the end of the registry, unless it lies in a main
  // window.
  void bringToEnd(BaseDock* dock);
  void clearTarget();
  void showTarget();
  // The first container, by rank and then registry order, that offers a
  // placement at the point; null when none does.
  PTarget findTarget(const QPoint& globalPos, QWidget* dragged, fDockType types, fDockArea areas) const;

  const QList<BaseDock*>& docks() const { return m_docks; }
  const PTarget& target() const { return m_target; }

  // 1 for strips and floating docks, 10 for panel groups, 100 for the rest.
  static int dockPriority(const BaseDock* dock);

public slots:
  void updateDockZone(const QPoint& globalPos, Tavro::GUI::fDockType types, Tavro::GUI::fDockArea areas);
  void comeToMe();

private:
  DockList() = default;
  QList<BaseDock*> m_docks;
  PTarget m_target;
};

}  // namespace Tavro::GUI
