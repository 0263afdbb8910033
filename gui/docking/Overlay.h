#pragma once
// The translucent mark of a drop zone, a child of the dock that offers it.

#include <QRect>
#include <QWidget>

namespace Tavro::GUI {

class Overlay : public QWidget {
  Q_OBJECT
public:
  explicit Overlay(QWidget* dock);

  // The area painted, in the overlay's own coordinates.
  QRect rect;

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace Tavro::GUI
