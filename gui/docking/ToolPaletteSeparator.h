#pragma once
// A line between groups of buttons in a palette, across the palette.

#include <QFrame>

namespace Tavro::GUI {

class ToolPaletteSeparator : public QFrame {
  Q_OBJECT
public:
  ToolPaletteSeparator(Qt::Orientation orientation, QWidget* palette);
  Qt::Orientation orientation() const { return m_orientation; }

public slots:
  void setOrientation(Qt::Orientation orientation);

private:
  Qt::Orientation m_orientation;
};

}  // namespace Tavro::GUI
