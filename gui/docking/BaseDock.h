#pragma once
// The base of every container that holds docked content: the main window,
// the strips along its sides, floating dock windows and panel groups. It owns
// the overlay that marks a drop zone and keeps itself in the dock registry
// while it lives.

#include "gui/docking/DockOptions.h"
#include "gui/docking/DockTypes.h"

#include <QWidget>

namespace Tavro {
class SettingsGroupRW;
}

namespace Tavro::GUI {

class Overlay;

class BaseDock : public QWidget {
  Q_OBJECT
public:
  explicit BaseDock(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~BaseDock() override;

  // Whether the container may take a dock destined for any of the areas.
  virtual bool acceptsArea(fDockArea areas) const;
  // The content types the container takes.
  virtual fDockType acceptedTypes() const;
  // Where the dragged dock would go if dropped at the global point, or null.
  virtual PDockOptions dockOptionsAt(const QPoint& globalPos, fDockArea areas, QWidget* dragged);
  virtual void takeDock(QWidget* dock, const PDockOptions& options) = 0;
  // Writes the container's layout keys under the parent group.
  virtual void saveState(SettingsGroupRW& parent);

  Overlay* overlay() const { return m_overlay; }

protected:
  bool event(QEvent* event) override;

private:
  Overlay* m_overlay;
};

}  // namespace Tavro::GUI
