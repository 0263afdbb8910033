#pragma once
// A frameless tool dialog that draws its own flat frame and title bar with up
// to three buttons: minimise (rolls the dialog up to its title bar),
// maximise (fills the screen's available area) and close. It is dragged by
// its title bar; owners put their controls in through setContentLayout.

#include <QDialog>
#include <QPoint>
#include <QRect>

class QToolButton;
class QVBoxLayout;

namespace Tavro::GUI {

class RoundedShadowdedDialog : public QDialog {
  Q_OBJECT
public:
  enum ButtonFlag { MinimizeButton = 1, MaximizeButton = 2, CloseButton = 4 };

  RoundedShadowdedDialog(QWidget* parent, int buttonFlags);
  ~RoundedShadowdedDialog() override;

  void setContentLayout(QLayout* layout);
  QWidget* contentWidget() const { return m_content; }
  QToolButton* closeButton() const { return m_close; }
  QToolButton* minimizeButton() const { return m_minimize; }
  QToolButton* maximizeButton() const { return m_maximize; }
  bool isRolledUp() const { return m_rolledUp; }
  bool isMaximized() const { return m_maximized; }

public slots:
  void minimizeWindow();
  void maximizeWindow();

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  QPoint m_pressPos;
  int m_buttonFlags;
  QToolButton* m_close = nullptr;
  QToolButton* m_minimize = nullptr;
  QToolButton* m_maximize = nullptr;
  QVBoxLayout* m_layout;
  QWidget* m_content;
  bool m_rolledUp = false;
  int m_savedHeight = 0;
  bool m_maximized = false;
  QRect m_savedGeometry;
};

}  // namespace Tavro::GUI
