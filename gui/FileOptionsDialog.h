#pragma once
// The base of the product's own dialogs: no window-manager frame, its own
// title bar (icon, bold title, separator), close and maximise buttons, moved
// by dragging, resized from its borders, with a soft drop shadow; the
// options word chosen by the subclass switches each feature on.

#include <QDialog>
#include <QIcon>
#include <QPoint>
#include <QRect>

class QLayout;
class QToolButton;

namespace Tavro::GUI {

class FileOptionsDialog : public QDialog {
  Q_OBJECT
public:
  enum Option {
    Movable = 0x01,
    Resizable = 0x02,
    Icon = 0x04,
    Title = 0x08,
    CloseButton = 0x10,
    TitleBarOnly = 0x20,
    MaximizeButton = 0x40,
  };
  // The options of the product's dialogs.
  static constexpr int kProductDialog = Movable | Icon | Title | CloseButton;
  static constexpr int kTitleBarHeight = 27;
  static constexpr int kEdgeBand = 10;

  enum Zone { NoZone, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

  FileOptionsDialog(QWidget* parent, int options);
  ~FileOptionsDialog() override;

  // Adds the title bar's height to the layout's top margin when the options
  // ask for any part of the title bar.
  static void reserveTitleBar(QLayout* layout, int options);

  int options() const { return m_options; }
  QToolButton* closeButton() const { return m_close; }
  QToolButton* maximizeButton() const { return m_maximize; }
  bool isMaximized() const { return m_maximized; }
  int zone() const { return m_zone; }
  bool isResizing() const { return m_resizing; }
  // Sets the zone and the cursor for a point; true when a zone was hit.
  bool hitTest(const QPoint& point);
  // The border width: 8 at scale 1.
  static int borderWidth();

  // Shown for the first time, a dialog nobody has placed asks for the
  // middle of its parent's window.
  void setVisible(bool visible) override;

public slots:
  void maximizeWindow();
  void closeWindow();

protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void resizeStep(const QPoint& global);

  QPoint m_pressPoint;
  QToolButton* m_maximize = nullptr;
  QToolButton* m_close = nullptr;
  QIcon m_icon;
  bool m_maximized = false;
  QRect m_savedSize;
  QPoint m_savedPos;
  int m_zone = NoZone;
  bool m_resizing = false;
  QPoint m_lastPointer;
  int m_options;
};

}  // namespace Tavro::GUI
