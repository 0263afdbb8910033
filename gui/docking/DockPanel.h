#pragma once
// One dockable panel: its content widget, menu, tab icon and the flags that
// decide which buttons its group offers and how the strip treats it.

#include "gui/docking/DockTypes.h"

#include <QByteArray>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace Tavro {
class SettingsGroupRW;
}

namespace Tavro::GUI {

class DockPanelGroup;

class DockPanel : public QObject {
  Q_OBJECT
public:
  DockPanel(const QByteArray& id, const QString& title, QWidget* content, QObject* parent = nullptr);
  ~DockPanel() override;

  virtual void saveState(SettingsGroupRW& parent);

  QByteArray idString;
  QPointer<QWidget> widget;
  QPointer<QMenu> menu;
  QIcon icon;
  DockPanelGroup* group = nullptr;
  QAction* toggleAction;
  bool visible = true;
  bool pinned = false;
  std::optional<QSize> savedSize;
  bool closable = true;
  bool menuButtonShown = true;
  bool pinnable = false;
  bool minimizable = true;
  bool stayVisible = false;
  bool solo = false;
  // The main-window sides the panel may be docked to.
  fDockArea allowedAreas = fDockArea(kAllDockAreas);

signals:
  void hidden_by_close();

public slots:
  void show();
  void hide();
  void hide_by_close();
  void setVisible(bool visible);
  void setPinned(bool pinned);
};

}  // namespace Tavro::GUI
