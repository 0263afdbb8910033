#pragma once
// A frameless floating panel that behaves like a light dialog: it closes as
// accepted when the user activates a window outside it, as rejected on
// Escape and as accepted on Return, and reports its end through finished,
// accepted and rejected. Popups nest: when an inner one closes because the
// user clicked away, the enclosing one checks at once whether it must close.

#include <QPoint>
#include <QRect>
#include <QWidget>

namespace Tavro::GUI {

class PopupDialog : public QWidget {
  Q_OBJECT
public:
  explicit PopupDialog(QWidget* parent = nullptr, bool movable = false);
  ~PopupDialog() override;

  virtual void done(int code);
  virtual void accept() { done(1); }
  virtual void reject() { done(0); }

  int result() const { return m_result; }
  bool isFinished() const { return m_finished; }
  void ShowAt(const QPoint& topLeft);
  void SetMovableByDrag(bool movable) { m_moveByDrag = movable; }
  // Where to show the popup for a wanted top-left corner: 2 pixels inside
  // the available area of the screen under the point (the primary screen's
  // when the point lies on none). An empty rectangle without a popup.
  static QRect FitOnScreen(const QPoint& wanted, const QWidget* popup);

signals:
  void finished(int r);
  void accepted();
  void rejected();
  void leave();

public slots:
  void Activate();
  void SetIgnoreKeyboard() { m_ignoreKeyboard = true; }
  void SetEnabledKeyboard() { m_ignoreKeyboard = false; }
  void TryDeactivate();

protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

private:
  int m_result = 0;
  bool m_finished = false;
  bool m_ignoreKeyboard = false;
  bool m_moveByDrag = false;
  bool m_dragPressed = false;
  QPoint m_lastDragPoint;
  QPoint m_movePressPoint;
  bool m_movable;
};

}  // namespace Tavro::GUI
