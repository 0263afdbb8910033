#pragma once
// A stretchable gap between the buttons of a palette.

#include <QWidget>

namespace Tavro::GUI {

class ToolPaletteSpacer : public QWidget {
  Q_OBJECT
public:
  ToolPaletteSpacer(Qt::Orientation orientation, QWidget* palette);
  Qt::Orientation orientation() const { return m_orientation; }

public slots:
  void setOrientation(Qt::Orientation orientation);

private:
  Qt::Orientation m_orientation;
};

}  // namespace Tavro::GUI
