#pragma once
// The tool button of a palette. A press held for the style's popup delay
// opens the action's menu beside the button instead of triggering it.

#include <QToolButton>

namespace Tavro::GUI {

class ToolPaletteButton : public QToolButton {
  Q_OBJECT
public:
  explicit ToolPaletteButton(QWidget* parent);
  int popupTimerId() const { return m_popupTimerId; }

public slots:
  void showMenu();
  void onButtonPressed();
  void onMenuTriggered(QAction* action);
  void onUpdateButtonDown();
  virtual void setDefaultAction(QAction* action);

protected:
  void timerEvent(QTimerEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  int m_popupTimerId = 0;
};

}  // namespace Tavro::GUI
