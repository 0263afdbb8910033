/*
 * Splits the state of a tool strip between the widget and its ToolPaletteLayout: the layout holds
 * orientation, icon size and movability, the palette holds button style and allowed areas. The
 * change signals are also the channel by which the child widgets follow the palette, so they are
 * part of its inner working and not just news for outside listeners.
 */
#pragma once
// A dockable strip of tool buttons with separators and stretchable spacers.
// In a strip of the main window it stays at the strip's ends and takes the
// strip's orientation; its handle tears it off into a floating dock.

#include "gui/docking/DockTypes.h"

#include <QByteArray>
#include <QWidget>

class QAction;

namespace Tavro {
class SettingsGroupRW;
}

namespace Tavro::GUI {

class ToolPaletteLayout;

class ToolPalette : public QWidget {
  Q_OBJECT
public:
  explicit ToolPalette(const char* idString, QWidget* parent = nullptr);
  ~ToolPalette() override;

  // Hides the non-virtual QWidget::addAction(); a call through a QWidget pointer registers the
  // action but creates no item.
  void addAction(QAction* action);
  QAction* addSpacer();
  QAction* addSeparator();
  QWidget* widgetForAction(QAction* action) const;
  fDockArea allowedAreas() const { return m_allowedAreas; }
  void setAllowedAreas(fDockArea areas);
  void setMovable(bool movable);
  bool isOnHandle(const QPoint& globalPos) const;
  QAction* toggleAction() const { return m_toggleAction; }
  Qt::ToolButtonStyle toolButtonStyle() const { return m_toolButtonStyle; }
  ToolPaletteLayout* paletteLayout() const { return m_layout; }
  const QByteArray& idString() const { return m_idString; }

  virtual void saveState(SettingsGroupRW& parent);

signals:
  // Relayed from the buttons, for their own action and for the entries of its menu.
  void actionTriggered(QAction* action);
  void orientationChanged(Qt::Orientation orientation);
  // The type is written with its full namespace because string-based connections compare
  // signatures as text.
  void allowedAreasChanged(Tavro::GUI::fDockArea allowedAreas);
  void iconSizeChanged(QSize iconSize);
  void movableChanged(bool movable);
  void toolButtonStyleChanged(Qt::ToolButtonStyle toolButtonStyle);

public slots:
  void setVisible(bool visible) override;
  void setIconSize(QSize iconSize);
  void setToolButtonStyle(Qt::ToolButtonStyle toolButtonStyle);

protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void actionEvent(QActionEvent* event) override;

private:
  QRect handleRect() const;
  void tearOff(const QPoint& globalPos);

  QByteArray m_idString;
  fDockArea m_allowedAreas;
  QAction* m_toggleAction;
  Qt::ToolButtonStyle m_toolButtonStyle = Qt::ToolButtonIconOnly;
  // Owned; the destructor deletes it ahead of the other children.
  ToolPaletteLayout* m_layout;
};

}  // namespace Tavro::GUI
